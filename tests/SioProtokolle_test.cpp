// Shared remote access: the remote read and write of one value with its
// exponent, the two status words, the remote control word, the parameter
// code list and the self-optimisation permission.
#include "Application/PC/DataFlash.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class SioZugriff : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vSioZuruecksetzen();
        sio_Resbit = false;
        ses_ein_flag = false;
        // The unit can be switched on: external release closed, mains fine.
        u16ExtKontakte = 0x0001;
        status_power_good = true;
        put_parameter(SP_MAX, 0, 95, NUR_RAM, FALSE);
        put_parameter(SP_MIN, 0, -20, NUR_RAM, FALSE);
        rz[0].w = 1000; // self-optimisation allowed at this set point
    }
};

TEST_F(SioZugriff, PutDataScalesToTheParametersDecimals)
{
    struct Fall {
        const char *was;
        T_INTEGER16 index;
        T_INTEGER16 zone, wert, expo;
        T_UNSIGNED8 ergebnis;
        T_INTEGER16 gespeichert; // RAM value afterwards
    };
    // CYK_H: no decimals, 1..240. XP_H: one decimal, 0..99.9. SP_MIN: no
    // decimals, negative allowed.
    const Fall faelle[] = {
        {"division rounds down", CYK_H, 0, 655, -1, PUT_OK, 65},
        {"negative rounds towards minus infinity", SP_MIN, 0, -5, -1, PUT_OK, -1},
        {"two divisions", XP_H, 0, 1234, -2, PUT_OK, 123},
        {"multiplied up", XP_H, 0, 12, 0, PUT_OK, 120},
        {"exponent 6", CYK_H, 0, 1, 6, PUT_WERT, 10},
        {"exponent -6", CYK_H, 0, 1, -6, PUT_WERT, 10},
        {"scaled beyond 16 bits", XP_H, 0, 32767, 0, PUT_WERT, 30},
        {"32767 x 10^5 computed without overflow", CYK_H, 0, 32767, 5, PUT_WERT, 10},
        {"-32768 refused", SP_MIN, 0, -32768, 0, PUT_WERT, -20},
        {"above the limit", CYK_H, 0, 241, 0, PUT_WERT, 10},
        {"below the limit", CYK_H, 0, 0, 0, PUT_WERT, 10},
        {"zone outside 0..15", CYK_H, 16, 20, 0, PUT_WERT, 10},
        {"general parameter of another zone goes to zone 0", CYK_H, 3, 20, 0, PUT_OK, 20},
    };
    for (const Fall &f : faelle) {
        put_parameter(CYK_H, 0, 10, NUR_RAM, FALSE);
        put_parameter(XP_H, 0, 30, NUR_RAM, FALSE);
        put_parameter(SP_MIN, 0, -20, NUR_RAM, FALSE);
        EXPECT_EQ(PutData(f.index, static_cast<T_INTEGER8>(f.zone), f.wert, f.expo), f.ergebnis) << f.was;
        EXPECT_EQ(para(f.index), f.gespeichert) << f.was;
    }
    EXPECT_EQ(get_parameter(CYK_H, 3, LESE_RAM), 10) << "zone 3's image untouched";
}

// A stored write that the full write-behind queue cannot take is answered
// with the store error and changes nothing; a RAM-only write is taken.
TEST_F(SioZugriff, PutDataRefusesWhatTheFullStoreCannotTake)
{
    FuelleEAStackMitFremdenWorten();
    storemode = 1;
    EXPECT_EQ(PutData(CYK_H, 0, 33, 0), PUT_SPEICHERFEHLER);
    EXPECT_EQ(para(CYK_H), dr_parameter[CYK_H].initial_wert);
    storemode = 0;
    EXPECT_EQ(PutData(CYK_H, 0, 33, 0), PUT_OK);
    EXPECT_EQ(para(CYK_H), 33);
}

TEST_F(SioZugriff, PutDataRulesOfSingleParameters)
{
    // SOLLWERT1 out of limits is refused but its check is recorded.
    EXPECT_EQ(PutData(SOLLWERT1, 0, 96, 0), PUT_WERT);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, 1);
    EXPECT_EQ(PutData(SOLLWERT1, 0, 60, 0), PUT_OK);
    EXPECT_EQ(i16ErrHiLoSollwertSchnittstelle, 0);

    // SP_MAX not below the set point in force.
    put_parameter(SOLLWERT_AKT, 0, 80, NUR_RAM, FALSE);
    EXPECT_EQ(PutData(SP_MAX, 0, 70, 0), PUT_WERT);
    EXPECT_EQ(PutData(SP_MAX, 0, 85, 0), PUT_OK);

    // CONTROL_ON 1 switches on (as the interface), 0 is a plain write.
    EXPECT_EQ(PutData(CONTROL_ON, 0, 1, 0), PUT_OK);
    EXPECT_EQ(para(CONTROL_ON), 1);
    EXPECT_EQ(PutData(CONTROL_ON, 0, 0, 0), PUT_OK);
    EXPECT_EQ(para(CONTROL_ON), 0);
    // A switch-on the unit refuses (here: its limiter's lock-out) is
    // answered 3, by CONTROL_ON and by the control word's on bit (remote,
    // set point 0, on), and the unit stays off.
    const bool remote = sio_remote;
    status_lock_stb = true;
    EXPECT_EQ(PutData(CONTROL_ON, 0, 1, 0), PUT_ZUSTAND);
    EXPECT_EQ(PutData(STATUSWORT2, 0, 0x29, 0), PUT_ZUSTAND);
    EXPECT_EQ(para(CONTROL_ON), 0);
    status_lock_stb = false;
    sio_remote = remote;

    // Storage mode 1 stores, and a store error is reported after the write.
    storemode = 1;
    EXPECT_EQ(PutData(CYK_H, 0, 33, 0), PUT_OK);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(CYK_H, 0, LESE_EAROM_WERT), 33);
    err8 = 1;
    EXPECT_EQ(PutData(CYK_H, 0, 34, 0), PUT_SPEICHERFEHLER);
    EXPECT_EQ(para(CYK_H), 34);
    err8 = 0;
}

// The language written from outside is switched as the screens switch it,
// not only stored; one the file does not hold is refused by its limit.
TEST_F(SioZugriff, PutDataOfTheLanguageSwitchesIt)
{
    HostRoot root;
    QFile f(platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(baueSprachDatei({{QStringLiteral("Deutsch"), {QString(), QStringLiteral("Eins")}},
                             {QStringLiteral("English"), {QString(), QStringLiteral("One")}}}));
    f.close();
    vFkt_ResetSprachen();
    PC_InitDataFlash();
    ASSERT_EQ(i32Fkt_InitSprachen(0), 0);
    ASSERT_EQ(sFkt_DfText(1, DF_ERSTE_ZEILE), QStringLiteral("Eins"));

    EXPECT_EQ(PutData(SPRACHE_WAHL, 0, 1, 0), PUT_OK);
    EXPECT_EQ(para(SPRACHE_WAHL), 1);
    EXPECT_EQ(sFkt_DfText(1, DF_ERSTE_ZEILE), QStringLiteral("One"));
    EXPECT_EQ(PutData(SPRACHE_WAHL, 0, 2, 0), PUT_WERT);
    EXPECT_EQ(sFkt_DfText(1, DF_ERSTE_ZEILE), QStringLiteral("One"));
    // The fieldbus parameter channel switches it as well.
    EXPECT_EQ(DpPutData(SPRACHE_WAHL, 0, 0, 0), 0);
    EXPECT_EQ(para(SPRACHE_WAHL), 0);
    EXPECT_EQ(sFkt_DfText(1, DF_ERSTE_ZEILE), QStringLiteral("Eins"));

    // A language the store cannot keep is not loaded either: answered "not
    // written", and nothing changed.
    FuelleEAStackMitFremdenWorten();
    storemode = 1;
    EXPECT_EQ(PutData(SPRACHE_WAHL, 0, 1, 0), PUT_SPEICHERFEHLER);
    EXPECT_EQ(DpPutData(SPRACHE_WAHL, 0, 1, 0), 254);
    EXPECT_EQ(para(SPRACHE_WAHL), 0);
    EXPECT_EQ(sFkt_DfText(1, DF_ERSTE_ZEILE), QStringLiteral("Eins")) << "the screens keep their language";
    CheckStackCountDelay();
    storemode = 0;
    vFkt_ResetSprachen();
}

TEST_F(SioZugriff, PutDataStartsAndEndsTheSelfOptimisation)
{
    EXPECT_EQ(PutData(OPTIMIERUNG, 0, 2, 0), PUT_WERT);
    rz[0].status_regler = 0x40; // control-sensor fault
    EXPECT_EQ(PutData(OPTIMIERUNG, 0, 1, 0), PUT_ZUSTAND);
    rz[0].status_regler = 0;
    rz[0].w = 286; // too close to the lower end
    EXPECT_EQ(PutData(OPTIMIERUNG, 0, 1, 0), PUT_ZUSTAND);
    EXPECT_EQ(rz[0].optphase, 0);
    rz[0].w = 1000;
    storemode = 1;
    EXPECT_EQ(PutData(OPTIMIERUNG, 0, 1, 0), PUT_OK);
    EXPECT_EQ(rz[0].optphase, 1);
    EXPECT_EQ(para(OPTIMIERUNG), 1);
    CheckStackCountDelay();
    EXPECT_EQ(get_parameter(OPTIMIERUNG, 0, LESE_EAROM_WERT), 0) << "the request itself is not stored";
    EXPECT_EQ(PutData(OPTIMIERUNG, 0, 0, 0), PUT_OK);
    EXPECT_EQ(rz[0].optphase, 0);
    EXPECT_EQ(para(OPTIMIERUNG), 0);
}

TEST_F(SioZugriff, RemoteControlWord)
{
    struct Fall {
        const char *was;
        T_UNSIGNED8 optphase; // before
        T_UNSIGNED32 konf;    // extra configuration bits
        T_INTEGER16 wort, expo;
        T_UNSIGNED8 modus;
        T_UNSIGNED8 ergebnis;
        bool remote;
        T_INTEGER16 setStatus, controlOn;
        T_UNSIGNED8 optphaseDanach;
    };
    const Fall faelle[] = {
        {"remote, optimisation, on, no source", 0, 0, 0x0D, 0, 0, PUT_ZUSTAND, false, 0, 0, 0},
        {"remote, source 0, on", 0, 0, 0x29, 0, 0, PUT_OK, true, 0, 1, 0},
        {"remote, source 1, off", 0, 0, 0x41, 0, 0, PUT_OK, true, 1, 0, 0},
        {"remote, source 2", 0, 0, 0x81, 0, 0, PUT_OK, true, 2, 0, 0},
        {"two sources", 0, 0, 0x61, 0, 0, PUT_ZUSTAND, false, 0, 0, 0},
        {"bit 1", 0, 0, 0x23, 0, 0, PUT_ZUSTAND, false, 0, 0, 0},
        {"an exponent", 0, 0, 0x29, 1, 0, PUT_ZUSTAND, false, 0, 0, 0},
        {"a storing write", 0, 0, 0x29, 0, 1, PUT_ZUSTAND, false, 0, 0, 0},
        {"local, off", 0, 0, 0x00, 0, 0, PUT_OK, false, 0, 0, 0},
        {"start the optimisation", 0, 0, 0x2D, 0, 0, PUT_OK, true, 0, 1, 1},
        {"start without remote", 0, 0, 0x0C, 0, 0, PUT_ZUSTAND, false, 0, 0, 0},
        {"start with hysteresis control", 0, KONF_ZWEIPUNKT, 0x2D, 0, 0, PUT_ZUSTAND, false, 0, 0, 0},
        {"stop the optimisation", 3, 0, 0x29, 0, 0, PUT_OK, true, 0, 1, 0},
        {"stop without remote", 3, 0, 0x08, 0, 0, PUT_ZUSTAND, false, 0, 0, 3},
        {"other source while it runs", 3, 0, 0x4D, 0, 0, PUT_ZUSTAND, false, 0, 0, 3},
        {"keep it running", 3, 0, 0x2D, 0, 0, PUT_OK, true, 0, 1, 3},
    };
    for (const Fall &f : faelle) {
        SetzeParameterZurueck();
        rz[0].w = 1000;
        rz[0].optphase = f.optphase;
        rz[0].status_betriebsart |= f.konf;
        sio_remote = false;
        storemode = f.modus;
        EXPECT_EQ(PutData(STATUSWORT2, 0, f.wort, f.expo), f.ergebnis) << f.was;
        EXPECT_EQ(sio_remote, f.remote) << f.was;
        EXPECT_EQ(para(SET_STATUS), f.setStatus) << f.was;
        EXPECT_EQ(para(CONTROL_ON), f.controlOn) << f.was;
        EXPECT_EQ(rz[0].optphase, f.optphaseDanach) << f.was;
    }
}

TEST_F(SioZugriff, StatusWordsAndOperatingHours)
{
    init_sio(); // with no serial protocol selected only the start flag
    err8 = 1;
    rz[0].status_err = 0x08;
    rz[0].status_regler = 0x20;
    EXPECT_EQ(GetData(STATUSWORT1, 0), 0x01 | 0x08 | 0x80);
    EXPECT_EQ(GetData(STATUSWORT1, 0), 0x80) << "the start, the store error and the optimisation error once";
    EXPECT_EQ(err8, 0);
    EXPECT_EQ(rz[0].status_err, 0);

    sio_remote = true;
    ses_ein_flag = true;
    rz[0].optphase = 2;
    put_parameter(SET_STATUS, 0, 1, NUR_RAM, FALSE);
    EXPECT_EQ(GetData(STATUSWORT2, 0), 0x01 | 0x04 | 0x08 | 0x40);
    put_parameter(SET_STATUS, 0, 3, NUR_RAM, FALSE);
    EXPECT_EQ(GetData(STATUSWORT2, 0) & 0xE0, 0x20);

    const struct {
        T_UNSIGNED32 minuten;
        T_UNSIGNED16 stunden;
    } zeiten[] = {{6059, 100}, {3932099, 65534}, {3932159, 0xFFFF}, {3932160, 0xFFFF}, {0xFFFFFFFFu, 0xFFFF}};
    for (const auto &z : zeiten) {
        u32_anz_betriebsstd = z.minuten;
        EXPECT_EQ(static_cast<T_UNSIGNED16>(GetData(TIMER_LOW, 0)), z.stunden) << z.minuten;
    }
    u32_anz_betriebsstd = 0;

    put_parameter(CYK_H, 0, 42, NUR_RAM, FALSE);
    EXPECT_EQ(GetData(CYK_H, 5), 42) << "a general parameter is read from zone 0";
}

TEST_F(SioZugriff, CodeListSearchForTheFieldbusChannel)
{
    const T_INTEGER16 i120 = SearchParaCodeListenIndex(0, 120, 0);
    EXPECT_EQ(SioParaCodeListe[i120].i16ParaIndex, CONTROLLER_STATUS);
    EXPECT_EQ(SioParaCodeListe[SearchParaCodeListenIndex(0, 33, 0)].i16ParaIndex, SOLLWERT1);
    EXPECT_EQ(SioParaCodeListe[SearchParaCodeListenIndex(0, 1, 0)].i16ParaIndex, GERAETEKENNUNG);
    for (T_UNSIGNED16 code : {0, 3, 255, 120 + 256, 0xFFFF})
        EXPECT_EQ(SearchParaCodeListenIndex(0, code, 0), SIO_PARA_CODE_ENDE) << code;
    EXPECT_EQ(SioParaCodeListe[SIO_PARA_CODE_ENDE].u8SioStatus, 0);

    // With the configuration check: SOLLWERT1 needs a control mode bit.
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET;
    EXPECT_EQ(SearchParaCodeListenIndex(0, 33, 1), SIO_PARA_CODE_ENDE);
    rz[0].status_betriebsart = KONF_DREIPUNKT;
    EXPECT_NE(SearchParaCodeListenIndex(0, 33, 1), SIO_PARA_CODE_ENDE);
    EXPECT_EQ(SearchParaCodeListenIndex(16, 33, 1), SIO_PARA_CODE_ENDE) << "no such zone";
}

TEST_F(SioZugriff, SelfOptimisationPermissionAtTheRangeEnds)
{
    const struct {
        bool zweipunkt;
        T_INTEGER16 w;
        bool erlaubt;
    } faelle[] = {{false, 287, true}, {false, 286, false}, {true, 3808, true}, {true, 3809, false}};
    for (const auto &f : faelle) {
        rz[0].status_betriebsart = f.zweipunkt ? KONF_ZWEIPUNKT : KONF_DREIPUNKT;
        rz[0].w = f.w;
        EXPECT_EQ(OptErlaubt(0), f.erlaubt) << f.w;
    }
    EXPECT_FALSE(OptErlaubt(-1));
}

TEST_F(SioZugriff, ResetTouchesOnlyTheMachinePort)
{
    SioStd.recptr = 12;
    SioStd.u8Blockready = 1;
    SioStd.u8HwKennung = 2;
    ResetBuffer(&SioStd);
    EXPECT_EQ(SioStd.recptr, 12);
    SioStd.u8HwKennung = 1;
    rx_enable = true;
    rx_timeout = 5;
    ResetBuffer(&SioStd);
    EXPECT_EQ(SioStd.recptr, 0);
    EXPECT_EQ(SioStd.u8Blockready, 0);
    EXPECT_FALSE(rx_enable);
    EXPECT_EQ(rx_timeout, 0);
    EXPECT_TRUE(b_PinTxdIntern);
}

} // namespace
