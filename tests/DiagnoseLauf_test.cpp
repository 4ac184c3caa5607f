// The guided diagnosis from start to end against the simulator's plant in
// stepped time, with the scripted technician: a reference run on a sound
// unit, then, once the unit has stood emptied and cold, a diagnosis of the
// same unit, which must find it as the reference left it.

#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/Timing.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/qt_menu.h"
#include "support/Bildschirm.h"
#include "support/DiagnoseTechniker.h"

#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

T_INTEGER32 Gespeichert(T_INTEGER16 index) { return get_parameter(index, 0, LESE_EAROM_WERT); }

// Runs the diagnosis in MODUS to its completion message and presses OK.
// The log's path, or empty when the run did not complete.
QString GanzerLauf(DiagnoseTechniker &t, QWidget *fenster, int modus)
{
    QElapsedTimer dauer;
    dauer.start();
    const long long anfang = t.uhr.JetztMs();
    t.gesehen.clear();
    t.Bei(T952_D618_DiagnosKomplett, DiagnoseTechniker::Keine);
    t.Oeffne(modus, fenster);
    if (!t.LaufeBisMeldung(T952_D618_DiagnosKomplett, 3 * 3600)) {
        ADD_FAILURE() << "halted at " << t.bild->DiagnoseStep << ": " << t.bild->DiagnoseText->text().toStdString();
        return QString();
    }
    std::printf("%s: %.0f s of unit time in %lld ms\n", modus ? "reference run" : "diagnosis",
                (t.uhr.JetztMs() - anfang) / 1000.0, static_cast<long long>(dauer.elapsed()));
    const QString pfad = t.bild->LogPfad();
    EXPECT_EQ(t.bild->DiagnoseText->text(),
              sFkt_DfText(T952_D618_DiagnosKomplett, DF_GANZ).replace(QLatin1Char('#'), t.bild->DateiName));
    t.bild->Button_Weiter->click(); // OK
    t.Laufe([&t] { return t.bild.isNull() || LastWindow != t.bild; }, 2);
    return pfad;
}

// A value within 10 % of its reference.
void Nahe(T_INTEGER16 wert, T_INTEGER16 referenz)
{
    const T_INTEGER32 w = Gespeichert(wert), r = Gespeichert(referenz);
    EXPECT_GT(r, 0) << referenz;
    EXPECT_LE(std::abs(w - r) * 10, r) << wert << " " << w << " against " << referenz << " " << r;
}

TEST(DiagnoseLauf, ReferenceRunThenDiagnosisOfTheSameSoundUnit)
{
    Bildschirm b;
    UnitHarness h(sim::BoardSettings(), GesundesGeraet());
    h.start();
    RichteDiagnoseGeraetEin(h, 0);
    put_parameter(DEVICE_NR_LO, 0, 42, SPEICHERN, FALSE);
    put_parameter(KONF_OUT_PUMP_LIVE_ZERO, 0, 1, SPEICHERN, FALSE);
    // The film alarm above the maximum set point (100 degC), as on a unit
    // that may run at its maximum.
    put_parameter(ALARM_FILM, 0, 120, SPEICHERN, FALSE);
    put_parameter(KONF_EA26, 0, 1, SPEICHERN, FALSE); // a DavOzer valve is fitted
    CheckStackCountDelay();
    const T_INTEGER32 gradient = para(AK_ABKUEHLBEGR_KUEHLEN);
    DiagnoseTechniker t(h);
    t.Standard();

    // ---- The reference run ----
    const QString referenzLog = GanzerLauf(t, &b.fenster, 1);
    ASSERT_FALSE(referenzLog.isEmpty());
    CheckStackCountDelay();
    EXPECT_EQ(Gespeichert(REF_OK), 0) << "the reference run is complete";
    for (T_INTEGER16 p : {PR_VL_OPEN, PR_VL_CLOSE, FLOW_OPEN, FLOW_ECO_ON_OFF, DIFFPRDIFF_COOL_ONOFF,
                          DURATION_HEAT_DIAGN, DURATION_COOL_DIAGN})
        EXPECT_GT(Gespeichert(p), 0) << p;
    EXPECT_EQ(Gespeichert(CW_INLET_REF), 15) << "the plant's cooling water";

    // ---- The unit stands emptied and cold; a diagnosis ----
    h.sim().plant() = sim::Plant(GesundesGeraet());
    h.run(5);
    const int logbuchVorher = LogbuchZeilen().size();
    const QString diagnoseLog = GanzerLauf(t, &b.fenster, 0);
    ASSERT_FALSE(diagnoseLog.isEmpty());
    CheckStackCountDelay();
    EXPECT_EQ(Gespeichert(REF_OK), 0) << "unchanged by the diagnosis";

    // The technician acted where the filled unit's checks ask.
    for (eDFTexte text : {T865_D220_KurzschlussschlauchUndVentilAuf, T915_D413_SchliessenAbSperrHahnAmKurzschussSchlauch,
                          T922_D420_OeffnenAbsperrhahnAmKurzschussSchlauch})
        EXPECT_EQ(std::count(t.gesehen.begin(), t.gesehen.end(), text), 1) << text;
    // No finding on the way: every message is one a sound unit gives.
    for (eDFTexte text : {T906_D404_DrucksensorVorlaufDefekt, T910_D408_DurchFlGeringImMediumseitigVerstopft,
                          T912_D410_DurchFlussMediumseitigVerstopft, T913_D411_DurchFlussSensorHoherWertBauteilDefekt,
                          T914_D412_DurchflussSensorDefektOder, T918_D416_DruckSensorZuHoherWertDefekt,
                          T921_D419_DurchflusssensorDefekt, T925_D423_DAVOZERUmlaufventilNichtZu,
                          T926_D424_DAVOZERBypassventiloeffnetNicht, T931_D503_DruckAbfallKuehlwasserversorgungueberpruefen,
                          T932_D504_WaermetauscherKuehlwasserseitigVerstopft, T934_D601_FilmTempZuHochKontrollieren,
                          T942_D608_GeraetUndichtGeraetKontrollieren, T943_D609_WWVentilUndichtKontrollieren,
                          T945_D611_GeraetKuehltWaermetOderStetigVwentil, T947_D613_ZeitFuerKuehlungAbgelaufenWarten,
                          T950_D616_MaxDauerHeizungueberschritten, T951_D617_KeineLeistungAusgerechnetWerden,
                          T955_Dxxx_HabenAbweichungenVomMittelwert})
        EXPECT_EQ(std::count(t.gesehen.begin(), t.gesehen.end(), text), 0) << text;
    EXPECT_EQ(std::count(t.gesehen.begin(), t.gesehen.end(), T941_D607_GeraetZeigtUndichtHoherTemperatur), 1)
        << "tight at the maximum";

    // Performances and the measured values against the reference.
    std::printf("heat %d %%, cool %d %%; PVLS %d/%d, PVLC %d/%d, FLS %d/%d, FLE %d, dP %d/%d\n",
                Gespeichert(PERFORMANCE_HEAT), Gespeichert(PERFORMANCE_COOL), Gespeichert(PVLS), Gespeichert(PR_VL_OPEN),
                Gespeichert(PVLC), Gespeichert(PR_VL_CLOSE), Gespeichert(FLS), Gespeichert(FLOW_OPEN), Gespeichert(FLE),
                Gespeichert(DPCW_ON), Gespeichert(DPCW_OFF));
    for (T_INTEGER16 p : {PERFORMANCE_HEAT, PERFORMANCE_COOL}) {
        EXPECT_GE(Gespeichert(p), 90) << p;
        EXPECT_LE(Gespeichert(p), 110) << p;
    }
    Nahe(PVLS, PR_VL_OPEN);
    Nahe(PVLC, PR_VL_CLOSE);
    Nahe(FLS, FLOW_OPEN);
    const T_INTEGER32 abfall = Gespeichert(DPCW_ON) * 100 / Gespeichert(DPCW_OFF);
    EXPECT_LE(std::abs(abfall - Gespeichert(DIFFPRDIFF_COOL_ONOFF)) * 10, Gespeichert(DIFFPRDIFF_COOL_ONOFF));
    EXPECT_LE(std::abs(Gespeichert(FLE) * 10 / Gespeichert(FLS) - Gespeichert(FLOW_ECO_ON_OFF)), 1);

    // The log ends with the completion naming its own file; the log book
    // holds the start and the completion of the run, nothing else.
    const QStringList log = DateiZeilen(diagnoseLog);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(diagnoseLog.endsWith(log.last().section(QStringLiteral(": "), -1))) << log.last().toStdString();
    EXPECT_TRUE(log.last().startsWith(sFkt_DfText(T952_D618_DiagnosKomplett, DF_GANZ).section(QLatin1Char('#'), 0, 0)));
    EXPECT_TRUE(log.last().contains(QStringLiteral("DiagnoseLog000042_")));
    const QStringList neu = LogbuchZeilen().mid(logbuchVorher);
    ASSERT_EQ(neu.size(), 2) << neu.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(neu[0].endsWith(QLatin1Char('#') + sFkt_DfText(MeldungListe[ME_DIAGNOSE_STARTED], DF_ERSTE_ZEILE)));
    EXPECT_TRUE(neu[1].endsWith(QLatin1Char('#') + sFkt_DfText(MeldungListe[ME_DIAGNOSE_OK], DF_ERSTE_ZEILE)));

    // Outputs and units are the controller's again.
    EXPECT_FALSE(diagnose_aktiv);
    EXPECT_FALSE(bDiagnose_AK_Abkuehlen);
    EXPECT_EQ(u16_OutWord & 0x21F3, 0) << "valves, pump, heating, cooling";
    EXPECT_EQ(u16_OutWord_Erw & 0x04, 0);
    EXPECT_EQ(i16PumpeStellwertAnalog, 200);
    for (T_INTEGER16 p : {GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN, SOLLWERT1, ALARM_LIMIT, AK_ABKUEHLBEGR_KUEHLEN})
        EXPECT_EQ(para(p), Gespeichert(p)) << p;
    EXPECT_EQ(para(AK_ABKUEHLBEGR_KUEHLEN), gradient);
    EXPECT_EQ(para(GRAD_C_F), 0);
}

} // namespace
