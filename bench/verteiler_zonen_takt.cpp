// Time of one refresh tick of the distributor overview with both boards'
// 16 tiles, values changing on every tick, one circuit's flow blinking and
// the common tile changing board every 10 s: the tick's own work
// (on_timer) and the tick with the painting of what it changed. Prints
// p50, p99 and max in microseconds. Runs on the display Qt finds
// (offscreen or Xvfb). Not a test: run it by hand from the build folder
// (it loads data/DataFlash.bin for the texts).
//
//   verteiler_zonen_takt [ticks]     (default 2000)

#include "Application/Anzeigen/AnzeigeWasserVerteilerZonen.h"
#include "Application/Menu.h"
#include "Application/PC/DataFlash.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/qt_menu.h"
#include "Perzentil.h"
#include "global.h"
#include "platform/DevicePath.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void setze(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone = 0)
{
    put_parameter(index, zone, T_INTEGER16(wert), NUR_RAM, FALSE);
}

void Drucke(const char *was, const std::vector<double> &us)
{
    std::printf("%-28s p50 %6.0f us   p99 %6.0f us   max %6.0f us\n", was, Perzentil(us, 0.50), Perzentil(us, 0.99),
                Perzentil(us, 1.0));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const int anzahl = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    HostRoot root;
    QDir().mkpath(platform::applicationDir());
    QFile::copy(QStringLiteral("data/DataFlash.bin"), platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
    PC_InitDataFlash();
    i32Fkt_InitSprachen(0);
    SetzeParameterZurueck();
    MenuWorker = new QtMenue();

    // Both boards of eight circuits, the unit on, limits on every tile.
    setze(GER_KONF_QVM_WQX, 4);
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    setze(EN_TEMP_IN, 1);
    setze(EN_PRESS_IN, 1);
    setze(ALARM_FLOW_COM_1, 300);
    setze(ALARM_PRESS_MAX_1, 60);
    for (int k = 0; k < 16; ++k) {
        setze(ALARM_TEMP_CIR_MIN_X, 35, T_INTEGER16(k));
        setze(ALARM_TEMP_CIR_MAX_X, 65, T_INTEGER16(k));
        setze(ALARM_FLOW_CIR_MIN_X, 80, T_INTEGER16(k));
    }
    ses_ein_flag = true;
    wv_df_blink_flag[5] = true;                           // one flow blinks
    AlVarWV[AL_WV_FUHLER_BRUCH_ZONE_X][2].AlarmGesetzt = 1; // one tile red

    QWidget fenster;
    fenster.resize(800, 480);
    AktMenu = &MenuWasserVerteilerZonen;
    auto *z = new AnzeigeWasserVerteilerZonen();
    z->setParent(&fenster);
    z->setGeometry(0, 100, 800, 380);
    z->timerVerteilerKreislauf->stop(); // the ticks are driven here
    fenster.show();
    QApplication::processEvents();

    std::vector<double> tick, mitMalen;
    tick.reserve(size_t(anzahl));
    mitMalen.reserve(size_t(anzahl));
    QElapsedTimer t;
    for (int i = 0; i < anzahl; ++i) {
        blink_flag = (i & 1) != 0;
        for (int k = 0; k < 16; ++k) {
            setze(IST_TEMP_CIR_X, 45 + (i + k) % 7, T_INTEGER16(k));
            setze(IST_FLOW_X, 100 + (i + 3 * k) % 13, T_INTEGER16(k));
        }
        setze(IST_FLOW_COM_1, 800 + i % 17);
        setze(IST_FLOW_COM_2, 700 + i % 11);
        setze(IST_TEMP_IN_1, 50 + i % 3);
        setze(IST_PRESS_IN_1, 25 + i % 5);
        t.start();
        z->on_timer();
        const double nurTick = double(t.nsecsElapsed()) / 1000.0;
        QApplication::processEvents();
        mitMalen.push_back(double(t.nsecsElapsed()) / 1000.0);
        tick.push_back(nurTick);
    }
    std::printf("distributor overview refresh: %d ticks on %s, 16 tiles, values changing, a flow blinking\n", anzahl,
                qPrintable(QGuiApplication::platformName()));
    Drucke("tick (on_timer)", tick);
    Drucke("tick and painting", mitMalen);
    return 0;
}
