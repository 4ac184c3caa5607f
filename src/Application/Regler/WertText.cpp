#include "Application/Regler/WertText.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"

#include <QChar>

#include <algorithm>
#include <cstdint>

namespace {

// Values of the unit parameters that change the unit text.
enum : T_INTEGER32 { EINHEIT_FAHRENHEIT = 1 };                // GRAD_C_F
enum : T_INTEGER32 { EINHEIT_BAR = 1, EINHEIT_PSI = 2 };       // DRUCK_EINHEITEN
enum : T_INTEGER32 { EINHEIT_M3H = 2, EINHEIT_GALLONEN = 3 }; // DURCHFLUSS_EINHEITEN

T_INTEGER32 ram0(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }

// The row's number follows the temperature unit (its decimals are the
// measuring range's, hysteresis included) and that unit is degF now.
bool inFahrenheit(const parameter_satz &zeile)
{
    const regel_zone &z0 = rz[0];
    return (zeile.pv_Exp == &z0.mb_exp || zeile.pv_Exp == &z0.mb_exp_hyst) && ram0(GRAD_C_F) == EINHEIT_FAHRENHEIT;
}

// A board version v (major x 100 + minor) as "major/minor", e.g. 312 as "3/12".
QString versionText(T_INTEGER32 v) { return QString::asprintf("%d/%d", v / 100, v % 100); }

// The version of the first board; the second follows after " - " when it
// reported one and is part of this unit (KONF, a bit of the configuration
// word): a board on the bus that the unit is not configured for answers
// all the same, and its version is not the unit's.
QString zweiVersionen(T_INTEGER16 erste, T_INTEGER16 zweite, T_UNSIGNED32 konfZweite)
{
    QString text = versionText(ram0(erste));
    const T_INTEGER32 v2 = ram0(zweite);
    if (v2 != 0 && (rz[0].status_betriebsart.load() & konfZweite) != 0)
        text += QStringLiteral(" - ") + versionText(v2);
    return text;
}

// iValue / 10^iExp with exactly iExp decimals; exact, so 5 with 2 decimals
// is "0.05" and -5 is "-0.05".
QString dezimalText(T_INTEGER32 iValue, int iExp)
{
    if (iExp < 1 || iExp > 3)
        return QString::number(iValue);
    static const int64_t teiler[] = {1, 10, 100, 1000};
    const int64_t betrag = iValue < 0 ? -int64_t(iValue) : int64_t(iValue);
    return QString::asprintf("%s%lld.%0*lld", iValue < 0 ? "-" : "", static_cast<long long>(betrag / teiler[iExp]),
                             iExp, static_cast<long long>(betrag % teiler[iExp]));
}

// The value without unit by the first matching display kind. Divisions
// truncate toward zero.
QString wertNachArt(T_INTEGER32 iValue, int iExp, T_UNSIGNED16 art)
{
    if (art & ANZEIGE_STUNDEN_MINUTEN)
        return QString::asprintf("%d:%02d", iValue / 60, iValue % 60);
    if (art & ANZEIGE_DATUM) {
        const T_INTEGER32 imJahr = iValue % 372;
        return QString::asprintf("%02d.%02d.20%02d", imJahr % 31 + 1, imJahr / 31 + 1, iValue / 372 + 18);
    }
    if (art & ANZEIGE_GANZE_STUNDEN)
        return QString::number(iValue / 60);
    if (art & ANZEIGE_IP_ADRESSE) {
        const T_UNSIGNED32 a = T_UNSIGNED32(iValue);
        return QString::asprintf("%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFFu, (a >> 8) & 0xFFu, a & 0xFFu);
    }
    return dezimalText(iValue, iExp);
}

} // namespace

bool bFkt_WertIstAus(int ParameterIndex, T_INTEGER32 iValue)
{
    if (ParameterIndex < 0 || ParameterIndex >= ANZ_PARAMETER_ZEILEN)
        return false;
    const auto index = static_cast<T_INTEGER16>(ParameterIndex);
    return (dr_parameter[index].StatusAnzeige & ANZEIGE_AUS_AM_MINIMUM) && iValue <= get_scan_grenze(index, 0, false);
}

T_INTEGER32 i32Fkt_EinheitTextId(int ParameterIndex, T_INTEGER32 *modus)
{
    *modus = DF_ERSTE_ZEILE;
    if (ParameterIndex < 0 || ParameterIndex >= ANZ_PARAMETER_ZEILEN)
        return T001_Leertext;
    const parameter_satz &zeile = dr_parameter[ParameterIndex];
    const T_UNSIGNED16 zeilenEinheit = zeile.u16_TextIndexEinheit;
    // A choice (GRAD_C_F, GRAPH_RES) is its own text: no unit follows it.
    if (zeile.StatusAnzeige & ANZEIGE_AUSWAHL)
        return T001_Leertext;
    // A number is in the unit in force of its quantity when its decimals are
    // that quantity's measuring-range decimals; a row with fixed decimals
    // holds its number in the factory unit (degC, bar, l/min) whatever unit
    // is in force, and is labelled so. A temperature difference in degF is
    // in Fahrenheit degrees, as the unit's temperatures are.
    const regel_zone &z0 = rz[0];
    if ((zeilenEinheit == T1110_GRAD_CELSIUS || zeilenEinheit == T1113_KELVIN) && inFahrenheit(zeile))
        return T1111_GRAD_FAHRENHEIT;
    if (zeilenEinheit == T1105_LiterProMinute && zeile.pv_Exp == &z0.durchfluss_mb_exp) {
        const T_INTEGER32 fluss = ram0(DURCHFLUSS_EINHEITEN);
        if (fluss == EINHEIT_M3H)
            return T1106_KubikmeterProStunde;
        if (fluss == EINHEIT_GALLONEN) {
            *modus = DF_ZEILEN_BLANK;
            return T1107_GalonenProMinute;
        }
    }
    if (zeilenEinheit == T1103_bar && zeile.pv_Exp == &z0.druck_mb_exp && ram0(DRUCK_EINHEITEN) == EINHEIT_PSI)
        return T1104_psi;
    return zeilenEinheit;
}

void CreateZahlenString(T_INTEGER32 iValue, int iExp, QString &tmpString, int ParameterIndex, bool MitLeerZeichen,
                        T_BOOL MitEinheit)
{
    switch (ParameterIndex) {
    case SW_VERSION:
        tmpString = QString::asprintf("25/24 (%3u)", static_cast<unsigned>(u32Fkt_GetSpInfVersionKunde()));
        return;
    case SENSOR_CONDITION: {
        // The live value is the whole sensor status word (two bits a sensor,
        // the motor, cooling-water and fill-pressure sensors in the high
        // half, bits 28 to 31 always 0), as the value lists send it. A
        // negative value can only be the parameter's 16-bit RAM image: its
        // low half.
        const T_UNSIGNED32 wort = iValue < 0 ? T_UNSIGNED32(iValue) & 0xFFFFu : T_UNSIGNED32(iValue);
        tmpString = QString::asprintf("%03X", static_cast<unsigned>(wort));
        return;
    }
    case SW_VERSION_IO_BOARD:
        tmpString = zweiVersionen(SW_VERSION_IO_BOARD, SW_VERSION_DIAGNOSE_BOARD, KONF_DIAGNOSE_KARTE);
        return;
    case SW_VERSION_WV_1:
        tmpString = zweiVersionen(SW_VERSION_WV_1, SW_VERSION_WV_2, KONF_VERTEILER_2);
        return;
    case SW_VERSION_DIAGNOSE_BOARD:
    case SW_VERSION_WV_2:
        // The second board's version alone, as the first one's line shows it.
        tmpString = versionText(iValue);
        return;
    default:
        break;
    }

    if (ParameterIndex < 0 || ParameterIndex >= ANZ_PARAMETER_ZEILEN) {
        tmpString = dezimalText(iValue, iExp);
        return;
    }
    const auto index = static_cast<T_INTEGER16>(ParameterIndex);
    const parameter_satz &zeile = dr_parameter[index];

    if (bFkt_WertIstAus(index, iValue)) {
        tmpString = sFkt_DfText(T1109_OFF, DF_ERSTE_ZEILE);
        return;
    }
    tmpString = wertNachArt(iValue, iExp, zeile.StatusAnzeige);
    if (!MitEinheit || zeile.u16_TextIndexEinheit == T001_Leertext)
        return;
    const QString einheit = sFkt_EinheitText(index);
    if (einheit.isEmpty())
        return; // no unit, and no separator left dangling
    if (MitLeerZeichen)
        tmpString += QChar(0x202F);
    tmpString += einheit;
}

QString sFkt_EinheitText(int ParameterIndex)
{
    T_INTEGER32 modus;
    const T_INTEGER32 id = i32Fkt_EinheitTextId(ParameterIndex, &modus);
    if (id == T001_Leertext)
        return QString();
    // A rate in Fahrenheit degrees: the language file has no text of its
    // own for it.
    if (id == T1114_KELVIN_PRO_MINUTE && inFahrenheit(dr_parameter[ParameterIndex]))
        return sFkt_DfText(T1111_GRAD_FAHRENHEIT, DF_ERSTE_ZEILE) + QLatin1Char('/') +
               sFkt_DfText(T1117_Minuten, DF_ERSTE_ZEILE);
    return sFkt_DfText(id, modus);
}

T_INTEGER32 i32Fkt_InPsiGezeigt(int ParameterIndex, T_INTEGER32 *wert, int *exp)
{
    if (ParameterIndex != ISTWERT_DRUCK_DIFF_COOLW || ram0(DRUCK_EINHEITEN) != EINHEIT_PSI)
        return T001_Leertext;
    const T_INTEGER32 zehntelBar = std::clamp<T_INTEGER32>(*wert, INT16_MIN, INT16_MAX);
    *wert = i16Fkt_DruckUmrechnen(T_INTEGER16(zehntelBar), EINHEIT_BAR, EINHEIT_PSI);
    *exp = 0;
    return T1104_psi;
}

T_UNSIGNED32 u32Fkt_GetParameterPaar(T_INTEGER16 i16LoIndex, T_INTEGER16 zone)
{
    if (i16LoIndex < 0 || i16LoIndex + 1 >= PARAMETER_MAX_2)
        return 0;
    const auto lo = T_UNSIGNED16(get_parameter(i16LoIndex, zone, LESE_RAM));
    const auto hi = T_UNSIGNED16(get_parameter(static_cast<T_INTEGER16>(i16LoIndex + 1), zone, LESE_RAM));
    return (T_UNSIGNED32(hi) << 16) | lo;
}

QString sFkt_TemperaturEinheit()
{
    return para(GRAD_C_F) == 1 ? QStringLiteral("\u00B0F") : QStringLiteral("\u00B0C");
}

QString sFkt_DurchflussEinheit()
{
    switch (para(DURCHFLUSS_EINHEITEN)) {
    case 2: return QStringLiteral("m\u00B3/h");
    case 3: return QStringLiteral("gpm");
    default: return QStringLiteral("l/min");
    }
}

QString sFkt_DruckEinheit() { return para(DRUCK_EINHEITEN) == 2 ? QStringLiteral("psi") : QStringLiteral("bar"); }
