// The parameter-set file "LogPara.bin" (see USB_Parametersatz.h).

#include "Application/Regler/USB_Parametersatz.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/PC/Earom.h"
#include "Application/PC/UsbDatei.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/USB_SatzMenues.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/Log.h"
#include "platform/DevicePath.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QByteArray KENNUNG = QByteArrayLiteral("LogPara.bin");
// Far above the largest set (13 + 465 x 28 + 11 bytes); a longer file is refused.
constexpr int MAX_DATEI_BYTES = 64 * 1024;

QByteArray satz(int zeile, int adresse, int index, int wert)
{
    const QByteArray text = QString::asprintf("%04d:%04d:%04d:%06d:", zeile, adresse, index, wert).toLatin1();
    return text + sFkt_PruefFeld(text).toLatin1() + "\r\n";
}

// The service import keeps the unit's units: the stored settings a unit
// change converts, as they stand, so that what the set does not carry comes
// back exactly once the set's values have been converted into the unit's
// units (a round trip through degF would round 0.1 degC values).
class Umrechenbare {
public:
    Umrechenbare()
    {
        auto merke = [this](T_INTEGER16 i) {
            if (dr_parameter[i].earom_adr < 0)
                return; // a live value, computed anew
            for (T_INTEGER16 z = 0; z < (istParameterAllg(i) ? 1 : ANZ_ZONEN); ++z)
                werte_.push_back({i, z, T_INTEGER16(get_parameter(i, z, LESE_RAM))});
        };
        for (const T_INTEGER16 *liste : {celsius10_abs_tab, celsius10_rel_tab, gesamt_tab, bar_psi_tab, durchfluss_tab})
            for (const T_INTEGER16 *p = liste; *p != EINHEITEN_LISTE_ENDE; ++p)
                merke(*p);
        for (T_INTEGER16 i : {HYST_LO, HYST_HI, HYST_2_LO, HYST_2_HI, ALARM_LIMIT, VALVE_DT_COM, GRAD_C_F,
                              DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN})
            merke(i);
    }
    // Every value but those of AUSSER back as it was.
    void zurueck(const std::vector<sSatzWert> &ausser) const
    {
        for (const sSatzWert &v : werte_) {
            const bool genommen = std::any_of(ausser.begin(), ausser.end(), [&](const sSatzWert &w) {
                return w.Index == v.Index && w.Zone == v.Zone;
            });
            if (!genommen && get_parameter(v.Index, v.Zone, LESE_RAM) != v.Wert)
                put_parameter(v.Index, v.Zone, v.Wert, NUR_RAM, FALSE);
        }
    }

private:
    std::vector<sSatzWert> werte_;
};

// Takes the checked values into RAM in the units of the set: the unit first
// takes the set's units, converting what the set does not carry (the
// service import, which does not take the units, converts the set's values
// back into the unit's units and restores everything else); then the
// values are checked against the limits of those units once all are in
// (limits depend on other parameters of the set). A value still outside its
// limits is clamped and named in NICHTUEBERNOMMEN. Then all is stored and
// the configuration and controller values are derived anew. False when the
// store refused the set at its end (its journal could not be written):
// RAM is back as the store holds it.
bool uebernehme(const sSatzPruefung &p, eSatzArt art, QString *nichtUebernommen)
{
    const std::vector<sSatzWert> &werte = p.Werte;
    const T_INTEGER16 grad = T_INTEGER16(para(GRAD_C_F)), druck = T_INTEGER16(para(DRUCK_EINHEITEN)),
                      fluss = T_INTEGER16(para(DURCHFLUSS_EINHEITEN)), sprache = T_INTEGER16(para(SPRACHE_WAHL));
    {
        // The set's units and values as one unit change: no reader sees the
        // units of the set beside values of the unit's.
        cEinheitenWechsel wechsel;
        std::unique_ptr<Umrechenbare> vorher;
        if (art == SATZ_SERVICE)
            vorher = std::make_unique<Umrechenbare>();
        vFkt_EinheitenDesSatzes(p.Grad, p.Druck, p.Fluss);
        for (const sSatzWert &w : werte)
            vFkt_SatzWertSchreiben(w.Index, w.Zone, w.Wert, NUR_RAM);
        if (vorher) {
            vFkt_EinheitenDesSatzes(grad, druck, fluss);
            vorher->zurueck(werte);
        }
    }
    // Twice: the configuration bits that follow others come one derivation
    // later.
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    QStringList nicht;
    for (const sSatzWert &w : werte) {
        const T_INTEGER32 jetzt = get_parameter(w.Index, w.Zone, LESE_RAM);
        if (check_scan_grenzen(w.Index, T_UNSIGNED8(w.Zone), jetzt) == 0)
            continue;
        if (bFkt_AusUnterBezug(w.Index, T_UNSIGNED8(w.Zone), jetzt)) {
            // OFF as it stands; a stray number far below becomes the OFF
            // value (same meaning, nothing to name).
            const T_INTEGER32 aus = i32Fkt_AusBegrenzt(w.Index, T_UNSIGNED8(w.Zone), jetzt);
            if (aus != jetzt) {
                put_parameter(w.Index, w.Zone, T_INTEGER16(aus), NUR_RAM, FALSE);
                LogS(QStringLiteral("LogPara.bin: Parameter %1 Zone %2: %3 als AUS %4 uebernommen")
                         .arg(w.Index)
                         .arg(w.Zone)
                         .arg(jetzt)
                         .arg(aus));
            }
            continue;
        }
        const T_INTEGER16 neu = BegrenzeParameter(w.Index, T_UNSIGNED8(w.Zone), jetzt);
        nicht << sFkt_SatzWertNichtGenommen(w.Index, w.Zone, jetzt, neu);
        put_parameter(w.Index, w.Zone, neu, NUR_RAM, FALSE);
        LogS(QStringLiteral("LogPara.bin: Parameter %1 Zone %2: %3 ausserhalb der Grenzen, %4 uebernommen")
                 .arg(w.Index)
                 .arg(w.Zone)
                 .arg(jetzt)
                 .arg(neu));
    }
    if (nichtUebernommen)
        *nichtUebernommen = nicht.join(QLatin1Char('\n'));
    // The set's language is taken as a change in the settings takes it: its
    // texts are loaded and the screens follow, or, when they cannot be, the
    // running language stays. The stored value, the parameter and the
    // screens agree.
    const T_INTEGER32 spracheDesSatzes = para(SPRACHE_WAHL);
    if (spracheDesSatzes != sprache)
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(i32Fkt_SpracheWechseln(spracheDesSatzes, sprache)), NUR_RAM, FALSE);
    {
        // The distributor's image file once for the whole set.
        WVBildDateiSammler einmal;
        // Stored as one set, its journal first: a stop at any moment leaves
        // the set's units and values all stored or none (a set point in
        // degF beside the old degC never).
        cEaSatz satz;
        ram_to_earom();
    }
    const bool genommen = !bFkt_EAStackSatzAbgewiesen();
    if (genommen)
        vFkt_HerkunftVergessen();
    load_mb_konstanten(0);
    calc_parameter(0);
    return genommen;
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
T_BOOL liesUndUebernimm(bool gelesen, const QByteArray &inhalt, eSatzArt art, const std::function<void()> &freigeben,
                        QString *nichtUebernommen)
{
    const sSatzPruefung p = gelesen ? stFkt_PruefeParametersatz(inhalt, art) : sSatzPruefung();
    const bool weiter = p.Ok && versionBestaetigt(p.Version);
    freigeben();
    if (!p.Ok)
        LogS(QStringLiteral("LogPara.bin nicht eingelesen"));
    if (!weiter)
        return 1;
    // The set is stored whole or not taken: nothing of it reaches RAM while
    // a stop could not keep it whole.
    if (!bFkt_SatzSpeicherbar(QStringLiteral("LogPara.bin"), true))
        return 1;
    if (!uebernehme(p, art, nichtUebernommen)) {
        LogS(QStringLiteral("LogPara.bin nicht uebernommen: der Parameterspeicher hat den Satz abgewiesen"));
        return 1;
    }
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
    // The values with the unit parameters they are in: wholly before or
    // after a unit change.
    QByteArray inhalt;
    vFkt_InEinerEinheit([&] { inhalt = baFkt_ParametersatzDatei(); });
    datei.Schreibe(QString::fromLatin1(inhalt));
    return datei.Schliesse();
}

T_BOOL LeseParametersatz2(QString *NichtUebernommen)
{
    UsbDateiSitzung datei(QString::fromLatin1(KENNUNG), QIODevice::ReadOnly);
    QByteArray inhalt;
    const bool gelesen = datei.LiesAlles(inhalt, MAX_DATEI_BYTES);
    return liesUndUebernimm(gelesen, inhalt, SATZ_BEDIENER, [&] { datei.Schliesse(); }, NichtUebernommen);
}

T_BOOL LeseServiceParametersatz(QString *NichtUebernommen)
{
    QFile datei;
    QByteArray inhalt;
    bool gelesen = false;
    if (bFkt_OeffneOhneVerweis(datei, platform::devicePath(QStringLiteral("/media/usb-drive/") + QString::fromLatin1(KENNUNG)),
                               QIODevice::ReadOnly)) {
        inhalt = datei.read(MAX_DATEI_BYTES + 1);
        gelesen = inhalt.size() <= MAX_DATEI_BYTES && datei.error() == QFileDevice::NoError;
    }
    return liesUndUebernimm(gelesen, inhalt, SATZ_SERVICE, [&] { datei.close(); }, NichtUebernommen);
}

QString sFkt_SatzWertNichtGenommen(T_INTEGER16 Index, T_INTEGER16 Zone, T_INTEGER32 Wert, T_INTEGER32 Stattdessen)
{
    QString name;
    vFkt_DurchlaufeSatzMenues([&](const sSatzEintrag &e) {
        if (name.isEmpty() && e.Item && e.Index == Index && e.Zone == Zone)
            name = sFkt_DfText(e.Item->DataFlash_ParaTextIndex, DF_ERSTE_ZEILE).trimmed() + e.Nummer;
    });
    if (name.isEmpty())
        name = istParameterAllg(Index) ? QStringLiteral("Parameter %1").arg(Index)
                                       : QStringLiteral("Parameter %1 (%2)").arg(Index).arg(Zone + 1);
    auto text = [&](T_INTEGER32 v) {
        QString t;
        CreateZahlenString(v, i8Fkt_GetScanExp(Index), t, Index, true, TRUE);
        return t;
    };
    QString zeile = QStringLiteral("%1: %2 (%3 .. %4)")
                        .arg(name, text(Wert), text(get_scan_grenze(Index, T_UNSIGNED8(Zone), false)),
                             text(get_scan_grenze(Index, T_UNSIGNED8(Zone), true)));
    if (Stattdessen != Wert)
        zeile += QStringLiteral(" -> ") + text(Stattdessen);
    return zeile;
}
