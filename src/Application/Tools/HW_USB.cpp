// Stands in until the data-logging subsystem is built.
#include "Application/Tools/HW_USB.h"

HW_USB *UsbKanal = nullptr;
HW_USB *SdKarteKanal = nullptr;

HW_USB::HW_USB() = default;
void HW_USB::init() {}
void HW_USB::initSdKarte() {}
void HW_USB::usb_zyklisch() {}
void USB_check_status() {}
