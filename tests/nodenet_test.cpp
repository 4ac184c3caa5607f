// The companion's parameter tables and the value and metadata lists built
// from them.

#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/nodenet.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Tools/Treiber_HW.h"
#include "support/EinheitenHaken.h"
#include "support/HostRoot.h"
#include "support/NetzwerkWerkzeuge.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

const QString kKopfWerte = "TIMESTAMP;PARA_IDX;PARA_WERT;PARA_MIN;PARA_MAX;PARA_EINH_TEXT;PARA_NK_DIGIT";
const QString kKopfMeta = "PARA_IDX;TEXT_POINTER;SEMANTIC_TYPE;KPI_TYPE;SCOPE";

// The lines of a list; every line must end in CR LF.
QStringList zeilen(const QString &liste)
{
    EXPECT_TRUE(liste.isEmpty() || liste.endsWith("\r\n"));
    QStringList z = liste.split("\r\n");
    z.removeLast();
    for (const QString &s : z)
        EXPECT_FALSE(s.contains('\n') || s.contains('\r')) << s.toStdString();
    return z;
}

// The fields after the time stamp of the value line with id ID.
QString wertFelder(const QStringList &z, const QString &id)
{
    for (const QString &s : z)
        if (s.section(';', 1, 1) == id)
            return s.section(';', 1);
    return {};
}

// The ids of a list's lines, joined by blanks: field FELD of each line
// after the header.
QString ids(const QStringList &z, int feld = 0)
{
    QStringList r;
    for (int i = 1; i < z.size(); ++i)
        r << z[i].section(';', feld, feld);
    return r.join(' ');
}

class ListenTest : public ::testing::Test {
protected:
    HostRoot root;
    NodeNet net;
    void SetUp() override { SetzeParameterZurueck(); }
};

TEST(NodeParameterTabellen, IdsAreUniqueFitTheirFieldAndNeverLookLikeACircuitSuffix)
{
    const struct {
        const node_parameter_satz *z;
        int n;
    } tabellen[] = {{dr_node_parameter_process, LengthNodeParameterListProcess},
                    {dr_node_parameter_fix, LengthNodeParameterListFix},
                    {dr_node_parameter_wqx_process, LengthNodeParameterList_wqx_Process},
                    {dr_node_parameter_wqx_fix, LengthNodeParameterList_wqx_Fix}};
    const QRegularExpression suffix("_[0-9][0-9]$");
    QSet<QString> gesehen;
    for (const auto &t : tabellen) {
        for (int i = 0; i < t.n; ++i) {
            const node_parameter_satz &z = t.z[i];
            const QString id = QString::fromLatin1(z.id);
            EXPECT_FALSE(id.isEmpty());
            EXPECT_LT(id.size() + 3, NODE_ID_LAENGE) << "room for a circuit suffix: " << z.id;
            EXPECT_FALSE(gesehen.contains(id)) << z.id;
            EXPECT_FALSE(suffix.match(id).hasMatch()) << z.id;
            gesehen.insert(id);
            const bool ohneParameter = id == "EN_DAVOZER" || id == "EN_PUMP_CONTROL";
            EXPECT_EQ(z.ParamIndex == KEIN_PARA_INDEX, ohneParameter) << z.id;
            if (!ohneParameter) {
                EXPECT_TRUE(z.ParamIndex >= 0 && z.ParamIndex < PARAMETER_MAX_2) << z.id;
            }
        }
    }
}

// A settings row is labelled as the menus label its parameter: where menu
// entries label it with different texts, the lowest text id.
TEST(NodeParameterTabellen, SettingsRowsCarryTheMenusLabelOfTheirParameter)
{
    std::map<int, int> menuText; // parameter -> lowest text id of an entry naming it
    for (const sMenu *m : AlleMenues)
        for (int i = 0; i < m->i32CountOfMenuItems; ++i) {
            const sMenuItem &e = m->pMenuItems[i];
            if (e.ParamIndex < 0)
                continue;
            auto it = menuText.find(e.ParamIndex);
            if (it == menuText.end() || int(e.DataFlash_ParaTextIndex) < it->second)
                menuText[e.ParamIndex] = int(e.DataFlash_ParaTextIndex);
        }
    // Rows that carry the label of their own screen.
    const QSet<QString> eigene = {"CTRL_COOL_EVACUATE_OFF", "SW_VERSION_IO_BOARD", "SW_VERSION_DIAGNOSE_BOARD",
                                  "CONTROL_ON", "GERAETEKENNUNG"};
    const struct {
        const node_parameter_satz *z;
        int n;
    } tabellen[] = {{dr_node_parameter_fix, LengthNodeParameterListFix},
                    {dr_node_parameter_wqx_fix, LengthNodeParameterList_wqx_Fix}};
    for (const auto &t : tabellen) {
        for (int i = 0; i < t.n; ++i) {
            const node_parameter_satz &z = t.z[i];
            if (z.ParamIndex < 0 || eigene.contains(QString::fromLatin1(z.id)))
                continue;
            const auto it = menuText.find(z.ParamIndex);
            ASSERT_NE(it, menuText.end()) << z.id << " is named by no menu";
            EXPECT_EQ(int(z.translationKey), it->second) << z.id;
        }
    }
}

TEST_F(ListenTest, MetadataListsTheUnitsRowsInTableOrder)
{
    const QStringList z = zeilen(net.ExportMetaDataList());
    ASSERT_EQ(z.size(), 331);
    EXPECT_EQ(z[0], kKopfMeta);
    EXPECT_EQ(z[1], "SOLLWERT_DYNAMISCH;166;1;1;0");
    EXPECT_EQ(z[40], "SENSOR_CONDITION;1227;0;0;0");
    EXPECT_EQ(z[41], "CTRL_COOL_EVACUATE_OFF;1473;10;1;1");
    EXPECT_EQ(z[330].section(';', 0, 0), "INTERVALL_CV");
    EXPECT_TRUE(z.contains("CONTROL_ON;1162;10;0;1"));
    EXPECT_TRUE(z.contains("SOLLWERT1;39;1;1;0"));
    EXPECT_TRUE(z.contains("SW_VERSION_IO_BOARD;187;8;2;0"));
    EXPECT_TRUE(z.contains("EN_MS_B;595;10;0;2"));
    // Without a distributor the distributors' lists are empty, header included.
    EXPECT_EQ(net.ExportMetaDataListWqx(), QString());
    EXPECT_EQ(net.ExportListeWqx(), QString());
}

TEST_F(ListenTest, WithADistributorCircuitRowsGiveSixteenSuffixedLines)
{
    rz[0].status_betriebsart = rz[0].status_betriebsart | KONF_VERTEILER_1;
    for (int kreis = 0; kreis < 16; ++kreis)
        put_parameter(VALVE_STELLWERT_X, kreis, T_INTEGER16(100 + kreis), NUR_RAM, FALSE);

    const QStringList meta = zeilen(net.ExportMetaDataListWqx());
    ASSERT_EQ(meta.size(), 275);
    EXPECT_EQ(meta[0], kKopfMeta);
    const QString m = ids(meta);
    QString stellwerte;
    for (int k = 0; k < 16; ++k)
        stellwerte += QString(" VALVE_STELLWERT_X_%1").arg(k, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(m.contains(" VALVE_DT_COM" + stellwerte + " VALVE_FLOW_SET_X_00 "));
    EXPECT_EQ(m.count(QRegularExpression("\\bMODUS_WV\\b")), 1);
    EXPECT_TRUE(m.startsWith("IST_FLOW_X_00 IST_FLOW_X_01 "));
    EXPECT_EQ(meta[274].section(';', 0, 0), "SW_VERSION_WV_B");
    EXPECT_TRUE(meta.contains("VALVE_STELLWERT_X_03;1315;5;0;1"));
    EXPECT_TRUE(meta.contains("SW_VERSION_WV_B;1395;8;2;0"));

    const QStringList werte = zeilen(net.ExportListeWqx());
    ASSERT_EQ(werte.size(), 275);
    EXPECT_EQ(werte[0], kKopfWerte);
    EXPECT_EQ(ids(werte, 1), m) << "the value list names the lines of the metadata list";
    // Each circuit line carries its own circuit's value, the row's limits
    // once for zone 0.
    const QString min = QString::number(get_scan_grenze(VALVE_STELLWERT_X, 0, false));
    const QString max = QString::number(get_scan_grenze(VALVE_STELLWERT_X, 0, true));
    for (int k : {0, 3, 15})
        EXPECT_EQ(wertFelder(werte, QString("VALVE_STELLWERT_X_%1").arg(k, 2, 10, QLatin1Char('0'))).section(';', 0, 3),
                  QString("VALVE_STELLWERT_X_%1;%2;%3;%4").arg(k, 2, 10, QLatin1Char('0')).arg(100 + k).arg(min, max));
}

// The value list asked for while a unit change is being made lists every
// value as it is after the change, with its limits and the unit it is in
// (the set point 47 degC as 117 degF, not 47 degF).
TEST_F(ListenTest, AValueListDuringAUnitChangeListsItWhole)
{
    put_parameter(SOLLWERT1, 0, 47, NUR_RAM, FALSE);
    vFkt_EinheitenMerken();
    auto lesen = [&] {
        QStringList z = zeilen(net.ExportListe());
        for (QString &s : z)
            s = s.section(';', 1); // without the time stamp
        return z.join(QLatin1Char('\n')).toUtf8();
    };
    const QByteArray waehrend =
        LiesWaehrendEinesWechsels([] { put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, false, false); }, lesen);
    const QByteArray danach = lesen();
    EXPECT_EQ(waehrend.toStdString(), danach.toStdString());
    EXPECT_TRUE(danach.contains("\nSOLLWERT1;117;")) << danach.constData();
}

TEST_F(ListenTest, ValueLinesCarryValueLimitsUnitAndDecimals)
{
    ladeTestTexte({{T1119_Volt, "V\nVolt"}, {T1110_GRAD_CELSIUS, "°C"}});
    put_parameter(KONF_DF_0_10V_LOW, 0, 2350, NUR_RAM, FALSE);
    put_parameter(SP_MIN, 0, 20, NUR_RAM, FALSE);
    put_parameter(SP_MAX, 0, 80, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 47, NUR_RAM, FALSE);
    put_parameter(SPERR_CODE, 0, 1234, NUR_RAM, FALSE);

    const qint64 vorher = QDateTime::currentMSecsSinceEpoch();
    const QStringList z = zeilen(net.ExportListe());
    const qint64 nachher = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(z.size(), 331);
    EXPECT_EQ(z[0], kKopfWerte);
    for (int i = 1; i < z.size(); ++i) {
        ASSERT_EQ(z[i].count(';'), 6) << z[i].toStdString();
        const qint64 zeit = z[i].section(';', 0, 0).toLongLong();
        EXPECT_TRUE(zeit >= vorher && zeit <= nachher) << z[i].toStdString();
    }
    EXPECT_EQ(ids(z, 1), ids(zeilen(net.ExportMetaDataList())));

    EXPECT_EQ(wertFelder(z, "KONF_DF_0_10V_LOW"), "KONF_DF_0_10V_LOW;2350;0;350;V;2");
    EXPECT_EQ(wertFelder(z, "SOLLWERT1"), "SOLLWERT1;47;20;80;°C;0");
    // The lock code is not sent in clear.
    EXPECT_EQ(wertFelder(z, "SPERR_CODE").section(';', 0, 1), "SPERR_CODE;0");
    // Rows that name no parameter.
    EXPECT_EQ(wertFelder(z, "EN_DAVOZER"), "EN_DAVOZER;0;0;0;;0");
    EXPECT_EQ(wertFelder(z, "EN_PUMP_CONTROL"), "EN_PUMP_CONTROL;0;0;0;;0");
    // A live value: the operating minutes as 32 bits.
    EXPECT_EQ(wertFelder(z, "TIMER_LOW").section(';', 1, 1).toLongLong(), get_parameter_pre(TIMER_LOW, 0, 0, false));
}

// The value list and the screens read the same live value: the whole
// sensor status word (the screen in hex), and the IO board's version, whose
// number with its two decimals is the screen's "major/minor".
TEST_F(ListenTest, LiveWordsReadTheSameInTheValueListAndOnTheScreen)
{
    SensorStatusSH = 0x0C000000u; // the reserve input not present
    put_parameter(SW_VERSION_IO_BOARD, 0, 123, NUR_RAM, FALSE);
    const QStringList z = zeilen(net.ExportListe());
    SensorStatusSH = 0;

    const QString sensor = wertFelder(z, "SENSOR_CONDITION");
    EXPECT_EQ(sensor.section(';', 1, 1), "201326592");
    QString gezeigt;
    CreateZahlenString(201326592, 0, gezeigt, SENSOR_CONDITION, false, FALSE);
    EXPECT_EQ(gezeigt, QString::number(sensor.section(';', 1, 1).toLongLong(), 16).toUpper());

    const QString version = wertFelder(z, "SW_VERSION_IO_BOARD");
    EXPECT_EQ(version.section(';', 1, 1), "123");
    EXPECT_EQ(version.section(';', 5, 5), "2") << "the companion reads 1.23";
    CreateZahlenString(123, 2, gezeigt, SW_VERSION_IO_BOARD, false, FALSE);
    EXPECT_EQ(gezeigt, "1/23");
}

// Under DHCP the value list shows the network addresses as last looked up
// (at the start, by a screen) and runs no network tool: the companion
// repeats its list read every few seconds.
TEST_F(ListenTest, ValueListUnderDhcpShowsTheLastLookedUpAddressAndRunsNoTool)
{
    Treiber_HW hw;
    HW_Device = &hw;
    NetzwerkWerkzeuge netz;
    netz.ipAddr = IpAddrListe({"    inet 10.1.2.3/16 brd 10.1.255.255 scope global dynamic eth0"});
    netz.ipRoute = "default via 10.1.0.1 proto dhcp metric 1024\n";
    ASSERT_EQ(para(DHCP_STATUS), 1);
    const auto adresse = [&] { return wertFelder(zeilen(net.ExportListe()), "IP_ADR_LO").section(';', 1, 1); };

    EXPECT_EQ(adresse(), QString::number(get_parameter_pre(IP_ADR_LO, 0, LESE_RAM, true)));
    EXPECT_EQ(netz.aufrufe, QStringList());
    EXPECT_EQ(root.commands(), QStringList());

    // A screen's read looks the address up; the next list shows it.
    EXPECT_EQ(get_parameter_pre(IP_ADR_LO, 0, LESE_RAM, false), 0x0A010203);
    netz.aufrufe.clear();
    EXPECT_EQ(adresse(), QString::number(0x0A010203));
    EXPECT_EQ(netz.aufrufe, QStringList());
    HW_Device = nullptr;
}

// The value list on a unit in degF and psi: every stored temperature and
// pressure row means, by its number, decimals and unit text, what it meant
// in degC and bar before the change (a number is never sent with a unit it
// is not in). Each row set to 40 (or the nearest value its limits admit)
// in degC and bar, then GRAD_C_F 1 and DRUCK_EINHEITEN 2 written as a peer
// writes them.
TEST_F(ListenTest, UnitTextOfEveryTemperatureAndPressureRowMatchesItsNumber)
{
    ladeTestTexte(
        {{T1110_GRAD_CELSIUS, "°C"}, {T1111_GRAD_FAHRENHEIT, "°F"}, {T1103_bar, "bar"}, {T1104_psi, "psi"}});
    vFkt_EinheitenMerken();
    put_parameter_pre(DRUCK_EINHEITEN, 0, 1, SPEICHERN, true, true);
    for (int t = 0; t < LengthNodeParameterListFix; ++t) {
        const T_INTEGER16 i = dr_node_parameter_fix[t].ParamIndex;
        if (i < 0 || dr_parameter[i].earom_adr < 0)
            continue;
        const T_UNSIGNED16 einheit = dr_parameter[i].u16_TextIndexEinheit;
        if (einheit == T1110_GRAD_CELSIUS || einheit == T1103_bar)
            put_parameter(i, 0, BegrenzeParameter(i, 0, 40), NUR_RAM, FALSE);
    }
    // Degrees Celsius or bar of a line's number, decimals and unit text;
    // NaN for any other unit.
    struct Wert {
        double wert;
        QString einheit;
    };
    auto lies = [&](const QStringList &z) {
        std::map<QString, Wert> werte;
        for (int k = 1; k < z.size(); ++k) {
            const QString e = z[k].section(';', 5, 5);
            const double v = z[k].section(';', 2, 2).toDouble() / std::pow(10.0, z[k].section(';', 6, 6).toInt());
            const double g = e == "°C" || e == "bar" ? v
                             : e == "°F"                ? (v - 32.0) / 1.8
                             : e == "psi"               ? v / 14.5038
                                                        : NAN;
            werte[z[k].section(';', 1, 1)] = {g, e};
        }
        return werte;
    };
    const std::map<QString, Wert> vorher = lies(zeilen(net.ExportListe()));
    put_parameter_pre(GRAD_C_F, 0, 1, SPEICHERN, true, true);
    put_parameter_pre(DRUCK_EINHEITEN, 0, 2, SPEICHERN, true, true);
    const std::map<QString, Wert> nachher = lies(zeilen(net.ExportListe()));

    int temperaturen = 0, psi = 0, bar = 0;
    for (int t = 0; t < LengthNodeParameterListFix; ++t) {
        const node_parameter_satz &z = dr_node_parameter_fix[t];
        // A live value is measured anew; ALARM_LIMIT is a deviation band
        // (a difference) under the factory ALARM_LIMIT_KONF.
        // A choice (GRAD_C_F) is no temperature.
        if (z.ParamIndex < 0 || dr_parameter[z.ParamIndex].earom_adr < 0 || z.ParamIndex == ALARM_LIMIT
            || dr_parameter[z.ParamIndex].p16_TextIndexSonderTxt)
            continue;
        const Wert &a = vorher.at(z.id), &b = nachher.at(z.id);
        if (std::isnan(a.wert) || bFkt_WertIstAus(z.ParamIndex, get_parameter(z.ParamIndex, 0, LESE_RAM)))
            continue;
        const bool temperatur = a.einheit == "°C";
        EXPECT_NEAR(b.wert, a.wert, temperatur ? 0.3 : 0.05)
            << z.id << ": " << a.wert << " " << a.einheit.toStdString() << " before, now "
            << wertFelder(zeilen(net.ExportListe()), z.id).toStdString();
        temperaturen += temperatur && b.einheit == "°F";
        psi += b.einheit == "psi";
        bar += !temperatur && b.einheit == "bar";
    }
    EXPECT_GT(temperaturen, 5);
    EXPECT_GT(psi, 5);
    EXPECT_GT(bar, 2) << "the diagnosis pressures, kept in bar";
    EXPECT_EQ(wertFelder(zeilen(net.ExportListe()), "SOLLWERT1").section(';', 1, 1), "104");
    EXPECT_TRUE(wertFelder(zeilen(net.ExportListe()), "SOLLWERT1").endsWith(";°F;0"));
}

} // namespace

