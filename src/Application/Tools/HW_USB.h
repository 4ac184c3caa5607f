#pragma once
// The USB stick and the SD card.
//
// The stick is found by six read-only probes of its block devices, in this
// order: "/dev/sda1", "/dev/sdb1", "/dev/sdc1", "/dev/sdd1", "/dev/sda",
// "/dev/sdb" (a probe that opens is a present device). It is mounted on
// "/media/usb-drive" only around each use; the SD card is mounted on
// "/media/sdcard" once at start-up and tested with "test.txt".
//
// Stick state usb_status:
//
//   | Value | Meaning                                                     |
//   |-------|-------------------------------------------------------------|
//   | 0     | no stick, AktUSBDevice empty; probes re-opened every second |
//   | 1     | a probe opened and the mount point was made (same step: 2)  |
//   | 2     | a usable stick on AktUSBDevice; StickErkannt() is true      |
//
// Threads: the storage thread runs usb_zyklisch() and USB_check_status()
// once a second; screens and exports (GUI thread) call StickErkannt(),
// MountStick() and UnMountStick(). The device name is published before the
// state becomes 2 and cleared only after it became 0, so whoever has seen
// StickErkannt() true reads a complete name.
//
// A user of the stick: StickErkannt(); take mutexUSB; MountStick() (go on
// only when it succeeded); file work under "/media/usb-drive/";
// UnMountStick(); release mutexUSB.
//
// Media are mounted "nosuid,nodev,noexec": nothing on a stick runs or acts
// as a device. "mount", "umount" and "mkdir" are given 30000 ms each.

#include "Application/Regler/Def.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>

#include <atomic>

class HW_USB {
public:
    HW_USB();
    ~HW_USB();
    HW_USB(const HW_USB &) = delete;
    HW_USB &operator=(const HW_USB &) = delete;

    // Makes the six probes (not opened) and sets usb_status 0. Start-up
    // thread, once, on UsbKanal.
    void init();

    // One detection step (storage thread, once a second): in state 0 the
    // probes are re-opened; a found device goes 0 -> 1 (mount point made)
    // -> 2 in the same step and is logged "USB auf <device> erkannt".
    // A pulled stick is noticed by USB_check_status, not here.
    void usb_zyklisch();

    // True while a usable stick is present (usb_status above 1). Any thread.
    bool StickErkannt() const;
    int GetUsbStatus() const;
    void SetUsbStatus(int USB_Status);
    // A copy of the detected device name ("sdb1"), empty without a stick.
    QString getUsbDevice() const;

    // Mounts the detected stick on "/media/usb-drive" and remembers the
    // device for UnMountStick. True only when "mount" ended with status 0
    // and the folder then is a mount point; without a detected stick
    // nothing is run and the result is false. Caller holds mutexUSB.
    bool MountStick();
    // Unmounts the device MountStick tried last (also after a failed mount,
    // so that every mount has its umount) and forgets it; nothing when no
    // mount was tried since the last call.
    void UnMountStick();

    // The SD-card test (start-up thread, once, on SdKarteKanal): mounts
    // "/dev/mmcblk0p1" on "/media/sdcard", writes "Test" into "test.txt",
    // reads it back and removes it; SdCardStatus and the RAM value of
    // SD_CARD_STATUS become 1 when something was read back from a mounted
    // card, else 0. The card stays mounted.
    void initSdKarte();

    // The device probes, bound to the six devices in probe order; a probe
    // counts as a found device while it is open. Storage thread only.
    QFile *usb_device1 = nullptr;
    QFile *usb_device2 = nullptr;
    QFile *usb_device3 = nullptr;
    QFile *usb_device4 = nullptr;
    QFile *usb_device5 = nullptr;
    QFile *usb_device6 = nullptr;

    // MD5 digests of a software update.
    QByteArray checksum_zrp2;
    QByteArray checksum_zrp2_neu;
    QByteArray checksum_dataflash;
    QByteArray checksum_dataflash_neu;

    // Software update request, its source and its finished flag.
    std::atomic<bool> StarteFirmwareupdate{false};
    std::atomic<bool> OTA_USB_UpdateArt{false};
    std::atomic<bool> FirmWareUpdateFinsished{false};
    // Result code of the last update run.
    std::atomic<T_INTEGER32> FirmWareUpdateStatus{0};

    // Result of the SD-card test: 1 present and writable, 0 not.
    std::atomic<T_INTEGER16> SdCardStatus{0};

private:
    QFile *probe(int i) const;
    bool oeffneProbe(int i);
    void schliesseProbe(int i);
    void setzeGeraet(const QString &geraet);

    // Names, guarded by mutexGeraet (read by the GUI thread, written by the
    // storage thread and the exports).
    mutable QMutex mutexGeraet;
    QString usb_device;   // the device MountStick tried last, until unmounted
    QString AktUSBDevice; // the detected stick, empty while there is none
    std::atomic<T_INTEGER32> usb_status{0};
};

extern HW_USB *UsbKanal;
extern HW_USB *SdKarteKanal;

// The stick lock: held by every export, import and folder copy from before
// the mount to after the unmount. Not recursive.
extern QMutex mutexUSB;

// One presence check of the detected stick (storage thread, right after
// HW_USB::usb_zyklisch): only when mutexUSB is free at once, the device node
// is opened anew; when that fails, usb_status becomes 0 and the next
// detection step clears the name. While an export holds the lock nothing
// changes.
void USB_check_status();

// Runs "mount" -o nosuid,nodev,noexec "/dev/" + AktUSBDevice
// "/media/usb-drive" (at most 30000 ms) and returns the device name it was
// given. *pbOk (when given) is true only when the command ended with status
// 0 and the folder then is a mount point. A name that is not one plain
// device name ("sdb1") is refused without running anything.
QString mount_it(const QString &AktUSBDevice, bool *pbOk = nullptr);

// Runs "umount" "/dev/" + device_sdx1 "/media/usb-drive" (at most 30000 ms).
void unmount_it(const QString &device_sdx1);
