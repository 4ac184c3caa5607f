// The distributor service screen (see AnzeigeWVService.h).

#include "Application/Anzeigen/AnzeigeWVService.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/WasserVerteilerAnzeige.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QTimer>

namespace {

// Columns of the two tables.
enum : int {
    // These values index Distri and BOARD_KOPF and the shown and unit arrays in SetzeKoepfe, so a
    // new or moved column must change in all of them together.
    SPALTE_BOARD = 0,
    SPALTE_DRUCK_MAX = 1,
    SPALTE_DRUCK_SOLL = 2,
    SPALTE_DRUCK_IST = 3,
    SPALTE_TEMP_SOLL = 4,
    SPALTE_TEMP_IST = 5,
};
// The first index of Circuit, matched by KREIS_KOPF and by the arrays in SetzeKoepfe and
// SetzeKreisSpalte. Loops run from SPALTE_DT_SOLL to SPALTE_VENTIL, so the values must stay
// without gaps.
enum : int {
    SPALTE_KREIS = 0,
    SPALTE_DT_SOLL = 1,
    SPALTE_DT_IST = 2,
    SPALTE_FLUSS_MAX = 3,
    SPALTE_FLUSS_SOLL = 4,
    SPALTE_FLUSS_IST = 5,
    SPALTE_VENTIL = 6,
};

const char *const BOARD_KOPF[6] = {"distributor",         "diff. press.\n max", "diff. press.\n set",
                                   "diff. press.\n actual", "temp. in\n set",     "temp. in\n actual"};
const char *const KREIS_KOPF[7] = {"circuit",     "diff. temp.\n set", "diff. temp.\n actual", "flow\n max.",
                                   "flow\n set", "flow\n actual",     "valve\n degree"};

// The parent owns the label, so no cell is deleted by hand. The colour is set per cell because the
// dialog's own style sheet would otherwise give it the lighter page background.
QLabel *Zelle(QWidget *parent, int x, int y, int w, int h, int pixel)
{
    QLabel *l = Beschrifte(new QLabel(parent), QRect(x, y, w, h), pixel, Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background-color: #d3d5d3;"));
    return l;
}

T_INTEGER32 Wert(T_INTEGER16 index, int zone = 0) { return get_parameter(index, T_INTEGER16(zone), LESE_RAM); }

// The inlet temperature of board ZWEI's circuits as the screen shows it and
// the valve control takes it: the board's inlet sensor, else (without inlet
// sensors) the unit's own actual value; false when there is neither.
bool Zulauf(bool zwei, T_INTEGER32 &wert, T_INTEGER16 &parameter)
{
    // On success the parameter is handed back with the value, so the caller can format the reading
    // as its real source. On false neither output is written, which is why the callers preset
    // both.
    if (para(EN_TEMP_IN) != 0) {
        parameter = zwei ? IST_TEMP_IN_2 : IST_TEMP_IN_1;
        wert = Wert(parameter);
        return true;
    }
    if (!konf(KONF_TEMPERIERGERAET))
        return false;
    parameter = ISTWERT_INTERN;
    wert = get_parameter_pre(ISTWERT_INTERN, 0, LESE_RAM, true);
    return true;
}

} // namespace

AnzeigeWVService::AnzeigeWVService(QWidget *parent) : QDialog(parent)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // Decided once when the screen is built. Headings and value setters both use this flag, so the
    // set and max columns stay filled or empty together while the screen is open.
    ZeigeAnBeiRegelungPumpeOderVentil =
        (konf(KONF_PUMPE_DREHZAHL) && para(MODUS_PUMPE) == 4) || para(MODUS_WV) == 2;
    iExp = i8Fkt_GetScanExp(SOLLWERT_AKT);

    for (int c = 0; c < 6; ++c) {
        // 108 px cells with a 4 px gap. Column 5 starts at 570 and ends at 678, which leaves x 682
        // to 790 free for the countdown and the two keys.
        const int x = 10 + 112 * c;
        Distri[c][0] = Zelle(this, x, 10, 108, 40, 14);
        Distri[c][1] = Zelle(this, x, 54, 108, 20, 16);
        Distri[c][2] = Zelle(this, x, 78, 108, 20, 16);
    }
    TCycleRegDtText = Zelle(this, 682, 54, 108, 20, 12);
    TCycleRegDtText->setText(QStringLiteral("new setpoint in"));
    TCycleRegDt = Zelle(this, 682, 78, 108, 20, 16);
    for (int c = 0; c < 7; ++c) {
        const int x = 10 + 112 * c;
        Circuit[c][0] = Zelle(this, x, 110, 108, 40, 14);
        // Row 1 holds the unit and rows 2 to 9 the eight circuits. Row 9 starts at 154 + 24 * 8 =
        // 346 and ends at 366, inside the 380 px page.
        for (int r = 1; r < 10; ++r)
            Circuit[c][r] = Zelle(this, x, 154 + 24 * (r - 1), 108, 20, 16);
    }

    ButBoard_1_2 = WVGraueTaste(738, 10, 52, 40, QStringLiteral("b 2"), 20, this);
    // The click handler is the one place here that changes Board2Aktiv, so while this key is
    // hidden the screen stays on board 1.
    ButBoard_1_2->setVisible(konf(KONF_VERTEILER_2));
    But_Zurueck = WVGraueTaste(682, 10, 52, 40, QStringLiteral("<"), 30, this);
    connect(ButBoard_1_2, &QPushButton::clicked, this, &AnzeigeWVService::onButBoard_1_2_clicked);
    connect(But_Zurueck, &QPushButton::clicked, this, &AnzeigeWVService::onButZurueck_clicked);

    const auto klammern = [](const QString &einheit) { return QLatin1Char('[') + einheit + QLatin1Char(']'); };
    // The unit strings must exist before SetzeKoepfe runs, since it copies them into the heading
    // rows and is not called again.
    StrFlowEinheit = klammern(sFkt_DurchflussEinheit());
    StrTempEinheit = klammern(sFkt_TemperaturEinheit());
    StrPressEinheit = klammern(sFkt_DruckEinheit());
    // The state texts of WV_REG, fetched once (0 shows nothing); the
    // refresh reads no file.
    for (int z = 1; z < 4; ++z)
        ZustandsTexte[z] = sFkt_DfText(T_INTEGER32(dr_parameter[WV_REG].p16_TextIndexSonderTxt[z]), DF_ZEILEN_BLANK);

    // Everything is filled once before the timer starts, so no cell waits for its slot to come
    // round. The setters test their own conditions, so the loops can run over all value columns.
    SetzeKoepfe();
    SetzeKreisNummern();
    for (int c = SPALTE_DT_SOLL; c <= SPALTE_VENTIL; ++c)
        SetzeKreisSpalte(c);
    for (int c = SPALTE_DRUCK_MAX; c <= SPALTE_TEMP_IST; ++c)
        SetzeBoardSpalte(c);
    SetzeBoardZustand();
    SetzeSekunden();

    // The tick counts up before it picks a slot, so the first tick runs slot 1 and slot 0 comes
    // last in the round.
    ZeitSchlitz = 0;
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeWVService::onTimerTick);
    timer->start(100);
}

const QString &AnzeigeWVService::Text(T_INTEGER32 wert, int decimals, int parameter)
{
    // The result is a reference to the one buffer qTempString, which the next call overwrites.
    // Pass it straight to setText and never hold two results at once.
    iValue = wert;
    CreateZahlenString(wert, decimals, qTempString, parameter, false, FALSE);
    return qTempString;
}

void AnzeigeWVService::SetzeKoepfe()
{
    const bool sollMax = ZeigeAnBeiRegelungPumpeOderVentil;
    const bool druckIst = para(EN_PRESS_IN) != 0 && para(EN_PRESS_OUT) != 0;
    const bool geraet = konf(KONF_TEMPERIERGERAET);
    // The conditions here must agree with those in SetzeBoardSpalte and, for the circuits below,
    // in SetzeKreisSpalte. Otherwise a heading stands over empty cells or values appear without a
    // heading.
    const bool board[6] = {true, sollMax, sollMax, druckIst, geraet, true};
    const QString boardEinheit[6] = {QString(), StrPressEinheit, StrPressEinheit, StrPressEinheit, StrTempEinheit,
                                     StrTempEinheit};
    for (int c = 0; c < 6; ++c) {
        if (!board[c])
            continue;
        Distri[c][0]->setText(QString::fromLatin1(BOARD_KOPF[c]));
        // For column 0 this writes an empty string. SetzeBoardZustand uses the same cell for the
        // control state and therefore has to run after this.
        Distri[c][1]->setText(boardEinheit[c]);
    }
    const bool kreis[7] = {true, sollMax, true, sollMax, sollMax, true, para(EN_MOTOR_VALVE) != 0};
    // A temperature difference is in the temperature unit's degrees: kelvin
    // in degC and tenths of degC, Fahrenheit degrees in degF.
    const QString differenz = para(GRAD_C_F) == 1 ? StrTempEinheit : QStringLiteral("[\u00B0K]");
    const QString kreisEinheit[7] = {QString(),      differenz,      differenz,          StrFlowEinheit,
                                     StrFlowEinheit, StrFlowEinheit, QStringLiteral("[%]")};
    for (int c = 0; c < 7; ++c) {
        if (!kreis[c])
            continue;
        Circuit[c][0]->setText(QString::fromLatin1(KREIS_KOPF[c]));
        Circuit[c][1]->setText(kreisEinheit[c]);
    }
}

void AnzeigeWVService::SetzeKreisNummern()
{
    // The first two rows are heading and unit, hence r + 2. On board 2 row r = 0 is zone 8 and
    // reads "9"; on board 1 it is zone 0 and reads "1".
    for (int r = 0; r < 8; ++r)
        Circuit[SPALTE_KREIS][r + 2]->setText(QString::number(Zone(r) + 1));
    Distri[SPALTE_BOARD][2]->setText(Board2Aktiv ? QStringLiteral("board 2") : QStringLiteral("board 1"));
    // The key names the board it leads to, the cell before it the board now shown.
    ButBoard_1_2->setText(Board2Aktiv ? QStringLiteral("b 1") : QStringLiteral("b 2"));
}

void AnzeigeWVService::SetzeKreisSpalte(int spalte)
{
    const bool sollMax = ZeigeAnBeiRegelungPumpeOderVentil;
    const bool gezeigt[7] = {true, sollMax, true, sollMax, sollMax, true, para(EN_MOTOR_VALVE) != 0};
    // The range test comes first, so gezeigt is not indexed outside 0 to 6. The number column is
    // refused as well, because SetzeKreisNummern fills it.
    if (spalte <= SPALTE_KREIS || spalte > SPALTE_VENTIL || !gezeigt[spalte])
        return;
    const int tExp = rz[0].mb_exp.load(), fExp = rz[0].durchfluss_mb_exp.load();
    T_INTEGER32 zulauf = 0;
    T_INTEGER16 zulaufPara = IST_TEMP_IN_1;
    // The inlet is read once for all eight rows, so the differences in one pass share the same
    // reference and can be compared with each other.
    const bool mitZulauf = Zulauf(Board2Aktiv, zulauf, zulaufPara);
    for (int r = 0; r < 8; ++r) {
        const int z = Zone(r);
        QLabel *zelle = Circuit[spalte][r + 2];
        switch (spalte) {
        case SPALTE_DT_SOLL: zelle->setText(Text(Wert(VALVE_DT_X, z), tExp, VALVE_DT_X)); break;
        // Positive when the inlet is warmer than the circuit. With one decimal, an inlet of 250
        // and a circuit of 310 give -60, that is -6.0 degrees.
        case SPALTE_DT_IST:
            // No inlet reading, no difference: the inlet cell reads "----" too.
            zelle->setText(mitZulauf ? Text(zulauf - Wert(IST_TEMP_CIR_X, z), tExp, IST_TEMP_CIR_X)
                                     : QStringLiteral("----"));
            break;
        case SPALTE_FLUSS_MAX: zelle->setText(Text(Wert(FLOW_100_X, z), fExp, FLOW_100_X)); break;
        case SPALTE_FLUSS_SOLL: zelle->setText(Text(Wert(VALVE_FLOW_SET_X, z), fExp, VALVE_FLOW_SET_X)); break;
        case SPALTE_FLUSS_IST: zelle->setText(Text(Wert(IST_FLOW_X, z), fExp, IST_FLOW_X)); break;
        // The valve degree has a fixed single decimal, unlike temperature and flow, whose decimals
        // come from the measuring board's exponents.
        default: zelle->setText(Text(Wert(Y_AKT_X, z), 1, Y_AKT_X)); break;
        }
    }
}

void AnzeigeWVService::SetzeBoardSpalte(int spalte)
{
    const bool zwei = Board2Aktiv;
    const int dExp = rz[0].druck_mb_exp.load();
    QLabel *zelle = Distri[spalte][2];
    switch (spalte) {
    case SPALTE_DRUCK_MAX:
        if (ZeigeAnBeiRegelungPumpeOderVentil) {
            // The difference is formatted with one decimal more than the set pressure below. With
            // dExp 1, a raw 250 reads as 2.50 here, while a raw 25 in the set column reads as 2.5.
            const T_INTEGER32 d = zwei ? Wert(PRESS_VL_100_2) - Wert(PRESS_RL_100_2)
                                       : Wert(PRESS_VL_100_1) - Wert(PRESS_RL_100_1);
            zelle->setText(Text(d, dExp + 1, PRESS_VL_100_1));
        }
        break;
    case SPALTE_DRUCK_SOLL:
        if (ZeigeAnBeiRegelungPumpeOderVentil)
            zelle->setText(Text(Wert(PUMPE_SET_DPRESS), dExp, PUMPE_SET_DPRESS));
        break;
    case SPALTE_DRUCK_IST:
        if (para(EN_PRESS_IN) != 0 && para(EN_PRESS_OUT) != 0) {
            const T_INTEGER32 d = zwei ? Ist_Press_In_2_C.load() - Ist_Press_Out_2_C.load()
                                       : Ist_Press_In_1_C.load() - Ist_Press_Out_1_C.load();
            zelle->setText(Text(d, dExp + 1, IST_PRESS_IN_1));
        }
        break;
    case SPALTE_TEMP_SOLL:
        if (konf(KONF_TEMPERIERGERAET))
            zelle->setText(Text(Wert(SOLLWERT_AKT), iExp, SOLLWERT_AKT));
        break;
    case SPALTE_TEMP_IST: {
        T_INTEGER32 zulauf = 0;
        T_INTEGER16 parameter = IST_TEMP_IN_1;
        // The parameter that Zulauf filled in goes on to Text, so the board sensor and the unit's
        // own value are each formatted as themselves.
        zelle->setText(Zulauf(zwei, zulauf, parameter) ? Text(zulauf, iExp, parameter) : QStringLiteral("----"));
        break;
    }
    default: break;
    }
}

void AnzeigeWVService::SetzeBoardZustand()
{
    const T_INTEGER32 z = Wert(WV_REG);
    // Index 0 is never assigned and stays an empty string, so a state outside 1 to 3 clears the
    // cell instead of reading past the array.
    const QString &text = z >= 1 && z <= 3 ? ZustandsTexte[z] : ZustandsTexte[0];
    QLabel *zelle = Distri[SPALTE_BOARD][1];
    // An unchanged state leaves here, which saves measuring the text and setting the font every
    // round.
    if (zelle->text() == text)
        return;
    QFont f = zelle->font();
    // The text is fitted to the cell width less 4 px, starting from the 16 px of the other value
    // cells, because the state texts differ in length.
    f.setPixelSize(i32Fkt_PassendePixel(text, zelle->width() - 4, 16));
    zelle->setFont(f);
    zelle->setText(text);
}

void AnzeigeWVService::SetzeSekunden()
{
    // Twenty counts make one second, and adding 10 rounds to the nearest: 30 counts give 40 / 20 =
    // 2 s, 29 give 39 / 20 = 1 s.
    TCycleRegDt->setText(QString::number((T_CYCLE_REG_DT_Zaehler.load() + 10) / 20) + QStringLiteral("s"));
}

void AnzeigeWVService::onTimerTick()
{
    if (++ZeitSchlitz > 5)
        ZeitSchlitz = 0;
    switch (ZeitSchlitz) {
    // The countdown is also written in slot 4, three ticks later, so it moves more evenly than the
    // values and does not skip a second.
    case 1:
        SetzeKreisSpalte(SPALTE_DT_IST);
        SetzeSekunden();
        break;
    case 2:
        SetzeKreisSpalte(SPALTE_FLUSS_IST);
        SetzeKreisSpalte(SPALTE_FLUSS_SOLL);
        break;
    case 3: SetzeKreisSpalte(SPALTE_VENTIL); break;
    case 4:
        SetzeSekunden();
        SetzeKreisSpalte(SPALTE_FLUSS_MAX);
        break;
    case 5:
        SetzeBoardSpalte(SPALTE_DRUCK_MAX);
        SetzeBoardSpalte(SPALTE_DRUCK_SOLL);
        SetzeBoardSpalte(SPALTE_TEMP_SOLL);
        CheckForDialogBox();
        break;
    default:
        SetzeBoardSpalte(SPALTE_DRUCK_IST);
        SetzeBoardSpalte(SPALTE_TEMP_IST);
        SetzeBoardZustand();
        break;
    }
}

void AnzeigeWVService::onButBoard_1_2_clicked()
{
    // The flag must flip first, since Zone and the setters read it. The circuit table is redrawn
    // at once; the board's pressures and inlet temperature follow in slots 5 and 0.
    Board2Aktiv = !Board2Aktiv;
    SetzeKreisNummern();
    for (int c = SPALTE_DT_SOLL; c <= SPALTE_VENTIL; ++c)
        SetzeKreisSpalte(c);
}

void AnzeigeWVService::onButZurueck_clicked()
{
    // vFkt_ZeigeAktMenu takes no menu argument, so the target has to be in AktMenu before the
    // call.
    AktMenu = &MenuWasserVerteilerKreislauf;
    vFkt_ZeigeAktMenu(this);
}
