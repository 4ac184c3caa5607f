/*
 * Decides whether a parameter may be changed or a function started now, and checks typed access
 * codes. For a lock query, a reason code is worked out from the parameter's own rule and the key
 * lock; ParameterGesperrt then applies the service level and remote operation and picks the
 * message. The code checks share one path: each call reads and validates zugang.conf afresh, then
 * compares the service code or derives a number from key and device number. Lock answers come from
 * live controller state, so they hold only for the moment of the call.
 */
#include "Application/Anzeigen/ParameterSperre.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Log.h"
#include "platform/DevicePath.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

std::atomic<T_UNSIGNED8> u8SonderBefehl{0};

namespace {

// One matching bit in status_betriebsart is enough for SIO_REMOTE_STATUS to pass its hardware
// test.
constexpr T_UNSIGNED32 SCHNITTSTELLEN_HARDWARE = 0x3180010u;
constexpr int SCHLUESSEL_MIN = 16;
constexpr qint64 DATEI_MAX = 4096;

// Key-lock level of a parameter without a rule of its own.
int Tastensperre(eParameterTabelle index)
{
    // Values other than 1 and 2 count as unlocked. The status is loaded once, so one call decides
    // on one value.
    switch (LOC_Status.load()) {
    case 1:
        return SPERRE_GESPERRT;
    case 2:
        return (dr_parameter[index].status_parameter & SPEICHER_SPERRE_2_FREI) ? SPERRE_KEINE : SPERRE_GESPERRT;
    default:
        return SPERRE_KEINE;
    }
}

// True when the parameter stands exactly at its lower limit, which the rules below treat as
// switched off: SYSTEM_CLOSED there skips the leak-stop temperature test, CHANGE_TIME there
// refuses mould emptying.
bool UnterGrenze(eParameterTabelle index)
{
    return para(index) == get_scan_grenze(index, 0, false);
}

bool AbschaltungLaeuft()
{
    return off_60_flag || fo_60_flag || change_flag;
}

// Returns the first reason that applies. Where a case tests its own conditions before calling
// Tastensperre, they win over the key lock: with EN_LEAKSTOP 0 and LOC 1, LECKSTOP_BETRIEB gives
// 10, not 1.
int Regel(eParameterTabelle index)
{
    const T_UNSIGNED32 konfig = rz[0].status_betriebsart.load();
    switch (index) {
    case SOLLWERT1:
    case SOLLWERT2:
        return rz[0].optphase != 0 ? SPERRE_GESPERRT : Tastensperre(index);
    case LECKSTOP_BETRIEB: {
        if (para(EN_LEAKSTOP) == 0)
            return SPERRE_NICHT_FREIGEGEBEN;
        if (para(KONF_OEL_WASSER_KAELTE) != 1 && !UnterGrenze(SYSTEM_CLOSED)) {
            // The limit is converted because the actual value beside it is in Celsius. An actual
            // value equal to the limit still passes.
            const T_INTEGER16 grenze = akt_to_celsius(T_INTEGER16(para(SYSTEM_CLOSED)),
                                                      para(GRAD_C_F) == 2 ? TRUE : FALSE, FALSE, FALSE);
            if (para(ISTWERT_DRUCKREG_IN_GRAD_CELSIUS) > grenze)
                return SPERRE_LECKSTOPP;
        }
        return Tastensperre(index);
    }
    case NEXT_SERVICE_SAFETYVALVE:
        return para(DAYS_SAFTYVALVE) == 0 ? SPERRE_PARAMETER_AUS : Tastensperre(index);
    case SIO_REMOTE_STATUS:
        // The interface test is skipped while remote operation is on, so it can still be switched
        // off after the protocol was set to 0; the key lock applies all the same.
        if (!sio_remote && (!(konfig & SCHNITTSTELLEN_HARDWARE) || para(SIO_PROTOKOLL) == 0))
            return SPERRE_KEINE_SCHNITTSTELLE;
        return Tastensperre(index);
    case NIVEAU_STATUS:
        if (beinahe_leer_flag || para(KONF_OEL_WASSER_KAELTE) == 1 || off_60_flag || change_flag)
            return SPERRE_GESPERRT;
        return Tastensperre(index);
    case CHANGE_STATUS:
        // Locked at either lock level, whatever the parameter's own class.
        if (LOC_Status != 0)
            return SPERRE_GESPERRT;
        if (para(EN_DRAINING) == 0)
            return SPERRE_NICHT_FREIGEGEBEN;
        if (UnterGrenze(CHANGE_TIME))
            return SPERRE_ENTLEEREN;
        return SPERRE_KEINE;
    case DIRECT_STATUS:
        if (para(CDI_LOC) == 0)
            return SPERRE_GESPERRT;
        if (closed_flag)
            return SPERRE_TEMPERATUR_HOCH;
        return Tastensperre(index);
    case OFF_KONFIG:
        return para(EN_COOL) == 0 ? SPERRE_NICHT_FREIGEGEBEN : Tastensperre(index);
    case PUMPE_STEUERUNG_AKTIV:
        return (konfig & KONF_PUMPE_DREHZAHL) ? Tastensperre(index) : SPERRE_NICHT_FREIGEGEBEN;
    case WW_AKTIV: {
        if (para(EN_WW) == 0)
            return SPERRE_NICHT_FREIGEGEBEN;
        if (para(WW_KONFI) == 0)
            return SPERRE_PARAMETER_AUS;
        // The two settings above have reasons of their own; a failure of any condition here gives
        // just the general code 1. A temperature equal to mb_90 is still allowed.
        const bool moeglich = (konfig & KONF_WASSERWECHSEL) && para(KONF_OEL_WASSER_KAELTE) != 1 && ses_ein_flag &&
                              para(NIVEAU_STATUS) != 0 && !AbschaltungLaeuft() &&
                              para(ISTWERT_INTERN) <= rz[0].mb_90.load();
        return moeglich ? Tastensperre(index) : SPERRE_GESPERRT;
    }
    case DAVOZER_AKTIV:
        return para(KONF_EA26) != 1 ? SPERRE_NICHT_FREIGEGEBEN : Tastensperre(index);
    case OPTIMIERUNG:
        return (!ses_ein_flag || AbschaltungLaeuft()) ? SPERRE_OPTIMIERUNG : Tastensperre(index);
    case IP_ADR_LO:
    case SUBNET_MASK_LO:
    case STANDARD_GATEWAY_LO:
        return para(DHCP_STATUS) == 1 ? SPERRE_DHCP : Tastensperre(index);
    default:
        return Tastensperre(index);
    }
}

// Maps a reason to its text. The empty text in the default branch is what makes ZeigeMeldung stay
// silent.
eDFTexte Meldung(int grund)
{
    switch (grund) {
    case SPERRE_GESPERRT:
        return T124_ParameterGesperrt;
    case SPERRE_PARAMETER_AUS:
        return T222_DialogMeldungParameterAus;
    case SPERRE_TEMPERATUR_HOCH:
        return T226_BedienungGesperttTemperaturHoch;
    case SPERRE_LECKSTOPP:
        return T1199_DIALOG_Funktionen_Leckstopp;
    case SPERRE_KEINE_SCHNITTSTELLE:
        return T1200_DIALOG_Funktionen_Interface;
    case SPERRE_ENTLEEREN:
        return T1201_DIALOG_Funktionen_Draining;
    case SPERRE_OPTIMIERUNG:
        return T1202_DIALOG_Funktionen_Optim;
    case SPERRE_NICHT_FREIGEGEBEN:
        return T1198_DIALOG_Funktionen_Freigabe;
    default:
        return T001_Leertext; // SPERRE_DHCP: refused without a message
    }
}

void ZeigeMeldung(eDFTexte text)
{
    if (text != T001_Leertext)
        CreateFrage(text, T001_Leertext, T114_DIALOG_OK, false, QString());
}

// The provisioning file, checked: a regular file of this process's user
// without group or other permissions, a service code of the form ddd.dd and
// a key of at least 16 characters. Anything else counts as not provisioned
// and is logged.
struct sZugang {
    // Stays false until every check in LeseZugang has passed, so callers must test it before using
    // the other two fields.
    bool gueltig = false;
    QString service;
    QByteArray schluessel;
};

sZugang LeseZugang()
{
    sZugang z;
    const QString pfad = sFkt_ZugangsDatei();
    struct stat st {};
    // lstat looks at the path itself and not at a link's target, so a symbolic link fails the
    // regular-file test below. If lstat fails, the function returns without a log entry.
    if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0)
        return z; // not provisioned
    // The mask 077 picks the group and other bits: mode 0600 leaves 0 and passes, 0640 leaves 040
    // and is refused.
    if (!S_ISREG(st.st_mode) || (st.st_mode & 077) != 0 || st.st_uid != ::geteuid()) {
        Log("zugang.conf ignored: must be a regular file of this user with mode 0600");
        return z;
    }
    QFile f(pfad);
    // The size is checked before readAll, so a file above 4096 bytes is never loaded.
    if (!f.open(QIODevice::ReadOnly) || f.size() > DATEI_MAX) {
        Log("zugang.conf ignored: unreadable or too large");
        return z;
    }
    const QList<QByteArray> zeilen = f.readAll().split('\n');
    for (const QByteArray &roh : zeilen) {
        const QByteArray zeile = roh.trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#'))
            continue;
        const int gleich = zeile.indexOf('=');
        // Skips lines without "=" (-1) and lines with an empty name (0). Only the first "="
        // separates, so a key may contain more of them: "schluessel=ab=cd" gives "ab=cd".
        if (gleich <= 0)
            continue;
        const QByteArray name = zeile.left(gleich).trimmed();
        const QByteArray wert = zeile.mid(gleich + 1).trimmed();
        // Unknown names are ignored, and a repeated name overwrites the earlier value.
        if (name == "service")
            z.service = QString::fromLatin1(wert);
        else if (name == "schluessel")
            z.schluessel = wert;
    }
    static const QRegularExpression form(QStringLiteral("^[0-9]{3}\\.[0-9]{2}$"));
    // A missing line leaves its field empty and fails here too. The fresh sZugang returned below
    // carries none of the rejected values.
    if (!form.match(z.service).hasMatch() || z.schluessel.size() < SCHLUESSEL_MIN) {
        Log("zugang.conf ignored: service code not ddd.dd or key shorter than 16 characters");
        return sZugang{};
    }
    z.gueltig = true;
    return z;
}

// HMAC-SHA256 of "ZWECK:device number" under the key, reduced to 0..9999.
T_INTEGER32 AbgeleiteterCode(const char *zweck)
{
    const sZugang z = LeseZugang();
    if (!z.gueltig)
        return -1;
    // The cast makes a negative reading unsigned before it becomes decimal text: -1 enters the
    // message as 65535.
    const T_UNSIGNED16 geraet = T_UNSIGNED16(get_parameter_pre(DEVICE_NR_LO, 0, LESE_RAM, false));
    // The purpose prefix gives the two codes different messages, hence separate MACs from the same
    // key and device number.
    const QByteArray nachricht = QByteArray(zweck) + ':' + QByteArray::number(geraet);
    const QByteArray mac = QMessageAuthenticationCode::hash(nachricht, z.schluessel, QCryptographicHash::Sha256);
    // Joins the first four MAC bytes, highest first. The inner cast to unsigned stops a byte of
    // 0x80 or more from being sign-extended over the others. Bytes 00 01 00 00 give 65536, which
    // the modulo below reduces to 5536.
    const T_UNSIGNED32 zahl = (T_UNSIGNED32(T_UNSIGNED8(mac[0])) << 24) | (T_UNSIGNED32(T_UNSIGNED8(mac[1])) << 16) |
                              (T_UNSIGNED32(T_UNSIGNED8(mac[2])) << 8) | T_UNSIGNED32(T_UNSIGNED8(mac[3]));
    return T_INTEGER32(zahl % 10000u);
}

} // namespace

// The range check must come before Regel, whose default path indexes dr_parameter.
int i32Fkt_SperrGrund(eParameterTabelle index)
{
    // A function without a parameter row: locked at either lock level.
    if (index < 0 || index >= ANZ_PARAMETER_ZEILEN)
        return (LOC_Status == 1 || LOC_Status == 2) ? SPERRE_GESPERRT : SPERRE_KEINE;
    return Regel(index);
}

T_BOOL ParameterGesperrt(eParameterTabelle AktParameterIndex, bool GenerateMessge)
{
    const int grund = i32Fkt_SperrGrund(AktParameterIndex);
    // The service level returns before the lock, the remote check and the water change request at
    // the end are reached.
    if (AktMenu == &MenuServiceEbeneQzm)
        return FALSE;
    // SIO_REMOTE_STATUS is exempt so that remote operation can be ended at the unit; OFF_KONFIG is
    // exempt under protocol 8 only. Remote operation is tested before the reason code, so its
    // message takes precedence.
    const bool fernbedienung = sio_remote && AktParameterIndex != SIO_REMOTE_STATUS &&
                               !(AktParameterIndex == OFF_KONFIG && para(SIO_PROTOKOLL) == 8);
    if (fernbedienung) {
        if (GenerateMessge)
            ZeigeMeldung(T111_ParameterRemote);
        return TRUE;
    }
    if (grund != SPERRE_KEINE) {
        if (GenerateMessge)
            ZeigeMeldung(Meldung(grund));
        return TRUE;
    }
    if (AktParameterIndex == WW_AKTIV && GenerateMessge)
        start_wasserwechsel = 1;
    return FALSE;
}

QString sFkt_ZugangsDatei()
{
    return QDir(platform::applicationDir()).filePath(QStringLiteral("zugang.conf"));
}

T_INTEGER32 GetHarlowCode() { return AbgeleiteterCode("werk"); }
T_INTEGER32 i32Fkt_GetSperrMasterCode() { return AbgeleiteterCode("sperre"); }

// Compares text, not numbers, so the entry must match digit for digit, leading zeros and point
// included.
bool bFkt_IstServiceCode(const QString &eingabe)
{
    const sZugang z = LeseZugang();
    return z.gueltig && eingabe == z.service;
}

bool bFkt_IstWerksCode(T_INTEGER32 eingabe)
{
    const T_INTEGER32 code = GetHarlowCode();
    // The sign test is needed because -1 means no code: without it an entry of -1 would match a
    // unit that has no valid file.
    return code >= 0 && eingabe == code;
}

bool bFkt_IstSperrMasterCode(T_INTEGER32 eingabe)
{
    const T_INTEGER32 code = i32Fkt_GetSperrMasterCode();
    return code >= 0 && eingabe == code;
}
