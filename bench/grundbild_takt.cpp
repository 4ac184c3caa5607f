// Time of one refresh tick of the home screen with every dial fitted, a
// message blinking over the set-point row and the values changing on every
// tick: the tick's own work (on_timer) and the tick with the painting of
// what it changed. Prints p50, p99 and max in microseconds. Runs on the
// display Qt finds (offscreen or Xvfb). Not a test: run it by hand from the
// build folder (it loads data/DataFlash.bin for the texts).
//
//   grundbild_takt [ticks]     (default 2000)

#include "Application/Anzeigen/AnzeigeGrundbild.h"
#include "Application/Menu.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "BildschirmBank.h"

#include <QApplication>

namespace {

void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const BildschirmBank bank(argc, argv, 2000);
    const int anzahl = bank.anzahl;

    rz[0].status_betriebsart = rz[0].status_betriebsart.load() | KONF_DURCHFLUSS_ANZEIGE | KONF_RUECKLAUF
                               | KONF_DRUCK_ANZEIGE | KONF_EXT_FUEHLER | KONF_FILM | KONF_TEMPERIERGERAET;
    setze(EN_PRESSURE_VL, 1);
    setze(EN_PRESSURE_VESSEL, 1);
    setze(ALARM_FLOW, 5);
    setze(ALARM_FLOW2, 10);
    setze(ALARM_FLOW_HIGH, 400);
    ses_ein_flag = true;
    AlVar[AL_IO_BOARD].AlarmGesetzt = 1; // "IO board fault" blinks in the message window

    QWidget fenster;
    AktMenu = &MenuIstwerte;
    auto *g = new AnzeigeGrundbild();
    BildschirmBank::Zeige(fenster, g, g->timer);

    BildschirmBank::Miss(
        "home screen refresh, every dial fitted, message blinking", anzahl,
        [](int i) {
            blink_flag = (i & 1) != 0;
            blink2_flag = (i & 2) != 0;
            setze(ISTWERT, 600 + i % 7);
            setze(ISTWERT_DURCHFLUSS, 200 + i % 13);
            setze(ISTWERT_RUECKLAUF, 550 + i % 5);
            setze(ISTWERT_DRUCK_VL, 30 + i % 3);
            setze(Y_AKT, i % 100);
        },
        [g] { g->on_timer(); });
    return 0;
}
