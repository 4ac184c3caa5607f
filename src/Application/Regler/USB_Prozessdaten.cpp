// Process-data export (see USB_Prozessdaten.h).

#include "Application/Regler/USB_Prozessdaten.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/Systemdienste.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

namespace {

// Runs the export as one blocking sequence: lock and mount, start the companion, poll its flag
// until it clears or the deadline passes, unmount, unlock, then report. The clock is replaceable,
// and deadline and polling must read the same one.
constexpr unsigned long BLICK_MS = 500;

qint64 echteUhr()
{
    static QElapsedTimer uhr;
    static const bool gestartet = (uhr.start(), true);
    Q_UNUSED(gestartet);
    return uhr.elapsed();
}

std::function<qint64()> &uhr()
{
    static std::function<qint64()> u = echteUhr;
    return u;
}

void meldung(eDFTexte id) { CreateFrage(id, T001_Leertext, T114_DIALOG_OK, false, QString()); }

} // namespace

void vSetzeProzessDatenUhr(std::function<qint64()> Uhr) { uhr() = Uhr ? std::move(Uhr) : echteUhr; }

void SpeichereProzessDaten()
{
    // Taken before the lock, so waiting for the mutex and mounting count too: 3 s there and 10 s
    // in the dialog leave 37 s.
    const qint64 frist = uhr()() + PROZESSDATEN_FRIST_MS;
    bool fertig = false;
    {
        QMutexLocker lock(&mutexUSB);
        if (!UsbKanal || !UsbKanal->MountStick()) {
            // The companion would write onto the unit's own flash.
            if (UsbKanal)
                UsbKanal->UnMountStick();
            lock.unlock();
            LogS(QStringLiteral("Prozessdaten: USB-Stick nicht gemountet"));
            meldung(T1147_FehlerBeimExportieren);
            return;
        }
        NodeProcess *bruecke = proc.load();
        if (bruecke) {
            // Set before the start, otherwise a quick answer could be overwritten and the wait
            // would run to its limit.
            bruecke->NodeSchreibtNoch = true;
            bruecke->StartExportProcessData();
        }
        meldung(T1193_DIALOG_ProzessDatenUSBKannDauern);
        vFkt_AusserhalbGuiThread([&] {
            for (;;) {
                // Tested before the deadline, so a report arriving during the last sleep still
                // counts as success.
                if (bruecke && !bruecke->NodeSchreibtNoch) {
                    fertig = true;
                    return;
                }
                if (uhr()() >= frist)
                    return;
                QThread::msleep(BLICK_MS);
            }
        });
        UsbKanal->UnMountStick();
    }
    LogS(fertig ? QStringLiteral("Prozessdaten exportiert") : QStringLiteral("Prozessdaten: keine Antwort in 50 s"));
    meldung(fertig ? T1194_DIALOG_ProzessDatenVorgabeZeitOk : T1147_FehlerBeimExportieren);
}
