// Every writer of a unit parameter makes the change one step: the write of
// GRAD_C_F and the conversion of the temperatures happen under the unit
// change's lock with its count odd, whoever writes (the settings, the
// companion, a serial protocol, the fieldbus parameter channel, the
// diagnosis and its way back, an import, a recipe, a failing recipe, the
// factory reset, the reset to initial values). A sampling step asked for
// by another thread right after the unit parameter was written neither
// waits nor samples there: it is taken at the change's end, and the same
// water reads the same in the units the trend is in. At the end of the
// change every stored value is as the writer leaves it.

#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Profibus/Parameterkanal.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/Tools/NodeProcess.h"
#include "platform/Clock.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"
#include "support/EinheitenHaken.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/UsbStick.h"
#include "support/XvfbEinheit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>

namespace {

cIstwertEintrag **const ringe[] = {&IstWertEintrag1Min10Min, &IstWertEintrag1h, &IstWertEintrag5h,
                                   &IstWertEintrag24h};

// The stored parameters of an image (what a restart would bring back).
ParameterAbbild Gespeicherte(const ParameterAbbild &a)
{
    ParameterAbbild r;
    for (const auto &[schluessel, wert] : a)
        if (dr_parameter[schluessel.first].earom_adr >= 0)
            r[schluessel] = wert;
    return r;
}

class Schreiber : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vFkt_EinheitenMerken();
        vFeldbusPauseSetzen([](int) {});
        NeustartVerz = 0;
        ReglerInitState = 0;
    }
    void TearDown() override
    {
        ReglerInitState = 3;
        vFeldbusPauseSetzen(nullptr);
        storemode = 0;
        SetzeParameterZurueck();
        vFkt_EinheitenMerken();
    }

    // The plant: the set point and the three temperatures the trend samples
    // at 47 degC, in the temperature unit in force.
    static void Messe()
    {
        const T_INTEGER16 t = i16Fkt_TemperaturUmrechnen(47, 0, T_INTEGER16(para(GRAD_C_F)), FALSE);
        for (T_INTEGER16 i : {SOLLWERT_AKT, ISTWERT_INTERN, ISTWERT_EXT, ISTWERT_RUECKLAUF})
            put_parameter(i, 0, t, NUR_RAM, FALSE);
    }

    // A set point other than the one a set saved before holds: taking the
    // set writes it (after the set's units).
    static void AndererSollwert()
    {
        put_parameter(SOLLWERT1, 0, T_INTEGER16(para(SOLLWERT1) + 10), SPEICHERN, FALSE);
        CheckStackCountDelay();
    }

    // A recipe saved in degF, the unit then back in degC with another set
    // point: its path, empty when it could not be saved.
    static QString RezeptInFahrenheit()
    {
        SetzeTemperaturEinheit(1);
        QDir().mkpath(sFkt_WerkzeugOrdner());
        QString name;
        const bool gespeichert =
            bFkt_WerkzeugSpeichern(sFkt_WerkzeugOrdner(), name, QStringLiteral("F"), false, platform::localNow());
        SetzeTemperaturEinheit(0);
        AndererSollwert();
        return gespeichert ? sFkt_WerkzeugOrdner() + name : QString();
    }

    // SCHREIBE changes GRAD_C_F to NEU; checked as the file's head says.
    static void Schreibe(const std::function<void()> &schreibe, T_INTEGER16 neu)
    {
        for (cIstwertEintrag **r : ringe)
            *r = new cIstwertEintrag(); // never freed, as in the unit
        vIstwertListenZuruecksetzen();
        const T_INTEGER16 alt = T_INTEGER16(para(GRAD_C_F));
        AktuallisiereListe();
        ASSERT_EQ(IstWertEintrag1Min10Min->Anzahl(), 1);
        const T_INTEGER16 wasser = IstWertEintrag1Min10Min->IstWertRegelung[0];

        std::future<void> probe;
        bool probeZurueck = false;
        std::vector<ParameterAbbild> anDenEnden;
        {
            EinheitenHaken haken([&](int schritt) {
                if (schritt == EINHEITEN_SCHRITT_ENDE)
                    anDenEnden.push_back(Gespeicherte(LeseParameterAbbild()));
                if (schritt != EINHEITEN_SCHRITT_PARAMETER || probe.valid())
                    return;
                // The storage thread's step, right after the unit parameter
                // was written. The bound only ends a wait for the change.
                probe = std::async(std::launch::async, [] { AktuallisiereListe(); });
                probeZurueck = probe.wait_for(std::chrono::milliseconds(Frist(5000))) == std::future_status::ready;
            });
            schreibe();
        }
        ASSERT_TRUE(probe.valid()) << "no unit parameter written";
        probe.get();
        EXPECT_TRUE(probeZurueck) << "the sampling step waited for the change";
        EXPECT_EQ(para(GRAD_C_F), neu);

        EXPECT_FALSE(anDenEnden.empty()) << "the unit parameter was written without a unit change";
        const ParameterAbbild danach = Gespeicherte(LeseParameterAbbild());
        for (size_t n = 0; n < anDenEnden.size(); ++n)
            EXPECT_EQ(AbbildText(AbbildAenderungen(anDenEnden[n], danach, true)), " nothing")
                << "at the end of change " << n + 1 << " of " << anDenEnden.size()
                << ", the stored values the writer had still to write";

        const cIstwertEintrag &r = *IstWertEintrag1Min10Min;
        EXPECT_EQ(r.Grad, neu);
        ASSERT_EQ(r.Anzahl(), 2) << "the sample asked for during the change, taken once at its end";
        const T_INTEGER16 umgerechnet = i16Fkt_TemperaturUmrechnen(wasser, alt, neu, FALSE);
        EXPECT_EQ(r.IstWertRegelung[0], umgerechnet) << "the sample of before, in the new unit";
        // The same water in one unit (the harness's water may move by a
        // step of the filter between the two).
        EXPECT_LE(std::abs(r.IstWertRegelung[1] - umgerechnet), 2)
            << "the sample taken during the change: " << r.IstWertRegelung[1] << ", the water " << umgerechnet;
    }

    HostRoot root;
};

TEST_F(Schreiber, EveryWriterOfAUnitParameterMakesTheChangeOneStep)
{
    UsbStick stick(root);
    const struct {
        const char *name;
        std::function<void()> ablauf;
    } faelle[] = {
        {"settings", [] {
             Messe();
             Schreibe([] { put_parameter_pre(GRAD_C_F, 0, 1, SPEICHERN, true, false); }, 1);
         }},
        {"companion", [] {
             NodeProcess b;
             Messe();
             Schreibe([&] { EXPECT_FALSE(b.WriteParameter(1, "GRAD_C_F", false)); }, 1);
         }},
        {"serial protocol", [] {
             storemode = 1;
             Messe();
             Schreibe([] { EXPECT_EQ(PutData(GRAD_C_F, 0, 1, 0), PUT_OK); }, 1);
         }},
        {"fieldbus parameter channel", [] {
             storemode = 1;
             Messe();
             Schreibe([] { EXPECT_EQ(DpPutData(GRAD_C_F, 0, 1, 0, false), 0); }, 1);
         }},
        {"diagnosis's way back", [] {
             put_parameter_pre(GRAD_C_F, 0, 2, NUR_RAM, false, false);
             Messe();
             Schreibe([] { AlleEinheitenZurueck(); }, 0);
         }},
        {"import", [&] {
             SetzeTemperaturEinheit(1);
             ASSERT_TRUE(SpeichereParametersatz2());
             SetzeTemperaturEinheit(0);
             AndererSollwert();
             Messe();
             Schreibe([] { EXPECT_EQ(LeseParametersatz2(), 0); }, 1);
         }},
        {"recipe", [] {
             const QString pfad = RezeptInFahrenheit();
             ASSERT_FALSE(pfad.isEmpty());
             Messe();
             Schreibe([&] { EXPECT_TRUE(bFkt_WerkzeugAnwenden(pfad)); }, 1);
         }},
        {"recipe that fails after taking its units", [] {
             const QString pfad = RezeptInFahrenheit();
             // A distributor block without its end: found only once the
             // recipe's units and main values are in.
             QFile f(pfad);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("\r\nWQX_Parameters\r\n");
             f.close();
             Messe();
             Schreibe([&] { EXPECT_FALSE(bFkt_WerkzeugAnwenden(pfad)); }, 0);
         }},
        {"factory reset", [] {
             SetzeTemperaturEinheit(1);
             SchreibeZweitenParameterSatz();
             CheckStackCountDelay();
             SetzeTemperaturEinheit(0);
             Messe();
             Schreibe([] { EXPECT_TRUE(bFkt_WerksReset()); }, 1);
         }},
        {"reset to initial values", [] {
             SetzeTemperaturEinheit(1);
             Messe();
             Schreibe([] { put_parameter_pre(IEA, 0, 10, SPEICHERN, false, false); }, 0);
         }},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        SetzeParameterZurueck();
        vFkt_EinheitenMerken();
        ReglerInitState = 0; // the controller runs (a harness ended sets it back)
        f.ablauf();
    }
}

// A set point written from outside while another thread changes the
// temperature unit (degC to degF): the writer waits for the change and its
// value is taken in degF, the unit in force then. A writer that sends
// 0.1 degC (Modbus) gets 30.0 degC as 86 degF, as does a keypad opened in
// degC; one that sends the unit's own numbers gets 30 as 30 degF. Never converted a second time (86 degF
// read as degC: 187), nor in the unit of before (30 degC taken as 30 degF).
// The writer comes as the change begins (before the unit parameter is
// written) and right after the unit parameter is written, before the set
// point is converted.
TEST_F(Schreiber, AValueWrittenDuringAChangeIsConvertedOnce)
{
    T_UNSIGNED16 modbusZeile = 0;
    while (stMBParameterObd[modbusZeile].PMIndex != SOLLWERT1)
        ++modbusZeile;
    const struct {
        const char *name;
        std::function<bool()> schreibe;
        T_INTEGER16 erwartet;
    } faelle[] = {
        {"Modbus", [&] { return MB_WriteOneWord(modbusZeile, 6, 300) == 0; }, 86},
        {"companion", [] {
             NodeProcess b;
             return !b.WriteParameter(30, "SOLLWERT1", false);
         }, 30},
        {"serial protocol", [] { return PutData(SOLLWERT1, 0, 30, 0) == PUT_OK; }, 30},
        {"fieldbus parameter channel", [] { return DpPutData(SOLLWERT1, 0, 30, 0, false) == 0; }, 30},
        {"screen", [] { return put_parameter_pre(SOLLWERT1, 0, 30, SPEICHERN, true, false); }, 30},
        // A keypad opened in degC: its 30 is 30 degC, converted once.
        {"screen keypad opened in degC", [] {
             T_INTEGER32 alt = 0;
             return i32Fkt_EingabeSchreiben(SOLLWERT1, 0, 30, false, {eEinheitGroesse::Temperatur, 0}, false, &alt)
                    == 0;
         }, 86},
    };
    const struct {
        const char *name;
        QByteArray (*waehrend)(const std::function<void()> &, const std::function<QByteArray()> &);
    } momente[] = {
        {"as the change begins", SchreibtAmBeginnEinesWechsels},
        {"after the unit parameter is written", LiesWaehrendEinesWechsels},
    };
    for (const auto &moment : momente) {
        SCOPED_TRACE(moment.name);
        for (const auto &f : faelle) {
            SCOPED_TRACE(f.name);
            SetzeParameterZurueck();
            vFkt_EinheitenMerken();
            ReglerInitState = 0;
            sio_remote = 1;
            storemode = 1;
            put_parameter(SOLLWERT1, 0, 20, SPEICHERN, FALSE);
            CheckStackCountDelay();
            const QByteArray ergebnis = moment.waehrend(
                [] { EXPECT_TRUE(put_parameter_pre(GRAD_C_F, 0, 1, SPEICHERN, true, false)); },
                [&] { return QByteArray(f.schreibe() ? "taken" : "refused"); });
            EXPECT_EQ(ergebnis, "taken");
            CheckStackCountDelay();
            EXPECT_EQ(para(GRAD_C_F), 1);
            EXPECT_EQ(para(SOLLWERT1), f.erwartet);
            EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_EAROM_WERT), f.erwartet);
        }
    }
    sio_remote = 0;
}

// The guided diagnosis (its reference run) switches the unit to 0.1 degC,
// bar and l/min for its run as one step, on a unit running on the
// simulator.
TEST_F(Schreiber, TheDiagnosisSwitchesItsUnitsAsOneStep)
{
    DiagnoseFall f(LeeresGeraet());
    RichteDiagnoseGeraetEin(f.h, 0);
    ASSERT_TRUE(f.t.Oeffne(1, &f.b.fenster)); // the reference run
    Schreibe([&] { EXPECT_TRUE(f.t.Laufe([] { return para(GRAD_C_F) == 2; }, 10.0)); }, 2);
}

} // namespace
