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
    virtual ~HW_USB();
    HW_USB(const HW_USB &) = delete;
    HW_USB &operator=(const HW_USB &) = delete;

    // Makes the six probes (not opened) and sets usb_status 0. Start-up
    // thread, once, on UsbKanal.
    void init();

    // One detection step (storage thread, once a second): in state 0 the
    // probes are re-opened; a found device goes 0 -> 1 (mount point made)
    // -> 2 in the same step and is logged "USB auf <device> erkannt".
    // A pulled stick is noticed by USB_check_status, not here. Then a
    // requested software update runs to its end (FirmwareUpdateRun), with
    // or without a stick.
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

    // ---- Software update ----
    //
    // An update folder is a folder (not a link) whose name matches "*.QVM",
    // letter case ignored, in the stick's root folder or in
    // "/home/root/qvm-ota/"; of several the first by name is taken. What it
    // may hold and where each item goes:
    //
    //   | In the update folder      | Installed as                           |
    //   |---------------------------|----------------------------------------|
    //   | ZRP2 (required)           | /home/root/ZRP2, via ZRP2a, made +x    |
    //   | DataFlash.bin             | /home/root/DataFlash.bin, via          |
    //   |                           | DataFlashA.bin                         |
    //   | Sprachen_QVM.txt          | /home/root/public/Sprachen_QVM.txt     |
    //   | zid_node/zid.server.js,   | /home/root/zid_node/ (same names)      |
    //   | zid_node/cleanup-logfiles.sh |                                     |
    //   | zid_node/opcua/*.xml      | /home/root/zid_node/opcua/             |
    //   | zid_node/config/*.json    | /home/root/zid_node/config/            |
    //   | zid_node/node             | /home/root/zid_node/node, via nodea,   |
    //   |                           | made +x; /usr/bin/node then removed    |
    //   | libatomic.so.1            | /lib/libatomic.so.1, via               |
    //   |                           | libatomic.so.1a                        |
    //
    // "via X": a staging copy whose MD5 must equal its source's before it is
    // renamed into place, so that a broken copy never replaces a working
    // file. "ZRP2" must be a non-empty ELF program for this processor.
    // Nothing on the stick is followed through a symbolic link.
    //
    // Result codes (FirmWareUpdateStatus, valid while the finished flag is
    // set):
    //
    //   | Code | Meaning                                                   |
    //   |------|-----------------------------------------------------------|
    //   | 1    | every item of the folder installed; restart to use it     |
    //   | 2    | ZRP2 missing or no program for this unit, a staging copy  |
    //   |      | not equal to its source, or a move, copy or chmod of an   |
    //   |      | installed item failed (the log line names it)             |
    //   | 3    | space short and the operator kept the companion's data:   |
    //   |      | all but the Node.js runtime and libatomic installed       |
    //   | 4    | no update folder (or the stick did not mount)             |
    //
    // Calling order (GUI thread): CheckStick or CheckOTAdir, then
    // FirmwareUpdateStart and the progress dialog (CreateUpdateFenster),
    // which polls IsFirmwareUpdateFinished and StatusUpdateFinished; the
    // storage thread's next usb_zyklisch runs FirmwareUpdateRun.

    // Mounts the stick (as MountStick), searches its root folder and
    // unmounts it. UpdateOrdner := the update folder found, else "Software"
    // when a folder of that name exists, else empty (also when the stick did
    // not mount). GUI thread, while the modal update screens keep every
    // other stick user away.
    void CheckStick(QString &UpdateOrdner);
    // The same search in "/home/root/qvm-ota/", without mounting.
    void CheckOTAdir(QString &UpdateOrdner);

    // Arms one run from "/home/root/qvm-ota/" (UpdateArt true) or from the
    // stick (false) and clears the finished flag. GUI thread.
    void FirmwareUpdateStart(bool UpdateArt);
    // True once the armed run has ended. Any thread.
    bool IsFirmwareUpdateFinished() const;
    // The result code of the last run. Any thread; valid once finished.
    int StatusUpdateFinished() const;

    // One update run from the local folder (UpdateTyp true) or the stick,
    // run by usb_zyklisch in the storage thread. The stick is mounted for
    // the run and unmounted before the result is published. When the root
    // file system has less than 101 MiB free, the operator is asked (through
    // the GUI thread, waiting for the answer) whether the companion's data
    // files in "/home/root/zid_node/assets/" may be deleted.
    void FirmwareUpdateRun(bool UpdateTyp);

    // MD5 of the file ZielDirectory + FileName (device paths) as 32 lower-case
    // hex characters, read in blocks of 8192 bytes without following a
    // link; a file that cannot be opened gives the digest of no content.
    QByteArray BerechneChecksumme(const QString &ZielDirectory, const QString &FileName);

    // Restarts the device ("/sbin/shutdown -r now"); does not return.
    [[noreturn]] void ResetQVM();

    // The pauses of the run after a failed digest check and before result 1
    // (ms): time to read the outcome on the screen. Tests shorten them.
    int UpdatePauseMs = 5000;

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

protected:
    // Copies the file QUELLE to ZIEL (device paths): the source is opened
    // without following a link, an existing target is replaced. False (and
    // no target left) when anything fails.
    virtual bool bKopiereDatei(const QString &Quelle, const QString &Ziel);

private:
    void erkenneStick();
    int i32UpdateLauf(const QString &Basis);
    int i32Installiere(const QString &Quelle, const char *Name, const QString &Ziel);
    bool bVerschiebe(const QString &Von, const QString &Nach);
    bool bAusfuehrbar(const QString &Datei);
    void pause();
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
// When "/media/usb-drive" already is a mount point, that mount is one an
// earlier life of the process left (every user of this life unmounts
// before it releases mutexUSB; a restart without a power cut keeps the
// kernel's mounts): it is unmounted first ("umount /media/usb-drive"), so
// that the first use of the stick after such a restart does not fail.
QString mount_it(const QString &AktUSBDevice, bool *pbOk = nullptr);

// Runs "umount" "/dev/" + device_sdx1 "/media/usb-drive" (at most 30000 ms).
void unmount_it(const QString &device_sdx1);
