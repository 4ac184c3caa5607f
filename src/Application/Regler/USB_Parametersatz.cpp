// The parameter-set file "LogPara.bin" (see USB_Parametersatz.h).

#include "Application/Regler/USB_Parametersatz.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/PC/Earom.h"
#include "Application/PC/UsbDatei.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/USB_SatzMenues.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/Log.h"
#include "platform/DevicePath.h"

#include <QFile>

#include <functional>

namespace {

const QByteArray KENNUNG = QByteArrayLiteral("LogPara.bin");
// Far above the largest set (13 + 465 x 28 + 11 bytes); a longer file is refused.
constexpr int MAX_DATEI_BYTES = 64 * 1024;

QByteArray satz(int zeile, int adresse, int index, int wert)
{
    const QByteArray text = QString::asprintf("%04d:%04d:%04d:%06d:", zeile, adresse, index, wert).toLatin1();
    return text + sFkt_PruefFeld(text).toLatin1() + "\r\n";
}

// Takes the checked values into RAM, clamps those outside their limits,
// then stores them and re-derives the configuration and controller values.
void uebernehme(const std::vector<sSatzWert> &werte)
{
    for (const sSatzWert &w : werte)
        put_parameter(w.Index, w.Zone, w.Wert, NUR_RAM, FALSE);
    // Limits may depend on other parameters of the set: checked once all are in.
    for (const sSatzWert &w : werte) {
        const T_INTEGER32 jetzt = get_parameter(w.Index, w.Zone, LESE_RAM);
        if (check_scan_grenzen(w.Index, T_UNSIGNED8(w.Zone), jetzt) == 0)
            continue;
        const T_INTEGER16 neu = BegrenzeParameter(w.Index, T_UNSIGNED8(w.Zone), jetzt);
        put_parameter(w.Index, w.Zone, neu, NUR_RAM, FALSE);
        LogS(QStringLiteral("LogPara.bin: Parameter %1 Zone %2: %3 ausserhalb der Grenzen, %4 uebernommen")
                 .arg(w.Index)
                 .arg(w.Zone)
                 .arg(jetzt)
                 .arg(neu));
    }
    ram_to_earom();
    load_mb_konstanten(0);
    calc_parameter(0);
}

// The software-version question; true to go on.
bool versionBestaetigt(T_INTEGER16 version)
{
    if (version == T_INTEGER16(get_parameter(SW_VERSION, 0, LESE_RAM)))
        return true;
    // The version as yymm: 2524 reads "25/24".
    const QString text = QString::asprintf("%02d/%02d", version / 100, qAbs(version % 100));
    return CreateFrage(T349_USB_SWStimmtNichtTrotzdem, T113_DIALOG_NEIN, T112_DIALOG_JA, false, text) == 1;
}

// Checks INHALT and asks about another software version while the stick is
// still held; FREIGEBEN then closes the file and releases the stick before
// the values are taken.
T_BOOL liesUndUebernimm(bool gelesen, const QByteArray &inhalt, eSatzArt art, const std::function<void()> &freigeben)
{
    const sSatzPruefung p = gelesen ? stFkt_PruefeParametersatz(inhalt, art) : sSatzPruefung();
    const bool weiter = p.Ok && versionBestaetigt(p.Version);
    freigeben();
    if (!p.Ok)
        LogS(QStringLiteral("LogPara.bin nicht eingelesen"));
    if (!weiter)
        return 1;
    uebernehme(p.Werte);
    LogS(QStringLiteral("LogPara.bin eingelesen: %1 Werte").arg(p.Werte.size()));
    return 0;
}

} // namespace

QByteArray baFkt_ParametersatzDatei()
{
    QByteArray datei = KENNUNG + "\r\n";
    int zeile = 1;
    datei += satz(zeile++, 0, SW_VERSION, T_INTEGER16(get_parameter(SW_VERSION, 0, LESE_RAM)));
    vFkt_DurchlaufeSatzMenues([&](const sSatzEintrag &e) {
        if (!e.Item || bFkt_ReistNieImParametersatz(e.Index) || dr_parameter[e.Index].earom_adr == -1)
            return;
        datei += satz(zeile++, dr_parameter[e.Index].earom_adr, e.Index,
                      T_INTEGER16(get_parameter(e.Index, T_INTEGER16(e.Zone), LESE_RAM)));
    });
    return datei + KENNUNG;
}

bool SpeichereParametersatz2()
{
    UsbDateiSitzung datei(QString::fromLatin1(KENNUNG), QIODevice::WriteOnly);
    datei.Schreibe(QString::fromLatin1(baFkt_ParametersatzDatei()));
    return datei.Schliesse();
}

T_BOOL LeseParametersatz2()
{
    UsbDateiSitzung datei(QString::fromLatin1(KENNUNG), QIODevice::ReadOnly);
    QByteArray inhalt;
    const bool gelesen = datei.LiesAlles(inhalt, MAX_DATEI_BYTES);
    return liesUndUebernimm(gelesen, inhalt, SATZ_BEDIENER, [&] { datei.Schliesse(); });
}

T_BOOL LeseServiceParametersatz()
{
    QFile datei;
    QByteArray inhalt;
    bool gelesen = false;
    if (bFkt_OeffneOhneVerweis(datei, platform::devicePath(QStringLiteral("/media/usb-drive/") + QString::fromLatin1(KENNUNG)),
                               QIODevice::ReadOnly)) {
        inhalt = datei.read(MAX_DATEI_BYTES + 1);
        gelesen = inhalt.size() <= MAX_DATEI_BYTES && datei.error() == QFileDevice::NoError;
    }
    return liesUndUebernimm(gelesen, inhalt, SATZ_SERVICE, [&] { datei.close(); });
}
