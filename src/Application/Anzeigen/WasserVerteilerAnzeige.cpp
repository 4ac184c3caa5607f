// What the distributor pages share (see WasserVerteilerAnzeige.h).

#include "Application/Anzeigen/WasserVerteilerAnzeige.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/qt_menu.h"

#include <QPixmap>

#include <algorithm>

namespace {

// True as soon as one listed alarm is active for ZONE; the search stops at that hit, and an empty
// list gives false. ZONE is handed on unchanged, so it is a circuit index for the circuit alarms
// and a board index for the board alarms.
bool EinerAktiv(std::initializer_list<eAlarmWVIndex> alarme, int zone)
{
    return std::any_of(alarme.begin(), alarme.end(), [zone](eAlarmWVIndex a) { return bWVAlarmAktiv(a, zone); });
}

QPixmap Bild(const char *name) { return QPixmap(QString::fromLatin1(name)); }

// The corner keys share y, width and height, so only x and the pictures vary. A picture for the
// disabled state is left to the caller; WVFreezeTaste sets one.
ClickButton *Taste(QWidget *screen, int x, const char *released, const char *pressed)
{
    auto *t = new ClickButton(x, 280, 47, 48, screen);
    t->Released_Picture = Bild(released);
    t->ClickedPicture = Bild(pressed);
    return t;
}

T_INTEGER32 Kreis(T_INTEGER16 index, int k) { return get_parameter(index, T_INTEGER16(k), LESE_RAM); }

// VALUE clamped to the limits INDEX has in circuit K. The limits as they
// stand are 32-bit numbers; a crossing pair gives the lower one.
T_INTEGER32 InGrenzen(T_INTEGER32 wert, T_INTEGER16 index, int k)
{
    const T_INTEGER32 unten = get_scan_grenze(index, T_UNSIGNED8(k), false);
    const T_INTEGER32 oben = get_scan_grenze(index, T_UNSIGNED8(k), true);
    // The upper limit is applied first and the lower one last, so the lower one wins. With limits
    // 50 and 900 a value of 950 gives 900 and 20 gives 50. std::clamp would be undefined for a
    // crossing pair, which this form tolerates.
    return std::max(unten, std::min(wert, oben));
}

void Schreibe(T_INTEGER16 index, int k, T_INTEGER32 wert)
{
    put_parameter_pre(index, T_INTEGER16(k), wert, SPEICHERN, true, false);
}

} // namespace

// The red group is tested before the yellow one, so a circuit with a broken sensor and a low flow
// shows red.
eKreisStatus eFkt_KreisStatus(int kreis)
{
    if (EinerAktiv({AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X, AL_WV_FUHLER_BRUCH_ZONE_X, AL_WV_STROM_KLEINER_4MA_X}, kreis))
        return KREIS_ROT;
    if (EinerAktiv({AL_WV_TEMP_UNTER_MIN_KREIS_X, AL_WV_TEMP_UEBER_MAX_KREIS_X, AL_WV_DF_LOW_X}, kreis))
        return KREIS_GELB;
    return KREIS_GRUEN;
}

// Same order of precedence as for a circuit: a fault of the inlet sensor hides the limit alarms of
// the board.
eKreisStatus eFkt_BoardStatus(int board)
{
    if (EinerAktiv({AL_WV_KURZSCHLUSS_WV_Y, AL_WV_BRUCH_WV_Y}, board))
        return KREIS_ROT;
    if (EinerAktiv({AL_WV_TEMP_ZULAUF_UNTER_MIN_WV_Y, AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y, AL_WV_DF_LOW_Y,
                    AL_WV_MIN_DRUCK_LOW_Y, AL_WV_MAX_DRUCK_HIGH_Y},
                   board))
        return KREIS_GELB;
    return KREIS_GRUEN;
}

int i32Fkt_KreiseAufBoard(int board)
{
    // Board 1 reads the second count, any other number the first. A stored 0 gives 2 and a stored
    // 12 gives 8.
    return std::clamp(int(para(board == 1 ? QUANT_CIRCUITS_2 : QUANT_CIRCUITS_1)), 2, 8);
}

QString sFkt_WVWert(T_INTEGER32 wert, int decimals, int parameter)
{
    QString s;
    CreateZahlenString(wert, decimals, s, parameter, false, FALSE);
    return s;
}

// With two boards, motor valves and no freeze, tick 10 toggles the flow/valve view, and tick 20
// toggles it back and changes the board. Each board therefore shows both views once before the
// other one comes.
sWVAnsicht::sWechsel sWVAnsicht::Takt()
{
    sWechsel w;
    ++Timer_10s;
    if (Timer_10s % 10 == 0) {
        // Checked at multiples of ten only: a freeze set at tick 13 takes effect at tick 20, where
        // the count falls to 0 before the test for 20 and the board stays.
        if (!konf(KONF_VERTEILER_2) || bFreezeActive)
            Timer_10s = 0;
        if (para(EN_MOTOR_VALVE) != 0) {
            ToggleStellgrAnstattFlowAktiv = !ToggleStellgrAnstattFlowAktiv;
            w.stellgrad = true;
        }
    }
    if (Timer_10s >= 20) {
        Timer_10s = 0;
        ToggleBoard2Aktiv = !ToggleBoard2Aktiv;
        w.board = true;
    }
    return w;
}

ClickButton *WVSpeichernTaste(QWidget *screen)
{
    return Taste(screen, 625, ":images/Werkzeug/save_r", ":images/Werkzeug/save_p");
}

ClickButton *WVEcoTaste(QWidget *screen)
{
    return Taste(screen, 682, ":images/wasserverteiler/Eco", ":images/Werkzeug/button_p");
}

ClickButton *WVFreezeTaste(QWidget *screen)
{
    // The enabled key starts with the picture WVZeigeFreeze uses for "not frozen", matching the
    // initial bFreezeActive = false.
    ClickButton *t;
    if (konf(KONF_VERTEILER_2)) {
        t = Taste(screen, 739, ":images/wasserverteiler/FreezeAktiv", ":images/Werkzeug/button_p");
    } else {
        t = Taste(screen, 739, ":images/wasserverteiler/FreezeInAktiv", ":images/Werkzeug/button_p");
        t->Disabled_Picture = Bild(":images/wasserverteiler/FreezeDisabled");
        t->setEnabled(false);
    }
    return t;
}

void WVZeigeFreeze(ClickButton *taste, bool eingefroren)
{
    taste->Released_Picture =
        Bild(eingefroren ? ":images/wasserverteiler/FreezeInAktiv" : ":images/wasserverteiler/FreezeAktiv");
    // Assigning the picture member does not repaint by itself, hence the explicit update.
    taste->update();
}

ButtonSimple *WVGraueTaste(int x, int y, int w, int h, const QString &text, int pixel, QWidget *parent)
{
    auto *t = new ButtonSimple(x, y, w, h, parent);
    t->ButtonFarbe = QColor(96, 96, 96);
    t->ButtonFontSize = pixel;
    t->StatusEcke = 15;
    t->setText(text);
    return t;
}

namespace {

// The writing of the limits; any thread.
void SchreibeIstwerteAlsGrenzwerte()
{
    // Has to live across the whole loop, because the image file is written once at the end of the
    // batch.
    WVBildDateiSammler eineDatei;
    // Read once before the loop, so every circuit gets the same margin.
    const T_INTEGER32 dreiK = rz[0].mb_3K.load();
    for (int k = 0; k < ANZ_ZONEN; ++k) {
        if (!ist_parameter_vorhanden(IST_FLOW_X, T_INTEGER16(k), 0))
            continue;
        if (!bWVFuehlerfehler(k)) {
            const T_INTEGER32 t = Kreis(IST_TEMP_CIR_X, k);
            // Both within the limits of the minimum, as the alarm compares them.
            Schreibe(ALARM_TEMP_CIR_MIN_X, k, InGrenzen(t - dreiK, ALARM_TEMP_CIR_MIN_X, k));
            Schreibe(ALARM_TEMP_CIR_MAX_X, k, InGrenzen(t + dreiK, ALARM_TEMP_CIR_MIN_X, k));
        }
        if (!bWVAlarmAktiv(AL_WV_STROM_KLEINER_4MA_X, k)) {
            const T_INTEGER32 f = Kreis(IST_FLOW_X, k);
            // Integer division: a flow of 87 gives 87 - 8 = 79, and a flow below 10 keeps its full
            // value as limit.
            Schreibe(ALARM_FLOW_CIR_MIN_X, k, InGrenzen(f - f / 10, ALARM_FLOW_CIR_MIN_X, k));
        }
    }
}

} // namespace

bool bFkt_IstwerteAlsGrenzwerte(const std::function<void()> &geschrieben)
{
    // The lock is tested before the question, so the operator is not asked about something that
    // would then be refused.
    if (ParameterGesperrt(ALARM_TEMP_CIR_MIN_X, true))
        return false;
    if (!CreateFrage(T1360_DIALOG_AktAlarmeAlsLimits, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString()))
        return false;
    vFkt_AusserhalbGuiThread(SchreibeIstwerteAlsGrenzwerte);
    // An empty function object is allowed and skipped; calling it would throw
    // std::bad_function_call.
    if (geschrieben)
        geschrieben();
    CreateFrage(T1361_DIALOG_AlarmLimitGesetzt, T001_Leertext, T114_DIALOG_OK, false, QString());
    return true;
}

void vFkt_WVOeffneUntermenue(const sMenu *menu, int item, QWidget *screen)
{
    // An index outside the menu leaves AktMenu and the screen as they are. MENU itself is used
    // without a null check, so it must be valid.
    if (item < 0 || item >= menu->i32CountOfMenuItems)
        return;
    AktMenu = GetNewMenu(menu, item);
    vFkt_ZeigeAktMenu(screen);
}
