// The companion's requests handed to the bridge as the companion writes
// them: the replies, and what they change in the parameter image and the
// unit's command flags.

#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Festkomma.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/nodenet.h"
#include "support/EinheitProzess.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/ZidKonsole.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

// The control sensor the sensor selection chose (6: the OPC UA value).
extern std::atomic<T_INTEGER16> AktuellerIstwert;

namespace {

// The RAM image of every parameter in every zone, and what changed in it.
using Abbild = ParameterAbbild;
Abbild abbild() { return LeseParameterAbbild(); }
Abbild aenderungen(const Abbild &vorher, const Abbild &nachher, bool ohneStatus)
{
    return AbbildAenderungen(vorher, nachher, ohneStatus);
}
std::string text(const Abbild &d) { return AbbildText(d); }

struct Befehle {
    int start, stop, off60;
    bool operator==(const Befehle &o) const { return std::tie(start, stop, off60) == std::tie(o.start, o.stop, o.off60); }
};
Befehle befehle() { return {arburg_change_start, arburg_change_stop, arburg_off_60_start}; }

class Anfragen : public ::testing::Test {
protected:
    HostRoot root;
    NodeProcess bruecke;
    ProgrammRegler programme;
    std::vector<QByteArray> gesendet;

    void SetUp() override
    {
        SetzeParameterZurueck();
        sio_remote = false;
        arburg_change_start = 0;
        arburg_change_stop = 0;
        arburg_off_60_start = 0;
        ucSioTaktFlag = 0;
        // The unit can be switched on: external release closed, mains fine.
        u16ExtKontakte = 0x0001;
        status_power_good = true;
        Programme = &programme;
        bruecke.SetzeSender([this](const QByteArray &n) { gesendet.push_back(n); });
    }
    void TearDown() override { Programme = nullptr; }

    // Hands REQUEST (fields after the id) to the bridge; the reply's
    // payload, or "-" when there is none.
    QByteArray frage(const QByteArray &anfrage)
    {
        gesendet.clear();
        bruecke.NimmAusgabe("q1::%%::" + anfrage + "::%EOM%::");
        if (gesendet.empty())
            return "-";
        EXPECT_EQ(gesendet.size(), 1u);
        EXPECT_TRUE(gesendet[0].startsWith("q1::%%::") && gesendet[0].endsWith("::%EOM%::"));
        return gesendet[0].mid(8, gesendet[0].size() - 8 - 9);
    }
};

TEST_F(Anfragen, ListRequestsAreAnsweredWithTheUnitsAndTheDistributorsLists)
{
    NodeNet net;
    EXPECT_EQ(frage("get_param_metadata"), (net.ExportMetaDataList() + net.ExportMetaDataListWqx()).toUtf8());
    rz[0].status_betriebsart = rz[0].status_betriebsart | KONF_VERTEILER_1;
    const QByteArray meta = frage("get_param_metadata");
    EXPECT_EQ(meta, (net.ExportMetaDataList() + net.ExportMetaDataListWqx()).toUtf8());
    EXPECT_EQ(meta.count("PARA_IDX;TEXT_POINTER"), 2);
    const QByteArray werte = frage("get_param_data");
    EXPECT_EQ(werte.count("\r\n"), 331 + 275);
    EXPECT_TRUE(werte.startsWith("TIMESTAMP;PARA_IDX;"));
    EXPECT_EQ(ucSioTaktFlag, 0) << "reading the lists is no write";
}

// One write request and what it must do. Changes are (index, zone) ->
// value in the RAM image; a refused request changes nothing.
struct Schreibfall {
    const char *name;
    QByteArray anfrage;
    bool fernbedienung; // remote mode on
    QByteArray antwort;
    Abbild erwartet;
    bool zahlenGelesen = true; // the request's numbers were read: it counts as interface traffic
};

TEST_F(Anfragen, WritesReachTheirParameterOrAreRefusedWithoutChange)
{
    const Schreibfall faelle[] = {
        {"circuit suffix", "set_param::%%::VALVE_STELLWERT_X_03::%%::40", false, "0", {{{VALVE_STELLWERT_X, 3}, 40}}},
        {"circuit 15", "set_param::%%::VALVE_STELLWERT_X_15::%%::41", false, "0", {{{VALVE_STELLWERT_X, 15}, 41}}},
        {"no circuit 16, and no such id", "set_param::%%::VALVE_STELLWERT_X_16::%%::40", false, "1", {}},
        {"circuit row without suffix is circuit 0", "set_param::%%::VALVE_STELLWERT_X::%%::42", false, "0",
         {{{VALVE_STELLWERT_X, 0}, 42}}},
        {"circuit process value", "set_param::%%::IST_FLOW_X_07::%%::12", false, "0", {{{IST_FLOW_X, 7}, 12}}},
        {"common distributor row in zone 0", "set_param::%%::MODUS_WV::%%::2", false, "0", {{{MODUS_WV, 0}, 2}}},
        {"a common row takes no suffix", "set_param::%%::MODUS_WV_03::%%::2", false, "1", {}},
        {"26 is no circuit: a unit parameter", "set_param::%%::KONF_EA26::%%::1", false, "0", {{{KONF_EA26, 0}, 1}}},
        {"id differing from its parameter", "set_param::%%::EN_MS_B::%%::1", false, "0", {{{EN_MS_2, 0}, 1}}},
        {"row without parameter", "set_param::%%::EN_DAVOZER::%%::1", false, "1", {}},
        {"the lock code can be written", "set_param::%%::SPERR_CODE::%%::4711", false, "0", {{{SPERR_CODE, 0}, 4711}}},
        {"parameter name that is no id", "set_param::%%::EN_MS_2::%%::1", false, "1", {}},
        {"unknown id", "set_param::%%::NO_SUCH_PARAMETER::%%::1", false, "1", {}},
        {"id compared in full", "set_param::%%::SOLLWERT1 ::%%::40", false, "1", {}},
        {"above the upper limit", "set_param::%%::MODUS_WV::%%::3", false, "1", {}},
        {"below the lower limit", "set_param::%%::VALVE_STELLWERT_X_03::%%::-1", false, "1", {}},
        {"value with a letter", "set_param::%%::MODUS_WV::%%::1a", false, "1", {}, false},
        {"empty value", "set_param::%%::MODUS_WV::%%::", false, "1", {}, false},
        {"beyond 16 bits", "set_param::%%::SPERR_CODE::%%::70000", false, "1", {}, false},
        {"beyond 16 bits, negative", "set_param::%%::OFFSET_VL::%%::-32769", false, "1", {}, false},
        {"blank in the value", "set_param::%%::MODUS_WV::%%:: 1", false, "1", {}, false},
        {"value missing", "set_param::%%::MODUS_WV", false, "1", {}, false},
        {"OPC UA value without mark outside remote mode", "set_param::%%::ISTWERT_OPC_UA::%%::61", false, "0",
         {{{ISTWERT_OPC_UA, 0}, 61}}},
        {"OPC UA value with mark outside remote mode", "set_param::%%::ISTWERT_OPC_UA::%%::61::%%::1", false, "1", {}},
        {"OPC UA value with mark in remote mode", "set_param::%%::ISTWERT_OPC_UA::%%::61::%%::1", true, "0",
         {{{ISTWERT_OPC_UA, 0}, 61}}},
        {"the mark 0 is none", "set_param::%%::ISTWERT_OPC_UA::%%::61::%%::0", false, "0",
         {{{ISTWERT_OPC_UA, 0}, 61}}},
        {"a mark other than 0 or 1 is refused", "set_param::%%::ISTWERT_OPC_UA::%%::61::%%::2", false, "1", {},
         false},
        {"set point within its limits", "set_param::%%::SOLLWERT1::%%::47::%%::1", true, "0", {{{SOLLWERT1, 0}, 47}}},
        {"set point above SP_MAX", "set_param::%%::SOLLWERT1::%%::96", false, "1", {}},
        {"pump mode, three NULL, in remote mode", "set_pumpmode::%%::NULL::%%::NULL::%%::NULL", true, "0", {}},
        {"pump mode, three NULL, outside remote mode", "set_pumpmode::%%::NULL::%%::NULL::%%::NULL", false, "1", {}},
        {"pump mode and set value", "set_pumpmode::%%::2::%%::55::%%::NULL", true, "0",
         {{{MODUS_PUMPE, 0}, 2}, {{PUMPE_STELLWERT, 0}, 55}}},
        {"pump set value below its limit: none written", "set_pumpmode::%%::2::%%::20::%%::NULL", true, "1", {}},
        {"pump mode field missing", "set_pumpmode::%%::2::%%::55", true, "1", {}, false},
        {"pump mode field no number", "set_pumpmode::%%::2::%%::null::%%::NULL", true, "1", {}, false},
        {"sensor selection and type", "set_thermocouple_type::%%::4::%%::3", true, "0",
         {{{SENSOR_STATUS, 0}, 4}, {{TYPE_EXT_SENSOR, 0}, 3}}},
        {"sensor type outside remote mode", "set_thermocouple_type::%%::NULL::%%::3", false, "1", {}},
        {"mode: NULL and a valid leak stop", "set_mode::%%::NULL::%%::1", true, "0", {{{LECKSTOP_BETRIEB, 0}, 1}}},
        {"mode: valid status, leak stop out of limits", "set_mode::%%::5::%%::2", true, "1", {}},
    };
    for (const Schreibfall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetzeParameterZurueck();
        ucSioTaktFlag = 0;
        sio_remote = f.fernbedienung;
        const Abbild vorher = abbild();
        const int warteschlange = i16Fkt_EAStackAnzahl();
        EXPECT_EQ(frage(f.anfrage), f.antwort);
        const Abbild d = aenderungen(vorher, abbild(), f.antwort == "0");
        EXPECT_EQ(d, f.erwartet) << "changed:" << text(d);
        if (f.antwort == "1") {
            EXPECT_EQ(i16Fkt_EAStackAnzahl(), warteschlange) << "nothing queued for the EEPROM";
        }
        CheckStackCountDelay();
        for (const auto &[k, v] : f.erwartet)
            if (dr_parameter[k.first].earom_adr >= 0 && istParameterAllg(T_INTEGER16(k.first))) {
                EXPECT_EQ(get_parameter(T_INTEGER16(k.first), 0, LESE_EAROM_WERT), v) << "stored: " << k.first;
            }
        EXPECT_EQ(ucSioTaktFlag, f.zahlenGelesen ? 1 : 0);
    }
}

// The companion's id of parameter P in the unit's list.
QByteArray idVon(T_INTEGER16 p)
{
    for (int i = 0; i < LengthNodeParameterListFix; ++i)
        if (dr_node_parameter_fix[i].ParamIndex == p)
            return dr_node_parameter_fix[i].id;
    ADD_FAILURE() << "no id for " << p;
    return {};
}

// A burst as fast as the companion takes it: every write is taken, the
// queue holds one entry per parameter, eleven 50 ms steps store the last
// values, and a restart loads them from the EEPROM.
TEST_F(Anfragen, ThousandWritesOfElevenParametersAreStoredWithTheirLastValues)
{
    const T_INTEGER16 parameter[] = {SOLLWERT1, SOLLWERT2, TV_H,           TN_H,          TV_K,          TN_K,
                                     T_ABSENK,  ATI_ZEIT,  FUELLDAUER_MAX, RAMPE_STEIGEND, RAMPE_FALLEND};
    constexpr int N = int(sizeof parameter / sizeof parameter[0]);
    StarteParameterSpeicher(); // the EEPROM files of this test's root
    std::map<T_INTEGER16, T_INTEGER16> letzter;
    int hoechstens = 0;
    for (int n = 0; n < 1000; ++n) {
        const T_INTEGER16 p = parameter[n % N];
        const T_INTEGER32 unten = get_scan_grenze(p, 0, false);
        const T_INTEGER32 spanne = get_scan_grenze(p, 0, true) - unten + 1;
        const auto wert = T_INTEGER16(unten + (n * 37) % spanne);
        ASSERT_EQ(frage("set_param::%%::" + idVon(p) + "::%%::" + QByteArray::number(wert)), "0") << n;
        letzter[p] = wert;
        hoechstens = std::max<int>(hoechstens, i16Fkt_EAStackAnzahl());
    }
    EXPECT_LE(hoechstens, N);

    for (int t = 0; t < N; ++t) // the storage thread's 50 ms writer
        EXPECT_FALSE(main_EAStack());
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);

    for (const T_INTEGER16 p : parameter)
        put_parameter(p, 0, T_INTEGER16(letzter[p] + 1), NUR_RAM, FALSE);
    StarteParameterSpeicher();
    for (const T_INTEGER16 p : parameter) {
        SCOPED_TRACE(p);
        EXPECT_EQ(para(p), letzter[p]);
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_WERT), letzter[p]);
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_KOPIE), letzter[p]);
        EXPECT_EQ(get_parameter(p, 0, LESE_EAROM_KOMPL), T_INTEGER16(~letzter[p]));
    }
    EXPECT_EQ(err8, 0);
}

// With the queue full of other words the write is refused, nothing changes,
// and once the queue moved the same request is taken.
TEST_F(Anfragen, WriteTheFullStoreCannotTakeIsRefused)
{
    sio_remote = true;
    FuelleEAStackMitFremdenWorten();
    const Abbild vorher = abbild();
    EXPECT_EQ(frage("set_param::%%::SOLLWERT1::%%::47"), "1");
    EXPECT_EQ(frage("set_pumpmode::%%::NULL::%%::55::%%::NULL"), "1");
    EXPECT_EQ(aenderungen(vorher, abbild(), false), Abbild{});
    EXPECT_EQ(i16Fkt_EAStackAnzahl(), EA_STACK_SLOTS);
    EXPECT_EQ(err8, 0);

    main_EAStack();
    EXPECT_EQ(frage("set_param::%%::SOLLWERT1::%%::47"), "0");
    EXPECT_EQ(para(SOLLWERT1), 47);
}

// A request of several values whose second the store has no room for
// changes nothing and says so; with room for all it is taken whole.
TEST_F(Anfragen, ARequestIsTakenWholeOrNotAtAll)
{
    const struct {
        const char *name;
        QByteArray anfrage;
        Abbild erwartet;
    } faelle[] = {
        {"pump mode and set value", "set_pumpmode::%%::2::%%::55::%%::NULL",
         {{{MODUS_PUMPE, 0}, 2}, {{PUMPE_STELLWERT, 0}, 55}}},
        {"sensor selection and type", "set_thermocouple_type::%%::4::%%::3",
         {{{SENSOR_STATUS, 0}, 4}, {{TYPE_EXT_SENSOR, 0}, 3}}},
        {"pump set value and pressure", "set_pumpmode::%%::NULL::%%::60::%%::25",
         {{{PUMPE_STELLWERT, 0}, 60}, {{PUMPE_DRUCK_WERT, 0}, 25}}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        SetzeParameterZurueck();
        sio_remote = true;
        // One free entry in the write-behind queue: room for the first
        // value, none for the second.
        FuelleEAStackMitFremdenWorten();
        main_EAStack();
        const Abbild vorher = abbild();
        EXPECT_EQ(frage(f.anfrage), "1");
        EXPECT_EQ(aenderungen(vorher, abbild(), false), Abbild{}) << text(aenderungen(vorher, abbild(), false));
        EXPECT_EQ(i16Fkt_EAStackAnzahl(), EA_STACK_SLOTS - 1) << "nothing queued";

        main_EAStack();
        EXPECT_EQ(frage(f.anfrage), "0");
        const Abbild d = aenderungen(vorher, abbild(), true);
        EXPECT_EQ(d, f.erwartet) << text(d);
        EXPECT_EQ(err8, 0);
    }
}

// While the store knows it cannot write the EEPROM, the companion's writes
// are refused as on a full queue, instead of a "0" for a value that lives in
// RAM only.
TEST_F(Anfragen, WriteTheStoreCannotKeepIsRefused)
{
    sio_remote = true;
    const Abbild vorher = abbild();
    {
        UnbeschreibbaresEeprom gesperrt;
        EXPECT_EQ(frage("set_param::%%::SOLLWERT1::%%::47"), "1");
        EXPECT_EQ(frage("set_pumpmode::%%::NULL::%%::55::%%::NULL"), "1");
        EXPECT_EQ(aenderungen(vorher, abbild(), false), Abbild{});
        EXPECT_EQ(i16Fkt_EAStackAnzahl(), 0);
    }
    EXPECT_EQ(frage("set_param::%%::SOLLWERT1::%%::47"), "0");
    EXPECT_EQ(para(SOLLWERT1), 47);
}

// Whether the store keeps parameter P (a per-zone row only above address 1000).
bool gespeichert(T_INTEGER16 p)
{
    const T_INTEGER16 a = dr_parameter[p].earom_adr;
    return a >= 0 && (istParameterAllg(p) || a > 1000);
}

// A value within the limits of P in ZONE that differs from its RAM value;
// none when the limits leave no other.
std::optional<int16_t> andererWert(T_INTEGER16 p, int zone)
{
    const T_INTEGER32 ram = get_parameter(p, T_INTEGER16(zone), LESE_RAM);
    const T_INTEGER32 unten = get_scan_grenze(p, T_UNSIGNED8(zone), false);
    const T_INTEGER32 oben = get_scan_grenze(p, T_UNSIGNED8(zone), true);
    for (const T_INTEGER32 w : {ram + 1, ram - 1, unten, oben})
        if (w != ram && w >= unten && w <= oben && w >= -32768 && w <= 32767)
            return int16_t(w);
    return std::nullopt;
}

// With both EEPROMs known not writable, every listed id whose parameter is
// stored, and the switching ids that store CONTROL_ON, is refused with "1",
// whatever the write's side effects and also with the value RAM holds (it
// may stem from a store that failed): nothing changes in RAM (a loaded
// recipe stays loaded), no command runs (clock, interface), nothing is
// queued. The operator learns it from the store's AL_EAROM.
TEST_F(Anfragen, EveryListedWriteIsRefusedWhileTheStoreCannotKeepIt)
{
    StarteParameterSpeicher(); // this root's EEPROM files and alarm log, no alarm active
    sio_remote = true;
    put_parameter(WERKZEUG_NR_AKTIV, 0, 3, NUR_RAM, FALSE); // a recipe is loaded
    const auto sperrMeldungen = [] {
        int n = 0;
        for (int e = 0; e < ALARM_LOG_EINTRAEGE; ++e) {
            const T_INTEGER16 zusatz = sLogBuch[i16Fkt_AlarmLogSlot(e)].Zusatz;
            n += GetAlarmIndex(e) == AL_EAROM && (zusatz == 30002 || zusatz == 30003);
        }
        return n;
    };
    const int meldungenVorher = sperrMeldungen();
    UnbeschreibbaresEeprom gesperrt(true);

    struct Fall {
        QByteArray id;
        T_INTEGER16 p;
        int zone;
    };
    std::vector<Fall> faelle;
    for (const NodeParameterListe &t : NodeParameterListen) {
        for (int i = 0; i < t.anzahl; ++i) {
            const node_parameter_satz &z = t.zeilen[i];
            if (z.ParamIndex < 0)
                continue;
            faelle.push_back({z.id, z.ParamIndex, 0});
            if (z.ZoneType == zone_para)
                faelle.push_back({QByteArray(z.id) + "_03", z.ParamIndex, 3});
        }
    }
    // RAM of every parameter in every zone, as a flat list (about 850
    // requests: the map of LeseParameterAbbild is too slow here).
    const auto ram = [] {
        std::vector<T_INTEGER32> v;
        for (T_INTEGER16 i = 0; i < PARAMETER_MAX_2; ++i)
            for (T_INTEGER16 z = 0; z < ANZ_ZONEN; ++z)
                v.push_back(get_parameter(i, z, LESE_RAM));
        return v;
    };
    const auto erstesAnders = [](const std::vector<T_INTEGER32> &a, const std::vector<T_INTEGER32> &b) {
        const auto p = std::mismatch(a.begin(), a.end(), b.begin());
        const auto k = int(p.first - a.begin());
        return p.first == a.end() ? std::string("nothing") : "parameter " + std::to_string(k / ANZ_ZONEN) + " zone "
                                                                  + std::to_string(k % ANZ_ZONEN) + " changed";
    };
    int abgelehnt = 0;
    int genommen = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.id.constData());
        // The two switching ids act on CONTROL_ON: 1 switches on, 0 off.
        const bool schalten = f.id == "CONTROL_ON" || f.id == "CTRL_COOL_EVACUATE_OFF";
        const bool kept = schalten || gespeichert(f.p);
        std::vector<int16_t> werte{int16_t(get_parameter(f.p, T_INTEGER16(f.zone), LESE_RAM))};
        if (schalten)
            werte = {1, 0};
        else if (const auto w = andererWert(f.p, f.zone))
            werte.push_back(*w);
        for (const int16_t w : werte) {
            SCOPED_TRACE(w);
            if (!kept) {
                // Not stored (process values, the clock): nothing a restart
                // would lose, so the store has no say.
                genommen += frage("set_param::%%::" + f.id + "::%%::" + QByteArray::number(w)) == "0";
                continue;
            }
            const std::vector<T_INTEGER32> vorher = ram();
            const QStringList befehleVorher = root.commands();
            const int wartend = i16Fkt_EAStackAnzahl();
            EXPECT_EQ(frage("set_param::%%::" + f.id + "::%%::" + QByteArray::number(w)), "1");
            const std::vector<T_INTEGER32> nachher = ram();
            EXPECT_TRUE(nachher == vorher) << erstesAnders(vorher, nachher);
            EXPECT_EQ(root.commands(), befehleVorher);
            EXPECT_EQ(i16Fkt_EAStackAnzahl(), wartend) << "nothing queued";
            ++abgelehnt;
        }
    }
    // The settings requests of several values, the same way.
    for (const QByteArray &r : {QByteArray("set_pumpmode::%%::2::%%::55::%%::NULL"),
                                QByteArray("set_pumpmode::%%::NULL::%%::NULL::%%::") +
                                    QByteArray::number(para(PUMPE_DRUCK_WERT)),
                                QByteArray("set_thermocouple_type::%%::4::%%::3"),
                                QByteArray("set_mode::%%::NULL::%%::") + QByteArray::number(para(LECKSTOP_BETRIEB))}) {
        SCOPED_TRACE(r.constData());
        const Abbild vorher = abbild();
        const int wartend = i16Fkt_EAStackAnzahl();
        EXPECT_EQ(frage(r), "1");
        EXPECT_EQ(aenderungen(vorher, abbild(), false), Abbild{});
        EXPECT_EQ(i16Fkt_EAStackAnzahl(), wartend);
        ++abgelehnt;
    }
    EXPECT_EQ(para(WERKZEUG_NR_AKTIV), 3);
    EXPECT_GT(abgelehnt, 600) << genommen << " writes of parameters not stored taken";

    // The storage tick's report.
    err8 = 0;
    vFkt_SchreibsperreMelden();
    EXPECT_EQ(err8, 1);
    EXPECT_EQ(sperrMeldungen() - meldungenVorher, 1);
}

// A request the unit does not know is refused with "1" (the companion
// waits for a reply to each request); a notice gets none.
TEST_F(Anfragen, UnknownRequestsAreRefusedAndNoticesGetNoReply)
{
    for (const QByteArray &a : {QByteArray("no_such_request"), QByteArray("set_param\n"), QByteArray("SET_PARAM"),
                                QByteArray("")})
        EXPECT_EQ(frage(a), "1") << a.constData();
    EXPECT_EQ(para(SOLLWERT1), get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT));
    EXPECT_EQ(ucSioTaktFlag, 0) << "no interface traffic";
    gesendet.clear();
    bruecke.NimmAusgabe("noreply::%%::set_param::%%::SOLLWERT1::%%::40::%EOM%::");
    EXPECT_TRUE(gesendet.empty());
    EXPECT_EQ(para(SOLLWERT1), get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT));
}

TEST_F(Anfragen, CoolEvacuateOffActsOnTheFirstBitSetOnly)
{
    struct Fall {
        const char *name;
        T_INTEGER16 wert;
        bool ein, programm;
        Befehle befehle;
        T_INTEGER32 controlOn;
        bool programmLaeuft;
    } const faelle[] = {
        {"6: mould emptying only", 6, true, true, {1, 0, 0}, 1, true},
        {"7: mould emptying only", 7, false, false, {1, 0, 0}, 0, false},
        {"2: cool down and off", 2, true, true, {0, 0, 1}, 1, true},
        {"3: cool down and off", 3, true, false, {0, 0, 1}, 1, false},
        {"1: on, emptying stopped", 1, false, false, {0, 1, 0}, 1, false},
        {"0 while on: off, program stopped", 0, true, true, {0, 0, 0}, 0, false},
        {"0 while off: nothing", 0, false, true, {0, 0, 0}, 0, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        SetzeParameterZurueck();
        put_parameter(CONTROL_ON, 0, f.ein, SPEICHERN, FALSE);
        programme.Running = f.programm;
        arburg_change_start = arburg_change_stop = arburg_off_60_start = 0;
        EXPECT_EQ(frage("set_param::%%::CTRL_COOL_EVACUATE_OFF::%%::" + QByteArray::number(f.wert)), "0");
        EXPECT_EQ(befehle(), f.befehle);
        EXPECT_EQ(para(CONTROL_ON), f.controlOn);
        CheckStackCountDelay();
        EXPECT_EQ(get_parameter(CONTROL_ON, 0, LESE_EAROM_WERT), f.controlOn) << "stored";
        EXPECT_EQ(programme.Running, f.programmLaeuft);
        EXPECT_EQ(para(CTRL_COOL_EVACUATE_OFF), 0) << "the command itself is not kept";
    }
    for (const QByteArray &abgelehnt : {QByteArray("8"), QByteArray("-1"), QByteArray("6::%%::1")}) {
        arburg_change_start = 0;
        EXPECT_EQ(frage("set_param::%%::CTRL_COOL_EVACUATE_OFF::%%::" + abgelehnt), "1") << abgelehnt.constData();
        EXPECT_EQ(arburg_change_start, 0);
    }
}

TEST_F(Anfragen, SwitchingOnEndsASelfOptimisationAndAMouldEmptyingFirst)
{
    rz[0].optphase = 3;
    put_parameter(OPTIMIERUNG, 0, 1, NUR_RAM, FALSE);
    arburg_change_start = 1;
    EXPECT_EQ(frage("set_param::%%::CONTROL_ON::%%::1"), "0");
    EXPECT_EQ(rz[0].optphase, 0);
    EXPECT_EQ(para(OPTIMIERUNG), 0);
    EXPECT_EQ(befehle(), (Befehle{0, 1, 0}));
    EXPECT_EQ(para(CONTROL_ON), 1);

    // Off only while on; the self-optimisation is left alone.
    rz[0].optphase = 2;
    EXPECT_EQ(frage("set_param::%%::CONTROL_ON::%%::0"), "0");
    EXPECT_EQ(para(CONTROL_ON), 0);
    EXPECT_EQ(rz[0].optphase, 2);

    // Out of limits, or with the OPC UA mark outside remote mode: nothing.
    rz[0].optphase = 2;
    for (const QByteArray &a : {QByteArray("2"), QByteArray("1::%%::1")}) {
        EXPECT_EQ(frage("set_param::%%::CONTROL_ON::%%::" + a), "1");
        EXPECT_EQ(para(CONTROL_ON), 0);
        EXPECT_EQ(rz[0].optphase, 2);
    }
    sio_remote = true;
    EXPECT_EQ(frage("set_param::%%::CONTROL_ON::%%::1::%%::1"), "0");
    EXPECT_EQ(para(CONTROL_ON), 1);
}

TEST_F(Anfragen, OpcUaActualValueOnlyWhileOpcUaHasControl)
{
    put_parameter(ISTWERT_OPC_UA, 0, 61, NUR_RAM, FALSE);
    struct Fall {
        T_INTEGER16 protokoll;
        bool remote;
        bool aktiv;
        int16_t wert;
    } const faelle[] = {{8, true, true, 61}, {8, false, false, 5000}, {7, true, false, 5000}, {0, false, false, 5000}};
    for (const Fall &f : faelle) {
        put_parameter(SIO_PROTOKOLL, 0, f.protokoll, NUR_RAM, FALSE);
        sio_remote = f.remote;
        EXPECT_EQ(NodeProcess::bFkt_IstOpcUaAktiv(), f.aktiv) << f.protokoll << f.remote;
        EXPECT_EQ(NodeProcess::i16Fkt_GetIstwertVonOPCUA(), f.wert) << f.protokoll << f.remote;
    }
    // Every write of the value makes it fresh again.
    WatchdogCounterIstwertOpcUa = 80;
    EXPECT_EQ(frage("set_param::%%::ISTWERT_OPC_UA::%%::62"), "0");
    EXPECT_EQ(WatchdogCounterIstwertOpcUa, 0);
    // With the OPC UA value as the control sensor, the companion's feed of
    // 61.0 becomes the control value; without remote mode there is none.
    const T_INTEGER16 vorher = AktuellerIstwert;
    AktuellerIstwert = 6;
    put_parameter(SIO_PROTOKOLL, 0, 8, NUR_RAM, FALSE);
    sio_remote = true;
    EXPECT_EQ(frage("set_param::%%::ISTWERT_OPC_UA::%%::61::%%::1"), "0");
    get_istwert(0);
    EXPECT_EQ(para(ISTWERT), 61);
    EXPECT_EQ(rz[0].x, anz_to_bit(61, rz[0].mb_anfang, rz[0].mb_ende));
    sio_remote = false;
    get_istwert(0);
    EXPECT_EQ(para(ISTWERT), 5000);
    AktuellerIstwert = vorher;
}

// --- the running unit and the companion stand-in it starts ---

// Word I of the main EEPROM file (little endian), -1 when unreadable.
int eepromWort(const QString &datei, int i)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(2 * i))
        return -1;
    const QByteArray b = f.read(2);
    return b.size() == 2 ? int(uint16_t(uint8_t(b[0]) | (uint8_t(b[1]) << 8))) : -1;
}

bool tripelHaelt(const QString &datei, int adresse, int16_t wert)
{
    return eepromWort(datei, 3 * adresse) == uint16_t(wert) && eepromWort(datei, 3 * adresse + 1) == uint16_t(wert)
           && eepromWort(datei, 3 * adresse + 2) == uint16_t(~wert);
}

// The reply the stand-in's console prints for a raw request (without the
// closing "ok").
QByteArray konsole(const QString &root, const QByteArray &anfrage)
{
    QByteArray a = zidBefehl(root, "send " + anfrage);
    if (!a.endsWith("\nok\n"))
        return "failed: " + a;
    a.chop(4);
    return a;
}

QList<QByteArray> zeilen(const QByteArray &liste)
{
    QList<QByteArray> z = liste.split('\n');
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    for (QByteArray &s : z)
        s.chop(s.endsWith('\r') ? 1 : 0);
    return z;
}

TEST(NodeAnfragenEinheit, ListsAndSetPointWritesThroughTheCompanionStandIn)
{
    HostRoot root;
    StarteParameterSpeicher();
    put_parameter(GER_KONF_QVM_WQX, 0, 1, SPEICHERN_SOFORT, FALSE); // unit with distributor 1
    put_parameter(SPERR_CODE, 0, 1234, SPEICHERN_SOFORT, FALSE);
    installiereZidStandIn(root.path());
    QProcess unit;
    ASSERT_TRUE(StarteEinheit(unit, root.path()));

    const QList<QByteArray> meta = zeilen(konsole(root.path(), "m1::%%::get_param_metadata"));
    ASSERT_EQ(meta.size(), 331 + 275) << meta.value(0).constData();
    EXPECT_EQ(meta[0], "PARA_IDX;TEXT_POINTER;SEMANTIC_TYPE;KPI_TYPE;SCOPE");
    EXPECT_EQ(meta[331], meta[0]);
    EXPECT_TRUE(meta.contains("CONTROL_ON;1162;10;0;1"));

    const QString eeprom = root.file("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom");
    const int adresse = dr_parameter[SOLLWERT1].earom_adr;
    EXPECT_EQ(konsole(root.path(), "s1::%%::set_param::%%::SOLLWERT1::%%::47"), "0");
    QElapsedTimer t;
    t.start();
    while (!tripelHaelt(eeprom, adresse, 47) && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(tripelHaelt(eeprom, adresse, 47));

    EXPECT_EQ(konsole(root.path(), "s2::%%::set_param::%%::SOLLWERT1::%%::96"), "1") << "above SP_MAX";
    const QList<QByteArray> werte = zeilen(konsole(root.path(), "d1::%%::get_param_data"));
    EXPECT_EQ(werte.size(), 331 + 275);
    for (const QByteArray &z : werte) {
        const QList<QByteArray> f = z.split(';');
        if (f.value(1) == "SOLLWERT1") {
            EXPECT_EQ(f.mid(2, 3), (QList<QByteArray>{"47", "-30", "95"}));
        }
        if (f.value(1) == "SPERR_CODE") {
            EXPECT_EQ(f.value(2), "0");
        }
    }
    EXPECT_TRUE(tripelHaelt(eeprom, adresse, 47));

    EXPECT_EQ(unit.state(), QProcess::Running) << unit.readAllStandardError().toStdString();
    unit.kill();
    unit.waitForFinished(5000);
}

} // namespace
