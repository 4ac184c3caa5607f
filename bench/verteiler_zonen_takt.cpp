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
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "BildschirmBank.h"

#include <QApplication>

namespace {

void setze(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone = 0)
{
    put_parameter(index, zone, T_INTEGER16(wert), NUR_RAM, FALSE);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const BildschirmBank bank(argc, argv, 2000);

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

    AktMenu = &MenuWasserVerteilerZonen;
    QWidget fenster;
    auto *z = new AnzeigeWasserVerteilerZonen();
    BildschirmBank::Zeige(fenster, z, z->timerVerteilerKreislauf);

    BildschirmBank::Miss(
        "distributor overview refresh, 16 tiles, values changing, a flow blinking", bank.anzahl,
        [](int i) {
            blink_flag = (i & 1) != 0;
            for (T_INTEGER16 k = 0; k < 16; ++k) {
                setze(IST_TEMP_CIR_X, 45 + (i + k) % 7, k);
                setze(IST_FLOW_X, 100 + (i + 3 * k) % 13, k);
            }
            setze(IST_FLOW_COM_1, 800 + i % 17);
            setze(IST_FLOW_COM_2, 700 + i % 11);
            setze(IST_TEMP_IN_1, 50 + i % 3);
            setze(IST_PRESS_IN_1, 25 + i % 5);
        },
        [z] { z->on_timer(); });
    return 0;
}
