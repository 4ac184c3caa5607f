// The EUROMAP 66 object callbacks through the SDO server and the RPDOs of
// the stepped CANopen bench: remote check, units, limits, abort codes,
// commands, block requests and what a master reads back.
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/InitThread.h"
#include "support/E66Pruefstand.h"
#include "support/ParameterUmgebung.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr uint32_t NICHT_FREIGEGEBEN = 0x08000021;
constexpr uint32_t ZU_HOCH = 0x06090031;
constexpr uint32_t ZU_NIEDRIG = 0x06090032;
constexpr uint32_t UNGUELTIG = 0x06090030;
constexpr uint32_t FALSCHER_TYP = 0x06070010;
constexpr uint32_t NICHT_GESPEICHERT = 0x08000020;

T_INTEGER32 ram(T_INTEGER16 index) { return get_parameter(index, 0, LESE_RAM); }
T_INTEGER32 gespeichert(T_INTEGER16 index) { return get_parameter(index, 0, LESE_EAROM_WERT); }

TEST(E66Callbacks, SetPointInTenthsDegreeByUnitAndReadBack)
{
    struct Fall {
        T_INTEGER16 gradCF;
        T_INTEGER32 erwartet;
    } faelle[] = {{0, 60}, {2, 600}, {1, 140}};
    for (const Fall &f : faelle) {
        E66Pruefstand p;
        put_parameter(GRAD_C_F, 0, f.gradCF, NUR_RAM, FALSE);
        put_parameter(SP_MAX, 0, 2000, NUR_RAM, FALSE);
        EXPECT_EQ(p.schreiben(0x7402, 1, 600, 2), 0u) << f.gradCF;
        EXPECT_EQ(ram(SOLLWERT1), f.erwartet) << f.gradCF;
        EXPECT_EQ(p.lesen(0x7402, 1), 600) << f.gradCF;
    }
    E66Pruefstand p;
    EXPECT_EQ(p.schreiben(0x7403, 1, 455, 2), 0u);
    EXPECT_EQ(ram(SOLLWERT2), 46) << "rounded half up";
}

TEST(E66Callbacks, WithoutReleaseEveryUnitWriteIsRefusedAndNothingChanges)
{
    E66Pruefstand p(false);
    put_parameter(EN_LEAKSTOP, 0, 1, NUR_RAM, FALSE);
    const T_INTEGER32 sollwert = ram(SOLLWERT1);
    const T_INTEGER32 heizen = ram(STELL_MAX_HEIZEN);
    const T_INTEGER32 pumpe = ram(MODUS_PUMPE);
    const struct {
        uint16_t index;
        int32_t wert;
        int bytes;
    } schreiben[] = {
        {0x7402, 600, 2}, {0x7403, 300, 2}, {0x6414, 500, 2}, {0x6413, -500, 2}, {0x6420, 1, 1},
        {0x6422, 1, 1},   {0x6422, 7, 1},   {0x6424, 1, 1},   {0x6425, 0x0B, 1}, {0x2001, 0x81, 1},
        {0x2003, 1, 1},   {0x6611, 0xFF, 1}, {0x6612, 1, 1},  {0x650E, 1, 1},    {0x7410, 2, 1},
        {0x7411, 50, 1},  {0x7413, 10, 2},  {0x750A, 50, 2},
    };
    for (const auto &s : schreiben)
        EXPECT_EQ(p.schreiben(s.index, 1, s.wert, s.bytes), NICHT_FREIGEGEBEN) << std::hex << s.index;
    EXPECT_EQ(ram(SOLLWERT1), sollwert);
    EXPECT_EQ(ram(STELL_MAX_HEIZEN), heizen);
    EXPECT_EQ(ram(MODUS_PUMPE), pumpe);
    EXPECT_EQ(ram(CONTROL_ON), 0);
    EXPECT_EQ(ram(LECKSTOP_BETRIEB), 0);
    EXPECT_EQ(rz[0].optphase, 0);
    EXPECT_EQ(usr_fkt_6610_flag, 0);
    for (const auto &f : usr_fkt_65XE_flag)
        EXPECT_EQ(f, 0);
    EXPECT_EQ(arburg_change_start, 0);
    EXPECT_EQ(p.lesen(0x7402, 1), sollwert * 10) << "the object keeps the unit's value";

    // Accepted in any mode: type, action, hysteresis, the level of an
    // unlinked block, the TPDO periods and the links.
    EXPECT_EQ(p.schreiben(0x6528, 1, 3, 1), 0u);
    EXPECT_EQ(p.schreiben(0x6529, 1, 1, 1), 0u);
    EXPECT_EQ(p.schreiben(0x752B, 1, 4, 2), 0u);
    EXPECT_EQ(p.schreiben(0x752A, 1, 70, 2), 0u);
    EXPECT_EQ(p.schreiben(0x6F00, 2, 2000, 4), 0u);
    EXPECT_EQ(p.schreiben(0x6523, 1, 0x30200110, 4), 0u);
    EXPECT_EQ(st_al_data[2].level, 70);
    EXPECT_EQ(st_al_data[2].hyst, 4);
    EXPECT_EQ(st_al_data[2].link_input, 0x30100110u) << "the link objects do not change the inputs";
    EXPECT_EQ(pdo_zaehler2_wert, 2);
}

TEST(E66Callbacks, OutputLimitsAndPumpValuesWithTheirLimits)
{
    E66Pruefstand p;
    struct Fall {
        uint16_t index;
        int32_t wert;
        int bytes;
        uint32_t abbruch;
        T_INTEGER16 parameter;
        T_INTEGER32 erwartet;
    } faelle[] = {
        {0x6414, 1000, 2, 0, STELL_MAX_HEIZEN, 100},
        {0x6414, 504, 2, 0, STELL_MAX_HEIZEN, 50},
        {0x6413, -1000, 2, 0, STELL_MAX_KUEHLEN, 100},
        {0x6413, -250, 2, 0, STELL_MAX_KUEHLEN, 25},
        {0x6414, 2000, 2, ZU_HOCH, STELL_MAX_HEIZEN, 50},
        {0x6413, 1000, 2, ZU_NIEDRIG, STELL_MAX_KUEHLEN, 25},
        {0x7410, 3, 1, 0, MODUS_PUMPE, 2},
        {0x7410, 6, 1, UNGUELTIG, MODUS_PUMPE, 2},
        {0x7410, 0, 1, 0, MODUS_PUMPE, 2},
        {0x7411, 80, 1, 0, PUMPE_STELLWERT, 80},
        {0x7411, 200, 1, ZU_HOCH, PUMPE_STELLWERT, 80},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(p.schreiben(f.index, 1, f.wert, f.bytes), f.abbruch) << std::hex << f.index << std::dec << " " << f.wert;
        EXPECT_EQ(ram(f.parameter), f.erwartet) << std::hex << f.index << std::dec << " " << f.wert;
    }
    EXPECT_EQ(gespeichert(STELL_MAX_HEIZEN), dr_parameter[STELL_MAX_HEIZEN].initial_wert) << "queued, not yet stored";
    EXPECT_EQ(p.lesen(0x6413, 1), -250);
    EXPECT_EQ(p.schreiben(0x7410, 1, 5, 1), 0u);
    put_parameter(MODUS_PUMPE, 0, 1, NUR_RAM, FALSE);
    EXPECT_EQ(p.lesen(0x7410, 1), 2) << "pump mode + 1";
    EXPECT_EQ(p.schreiben(0x7412, 1, 5, 1), 0x06010002u) << "the pump output is read-only";
}

// A setting the parameter store cannot take now is refused with "data
// cannot be stored" and changes nothing, also when it came by RPDO.
TEST(E66Callbacks, SettingTheFullStoreCannotTakeIsAborted)
{
    E66Pruefstand p;
    FuelleEAStackMitFremdenWorten();
    const T_INTEGER32 heizen = ram(STELL_MAX_HEIZEN);
    EXPECT_EQ(p.schreiben(0x6414, 1, 504, 2), NICHT_GESPEICHERT);
    EXPECT_EQ(p.schreiben(0x7411, 1, 80, 1), NICHT_GESPEICHERT);
    EXPECT_EQ(ram(STELL_MAX_HEIZEN), heizen);
    EXPECT_EQ(ram(PUMPE_STELLWERT), dr_parameter[PUMPE_STELLWERT].initial_wert);
    EXPECT_EQ(p.lesen(0x6414, 1), heizen * 10) << "the object shows the unit's value";
    init_EAStack();
}

TEST(E66Callbacks, SwitchingOnAndOffByTheSwitchOffMode)
{
    struct Fall {
        int modus;
        bool entleeren;
        int32_t schreiben; // on 0x6422
        T_INTEGER32 controlOn;
        T_UNSIGNED8 off60, changeStart, changeStop;
    } faelle[] = {
        {1, false, 0, 0, 0, 0, 0},
        {2, false, 0, 1, 1, 0, 0},
        {3, true, 0, 1, 0, 1, 0},
        {4, false, 0, 1, 0, 0, 0}, // emptying without draining: nothing
        {4, false, 1, 1, 0, 0, 0},
        {2, false, 1, 1, 0, 0, 1},
        {1, false, 9, 1, 0, 0, 0}, // other values: nothing
    };
    for (const Fall &f : faelle) {
        E66Pruefstand p;
        put_parameter(CONTROL_ON, 0, 1, NUR_RAM, FALSE);
        put_parameter(EN_DRAINING, 0, f.entleeren ? 1 : 0, NUR_RAM, FALSE);
        ASSERT_EQ(p.schreiben(0x2005, 1, f.modus, 1), 0u);
        EXPECT_EQ(p.lesen(0x2006, 1), f.modus);
        EXPECT_EQ(p.schreiben(0x6422, 1, f.schreiben, 1), 0u) << f.modus;
        EXPECT_EQ(ram(CONTROL_ON), f.controlOn) << f.modus << " " << f.schreiben;
        EXPECT_EQ(arburg_off_60_start, f.off60) << f.modus << " " << f.schreiben;
        EXPECT_EQ(arburg_change_start, f.changeStart) << f.modus << " " << f.schreiben;
        EXPECT_EQ(arburg_change_stop, f.changeStop) << f.modus << " " << f.schreiben;
    }
    // Outside remote mode even the write the emptying lock would ignore is refused.
    E66Pruefstand p(false);
    ASSERT_EQ(p.schreiben(0x2005, 1, 3, 1), 0u);
    EXPECT_EQ(p.schreiben(0x6422, 1, 1, 1), NICHT_FREIGEGEBEN);
}

// A master switches on through the unit's own switch-on: an interlock
// refuses it as it refuses the key and every other interface. The write is
// aborted, the unit stays off and the object shows it; a control byte so
// aborted takes none of its other bits, and a pending cool-down stays.
TEST(E66Callbacks, ASwitchOnAnInterlockRefusesIsAbortedAndTheUnitStaysOff)
{
    constexpr uint32_t NICHT_IM_ZUSTAND = 0x08000022;
    const struct {
        const char *name;
        std::function<void()> an;
    } sperren[] = {
        {"the limiter's lock-out", [] { status_lock_stb = true; }},
        {"the machine's release open", [] { u16ExtKontakte = 0; }},
        {"a mains phase fault", [] { status_power_good = false; }},
    };
    for (const auto &s : sperren) {
        SCOPED_TRACE(s.name);
        {
            E66Pruefstand p;
            s.an();
            EXPECT_EQ(p.schreiben(0x6422, 1, 1, 1), NICHT_IM_ZUSTAND);
            EXPECT_EQ(ram(CONTROL_ON), 0);
            EXPECT_EQ(p.lesen(0x6422, 1), 0) << "the object shows the unit off";
        }
        {
            E66Pruefstand p;
            s.an();
            put_parameter(OFF_STATUS, 0, 1, NUR_RAM, FALSE);
            EXPECT_EQ(p.schreiben(0x6425, 1, 0x0B, 1), NICHT_IM_ZUSTAND);
            EXPECT_EQ(ram(CONTROL_ON), 0);
            EXPECT_EQ(ram(SET_STATUS), 0) << "the second set point is not taken";
            EXPECT_EQ(ram(OPTIMIERUNG), 0);
            EXPECT_EQ(rz[0].optphase, 0) << "no self-optimisation on a unit that stays off";
            EXPECT_EQ(ram(OFF_STATUS), 1);
            EXPECT_EQ(arburg_change_stop, 0);
        }
    }
}

TEST(E66Callbacks, ControlByteSwitchesOptimisesAndChoosesTheSetPoint)
{
    E66Pruefstand p;
    ASSERT_EQ(p.schreiben(0x2005, 1, 2, 1), 0u);
    put_parameter(OFF_STATUS, 0, 1, NUR_RAM, FALSE);
    off_60_flag = true;
    EXPECT_EQ(p.schreiben(0x6425, 1, 0x0B, 1), 0u);
    EXPECT_EQ(ram(CONTROL_ON), 1);
    EXPECT_EQ(ram(OFF_STATUS), 0);
    EXPECT_FALSE(off_60_flag);
    EXPECT_EQ(ram(OPTIMIERUNG), 1);
    EXPECT_EQ(rz[0].optphase, 1);
    EXPECT_EQ(ram(SET_STATUS), 1);
    EXPECT_EQ(gespeichert(SET_STATUS), 0) << "RAM only";

    EXPECT_EQ(p.schreiben(0x6425, 1, 0x00, 1), 0u);
    EXPECT_EQ(arburg_off_60_start, 1) << "mode 2: cool down, then off";
    EXPECT_EQ(ram(OPTIMIERUNG), 0);
    EXPECT_EQ(rz[0].optphase, 0);
    EXPECT_EQ(ram(SET_STATUS), 0);

    // Reading refreshes the variable from the unit for the next read.
    ses_ein_flag = true;
    sio_remote = false;
    EXPECT_EQ(p.lesen(0x6425, 1), 0x00);
    EXPECT_EQ(p.lesen(0x6425, 1), 0x05);
    EXPECT_EQ(p.lesen(0x6422, 1), 0);
    EXPECT_EQ(p.lesen(0x6422, 1), 1);
}

TEST(E66Callbacks, SensorChoiceLeakStopAndSetPointSwitch)
{
    E66Pruefstand p;
    put_parameter(EN_SENSOR_EXT, 0, 1, NUR_RAM, FALSE);
    put_parameter(EN_SENSOR_RL, 0, 0, NUR_RAM, FALSE);
    put_parameter(EN_LEAKSTOP, 0, 0, NUR_RAM, FALSE);
    EXPECT_EQ(p.schreiben(0x2003, 1, 3, 1), 0u);
    EXPECT_EQ(ram(SENSOR_STATUS), 1);
    EXPECT_EQ(p.schreiben(0x2003, 1, 2, 1), 0u) << "no return sensor: nothing";
    EXPECT_EQ(ram(SENSOR_STATUS), 1);
    EXPECT_EQ(p.schreiben(0x2003, 1, 1, 1), 0u);
    EXPECT_EQ(ram(SENSOR_STATUS), 0);

    EXPECT_EQ(p.schreiben(0x2001, 1, 0x01, 1), 0u);
    EXPECT_EQ(ram(LECKSTOP_BETRIEB), 0) << "leak stop not released";
    put_parameter(EN_LEAKSTOP, 0, 1, NUR_RAM, FALSE);
    EXPECT_EQ(p.schreiben(0x2001, 1, 0x81, 1), 0u);
    EXPECT_EQ(ram(LECKSTOP_BETRIEB), 1);
    EXPECT_EQ(usr_fkt_6610_flag, 1) << "bit 7: general alarm reset";

    EXPECT_EQ(p.schreiben(0x6420, 1, 1, 1), 0u);
    EXPECT_EQ(ram(SET_STATUS), 1);
    EXPECT_EQ(p.schreiben(0x6420, 1, 2, 1), 0u);
    EXPECT_EQ(ram(SET_STATUS), 1) << "other values: nothing";
    EXPECT_EQ(p.schreiben(0x6424, 1, 1, 1), 0u);
    EXPECT_EQ(rz[0].optphase, 1);
}

TEST(E66Callbacks, ObjectsWithFixedAnswers)
{
    E66Pruefstand p;
    EXPECT_EQ(p.lesen(0x2009, 1), 0);
    EXPECT_EQ(p.lesen(0x2006, 1), 1) << "switch-off mode after the thread start";
    EXPECT_EQ(p.lesen(0x6423, 1), 1);
    EXPECT_EQ(p.lesen(0x2000, 1), 0x01000142);
    EXPECT_EQ(p.lesen(0x2031, 1), 0x002D0000);
    EXPECT_EQ(p.lesen(0x2082, 1), 1);
    EXPECT_EQ(p.lesen(0x6F00, 0), 2);
    EXPECT_EQ(p.lesen(0x6F00, 1), 5000);
    uint32_t abbruch = 0;
    p.lesen(0x6610, 0, &abbruch);
    EXPECT_EQ(abbruch, 0x06020000u) << "no object 0x6610";
    p.lesen(0x2003, 1, &abbruch);
    EXPECT_EQ(abbruch, 0x06010001u) << "write-only";
    std::vector<uint8_t> name;
    ASSERT_EQ(p.sdoLesen(0x2600, 0, name), 0u);
    EXPECT_EQ(std::string(name.begin(), name.end()), std::string(" Harlow       \0", 15));
}

TEST(E66Callbacks, TpdoPeriodsAndTheirLimits)
{
    E66Pruefstand p(false);
    struct Fall {
        uint8_t sub;
        int32_t wert;
        uint32_t abbruch;
        T_INTEGER16 eins, zwei;
    } faelle[] = {
        {1, 1200001, ZU_HOCH, 5, 5},
        {1, -1, ZU_NIEDRIG, 5, 5},
        {1, 1200000, 0, 1200, 5},
        {2, 999, 0, 1200, 0},
        {1, 2500, 0, 2, 0},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(p.schreiben(0x6F00, f.sub, f.wert, 4), f.abbruch) << f.wert;
        EXPECT_EQ(pdo_zaehler1_wert, f.eins) << f.wert;
        EXPECT_EQ(pdo_zaehler2_wert, f.zwei) << f.wert;
    }
    EXPECT_EQ(p.lesen(0x6F00, 1), 2500);
}

TEST(E66Callbacks, ProductionTestSeesTheActualValueRead)
{
    E66Pruefstand p;
    for (bool aktiv : {true, false, true}) {
        fertigungstest_aktiv = aktiv;
        p.lesen(0x7400, 1);
        EXPECT_EQ(can_ok, aktiv);
    }
    fertigungstest_aktiv = false;
}

TEST(E66Callbacks, AlarmTypeLevelHysteresisAndResetRequests)
{
    E66Pruefstand p;
    // Types outside 0, 2 to 7 and 18 to 23 are refused in either mode.
    for (bool remote : {true, false}) {
        sio_remote = remote;
        for (int32_t t : {1, 8, 17, 24, 170})
            EXPECT_EQ(p.schreiben(0x6508, 1, t, 1), FALSCHER_TYP) << t;
    }
    EXPECT_EQ(st_al_data[0].type, 4);
    EXPECT_EQ(p.lesen(0x6508, 1), 4);

    // Type 2 on the limit alarm's block makes the limit absolute: a unit
    // setting, refused outside remote mode.
    sio_remote = false;
    EXPECT_EQ(p.schreiben(0x6508, 1, 2, 1), NICHT_FREIGEGEBEN);
    EXPECT_EQ(ram(ALARM_LIMIT_KONF), 3);
    EXPECT_EQ(st_al_data[0].type, 4);
    sio_remote = true;
    EXPECT_EQ(p.schreiben(0x6508, 1, 2, 1), 0u);
    EXPECT_EQ(ram(ALARM_LIMIT_KONF), 1);
    EXPECT_EQ(st_al_data[0].type, 2);
    EXPECT_EQ(st_al_data[0].intern_alarm_flag, 1) << "linked again by type 2";
    EXPECT_EQ(st_al_data[0].alarm_index, AL_LIMIT_HIGH);

    // A linked block's level is the unit's limit, converted and checked.
    put_parameter(ALARM_VL, 0, 80, NUR_RAM, FALSE);
    EXPECT_EQ(p.schreiben(0x752A, 1, 955, 2), 0u);
    EXPECT_EQ(ram(ALARM_VL), 96);
    EXPECT_EQ(st_al_data[2].level, 955);
    EXPECT_EQ(p.lesen(0x752A, 1), 955);
    EXPECT_EQ(p.schreiben(0x752A, 1, 32000, 2), ZU_HOCH);
    EXPECT_EQ(ram(ALARM_VL), 96);

    // An unlinked block takes the value as it is.
    EXPECT_EQ(p.schreiben(0x6528, 1, 0, 1), 0u);
    EXPECT_EQ(st_al_data[2].type, 0);
    EXPECT_EQ(p.schreiben(0x6548, 1, 19, 1), 0u);
    EXPECT_EQ(p.schreiben(0x754A, 1, -30, 2), 0u);
    EXPECT_EQ(p.schreiben(0x754B, 1, 7, 2), 0u);
    EXPECT_EQ(st_al_data[4].type, 19);
    EXPECT_EQ(st_al_data[4].intern_alarm_flag, 0) << "no row of type 19";
    EXPECT_EQ(st_al_data[4].level, -30);
    EXPECT_EQ(st_al_data[4].hyst, 7);

    EXPECT_EQ(p.schreiben(0x65FE, 1, 1, 1), 0u);
    EXPECT_EQ(p.schreiben(0x6611, 1, 0x05, 1), 0u);
    EXPECT_EQ(p.schreiben(0x6612, 1, 0x80, 1), 0u);
    EXPECT_EQ(p.schreiben(0x653E, 1, 0, 1), 0u);
    for (int b = 0; b < 16; ++b)
        EXPECT_EQ(usr_fkt_65XE_flag[b], (b == 0 || b == 2 || b == 15) ? 1 : 0) << b;
}

TEST(E66Callbacks, RpdoRunsTheCallbacksOnEveryReception)
{
    E66Pruefstand p;
    put_parameter(SP_MAX, 0, 200, NUR_RAM, FALSE);
    p.operational();
    p.rpdo(2, {0x8A, 0x02, 0x01}); // 650: 65.0 degC, control byte: on
    EXPECT_EQ(ram(SOLLWERT1), 65);
    EXPECT_EQ(ram(CONTROL_ON), 1);

    put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE);
    put_parameter(EN_LEAKSTOP, 0, 1, NUR_RAM, FALSE);
    p.rpdo(1, {0x01, 0x01, 0x00, 0x00});
    EXPECT_EQ(ram(CONTROL_ON), 1);
    EXPECT_EQ(ram(LECKSTOP_BETRIEB), 1);
    put_parameter(CONTROL_ON, 0, 0, NUR_RAM, FALSE);
    p.rpdo(1, {0x01, 0x01, 0x00, 0x00});
    EXPECT_EQ(ram(CONTROL_ON), 1) << "the same bytes act again";
    p.rpdo(1, {0x00, 0x01, 0x06, 0x01});
    EXPECT_EQ(usr_fkt_65XE_flag[1], 1);
    EXPECT_EQ(usr_fkt_65XE_flag[2], 1);
    EXPECT_EQ(usr_fkt_65XE_flag[8], 1);
}

TEST(E66Callbacks, RefusedRpdoValuesDoNotStayInTheObjects)
{
    E66Pruefstand p;
    put_parameter(SP_MAX, 0, 200, NUR_RAM, FALSE);
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    p.operational();
    p.rpdo(2, {0x10, 0x27, 0x01}); // 1000.0 degC: above the limit
    EXPECT_EQ(ram(SOLLWERT1), 40);
    EXPECT_EQ(p.lesen(0x7402, 1), 400) << "the unit's set point, not the refused one";
    EXPECT_EQ(ram(CONTROL_ON), 1) << "the control byte in the same RPDO was taken";

    sio_remote = false;
    ses_ein_flag = false;
    p.rpdo(2, {0x58, 0x02, 0x03});
    EXPECT_EQ(ram(SOLLWERT1), 40);
    EXPECT_EQ(p.lesen(0x7402, 1), 400);
    EXPECT_EQ(p.lesen(0x6425, 1), 0x04) << "the unit's control byte: off, not remote";
}

} // namespace
