#pragma once
// USB stick, SD card and software update service, as far as the start-up
// and the storage thread call it. Stands in until the data-logging
// subsystem is built.

class HW_USB {
public:
    HW_USB();
    // Prepares the probes of the stick's block devices.
    void init();
    // Tests the SD card (start-up thread, once).
    void initSdKarte();
    // Stick detection and a requested update (storage thread, once a second).
    void usb_zyklisch();
};
extern HW_USB *UsbKanal;
extern HW_USB *SdKarteKanal;

// Unmounts a stick that was pulled; right after HW_USB::usb_zyklisch.
void USB_check_status();
