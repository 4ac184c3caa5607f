// Value text: parameter values as the screens show them, with the unit in
// force.

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WertText.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The narrow no-break space between number and unit, as UTF-8 bytes.
const QString NB = QString::fromUtf8("\342\200\257");

class WertText : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        ladeTestTexte({{T1109_OFF, QStringLiteral("AUS\nzweite Zeile")},
                       {T1110_GRAD_CELSIUS, QStringLiteral("°C\nGrad Celsius")},
                       {T1111_GRAD_FAHRENHEIT, QStringLiteral("°F")},
                       {T1103_bar, QStringLiteral("bar")},
                       {T1104_psi, QStringLiteral("psi")},
                       {T1105_LiterProMinute, QStringLiteral("l/min")},
                       {T1106_KubikmeterProStunde, QStringLiteral("m³/h")},
                       {T1107_GalonenProMinute, QStringLiteral("US gal\n/min")},
                       {T1113_KELVIN, QStringLiteral("K")},
                       {T1114_KELVIN_PRO_MINUTE, QStringLiteral("K/min")},
                       {T1117_Minuten, QStringLiteral("min")}});
    }
    void TearDown() override { vFkt_ResetSprachen(); }

    static QString text(T_INTEGER32 wert, int exp, int index, bool leer = false, T_BOOL einheit = FALSE)
    {
        QString s = QStringLiteral("alter Inhalt");
        CreateZahlenString(wert, exp, s, index, leer, einheit);
        return s;
    }
    static void setze(T_INTEGER16 index, T_INTEGER16 wert) { put_parameter(index, 0, wert, NUR_RAM, FALSE); }

    HostRoot root;
};

TEST_F(WertText, FormsFollowTheDisplayKind)
{
    struct Fall {
        T_INTEGER32 wert;
        int exp, index;
        const char *text;
    } faelle[] = {
        // h:mm from minutes
        {605, 0, SYSTEM_TIME, "10:05"},
        {0, 0, SYSTEM_TIME, "0:00"},
        {1439, 0, SYSTEM_TIME, "23:59"},
        // date from a day code
        {2291, 0, SYSTEM_DATE, "29.02.2024"},
        {0, 0, SYSTEM_DATE, "01.01.2018"},
        {30503, 0, SYSTEM_DATE, "31.12.2099"},
        // whole hours from minutes, truncated
        {6000, 0, TIMER_LOW, "100"},
        {119, 0, TIMER_LOW, "1"},
        {-119, 0, TIMER_LOW, "-1"},
        // IPv4 from 32 bits, top byte first
        {T_INTEGER32(0xC0A8010Au), 0, IP_ADR_LO, "192.168.1.10"},
        {-1, 0, SUBNET_MASK_LO, "255.255.255.255"},
        {0, 0, STANDARD_GATEWAY_LO, "0.0.0.0"},
        // exact fixed point, always "."
        {1234, 2, FILM_TOLERANCE, "12.34"},
        {5, 2, FILM_TOLERANCE, "0.05"},
        {-5, 2, FILM_TOLERANCE, "-0.05"},
        {-7, 1, FILM_TOLERANCE, "-0.7"},
        {-1234, 3, FILM_TOLERANCE, "-1.234"},
        {1000, 3, FILM_TOLERANCE, "1.000"},
        {std::numeric_limits<T_INTEGER32>::min(), 3, FILM_TOLERANCE, "-2147483.648"},
        {-32768, 0, FILM_TOLERANCE, "-32768"},
        {42, 5, FILM_TOLERANCE, "42"},
        {42, -1, FILM_TOLERANCE, "42"},
        // no row: the plain number
        {1234, 1, KEIN_PARA_INDEX, "123.4"},
        {1234, 1, ANZ_PARAMETER_ZEILEN, "123.4"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(text(f.wert, f.exp, f.index), QString::fromUtf8(f.text)) << f.index << " " << f.wert;
}

TEST_F(WertText, LowerLimitShowsOffFirstLineWithoutUnit)
{
    const T_INTEGER32 unten = get_scan_grenze(ALARM_VL, 0, false);
    EXPECT_EQ(text(unten, 0, ALARM_VL, true, TRUE), QStringLiteral("AUS"));
    EXPECT_EQ(text(unten + 1, 0, ALARM_VL, true, TRUE), QString::number(unten + 1) + NB + QStringLiteral("°C"));
    EXPECT_EQ(text(0, 1, ALARM_FLOW, true, TRUE), QStringLiteral("AUS"));
    EXPECT_EQ(text(125, 1, ALARM_FLOW, true, TRUE), QStringLiteral("12.5") + NB + QStringLiteral("l/min"));

    // A lower limit taken from another parameter moves the OFF value with
    // it; a value below it (set under a lower TEMP_MIN, or never set: the
    // initial -1) is off as well, as the alarm takes it.
    setze(TEMP_MIN, 20);
    EXPECT_EQ(text(19, 0, ALARM_TEMP_MIN_1), QStringLiteral("AUS"));
    EXPECT_EQ(text(20, 0, ALARM_TEMP_MIN_1), QStringLiteral("20"));
    for (T_INTEGER32 darunter : {18, 9, -1})
        EXPECT_EQ(text(darunter, 0, ALARM_TEMP_MIN_1), QStringLiteral("AUS")) << darunter;
    EXPECT_TRUE(bFkt_WertIstAus(ALARM_TEMP_MIN_1, -1));
    EXPECT_FALSE(bFkt_WertIstAus(ALARM_TEMP_MIN_1, 20));
    EXPECT_FALSE(bFkt_WertIstAus(FILM_TOLERANCE, -32768)) << "a kind without OFF";
}

TEST_F(WertText, UnitTextIsTheUnitInForce)
{
    struct Fall {
        T_INTEGER16 einheitParameter, einheit;
        int index;
        const char *einheitText;
    } faelle[] = {
        {GRAD_C_F, 0, SOLLWERT1, "°C"},
        {GRAD_C_F, 1, SOLLWERT1, "°F"},
        {GRAD_C_F, 2, SOLLWERT1, "°C"},
        {DRUCK_EINHEITEN, 0, HOCHDRUCK, "bar"},
        {DRUCK_EINHEITEN, 1, HOCHDRUCK, "bar"},
        {DRUCK_EINHEITEN, 2, HOCHDRUCK, "psi"},
        {DURCHFLUSS_EINHEITEN, 1, ALARM_FLOW, "l/min"},
        {DURCHFLUSS_EINHEITEN, 2, ALARM_FLOW, "m³/h"},
        {DURCHFLUSS_EINHEITEN, 3, ALARM_FLOW, "US gal /min"},
        // differences and rates in the temperature unit: Fahrenheit degrees
        {GRAD_C_F, 0, VALVE_DT_COM, "K"},
        {GRAD_C_F, 1, VALVE_DT_COM, "°F"},
        {GRAD_C_F, 1, HYST_HI, "°F"},
        {GRAD_C_F, 0, RAMPE_STEIGEND, "K/min"},
        {GRAD_C_F, 1, RAMPE_STEIGEND, "°F/min"},
        // a difference with decimals of its own stays in the factory unit
        {GRAD_C_F, 1, FILM_TOLERANCE, "K"},
    };
    for (const auto &f : faelle) {
        setze(f.einheitParameter, f.einheit);
        const QString einheit = QString::fromUtf8(f.einheitText);
        EXPECT_EQ(text(77, 0, f.index, true, TRUE), QStringLiteral("77") + NB + einheit) << f.index << " " << f.einheit;
        EXPECT_EQ(text(77, 0, f.index, false, TRUE), QStringLiteral("77") + einheit) << f.index << " " << f.einheit;
        EXPECT_EQ(text(77, 0, f.index, true, FALSE), QStringLiteral("77")) << "no unit asked";
        EXPECT_EQ(sFkt_EinheitText(f.index), einheit) << "as the value list and the keypads show it";
    }
    // A choice is its own text: the unit selector is no temperature.
    for (T_INTEGER16 grad : {0, 1})
        for (T_INTEGER16 wahl : {GRAD_C_F, GRAPH_RES}) {
            setze(GRAD_C_F, grad);
            EXPECT_EQ(sFkt_EinheitText(wahl), QString()) << wahl;
        }
}

TEST_F(WertText, UnitChangeShowsConvertedValueWithNewUnit)
{
    auto anzeige = [](T_INTEGER16 index) {
        return text(get_parameter(index, 0, LESE_RAM), i8Fkt_GetScanExp(index), index, true, TRUE);
    };
    setze(SOLLWERT1, 20);
    EXPECT_EQ(anzeige(SOLLWERT1), QStringLiteral("20") + NB + QStringLiteral("°C"));

    setze(GRAD_C_F, 1);
    berechne_einheiten(0, 1, NUR_RAM);
    EXPECT_EQ(anzeige(SOLLWERT1), QStringLiteral("68") + NB + QStringLiteral("°F"));

    setze(GRAD_C_F, 2);
    berechne_einheiten(1, 2, NUR_RAM);
    EXPECT_EQ(anzeige(SOLLWERT1), QStringLiteral("20.0") + NB + QStringLiteral("°C"));

    setze(DRUCK_EINHEITEN, 1);
    load_mb_konstanten(0);
    setze(HOCHDRUCK, 60);
    EXPECT_EQ(anzeige(HOCHDRUCK), QStringLiteral("6.0") + NB + QStringLiteral("bar"));
    setze(DRUCK_EINHEITEN, 2);
    berechne_druck_einheiten(1, 2, NUR_RAM);
    EXPECT_EQ(anzeige(HOCHDRUCK), QStringLiteral("87") + NB + QStringLiteral("psi"));
}

TEST_F(WertText, RowWithoutUnitGetsNoSeparator)
{
    EXPECT_EQ(text(2291, 0, SYSTEM_DATE, true, TRUE), QStringLiteral("29.02.2024"));
}

TEST_F(WertText, StatusParametersHaveTextsOfTheirOwn)
{
    EXPECT_EQ(text(0, 2, SW_VERSION, true, TRUE), QStringLiteral("25/24 (104)"));
    EXPECT_EQ(text(0x2A, 2, SENSOR_CONDITION, true, TRUE), QStringLiteral("02A"));
    EXPECT_EQ(text(0x1ABC, 0, SENSOR_CONDITION), QStringLiteral("1ABC"));
    // The live value is the whole sensor status word, as the companion's
    // value list sends it (201326592: the reserve input not present); a
    // negative value is the parameter's 16-bit image.
    EXPECT_EQ(text(0x0C00C000, 0, SENSOR_CONDITION), QStringLiteral("C00C000"));
    EXPECT_EQ(text(201326592, 0, SENSOR_CONDITION), QStringLiteral("C000000"));
    EXPECT_EQ(text(-16384, 0, SENSOR_CONDITION), QStringLiteral("C000"));
    // The second board's version alone reads as in the pair.
    EXPECT_EQ(text(110, 0, SW_VERSION_DIAGNOSE_BOARD, true, TRUE), QStringLiteral("1/10"));
    EXPECT_EQ(text(120, 0, SW_VERSION_WV_2, true, TRUE), QStringLiteral("1/20"));

    // The second board's version follows only where the unit has that
    // board: a board on the bus it is not configured for answers as well.
    struct Fall {
        T_INTEGER16 erste, zweite;
        T_INTEGER16 v1, v2;
        T_UNSIGNED32 konf; // configuration bits of the unit
        const char *text;
    } faelle[] = {
        {SW_VERSION_IO_BOARD, SW_VERSION_DIAGNOSE_BOARD, 312, 0, KONF_DIAGNOSE_KARTE, "3/12"},
        {SW_VERSION_IO_BOARD, SW_VERSION_DIAGNOSE_BOARD, 312, 205, KONF_DIAGNOSE_KARTE, "3/12 - 2/5"},
        {SW_VERSION_IO_BOARD, SW_VERSION_DIAGNOSE_BOARD, 312, 205, 0, "3/12"},
        {SW_VERSION_WV_1, SW_VERSION_WV_2, 110, 0, KONF_VERTEILER_1 | KONF_VERTEILER_2, "1/10"},
        {SW_VERSION_WV_1, SW_VERSION_WV_2, 110, 120, KONF_VERTEILER_1 | KONF_VERTEILER_2, "1/10 - 1/20"},
        {SW_VERSION_WV_1, SW_VERSION_WV_2, 110, 120, KONF_VERTEILER_1, "1/10"},
    };
    const T_UNSIGNED32 konf = rz[0].status_betriebsart.load();
    for (const auto &f : faelle) {
        setze(f.erste, f.v1);
        setze(f.zweite, f.v2);
        rz[0].status_betriebsart = f.konf;
        // The versions come from the RAM values; the value passed is not used.
        EXPECT_EQ(text(9999, 2, f.erste, true, TRUE), QString::fromLatin1(f.text)) << f.erste << " " << f.konf;
    }
    rz[0].status_betriebsart = konf;
}

TEST_F(WertText, PairsTakeTheLowHalfUnsigned)
{
    EXPECT_EQ(u32Fkt_GetParameterPaar(SUBNET_MASK_LO, 0), 0xFFFFFF00u);
    EXPECT_EQ(text(T_INTEGER32(u32Fkt_GetParameterPaar(SUBNET_MASK_LO, 0)), 0, SUBNET_MASK_LO, true, TRUE),
              QStringLiteral("255.255.255.0"));
    EXPECT_EQ(text(T_INTEGER32(u32Fkt_GetParameterPaar(IP_ADR_LO, 0)), 0, IP_ADR_LO), QStringLiteral("192.168.0.0"));
    EXPECT_EQ(text(T_INTEGER32(u32Fkt_GetParameterPaar(STANDARD_GATEWAY_LO, 0)), 0, STANDARD_GATEWAY_LO),
              QStringLiteral("192.168.0.1"));

    setze(DEVICE_NR_LO, -1);
    setze(DEVICE_NR_HI, 2);
    EXPECT_EQ(u32Fkt_GetParameterPaar(DEVICE_NR_LO, 0), 2u * 65536u + 65535u);
    EXPECT_EQ(u32Fkt_GetParameterPaar(INTERVALL_CV, 0), 0u) << "no parameter follows";
    EXPECT_EQ(u32Fkt_GetParameterPaar(INV_PARA_INDEX, 0), 0u);
}

} // namespace
