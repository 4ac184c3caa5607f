// Time of one refresh tick of the process-value lists and of the alarm log
// screen: list 1 and list 2 with their values and input and output words
// changing on every tick, and the alarm log with a full page, once in the
// steady state (a colour class looked at, nothing changed) and once when a
// new alarm refills its rows. Each tick alone and with the painting of what
// it changed; prints p50, p99 and max in microseconds. Runs on the display
// Qt finds (offscreen or Xvfb). Not a test: run it by hand from the build
// folder (it loads data/DataFlash.bin for the texts).
//
//   listen_takt [ticks]     (default 2000)

#include "Application/Anzeigen/AnzeigeAlarmLog.h"
#include "Application/Anzeigen/AnzeigeProzessWerte.h"
#include "Application/Menu.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "BildschirmBank.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

namespace {

void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

template <class T>
T *Zeige(QWidget &fenster, const sMenu &menu)
{
    AktMenu = &menu;
    MenuWorker->CreateWindowNewMenu(menu.MenuAnzeigeTyp, &fenster, 0);
    auto *s = static_cast<T *>(LastWindow);
    s->setParent(&fenster);
    s->setGeometry(0, 100, 800, 380);
    s->show();
    QApplication::processEvents();
    return s;
}

void Aufraeumen() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const BildschirmBank bank(argc, argv, 2000);
    const int anzahl = bank.anzahl;
    rz[0].status_betriebsart = rz[0].status_betriebsart.load() | KONF_DURCHFLUSS_ANZEIGE | KONF_RUECKLAUF
                               | KONF_DRUCK_ANZEIGE | KONF_EXT_FUEHLER | KONF_FILM | KONF_TEMPERIERGERAET
                               | KONF_DIAGNOSE_KARTE;
    for (T_INTEGER16 p : {EN_PRESSURE_VL, EN_PRESSURE_VESSEL, EN_VOLT_MONITOR, EN_MS_2, EN_MONITOR_LEAK, EN_COOL})
        setze(p, 1);
    ses_ein_flag = true;

    QWidget fenster;
    fenster.resize(800, 480);
    fenster.show();

    // The lists: every value and several words change on every tick.
    const auto aendern = [](int i) {
        blink_flag = (i & 1) != 0;
        setze(ISTWERT, 600 + i % 7);
        setze(ISTWERT_DURCHFLUSS, 200 + i % 13);
        setze(ISTWERT_RUECKLAUF, 550 + i % 5);
        setze(Y_AKT, i % 100);
        setze(ISTWERT_OUT, 300 + i % 11);
        u16ExtKontakte = T_UNSIGNED16(i & 1 ? 0x2067 : 0x2040);
        u16_OutWord = T_UNSIGNED16(i & 2 ? 0x0193 : 0x0011);
        u16ExtStatus = T_UNSIGNED16(i & 4 ? 0x4 : 0);
    };
    for (bool liste2 : {false, true}) {
        AnzeigeProzessListe *l = liste2 ? static_cast<AnzeigeProzessListe *>(
                                              Zeige<AnzeigeProzessWerte2>(fenster, MenuProzessListe2))
                                        : Zeige<AnzeigeProzessWerte>(fenster, MenuProzessListe);
        l->TimerProWerte->stop(); // the ticks are driven here
        BildschirmBank::Miss(liste2 ? "process list 2" : "process list 1", anzahl, aendern,
                             [l] { l->TimerProzesswerte(); });
        Aufraeumen();
    }

    // The alarm log with a full first page of alarms that came and went.
    for (int i = 0; i < 20; ++i) {
        SetzeAlarmLogbuchEintrag(i % 2 ? AL_DRUCK_HIGH : AL_DRUCK_LOW, T_INTEGER16(i));
        QuittiereAlarmLogbuchEintrag(i % 2 ? AL_DRUCK_HIGH : AL_DRUCK_LOW, 1);
    }
    auto *log = Zeige<AnzeigeAlarmLog>(fenster, MenuAlarmLogbuch);
    log->timer->stop();
    BildschirmBank::Miss("alarm log, nothing changed", anzahl, [](int) {}, [log] { log->update(); });
    BildschirmBank::Miss(
        "alarm log, a new entry each tick", std::min(anzahl, 500),
        [](int i) {
            SetzeAlarmLogbuchEintrag(AL_OPTIMIERUNG, T_INTEGER16(i));
            QuittiereAlarmLogbuchEintrag(AL_OPTIMIERUNG, 1);
        },
        [log] { log->update(); });
    return 0;
}
