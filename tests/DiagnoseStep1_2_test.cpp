// Guided diagnosis, steps 1 and 2 (the empty unit) against the simulator's
// plant in stepped time: each faulty unit halts with its text at its state,
// each sound one passes; the zero-offset check of a 4 to 20 mA pressure
// sensor at its limit. Cases are taken up at the state before the check.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString Text(eDFTexte id) { return sFkt_DfText(id, DF_GANZ); }
QString Zeile(eDFTexte id) { return sFkt_DfText(id, DF_ERSTE_ZEILE); }

using Fall = DiagnoseFall;

// Runs until the message TEXT shows or the run halts on another one (status
// 1 on a text that is not one of the timed waits); false on time-out.
bool LaufeBisMeldungOderHalt(DiagnoseTechniker &t, eDFTexte text, double sekunden)
{
    return t.Laufe(
        [&] {
            if (!t.bild)
                return true;
            const eDFTexte m = t.bild->AktuelleMeldung();
            const bool zeit = m == T872_D227_GeraetueberprueftObFuellenStattfindetZeit
                || m == T875_D232_GeraetueberprDruckVentil;
            return m == text || (t.bild->DiagnoseStatus == 1 && !zeit);
        },
        sekunden);
}

TEST(DiagnoseLeer, EachFaultHaltsWithItsTextAtItsStateAndTheSoundUnitPasses)
{
    // The temperature sensors at 25.0 degC but the flow-line sensor: 28.7
    // is 3.1 K above the mean of the six, (1250 + 287 + 3) / 6 = 256; 28.6
    // is 3.0 K above it.
    const auto temperaturen = [](double vorlauf) {
        return [vorlauf](Fall &f) {
            for (int k : {0, 2, 3, 10, 11})
                f.h.sim().setChannel(k, 25.0);
            f.h.sim().setChannel(1, vorlauf);
            f.h.run(10.0); // settled through the unit's filter
        };
    };
    const struct {
        const char *fall;
        std::function<void(Fall &)> vorher;
        eDiagnoseStep von;
        eDiagnoseStep zustand;
        int status;
        eDFTexte text;
        double sekunden;
    } faelle[] = {
        {"minimum switch stuck closed",
         [](Fall &f) { f.h.sim().forceInputs(0, 0x0002, 0x0002); }, D_SCHLAEUCHE_ENTF, D_CHECK_NIVEAU_MIN, 1,
         T847_D108_NiveauMinIstDefekt, 10},
        {"flow-line sensor 3.1 K off", temperaturen(28.7), D_CHECK_THERMO_SENSOREN, D_CHECK_THERMO_SENSOREN_2, 1,
         T955_Dxxx_HabenAbweichungenVomMittelwert, 10},
        {"flow-line sensor 3.0 K off", temperaturen(28.6), D_CHECK_THERMO_SENSOREN, D_CHECK_SCHALTKASTEN_SENSOR, 2,
         T854_D203_EingebSensorenOkImLeerzustand, 10},
        {"flow sensor zero 0.6 V above its 0.5 V",
         [](Fall &f) {
             // 2..40 l/min on 0.5..3.5 V: 9.6 l/min is 1.1 V.
             f.h.sim().setZeroShift(5, 9.6);
             f.h.run(2.0);
         },
         D_CHECK_DURCHFLUSS, D_SAVE_DURCHFL_OFFSET, 2, T857_D206_DurchFlussSensorHatAbweichung, 5},
        {"filling valve leaks",
         [](Fall &f) {
             f.h.sim().plant().connectCoolingWater(true);
             f.h.sim().injectFault(sim::Fault::ValveStuckOpen, static_cast<int>(sim::Valve::Filling));
         },
         D_CHECK_UNGEWOLLTE_BEFUELLUNG, D_CHECK_FUELLEN_VENTIL, 1, T873_D228_EsKommtZuUngewollterBefuellungDruckVessel,
         130},
        {"filling valve tight", [](Fall &f) { f.h.sim().plant().connectCoolingWater(true); },
         D_CHECK_UNGEWOLLTE_BEFUELLUNG, D_CHECK_DRAINING, 2, T874_D230_BefuellventilIstDicht, 130},
        // The check of state 33 halts with the state already at 34.
        {"compressed-air valve leaks",
         [](Fall &f) {
             f.h.sim().plant().connectCompressedAir(true);
             f.h.sim().injectFault(sim::Fault::ValveStuckOpen, static_cast<int>(sim::Valve::Emptying));
         },
         D_CHECK_DRAINING_2, D_SCHRITT_3, 1, T1449_D233_DruckluftVentilDefekt, 130},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        Fall fall;
        f.vorher(fall);
        fall.t.OeffneBei(1, f.von, &fall.b.fenster);
        ASSERT_TRUE(LaufeBisMeldungOderHalt(fall.t, f.text, f.sekunden));
        EXPECT_EQ(fall.t.bild->DiagnoseStep, f.zustand);
        EXPECT_EQ(fall.t.bild->DiagnoseStatus, f.status);
        EXPECT_EQ(fall.t.bild->AktuelleMeldung(), f.text) << fall.t.bild->DiagnoseText->text().toStdString();
        if (f.text == T955_Dxxx_HabenAbweichungenVomMittelwert) {
            EXPECT_EQ(fall.t.bild->MittelWert, 256);
            EXPECT_EQ(fall.t.bild->DiagnoseText->text(),
                      AnzeigeDiagnose::sFkt_MitZusatzText(Text(T955_Dxxx_HabenAbweichungenVomMittelwert),
                                                          Zeile(T169_ProzesswVorlaufTemperatur) + "\r\n"))
                << "names the flow-line sensor alone";
            EXPECT_EQ(fall.t.bild->DiagnosePara[1]->text(), Zeile(T169_ProzesswVorlaufTemperatur)) << "rows stay";
        }
        if (f.text == T857_D206_DurchFlussSensorHatAbweichung) {
            EXPECT_EQ(fall.t.bild->DiagnoseText->text(),
                      AnzeigeDiagnose::sFkt_MitZusatzText(Text(f.text), QStringLiteral(" 0.60 V , 6 %")));
        }
        if (f.text == T873_D228_EsKommtZuUngewollterBefuellungDruckVessel
            || f.text == T1449_D233_DruckluftVentilDefekt) {
            EXPECT_TRUE(fall.t.bild->DiagnoseText->text().endsWith("bar")) << "names the vessel pressure";
        }
        fall.t.bild->Button_Abbruch->click();
    }
}

// The flow-line pressure sensor on 4 to 20 mA, MAX_OFFSET 5 %: a zero
// signal of 4.80 mA (0.80 of its 16 mA span) passes, 4.81 mA is reported
// with signal and percentage; either way the offset is stored after Next.
TEST(DiagnoseLeer, PressureZeroOfFourTwentyMilliampereAtItsLimit)
{
    const struct {
        double mA;
        eDFTexte text;
        const char *anzeige;
        T_INTEGER16 offset;
    } faelle[] = {
        {4.80, T856_D205_DruckSensorOkBeimOffset, "4.80 mA", -80},
        {4.81, T855_D204_DruckSensorHatAbweichung, "4.81 mA", -81},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.anzeige);
        Fall fall;
        put_parameter(IN_PRESS, 0, 1, SPEICHERN, FALSE);
        put_parameter(MAX_OFFSET, 0, 5, SPEICHERN, FALSE);
        put_parameter(EN_PRESSURE_VESSEL, 0, 0, SPEICHERN, FALSE);
        put_parameter(EN_PRESS_FILL, 0, 0, SPEICHERN, FALSE);
        // 25 bar over 16 mA: the zero signal's share of the span in bar.
        fall.h.sim().setZeroShift(7, (f.mA - 4.0) / 16.0 * 25.0);
        fall.h.run(4.0);
        QString angezeigt;
        fall.t.Bei(T853_D202_TempSensorenMessenFolgendeWerte, DiagnoseTechniker::Weiter,
                   [&] { angezeigt = fall.t.bild->DiagnoseValue[0]->text(); });
        fall.t.OeffneBei(1, D_CHECK_DRUCK_SENSOREN, &fall.b.fenster);
        ASSERT_TRUE(fall.t.LaufeBisZustand(D_DRUCK_SEN_FINISH, 5));
        EXPECT_EQ(angezeigt, QString::fromLatin1(f.anzeige));
        EXPECT_EQ(fall.t.bild->AktuelleMeldung(), f.text);
        if (f.text == T855_D204_DruckSensorHatAbweichung) {
            EXPECT_EQ(fall.t.bild->DiagnoseText->text(),
                      AnzeigeDiagnose::sFkt_MitZusatzText(Text(T855_D204_DruckSensorHatAbweichung),
                                                          "\r\n" + Zeile(T724_Prozesswert_Druck_Vorlauf)
                                                              + ": 0.81 mA, 5 %\r\n"));
        }
        ASSERT_TRUE(fall.t.LaufeBisZustand(D_CHECK_DURCHFLUSS, 5));
        CheckStackCountDelay();
        EXPECT_EQ(get_parameter(OFFSET_PRESS_VL, 0, LESE_EAROM_WERT), f.offset);
        fall.t.bild->Button_Abbruch->click();
    }
}

// Screens for review, in German and English: the sensor check with its
// rows of values, a pressure sensor's deviation, the count-down of the
// filling valve's check.
TEST(DiagnoseLeer, ScreensForReviewInBothLanguages)
{
    for (const int sprache : {0, 1}) {
        const char *kuerzel = sprache ? "en" : "de";
        Fall fall;
        ASSERT_EQ(i32Fkt_InitSprachen(sprache), sprache);
        put_parameter(IN_PRESS, 0, 1, SPEICHERN, FALSE);
        fall.h.sim().setZeroShift(7, 1.5); // 0.96 mA of 16 over 25 bar
        fall.h.sim().setZeroShift(1, 0.4);
        fall.h.run(8.0);
        auto foto = [&](const char *name) {
            Bildschirm::Foto(fall.t.bild, QStringLiteral("diagnose_%1_%2").arg(QLatin1String(name), QLatin1String(kuerzel)));
        };
        fall.t.Bei(T852_D201_UeberpruefenSensorenImLeerzustand, DiagnoseTechniker::Weiter, [&] { foto("sensoren"); });
        fall.t.Bei(T855_D204_DruckSensorHatAbweichung, DiagnoseTechniker::Weiter, [&] { foto("druck"); });
        fall.t.OeffneBei(1, D_CHECK_THERMO_SENSOREN, &fall.b.fenster);
        ASSERT_TRUE(fall.t.LaufeBisMeldung(T872_D227_GeraetueberprueftObFuellenStattfindetZeit, 30));
        fall.t.Laufe([] { return false; }, 10);
        foto("restzeit");
        EXPECT_EQ(fall.t.bild->DiagnoseValue[0]->text(), QStringLiteral("110"));
        fall.t.bild->Button_Abbruch->click();
    }
    i32Fkt_InitSprachen(0);
}

} // namespace
