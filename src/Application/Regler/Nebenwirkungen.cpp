// Side effects of requested parameter writes (see Nebenwirkungen.h).

#include "Application/Regler/Nebenwirkungen.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Verweigerung.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/Fernansicht.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/Tools/Treiber_HW.h"
#include "platform/Clock.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int UHR_ZEITLIMIT_MS = 30000;
constexpr T_UNSIGNED16 STB_EINGANG = 0x10; // safety temperature limiter input of u16ExtKontakte
constexpr T_INTEGER16 KAELTEGERAET = 2;     // KONF_OEL_WASSER_KAELTE: chiller

// ---- clock ----

void uhrBefehl(const QString &argument)
{
    BefehlAusfuehren(QStringLiteral("date"), {QStringLiteral("-s"), argument}, UHR_ZEITLIMIT_MS);
}

void uhrSichern() { BefehlAusfuehren(QStringLiteral("hwclock"), {QStringLiteral("-w")}, UHR_ZEITLIMIT_MS); }

bool imBereich(T_INTEGER16 index, T_INTEGER32 wert)
{
    if (check_scan_grenzen(index, 0, wert) == 0)
        return true;
    LogS(QStringLiteral("Uhr: Wert %1 fuer Parameter %2 abgewiesen").arg(wert).arg(index));
    return false;
}

// SYSTEM_DATE: the day code's date, keeping the time of day (read before
// the date command, which sets midnight).
void setzeDatum(T_INTEGER32 tagCode)
{
    if (!imBereich(SYSTEM_DATE, tagCode))
        return;
    const QTime zeit = platform::localNow().time();
    uhrBefehl(Fkt_DatumAusTagCode(static_cast<T_UNSIGNED16>(tagCode)).toString(QStringLiteral("yyyy-MM-dd")));
    uhrBefehl(zeit.toString(QStringLiteral("hh:mm:ss")));
    uhrSichern();
}

// SYSTEM_TIME: minutes since midnight, seconds 0.
void setzeZeit(T_INTEGER32 minuten)
{
    if (!imBereich(SYSTEM_TIME, minuten))
        return;
    uhrBefehl(QTime(minuten / 60, minuten % 60).toString(QStringLiteral("hh:mm:ss")));
    uhrSichern();
}

// ---- network ----

QString adressText(T_UNSIGNED32 a)
{
    return QString::asprintf("%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFFu, (a >> 8) & 0xFFu, a & 0xFFu);
}

QString paarText(T_INTEGER16 lo) { return adressText(u32Fkt_GetParameterPaar(lo, 0)); }

T_INTEGER16 untereHaelfte(T_INTEGER32 wert)
{
    return static_cast<T_INTEGER16>(static_cast<T_UNSIGNED32>(wert) & 0xFFFFu);
}
T_INTEGER16 obereHaelfte(T_INTEGER32 wert) { return static_cast<T_INTEGER16>(static_cast<T_UNSIGNED32>(wert) >> 16); }

// Splits the 32-bit WERT into the pair LO (low half) and LO + 1 (high
// half); false when the store refused a half (SPEICHERN_ODER_ABLEHNEN).
bool teilePaar(T_INTEGER16 lo, T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    if (put_parameter(lo, 0, untereHaelfte(wert), modus, FALSE))
        return false;
    return !put_parameter(static_cast<T_INTEGER16>(lo + 1), 0, obereHaelfte(wert), modus, FALSE);
}

bool festeAdresse() { return para(DHCP_STATUS) == 0; }

bool setzeAdresse(T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    if (!teilePaar(IP_ADR_LO, wert, modus))
        return false;
    if (!festeAdresse() || !HW_Device)
        return true;
    HW_Device->set_ip_address(paarText(IP_ADR_LO));
    // The default route may have gone with the old address.
    HW_Device->set_gateway(paarText(STANDARD_GATEWAY_LO));
    return true;
}

bool setzeMaske(T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    const QString maske = adressText(static_cast<T_UNSIGNED32>(wert));
    if (festeAdresse() && !Treiber_HW::check_netmask(maske)) {
        vFkt_Meldung(T1228_FormatNetMaskFehlerhaft);
        vFkt_Verweigert();
        return false;
    }
    if (!teilePaar(SUBNET_MASK_LO, wert, modus))
        return false;
    if (festeAdresse() && HW_Device) {
        HW_Device->set_netmask(maske, paarText(IP_ADR_LO));
        HW_Device->set_gateway(paarText(STANDARD_GATEWAY_LO));
    }
    return true;
}

bool setzeGateway(T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    const T_UNSIGNED32 gateway = static_cast<T_UNSIGNED32>(wert);
    if (festeAdresse()
        && !Treiber_HW::check_gateway(gateway, u32Fkt_GetParameterPaar(IP_ADR_LO, 0),
                                      u32Fkt_GetParameterPaar(SUBNET_MASK_LO, 0))) {
        vFkt_Meldung(T1229_FormatStandardGatewayFalsch);
        vFkt_Verweigert();
        return false;
    }
    if (!teilePaar(STANDARD_GATEWAY_LO, wert, modus))
        return false;
    if (festeAdresse() && HW_Device)
        HW_Device->set_gateway(adressText(gateway));
    return true;
}

// ---- remote view ----

bool fernansichtAus(T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    if (put_parameter(VNC_VIEWER, 0, static_cast<T_INTEGER16>(wert), modus, FALSE))
        return false;
    if (bFkt_FernansichtLaeuft())
        vFkt_FernansichtStoppen();
    return true;
}

bool fernansicht(T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    if (wert != 1)
        return fernansichtAus(wert, modus);
    // A code every unit shares would open every unit's screen: the view
    // stays off until the code has been changed.
    if (para(VNC_PASSWD) == dr_parameter[VNC_PASSWD].initial_wert) {
        vFkt_Meldung(T1485_ViewerCodeZuerstAendern);
        vFkt_Verweigert();
        return fernansichtAus(0, modus);
    }
    if (put_parameter(VNC_VIEWER, 0, 1, modus, FALSE))
        return false;
    // A second server could not take the port and, ending, would remove
    // the running one's flag file.
    if (!bFkt_FernansichtLaeuft())
        bFkt_FernansichtStarten(static_cast<T_INTEGER16>(para(VNC_PASSWD)));
    return true;
}

// ---- resets ----

bool verteiler1() { return konf(KONF_VERTEILER_1); }

// The release of one remote interface (EN_INTERFACE_...).
bool istSchnittstellenFreigabe(T_INTEGER16 index)
{
    for (T_INTEGER16 i : {EN_INTERFACE_TTY, EN_INTERFACE_RS232, EN_INTERFACE_RS485, EN_INTERFACE_PB, EN_INTERFACE_CAN,
                          EN_INTERFACE_OPC_UA})
        if (index == i)
            return true;
    return false;
}

void parameterSpeicher(T_INTEGER32 wert)
{
    // The backup set and the reset are sets stored whole: refused, with
    // nothing changed, while a stop could not keep them so.
    if ((wert == 1 || wert == 3) && !bFkt_SatzSpeicherbar(wert == 1 ? QStringLiteral("Sicherungssatz")
                                                                     : QStringLiteral("Werkseinstellung"),
                                                          true))
        return;
    switch (wert) {
    case 1: {
        {
            // The backup set as one set, its journal first; the writer
            // takes none of its values before. Then stored at once, without
            // the unit change lock.
            cEaSatz satz;
            SchreibeZweitenParameterSatz();
        }
        CheckStackCountDelay();
        break;
    }
    case 2:
        for (T_INTEGER16 i : {TIMER_LOW, TIMER_HIGH, AL_SERVICE_TIMER_LOW, AL_SERVICE_TIMER_HIGH, PUMPE_TIMER_LOW,
                              PUMPE_TIMER_HIGH})
            put_parameter(i, 0, 0, SPEICHERN, FALSE);
        // The operating time shown is the counter, not the parameters.
        u32_anz_betriebsstd = 0;
        break;
    case 3: {
        {
            // The main rows and the distributor's as one set.
            cEaSatz satz;
            init_earom(1);
            if (verteiler1())
                init_earom_wasserverteiler(1);
        }
        // Stored before they are loaded again; then the interface restart
        // the reset left to the end of its set.
        CheckStackCountDelay();
        vFkt_FeldbusseNachReset();
        init_ram();
        break;
    }
    default:
        break;
    }
}

bool geraeteKonfiguration(T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus)
{
    if (ses_ein_flag.load()) {
        vFkt_Meldung(T480_DIALOG_QVM_WV_ErstGeraetAus);
        vFkt_Verweigert();
        return true;
    }
    if (wert != 0 && !IstExtEEPROM_Vorhanden()) {
        vFkt_Meldung(T1405_KeinWasserVerteilerMoeglich);
        vFkt_Verweigert();
        return true;
    }
    if (wert != 0 && !IstVerteilerInitialisiert()) {
        vFkt_Meldung(T1406_WV_HW_WirdInitialisiert);
        init_earom_wasserverteiler(1);
        if (WV_ParameterSatz)
            WV_ParameterSatz->LadeWv1Wv2Array();
    } else if (wert != 0 && WV_ParameterSatz && !WV_ParameterSatz->bGeladen) {
        // Started without a distributor: the images come from the file, so
        // that copies to a board never send empty words.
        WV_ParameterSatz->LadeWv1Wv2Array();
    }
    return bFkt_PutParameterStandard(GER_KONF_QVM_WQX, zone, wert, modus);
}

// ---- deleting the operator's data ----

// Removes the folder at host path PFAD with its content; a symbolic link
// loses only the link.
void entferneOrdner(const QString &pfad)
{
    const QFileInfo info(pfad);
    if (info.isSymLink())
        QFile::remove(pfad);
    else if (info.isDir())
        QDir(pfad).removeRecursively();
}

bool istOrdner(const QString &pfad)
{
    const QFileInfo info(pfad);
    return info.isDir() || info.isSymLink();
}

} // namespace

void vFkt_BenutzerdatenLoeschen()
{
    const QString app = platform::applicationDir();
    const QString assets = platform::devicePath(QStringLiteral("/home/root/zid_node/assets"));

    if (QFileInfo(app + QStringLiteral("/logbuch")).isDir()) {
        QFile::remove(app + QStringLiteral("/logbuch/LogFile.log"));
        QFile::remove(app + QStringLiteral("/logbuch/log_para_items.txt"));
    }
    if (istOrdner(app + QStringLiteral("/programm"))) {
        entferneOrdner(app + QStringLiteral("/programm"));
        if (Programme) {
            Programme->StoppeProgramm();
            Programme->LadeProgramme();
        }
    }
    if (istOrdner(app + QStringLiteral("/werkzeug"))) {
        entferneOrdner(app + QStringLiteral("/werkzeug"));
        if (Werkzeuge)
            Werkzeuge->LadeRezepte();
    }
    QFile::remove(app + QStringLiteral("/alog.dat"));
    QFile::remove(assets + QStringLiteral("/alarms.txt"));
    LoescheAlarmLogBuch();
    entferneOrdner(app + QStringLiteral("/spare"));
    entferneOrdner(app + QStringLiteral("/manual"));
    if (QFileInfo(assets).isDir()) {
        const QStringList logs =
            QDir(assets).entryList({QStringLiteral("*.log")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : logs)
            QFile::remove(assets + QLatin1Char('/') + name);
    }
    entferneOrdner(assets + QStringLiteral("/processdata"));
    entferneOrdner(assets + QStringLiteral("/changelog"));
    LogS(QStringLiteral("Benutzerdaten geloescht"));
}

bool bFkt_StbEingangVerweigertEinschalten()
{
    return para(KONF_OEL_WASSER_KAELTE) != KAELTEGERAET && (u16ExtKontakte.load() & STB_EINGANG) != 0;
}

bool bFkt_Nebenwirkung(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, T_UNSIGNED8 modus,
                       bool bViaSchnittstelle, bool &ergebnis)
{
    ergebnis = true;
    // Stored whatever the caller asked; a peer's write may still be refused.
    const T_UNSIGNED8 stets = modus == SPEICHERN_ODER_ABLEHNEN ? modus : T_UNSIGNED8(SPEICHERN);
    if (istSchnittstellenFreigabe(index)) {
        // The selection goes off; the running interface is not restarted.
        if (wert == 0 && put_parameter(SIO_PROTOKOLL, zone, 0, modus, FALSE)) {
            ergebnis = false;
            return true;
        }
        ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        return true;
    }
    switch (index) {
    case ALARM_FLOW:
        if (bViaSchnittstelle) {
            ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        } else {
            vFkt_Frage(T1407_VerringerungParameterEigeneGefahr, T115_DIALOG_ABBRUCH, T114_DIALOG_OK,
                       [=] { bFkt_PutParameterStandard(ALARM_FLOW, zone, wert, modus); });
        }
        return true;

    case SYSTEM_DATE:
        setzeDatum(wert);
        return true;
    case SYSTEM_TIME:
        setzeZeit(wert);
        return true;
    case SUMMERTIME:
        if ((wert != 0 && wert != 1) || wert == para(SUMMERTIME))
            return true;
        uhrBefehl(platform::localNow()
                      .addSecs(wert == 1 ? 3600 : -3600)
                      .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        uhrSichern();
        ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        return true;

    case DELETE_ALL:
        if (wert == 1)
            vFkt_BenutzerdatenLoeschen();
        ergebnis = false;
        return true;

    case EN_SENSOR_T_FLOW:
    case EN_SENSOR_RL: {
        const T_INTEGER16 anderer = index == EN_SENSOR_T_FLOW ? EN_SENSOR_RL : EN_SENSOR_T_FLOW;
        if (wert == 1 && para(anderer) == 1) {
            verriegelt_flag = 1;
            vFkt_Verweigert();
            wert = 0;
        }
        ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        return true;
    }

    case DEVICE_NR_LO:
        ergebnis = teilePaar(DEVICE_NR_LO, wert, stets);
        return true;

    case PARAMETER_STORE:
        parameterSpeicher(wert);
        ergebnis = false;
        return true;

    case CONTROL_ON:
        if (wert == 1 && bFkt_StbEingangVerweigertEinschalten()) {
            stb_flag = 1;
            vFkt_Verweigert();
            wert = 0;
        }
        ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        return true;

    case OPTIMIERUNG: {
        // Starts or stops the self-optimisation; no status refresh, no
        // limit re-check.
        const bool an = wert == 1;
        put_parameter(OPTIMIERUNG, zone, an ? 1 : 0, NUR_RAM, FALSE);
        rz[zone].optphase = an ? 1 : 0;
        return true;
    }

    case IEA: {
        const T_INTEGER16 stufe = static_cast<T_INTEGER16>(wert & 0xFF);
        ergebnis = false;
        if (!bFkt_SatzSpeicherbar(QStringLiteral("Init EEPROM"), true))
            return true;
        // Decided before the reset: a reset that clears the configuration
        // (level 10) must not leave the distributor rows in the units the
        // main set leaves.
        const bool mitVerteiler = verteiler1();
        {
            // The main rows and the distributor's as one set, stored at once.
            cEaSatz satz;
            init_earom(stufe);
            if (mitVerteiler)
                init_earom_wasserverteiler(stufe);
        }
        CheckStackCountDelay();
        // The interface restart the reset left to the end of its set.
        vFkt_FeldbusseNachReset();
        return true;
    }

    case SPRACHE_WAHL: {
        // A language that cannot be loaded leaves the running one.
        const T_INTEGER32 sprache = i32Fkt_SpracheWechseln(wert, para(SPRACHE_WAHL));
        if (sprache != wert)
            vFkt_Verweigert();
        ergebnis = bFkt_PutParameterStandard(index, zone, sprache, modus);
        return true;
    }

    case SIO_PROTOKOLL:
    case SIO_ADRESSE:
    case SIO_FORMAT:
    case SIO_BAUDRATE:
    case CAN_BAUDRATE:
    case INTERFACE_WV_ON:
        // The interface restarts with the new settings; one the store
        // refused leaves the running interface alone.
        if (put_parameter(index, zone, static_cast<T_INTEGER16>(wert), stets, FALSE)) {
            ergebnis = false;
            return true;
        }
        check_mb_grenzen(index, zone, static_cast<T_INTEGER16>(wert), SPEICHERN);
        vInitFeldbusse();
        return true;

    case LINKDOCK_ZULASSEN:
        if (wert == 1) {
            if (NodeProcess *p = proc.load())
                p->StartResetAndAllowAdoption();
            vFkt_Meldung(T1192_DIALOG_LinkDockZugelassen);
        }
        return true;

    case IP_ADR_LO:
        ergebnis = setzeAdresse(wert, modus);
        return true;
    case SUBNET_MASK_LO:
        ergebnis = setzeMaske(wert, modus);
        return true;
    case STANDARD_GATEWAY_LO:
        ergebnis = setzeGateway(wert, modus);
        return true;

    case VNC_VIEWER:
        ergebnis = fernansicht(wert, modus);
        return true;
    case VNC_PASSWD:
        if (bFkt_FernansichtLaeuft()) {
            vFkt_Meldung(T1465_ViewerCodeDarfNichtVerstelltWerden);
            vFkt_Verweigert();
        } else {
            ergebnis = !put_parameter(VNC_PASSWD, 0, static_cast<T_INTEGER16>(wert), modus, FALSE);
        }
        return true;

    case GER_KONF_QVM_WQX:
        ergebnis = geraeteKonfiguration(zone, wert, modus);
        return true;

    case ISTWERT_OPC_UA:
        WatchdogCounterIstwertOpcUa = 0;
        ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        return true;

    case FLOW_MIN:
    case TEMP_MIN:
        Temp_Min_Alt = static_cast<T_INTEGER16>(para(index));
        ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        return true;

    case VALVE_DT_X: {
        const bool anders = wert != get_parameter(VALVE_DT_X, zone, LESE_RAM);
        ergebnis = bFkt_PutParameterStandard(index, zone, wert, modus);
        if (ergebnis && anders)
            VALVE_DT_X_Veraendert = true;
        return true;
    }

    case COPY_TO_WV1:
        vFkt_Frage(T1422_SollDerInhaltQVMtoWV1kopiertWerden, T113_DIALOG_NEIN, T112_DIALOG_JA, CopyQVMtoWV1);
        return true;
    case COPY_TO_WV2:
        vFkt_Frage(T1425_SollDerInhaltQVMtoWV2kopiertWerden, T113_DIALOG_NEIN, T112_DIALOG_JA, CopyQVMtoWV2);
        return true;

    case AUSGAENGE_4:
        OutputIndexWV_Ventil = static_cast<T_UNSIGNED8>(wert & 0xFF);
        return true;

    default:
        return false;
    }
}

std::vector<sParameterWert> stFkt_GespeicherteWerte(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert)
{
    const auto w16 = static_cast<T_INTEGER16>(wert);
    if (istSchnittstellenFreigabe(index) && wert == 0)
        return {{SIO_PROTOKOLL, zone, 0}, {index, zone, 0}};
    switch (index) {
    case SYSTEM_DATE:
    case SYSTEM_TIME:
    case DELETE_ALL:
    case OPTIMIERUNG:
    case LINKDOCK_ZULASSEN:
    case COPY_TO_WV1:
    case COPY_TO_WV2:
    case AUSGAENGE_4:
        return {};
    case DEVICE_NR_LO:
    case IP_ADR_LO:
    case SUBNET_MASK_LO:
    case STANDARD_GATEWAY_LO:
        return {{index, 0, untereHaelfte(wert)}, {static_cast<T_INTEGER16>(index + 1), 0, obereHaelfte(wert)}};
    default:
        return {{index, zone, w16}};
    }
}
