// The overview page of the distributors: the tiles, construction, the
// 500 ms refresh and the keys.

#include "Application/Anzeigen/AnzeigeWasserVerteilerZonen.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Menu.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "global.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

// The constructor accepts true only while KONF_VERTEILER_2 is set, so a value left from an earlier
// setup shows board 1 once distributor 2 is no longer configured.
bool GlobalToggle = false;

namespace {

// Items of MenuWasserVerteilerZonen after the 16 circuits.
enum : int { ITEM_DURCHFLUSSREGELUNG = 16, ITEM_BOARD_1 = 17, ITEM_BOARD_2 = 18 };

// Flow texts the tiles know besides values.
constexpr int FLUSS_AUS = -77;    // "----"
// Both marks travel through SetFlow as ordinary values, so Neu() notices a change between dashes,
// blank and a number without extra state.
constexpr int FLUSS_LEER = -78;   // nothing (the dark phase of the flow-low blink)

const QColor SCHWARZ(Qt::black);
const QColor GRAU(128, 128, 128);

// Element K of a per-circuit parameter. K runs 0..15 across both boards, without the board offset
// that the circuits page adds.
T_INTEGER32 Kreiswert(T_INTEGER16 index, int k) { return get_parameter(index, T_INTEGER16(k), LESE_RAM); }

// A limit's text: empty while it is off, that is at or below its lower
// limit (the flow's 0, the pressures' -1, a temperature's TEMP_MIN - 1),
// which also covers a limit never set.
QString GrenzText(T_INTEGER32 wert, int decimals, int parameter)
{
    // PARAMETER serves twice: it decides whether WERT counts as off, and it selects the
    // formatting. It must therefore be the limit's own number, not that of the measured value
    // beside it.
    return bFkt_WertIstAus(parameter, wert) ? QString() : sFkt_WVWert(wert, decimals, parameter);
}

QString KreisGrenze(T_INTEGER16 index, int k, int decimals) { return GrenzText(Kreiswert(index, k), decimals, index); }

// TEXT centred in BOX at PIXEL px, or smaller where it would not fit
// (a long unit text in the unit box): a value is never cut.
void Text(QPainter &p, int pixel, const QRect &box, const QString &text)
{
    // The font is one object taken by reference, so its size is whatever the last user left; it
    // has to be set before every use. The painter keeps its own copy from setFont, so later
    // changes do not reach text already drawn.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(i32Fkt_PassendePixel(text, box.width(), pixel));
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, text);
}

// Box from x1..x2, y1..y2 (inclusive).
QRect Box(int x1, int x2, int y1, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

// Black badge with white outline and white text at the top right.
void Plakette(QPainter &p, const QRect &box, const QString &text)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    // The half pixel on each side keeps the 1 px outline inside BOX: for x 161..190 the line runs
    // along 161.5 and 190.5 and covers exactly the first and the last pixel column.
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(Qt::white);
    QFont &f = GemeinsameSchrift(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(box, Qt::AlignCenter, text);
}

// A measured value with the unit text its parameter shows in the value
// lists, after a narrow no-break space (none for the OFF text).
QString MitEinheit(T_INTEGER32 wert, int decimals, int parameter)
{
    QString s;
    CreateZahlenString(wert, decimals, s, parameter, true, TRUE);
    return s;
}

// Formats VALUE when it or the decimals changed; true when the text was
// rebuilt.
bool Neu(int value, int decimals, int &alt, int &decimalsAlt)
{
    // The decimals count as well: 250 reads 25.0 with one decimal and 250 with none, although the
    // number has not changed.
    if (value == alt && decimals == decimalsAlt)
        return false;
    // From here on the pair counts as shown, so a caller that gets true must rebuild its text at
    // once; the next call with the same pair returns false.
    alt = value;
    decimalsAlt = decimals;
    return true;
}

} // namespace

// ---- Tiles ----

WVKachel::WVKachel(int x, int y, int w, int h, QWidget *parent) : QPushButton(parent)
{
    setGeometry(x, y, w, h);
    setFocusPolicy(Qt::NoFocus);
}

void WVKachel::SetTemperature(int value, int decimals)
{
    // The unit too: a unit change may leave the number as it was.
    const int einheit = para(GRAD_C_F);
    // Neu() has to stand first so that it runs and records the value even when the unit changed
    // too. If the unit test cut it off, 20 going to 30 together with the unit would leave 20
    // recorded, and a later return to 20 would keep the text of 30.
    if (!Neu(value, decimals, ValueAlt, DecimalsAlt) && einheit == TemperaturEinheitAlt)
        return;
    TemperaturEinheitAlt = einheit;
    // IST_TEMP_CIR_X supplies the unit text for every tile, also for the common tile's inlet
    // temperature.
    StrTemperatur = MitEinheit(value, decimals, IST_TEMP_CIR_X);
    update();
}

void WVKachel::SetFlow(int value, int decimals)
{
    // No unit is compared here, unlike in SetTemperature: the flow's unit is a text of its own,
    // StrEinheit, which SetzeText watches.
    if (!Neu(value, decimals, ValueFlowAlt, FlowDecimalsAlt))
        return;
    if (value == FLUSS_AUS)
        StrDurchfluss = QStringLiteral("----");
    else if (value == FLUSS_LEER)
        StrDurchfluss.clear();
    else
        StrDurchfluss = sFkt_WVWert(value, decimals, IST_FLOW_X);
    update();
}

void WVKachel::SetzeText(QString &feld, const QString &text)
{
    // update() only requests a repaint, so several texts changed in one tick still cost a single
    // paintEvent. FELD must belong to this tile, as only this tile is repainted.
    if (feld == text)
        return;
    feld = text;
    update();
}

void WVKachel::mouseReleaseEvent(QMouseEvent *event)
{
    // The left button never reaches the base class, which would drop the click when the finger has
    // slid off the tile. That is why the pressed state is reset here by hand, before the slot
    // opens another screen.
    if (event->button() != Qt::LeftButton)
        return QPushButton::mouseReleaseEvent(event);
    setDown(false);
    emit clicked();
}

void WVKachel::MaleKarte(QPainter &p, const char *familie)
{
    static const char *const farbe[3] = {"gruen", "gelb", "rot"};
    // This test also guards the array access: farbe is indexed with KreisStatus only inside
    // KREIS_GRUEN..KREIS_ROT. The enumerators must run 0, 1, 2 in the order of the colour names;
    // any other state gets the white picture.
    const bool weiss = isDown() || KreisStatus < KREIS_GRUEN || KreisStatus > KREIS_ROT;
    p.setRenderHint(QPainter::Antialiasing);
    // FAMILIE and colour form the resource name, for example "kreis" and "gelb" give kreis_gelb.
    // The picture covers the tile, so the callers draw their texts after this call.
    p.drawPixmap(0, 0, QPixmap(QStringLiteral(":images/wasserverteiler/%1_%2")
                                   .arg(QLatin1String(familie), QLatin1String(weiss ? "weiss" : farbe[KreisStatus]))));
    p.setPen(KreisStatus == KREIS_OFF ? GRAU : SCHWARZ);
}

// The clamp keeps MeineZone usable as circuit number and as menu item; the badge shows it plus
// one, 1..16.
VerteilerKreis::VerteilerKreis(int x, int y, int zone, QWidget *parent)
    : WVKachel(x, y, 198, 68, parent), MeineZone(std::clamp(zone, 0, 15))
{
    connect(this, &QPushButton::clicked, this, &VerteilerKreis::OnButton_Alarmwerte_clicked);
}

void VerteilerKreis::OnButton_Alarmwerte_clicked()
{
    SetAktZone(MeineZone);
    // The circuits are the first 16 items of the menu, so the zone is the item index as it stands.
    // The page is handed over as the widget, not the tile.
    vFkt_WVOeffneUntermenue(&MenuWasserVerteilerZonen, MeineZone, parentWidget());
}

void VerteilerKreis::paintEvent(QPaintEvent *)
{
    // Painting uses only the stored texts and reads no parameter, so a repaint between two ticks
    // shows the same state as the last refresh.
    QPainter p(this);
    MaleKarte(p, "kreis");
    Text(p, 14, Box(6, 45, 15, 34), StrDurchflussMin);
    // The unit ends 4 px before the number badge (at width - 37), so that a
    // wide unit ("l/min", "G/min") never touches it.
    Text(p, 14, Box(126, width() - 42, 15, 34), StrEinheit);
    Text(p, 28, Box(46, 125, 5, 34), StrDurchfluss);
    Text(p, 18, Box(51, 138, 35, 56), StrTemperatur);
    Text(p, 16, Box(6, 50, 37, 56), StrMin);
    Text(p, 16, Box(139, 183, 37, 56), StrMax);
    Plakette(p, Box(width() - 37, width() - 8, 4, 25), QString::number(MeineZone + 1));
}

GesamtKreis::GesamtKreis(int x, int y, QWidget *parent) : WVKachel(x, y, 244, 91, parent) {}

void GesamtKreis::SetPressure(int value, int decimals)
{
    const int einheit = para(DRUCK_EINHEITEN);
    if (!Neu(value, decimals, ValueDruckAlt, DruckDecimalsAlt) && einheit == DruckEinheitAlt)
        return;
    DruckEinheitAlt = einheit;
    // IST_PRESS_IN_1 supplies the unit text whichever board is shown, and also for the pressure
    // taken from ISTWERT_DRUCK_VL.
    StrDruck = MitEinheit(value, decimals, IST_PRESS_IN_1);
    update();
}

void GesamtKreis::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    MaleKarte(p, "gesamt");
    const int w = width();
    Text(p, 14, Box(6, 55, 15, 34), StrDurchflussMin);
    Text(p, 14, Box(146, 185, 15, 34), StrEinheit);
    Text(p, 28, Box(56, 145, 5, 34), StrDurchfluss);
    Text(p, 16, Box(10, 69, 37, 56), StrDruckMin);
    Text(p, 18, Box(66, 165, 35, 56), StrDruck);
    Text(p, 16, Box(w - 60, w - 1, 37, 56), StrDruckMax);
    Text(p, 18, Box(56, 155, 55, 76), StrTemperatur);
    Text(p, 16, Box(10, 69, 57, 76), StrMin);
    Text(p, 16, Box(170, 229, 57, 76), StrMax);
    // At a width of 244 the badge covers x 196..235 and stays clear of the unit box, which ends at
    // 185.
    Plakette(p, Box(w - 48, w - 9, 4, 25), QStringLiteral("com"));
}

// ---- The page ----

AnzeigeWasserVerteilerZonen::AnzeigeWasserVerteilerZonen(QWidget *parent) : QDialog(parent), Meldung(this, QRect(200, 270, 400, 50), DF_ZEILEN_BLANK)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(16);
    setFont(f);
    iExp = i8Fkt_GetScanExp(SOLLWERT_AKT);
    tmpMenuEntry = &MenuWasserVerteilerZonen.pMenuItems[0];
    IndexDF = tmpMenuEntry->DataFlash_ParaTextIndex;

    // Needed before the loop, because SetzeKreisGrenzwerte copies this text into each tile.
    DurchflussEinheit = sFkt_DurchflussEinheit();
    for (int k = 0; k < 16; ++k) {
        // Four tiles to a row: k = 6 is column 2, row 1, and lands at x 401, y 74.
        Kreis[k] = new VerteilerKreis(5 + 198 * (k % 4), 6 + 68 * (k / 4), k, this);
        // Determined once per page: a circuit that comes into existence later gets its tile when
        // the page is built again.
        KreisDa[k] = ist_parameter_vorhanden(IST_FLOW_X, T_INTEGER16(k), 0);
        if (KreisDa[k])
            SetzeKreisGrenzwerte(k);
        else
            Kreis[k]->hide();
    }
    GesKreis = new GesamtKreis(5, 285, this);
    connect(GesKreis, &QPushButton::clicked, this, &AnzeigeWasserVerteilerZonen::OnButton_Common_clicked);
    // Distributor 2 only while it is configured.
    Ansicht.ToggleBoard2Aktiv = GlobalToggle && konf(KONF_VERTEILER_2);

    // These steps depend on the board chosen just above, since Board() selects which inlet values
    // and limits the common tile gets.
    SetzeTemperaturen();
    SetzeDurchflusswerte();
    SetzeGesKreisGrenzwerte();
    SetzeGesKreis();

    ButtonSave = WVSpeichernTaste(this);
    ButtonEco = WVEcoTaste(this);
    ButtonFreeze = WVFreezeTaste(this);
    ClickButton *links = nullptr;
    // This is the first page of the carousel, so the left key goes into a local variable that is
    // not used further.
    SeitenKarussell::Platziere(KARUSSELL_WV_ZONEN, this, &links, &ButtonRechts, &ActDots);
    Meldung.MeldungFenster->raise(); // over the tiles
    connect(ButtonSave, &QPushButton::clicked, this, &AnzeigeWasserVerteilerZonen::OnButton_IstwerteSpeichern_clicked);
    connect(ButtonEco, &QPushButton::clicked, this, &AnzeigeWasserVerteilerZonen::OnButton_Eco_clicked);
    connect(ButtonFreeze, &QPushButton::clicked, this, &AnzeigeWasserVerteilerZonen::OnButton_Freeze_clicked);
    connect(ButtonRechts, &QPushButton::clicked, this, &AnzeigeWasserVerteilerZonen::OnButton_Rechts_clicked);
    // With a single distributor there is no second board to alternate with, so the view starts
    // frozen.
    Ansicht.bFreezeActive = !konf(KONF_VERTEILER_2);

    SetzeKreisStatus();
    SetzeGesamtStatus();
    timerVerteilerKreislauf = new QTimer(this);
    connect(timerVerteilerKreislauf, &QTimer::timeout, this, &AnzeigeWasserVerteilerZonen::on_timer);
    timerVerteilerKreislauf->start(500);
    Ansicht.Timer_10s = 0;
}

void AnzeigeWasserVerteilerZonen::on_timer()
{
    // The view moves on first; the steps below then all work with the same board and the same
    // choice of flow or valve opening.
    Ansicht.Takt();
    // The limits on every tick, not only when the common tile changes board:
    // a limit or its unit changed from outside shows as a value does. All of
    // it from one set of units: a unit change another thread is making (the
    // companion's, a protocol's) is waited for, never shown half made (a
    // limit of the old unit beside the new unit's text).
    vFkt_InEinerEinheit([this] {
        SetzeGesKreisGrenzwerte();
        SetzeTemperaturen();
        SetzeDurchflusswerte();
        SetzeGesKreis();
        SetzeKreisStatus();
        SetzeGesamtStatus();
    });
    Meldung.Setze();
    CheckForDialogBox();
}

void AnzeigeWasserVerteilerZonen::SetzeKreisGrenzwerte(int k)
{
    VerteilerKreis *kreis = Kreis[k];
    // The valve view has no flow limit: its text is emptied and the unit becomes "%", while the
    // temperature limits stay. Switching back restores both on the next call.
    const bool stellgrad = Ansicht.ToggleStellgrAnstattFlowAktiv;
    const int exp = rz[0].mb_exp.load();
    kreis->SetzeText(kreis->StrDurchflussMin, stellgrad ? QString()
                                                        : KreisGrenze(ALARM_FLOW_CIR_MIN_X, k,
                                                                      rz[0].durchfluss_mb_exp.load()));
    kreis->SetzeText(kreis->StrEinheit, stellgrad ? QStringLiteral("%") : DurchflussEinheit);
    kreis->SetzeText(kreis->StrMin, KreisGrenze(ALARM_TEMP_CIR_MIN_X, k, exp));
    kreis->SetzeText(kreis->StrMax, KreisGrenze(ALARM_TEMP_CIR_MAX_X, k, exp));
}

void AnzeigeWasserVerteilerZonen::SetzeTemperaturen()
{
    // Read once, so that all 16 tiles are formatted with the same number of decimals. Hidden tiles
    // take their values too; a repaint request has no effect on them.
    const int exp = rz[0].mb_exp.load();
    for (int k = 0; k < 16; ++k)
        Kreis[k]->SetTemperature(Kreiswert(IST_TEMP_CIR_X, k), exp);
}

void AnzeigeWasserVerteilerZonen::SetzeDurchflusswerte()
{
    const bool stellgrad = Ansicht.ToggleStellgrAnstattFlowAktiv;
    const bool ein = ses_ein_flag.load();
    // One reading for the whole loop keeps all blinking tiles in the same phase.
    const bool blink = blink_flag.load();
    const int exp = rz[0].durchfluss_mb_exp.load();
    // Must precede the loop: SetzeKreisGrenzwerte passes this text on to the tiles.
    DurchflussEinheit = sFkt_DurchflussEinheit();
    for (int k = 0; k < 16; ++k) {
        VerteilerKreis *kreis = Kreis[k];
        // The order sets the priority: the valve opening shows even while the unit is off, "off"
        // wins over the low-flow blink, and the blink wins over the value. An opening of 455 per
        // mille with one decimal reads 45.5.
        if (stellgrad)
            kreis->SetFlow(Kreiswert(Y_AKT_X, k), 1);
        else if (!ein)
            kreis->SetFlow(FLUSS_AUS, exp);
        else if (wv_df_blink_flag[k].load())
            kreis->SetFlow(blink ? FLUSS_AUS : FLUSS_LEER, exp);
        else
            kreis->SetFlow(Kreiswert(IST_FLOW_X, k), exp);
        if (KreisDa[k])
            SetzeKreisGrenzwerte(k);
    }
    // A change of view repaints every tile, including those whose texts happen to be the same in
    // both views.
    if (stellgrad != ToggleStellgrAnstattFlowAktivAlt) {
        ToggleStellgrAnstattFlowAktivAlt = stellgrad;
        for (VerteilerKreis *kreis : Kreis)
            kreis->update();
    }
}

void AnzeigeWasserVerteilerZonen::SetzeGesKreis()
{
    const bool zwei = Board() == 1;
    const int exp = rz[0].mb_exp.load();
    // The board's own inlet sensor comes first; without it a temperature control unit supplies its
    // internal value, the same for both boards. With neither, SetTemperature is not called and the
    // text stays as it was, empty from the start.
    if (para(EN_TEMP_IN) != 0)
        GesKreis->SetTemperature(para(zwei ? IST_TEMP_IN_2 : IST_TEMP_IN_1), exp);
    else if (konf(KONF_TEMPERIERGERAET))
        GesKreis->SetTemperature(get_parameter_pre(ISTWERT_INTERN, 0, LESE_RAM, true), exp);

    // -1 stands for "no source"; a negative pressure is not passed on, so the tile keeps its
    // previous text.
    T_INTEGER32 druck = -1;
    if (para(EN_PRESS_IN) != 0)
        druck = para(zwei ? IST_PRESS_IN_2 : IST_PRESS_IN_1);
    else if (konf(KONF_TEMPERIERGERAET) && para(EN_PRESSURE_VL) != 0)
        druck = get_parameter_pre(ISTWERT_DRUCK_VL, 0, LESE_RAM, true);
    if (druck >= 0)
        GesKreis->SetPressure(druck, rz[0].druck_mb_exp.load());

    const int flowExp = rz[0].durchfluss_mb_exp.load();
    GesKreis->SetFlow(ses_ein_flag.load() ? para(zwei ? IST_FLOW_COM_2 : IST_FLOW_COM_1) : FLUSS_AUS, flowExp);
}

void AnzeigeWasserVerteilerZonen::SetzeGesKreisGrenzwerte()
{
    const bool zwei = Board() == 1;
    const int tExp = rz[0].mb_exp.load(), dExp = rz[0].druck_mb_exp.load(), fExp = rz[0].durchfluss_mb_exp.load();
    // The parameter numbers are selected here rather than the values, because GrenzText needs the
    // number as well for its off test and its formatting.
    const T_INTEGER16 fluss = zwei ? ALARM_FLOW_COM_2 : ALARM_FLOW_COM_1;
    const T_INTEGER16 druckMin = zwei ? ALARM_PRESS_MIN_2 : ALARM_PRESS_MIN_1;
    const T_INTEGER16 druckMax = zwei ? ALARM_PRESS_MAX_2 : ALARM_PRESS_MAX_1;
    const T_INTEGER16 tMin = zwei ? ALARM_TEMP_MIN_2 : ALARM_TEMP_MIN_1;
    const T_INTEGER16 tMax = zwei ? ALARM_TEMP_MAX_2 : ALARM_TEMP_MAX_1;
    GesamtKreis *g = GesKreis;
    g->SetzeText(g->StrDurchflussMin, GrenzText(para(fluss), fExp, fluss));
    g->SetzeText(g->StrEinheit, sFkt_DurchflussEinheit());
    g->SetzeText(g->StrDruckMin, GrenzText(para(druckMin), dExp, druckMin));
    g->SetzeText(g->StrDruckMax, GrenzText(para(druckMax), dExp, druckMax));
    g->SetzeText(g->StrMin, GrenzText(para(tMin), tExp, tMin));
    g->SetzeText(g->StrMax, GrenzText(para(tMax), tExp, tMax));
}

eKreisStatus AnzeigeWasserVerteilerZonen::CheckStatus(int kreis) const { return eFkt_KreisStatus(kreis); }

eKreisStatus AnzeigeWasserVerteilerZonen::CheckGesamtStatus() const { return eFkt_BoardStatus(Board()); }

void AnzeigeWasserVerteilerZonen::SetzeKreisStatus()
{
    for (int k = 0; k < 16; ++k) {
        VerteilerKreis *kreis = Kreis[k];
        kreis->KreisStatus = CheckStatus(k);
        // KreisStatusAlt starts as KREIS_NIX, so the first real state counts as a change. Only the
        // colour is compared here; the texts request their own repaints.
        if (kreis->KreisStatus != kreis->KreisStatusAlt) {
            kreis->KreisStatusAlt = kreis->KreisStatus;
            kreis->update();
        }
    }
}

void AnzeigeWasserVerteilerZonen::SetzeGesamtStatus()
{
    GesKreis->KreisStatus = CheckGesamtStatus();
    if (GesKreis->KreisStatus != GesKreis->KreisStatusAlt) {
        GesKreis->KreisStatusAlt = GesKreis->KreisStatus;
        GesKreis->update();
    }
}

// ---- Keys ----

void AnzeigeWasserVerteilerZonen::OnButton_IstwerteSpeichern_clicked()
{
    // The tiles take the new limits before the message that they are set
    // (unless a screen change during the writing took the page away).
    const QPointer<AnzeigeWasserVerteilerZonen> seite(this);
    // The QPointer turns null when the page is destroyed, so it has to be tested before anything
    // reached through the captured this pointer.
    bFkt_IstwerteAlsGrenzwerte([this, seite] {
        if (!seite)
            return;
        for (int k = 0; k < 16; ++k) {
            if (ist_parameter_vorhanden(IST_FLOW_X, T_INTEGER16(k), 0))
                SetzeKreisGrenzwerte(k);
            Kreis[k]->update();
        }
    });
}

void AnzeigeWasserVerteilerZonen::OnButton_Eco_clicked()
{
    GlobalToggle = Ansicht.ToggleBoard2Aktiv;
    vFkt_WVOeffneUntermenue(&MenuWasserVerteilerZonen, ITEM_DURCHFLUSSREGELUNG, this);
}

void AnzeigeWasserVerteilerZonen::OnButton_Freeze_clicked()
{
    Ansicht.bFreezeActive = !Ansicht.bFreezeActive;
    WVZeigeFreeze(ButtonFreeze, Ansicht.bFreezeActive);
}

void AnzeigeWasserVerteilerZonen::OnButton_Rechts_clicked()
{
    GlobalToggle = false;
    SeitenKarussell::Rechts(KARUSSELL_WV_ZONEN, this);
}

void AnzeigeWasserVerteilerZonen::OnButton_Common_clicked()
{
    // -1 lies outside the circuits 0..15: the menu opened next concerns a whole board, not one
    // circuit.
    SetAktZone(-1);
    GlobalToggle = Ansicht.ToggleBoard2Aktiv;
    vFkt_WVOeffneUntermenue(&MenuWasserVerteilerZonen, Ansicht.ToggleBoard2Aktiv ? ITEM_BOARD_2 : ITEM_BOARD_1, this);
}
