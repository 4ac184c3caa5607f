// The home screen: construction, the 500 ms refresh and the gauges' scales
// and colours. The keys' actions are in AnzeigeGrundbildTasten.cpp.

#include "Application/Anzeigen/AnzeigeGrundbild.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/TachoMeter.h"
#include "global.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include <utility>

namespace {

// Output bits of the base board shown by the icons.
constexpr T_UNSIGNED16 OUT_PUMPE_EIN = 0x10;
// SetzePumpenStatus masks this together with OUT_PUMPE_EIN, so a change of direction alone also
// renews the pump picture; which way the picture turns comes from Leckstopp, not from this bit.
constexpr T_UNSIGNED16 OUT_PUMPE_RICHTUNG = 0x04;
constexpr T_UNSIGNED16 OUT_SYSTEMVERSCHLUSS = 0x100;

const QString SCHWARZ = QStringLiteral("color:black;");
const QString GRAU = QStringLiteral("color: gray;");

// A name that cannot be loaded gives a null pixmap and no error, so a typing mistake here shows
// only as an empty icon on the screen.
QPixmap Bild(const char *name) { return QPixmap(QString::fromLatin1(name)); }

// Shows TEXT in the value label L at PIXEL px, or smaller when a long value
// ("-30,0") would not fit the label: its digits are never cut.
void ZeigeWert(QLabel *l, const QString &text, int pixel, bool fett)
{
    // Starts from the full size on every call, so a label that shrank for "-30,0" grows back once
    // a shorter text fits again. The label needs its geometry before the first call, because its
    // width is the measure.
    QFont f = GemeinsameSchrift(fett);
    f.setPixelSize(pixel);
    // The floor of 10 px ends the loop even for a text that fits at no size.
    while (pixel > 10 && QFontMetrics(f).horizontalAdvance(text) > l->width())
        f.setPixelSize(--pixel);
    // Only the pixel size is compared, so a label has to keep one weight for all its calls:
    // LabelIstwert is always passed false here, LabelSollwert always true. A tick with an
    // unchanged size then causes no font change and no new layout.
    if (l->font().pixelSize() != pixel)
        l->setFont(f);
    l->setText(text);
}

// The live value the operating screens show.
T_INTEGER32 Wert(T_INTEGER16 index) { return get_parameter_pre(index, 0, LESE_RAM, false); }

// Reads the flag that is set for the alarm instead of comparing limits again, so a dial coloured
// by it agrees with the alarm handling.
bool AlarmAktiv(eAlarmIndex a) { return AlVar[a].AlarmGesetzt.load() != 0; }

// Either source alone is enough. It turns the pump picture to the left and puts dashes in place of
// the flow number.
bool Leckstopp() { return para(LECKSTOP_BETRIEB) != 0 || ls_flag.load(); }

QString ZahlText(T_INTEGER32 wert, int decimals, int parameter)
{
    QString s;
    CreateZahlenString(wert, decimals, s, parameter, false, FALSE);
    return s;
}

// The large set point and actual value alone write their decimals with a
// comma, in every language; every other number of the screen (dials,
// scale, keypads) keeps the point of the value texts.
QString KommaText(T_INTEGER32 wert, int decimals, int parameter)
{
    // Replaces every point in the text, so it suits plain numbers only: "-30.0" becomes "-30,0".
    return ZahlText(wert, decimals, parameter).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Value text and colour of a dial.
struct sTachoStand {
    // May be empty on purpose: that is the dark phase of the blinking flow value.
    QString text;
    eTachoStatus farbe;
};

// Sets the value text (the label repaints itself on a change) and the
// colour; the dial is repainted when the colour differs from the last one
// drawn.
void ZeigeStand(TachoMeter *t, const sTachoStand &s)
{
    // The dials of the shared places 3 and 4 may not exist, so a null pointer is accepted and
    // ignored.
    if (!t)
        return;
    t->setText(s.text);
    t->TachoStatus = s.farbe;
    // StatusAlt holds the colour of the last requested repaint. Without the comparison each dial
    // would be repainted twice a second for nothing.
    if (t->StatusAlt != s.farbe) {
        t->StatusAlt = s.farbe;
        t->update();
    }
}

// A dial without its sensor: caption only, grey.
void AusTacho(TachoMeter *t)
{
    // StrName is left alone, so the caller sets the caption first. StatusAlt is set along with
    // TachoStatus, and the repaint is requested outright because the cleared limits are plain
    // members that trigger none.
    t->StrMin.clear();
    t->StrMax.clear();
    t->setText(QString());
    t->TachoStatus = TACHO_OFF;
    t->StatusAlt = TACHO_OFF;
    t->update();
}

TachoMeter *NeuerTacho(QWidget *parent, int x)
{
    // The parent widget owns the dial and deletes it. All dials share one row and one size, so
    // only x differs; two dials given the same x lie on top of each other and must not both be
    // visible.
    auto *t = new TachoMeter(parent);
    t->setGeometry(x, 239, 198, 91);
    return t;
}

} // namespace

// Short text for a flow or pressure limit beside a dial. 0 means the limit is off and gives no
// text. With one decimal, a raw 99 stays "9.9", while 125 loses its decimal by integer division
// and becomes "12".
QString AnzeigeGrundbild::sFkt_GrenzeDurchflussDruck(T_INTEGER32 grenze, int decimals, int parameter)
{
    if (grenze == 0)
        return QString();
    if (decimals == 1 && grenze >= 100)
        return ZahlText(grenze / 10, 0, parameter);
    return ZahlText(grenze, decimals == 1 ? 1 : 0, parameter);
}

// Counterpart for temperatures, where 0 is a real value and therefore gets a text; the caller
// sorts out a limit that is off. With one decimal, raw -99 to 99 keep it (-55 gives "-5.5");
// beyond that it is cut off towards zero, so -125 gives "-12".
QString AnzeigeGrundbild::sFkt_GrenzeTemperatur(T_INTEGER32 grenze, int decimals, int parameter)
{
    if (decimals != 1)
        return ZahlText(grenze, 0, parameter);
    if (grenze < -99 || grenze > 99)
        return ZahlText(grenze / 10, 0, parameter);
    return ZahlText(grenze, 1, parameter);
}

AnzeigeGrundbild::AnzeigeGrundbild(QWidget *parent)
    : QDialog(parent), Meldung(this, QRect(190, 150, 370, 50), DF_ERSTE_ZEILE)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // Has to precede on_load, whose call of SetzeSonderLabel compares with it. State 0 stands for
    // the empty text, which a new label shows anyway.
    SonderAusgabeAlt = 0;
    // Creates all widgets before the timer starts, because on_timer uses the bars, labels and keys
    // without testing their pointers.
    on_load();
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeGrundbild::on_timer);
    timer->start(500);
    // Ticks until the next change of dials. TachoWechsel counts 10 down to 1 in nine ticks and
    // switches on the tenth, which makes 5 s at 500 ms.
    time5s = 10;
}

// Builds the whole screen once. The order matters: sensors before dials, unit texts before the
// scale and the dial captions, the scale's ends before the temperature bar. The setters called
// here are the ones on_timer uses later, so the first picture and the refresh follow the same
// rules.
void AnzeigeGrundbild::on_load()
{
    // Needed already for the first texts of the actual value and set point; EinheitenLaden reads
    // it again further down, together with the other decimals.
    iExp = i8Fkt_GetScanExp(SOLLWERT_AKT);
    SetAktZone(-1);
    // Fetches the status texts into the cache now. They are first needed at some later tick, when
    // a state changes, and that tick should not have to load them.
    for (int t : {T818_Short_Ramp, T817_Short_Ext, T816_Short_Vorl, T815_Short_Rueck, T976_Short_Profibus,
                  T1471_Short_OPCUA, T257_MeldungAbkuehlen, T376_MeldungAbkuehlenEntleeren, T258_MeldungEntleeren,
                  T1482_MeldungEinschaltVerzoegerung})
        Text(t);

    // Icons.
    ButtonSysVerschluss = new ClickButton(35, 20, 68, 68, this);
    SetzeVentil();
    ButtonKommunikation = new ClickButton(103, 20, 68, 68, this);
    // Gives the key a first picture only. From the first tick on SetzeKommunikation takes over,
    // testing the same parameters in the same order and adding the blinking.
    ButtonKommunikation->ClickedPicture = Bild(":images/Cockpit/comm_off");
    if (para(SIO_PROTOKOLL) == 0)
        ButtonKommunikation->Released_Picture = Bild(":images/Cockpit/comm_off");
    else if (para(FELDBUS_STATUS) == 2)
        ButtonKommunikation->Released_Picture = Bild(":images/Cockpit/comm_on_r");
    else if (para(SIO_REMOTE_STATUS) == 1)
        ButtonKommunikation->Released_Picture = Bild(":images/Cockpit/com_stop");
    else
        ButtonKommunikation->Released_Picture = Bild(":images/Cockpit/comm_on_p");
    ButtonPumpe = new ClickButton(35, 88, 68, 68, this);
    // A value the masked output bits can never have: they give 0, 4, 16 or 20. The comparison in
    // SetzePumpenStatus therefore fails the first time and the picture is set.
    OutPumpeAlt = 77;
    SetzePumpenStatus();
    ButtonReserve = new ClickButton(103, 88, 68, 68, this);
    ButtonReserve->Released_Picture = Bild(":images/Cockpit/wifi_p");
    ButtonReserve->ClickedPicture = Bild(":images/Cockpit/wifi_p");
    ButtonReserve->Disabled_Picture = Bild(":images/Cockpit/wifi_off");
    // Stays off until a tick finds a running bridge process that reports the link as available.
    ButtonReserve->setEnabled(false);
    ButtonDavOzer = new ClickButton(35, 156, 68, 68, this);
    // Never enabled in this code: the icon is a mere display, which is why SetzeDavozerStatus
    // changes only Disabled_Picture.
    ButtonDavOzer->setEnabled(false);
    // No valid state (they run from 1 to 4), so the next call is sure to set a picture.
    DavOzerStatusAlt = 0xFFFF;
    SetzeDavozerStatus();
    ButtonSet = new ClickButton(103, 156, 68, 68, this);
    ButtonSet->Released_Picture = Bild(":images/Cockpit/set_r");
    ButtonSet->ClickedPicture = Bild(":images/Cockpit/set_p");
    ButtonSet->Disabled_Picture = Bild(":images/Cockpit/set_no");

    // Actual value and set point.
    // Right above the digits: "Istwert" and "Actual value" are wider than
    // the gap between the keys and the digits.
    LabelIst = Beschrifte(new QLabel(this), QRect(320, 6, 200, 24), 20, Qt::AlignRight | Qt::AlignVCenter);
    LabelIst->setText(Text(T225_GrundbildText_Ist));
    LabelIstwert = new ClickableLabel(this);
    Beschrifte(LabelIstwert, QRect(220, 30, 300, 100), 100, Qt::AlignRight | Qt::AlignVCenter);
    // Comes after Beschrifte because ZeigeWert fits the digits to the label's width.
    ZeigeWert(LabelIstwert, KommaText(Wert(ISTWERT), iExp, ISTWERT), 100, false);
    LabelCelsius1 = Beschrifte(new QLabel(this), QRect(520, 95, 30, 20), 20, Qt::AlignLeft | Qt::AlignVCenter);
    LabelSollwert = new ClickableLabel(this);
    Beschrifte(LabelSollwert, QRect(320, 150, 120, 50), 38, Qt::AlignRight | Qt::AlignVCenter, true);
    ZeigeWert(LabelSollwert, KommaText(para(SOLLWERT_AKT), iExp, SOLLWERT_AKT), 38, true);
    LabelCelsius2 = Beschrifte(new QLabel(this), QRect(440, 175, 30, 20), 20, Qt::AlignLeft | Qt::AlignVCenter);
    ButtonMinus = new ClickButton(270, 150, 50, 50, this);
    ButtonMinus->Released_Picture = Bild(":images/Cockpit/minus_r");
    ButtonMinus->ClickedPicture = Bild(":images/Cockpit/minus_p");
    ButtonPlus = new ClickButton(470, 150, 50, 50, this);
    ButtonPlus->Released_Picture = Bild(":images/Cockpit/plus_r");
    ButtonPlus->ClickedPicture = Bild(":images/Cockpit/plus_p");

    // Decides which sensors count as fitted. It has to run before the dials are made, since
    // TachoErlaubt governs which of them exist and which react to a click.
    StatusSetzen();

    // Both temperature unit texts now: a tick reads no file.
    Text(T1110_GRAD_CELSIUS);
    Text(T1110_GRAD_CELSIUS + 1);
    // Writes to LabelCelsius1 and LabelCelsius2, so both must exist; the strings it prepares are
    // used by the bar labels and the dial captions below.
    EinheitenLaden();
    // Remembers the state whose colours are set in the next line, so the first tick recolours the
    // labels only if the state has changed since.
    ses_ein_flagAlt = ses_ein_flag.load() ? 1 : 0;
    SetzeWertFarben(ses_ein_flagAlt != 0);

    LabelSonderText = Beschrifte(new QLabel(this), QRect(190, 165, 80, 25), 20, Qt::AlignLeft | Qt::AlignVCenter);
    LabelSonderText2 = Beschrifte(new QLabel(this), QRect(190, 200, 370, 25), 20, Qt::AlignLeft | Qt::AlignVCenter);
    // Above the set-point row.
    MeldungFenster = Meldung.MeldungFenster;
    // Meldung is constructed before on_load runs, so without this the widgets made here since then
    // would lie on top of its window and cover the message.
    MeldungFenster->raise();

    // System closure off: nothing to set.
    if (para(SYSTEM_CLOSED) == get_scan_grenze(SYSTEM_CLOSED, 0, false))
        ButtonSysVerschluss->setEnabled(false);

    // Bars.
    SollwertAlt = para(SOLLWERT_AKT);
    // Sets iValueMin and iValueMax, which the constructor of the bar takes as its range.
    GetSkalaMinMax(SollwertAlt);
    BarTemperatur = new BarSlider(575, 20, 60, 200, iValueMin, iValueMax, this);
    BarTemperatur->PicBar = Bild(":images/Bar/bar_temperatur_pegel");
    SetzeTemperaturSkala();
    BarTemperatur->setValue(Wert(ISTWERT));
    // The output is signed: the sun marks the positive end, the ice flake the negative one, and 0
    // lies in the middle.
    BarStellgrad = new BarSlider(645, 20, 60, 200, -100, 100, this);
    BarStellgrad->PicMax = Bild(":images/Bar/symbol_sonne");
    BarStellgrad->PicBar = Bild(":images/Bar/bar_eis_sonne");
    BarStellgrad->PicMin = Bild(":images/Bar/symbol_eisflocke");
    BarStellgrad->setValue(Wert(Y_AKT));
    BarPumpe = new BarSlider(715, 20, 60, 200, 30, 100, this);
    BarPumpe->MaxString = QStringLiteral("100%");
    BarPumpe->PicBar = Bild(":images/Bar/bar_pegel_pumpe");
    BarPumpe->PicMin = Bild(":images/Bar/symbol_pumpe");
    BarPumpe->setValue(Wert(Y_PUMPE));
    // Matches a marker that is visible, the state on_timer expects before the first dark phase.
    DoRepaintToggle = false;

    // Dials. Places 3 and 4 are shared: with both sensors fitted the two
    // dials take turns every 5 s; only the first of a place is clickable
    // there, and a place without either sensor shows its first dial off.
    Tacho1a = NeuerTacho(this, 10);
    // This dial exists even without its sensor; it is then shown switched off and gets no click
    // handler. The same goes for the return dial.
    GenerateDurchflussTacho();
    if (TachoErlaubt[0])
        connect(Tacho1a, &TachoMeter::clicked, this, &AnzeigeGrundbild::OnTachoDurchfluss_clicked);
    Tacho2a = NeuerTacho(this, 205);
    GenerateRuecklaufTacho();
    if (TachoErlaubt[1])
        connect(Tacho2a, &TachoMeter::clicked, this, &AnzeigeGrundbild::OnTachoRL_clicked);
    Tacho3a = nullptr;
    // Tacho3a is left out only when the tank pressure alone is fitted; Tacho3b then has the place
    // to itself. With neither sensor Tacho3a is made all the same, so that the place is not blank.
    if (TachoErlaubt[2] || !TachoErlaubt[3]) {
        Tacho3a = NeuerTacho(this, 400);
        GenerateDruckVorlaufTacho();
        if (TachoErlaubt[2])
            connect(Tacho3a, &TachoMeter::clicked, this, &AnzeigeGrundbild::OnTachoDruckVorlauf_clicked);
    }
    if (TachoErlaubt[3]) {
        Tacho3b = NeuerTacho(this, 400);
        GenerateDruckBehaelterTacho();
        // Both dials have the same geometry, so the second must start hidden.
        if (Tacho3a)
            Tacho3b->hide();
    }
    Tacho4a = nullptr;
    if (TachoErlaubt[4] || !TachoErlaubt[5]) {
        Tacho4a = NeuerTacho(this, 595);
        GenerateExternTacho();
        if (TachoErlaubt[4])
            connect(Tacho4a, &TachoMeter::clicked, this, &AnzeigeGrundbild::OnTachoExtSen_clicked);
    }
    // Same scheme as place 3, except that the film dial has a click handler of its own.
    if (TachoErlaubt[5]) {
        Tacho4b = NeuerTacho(this, 595);
        GenerateFilmTacho();
        connect(Tacho4b, &TachoMeter::clicked, this, &AnzeigeGrundbild::OnTachoFilm_clicked);
        if (Tacho4a)
            Tacho4b->hide();
    }
    // Has to agree with what was just built: first dials visible, second ones hidden. TachoWechsel
    // derives the next picture from this flag alone.
    TachosAaktiv = true;

    // Fills the three pointers. Either key may be left null, hence the tests before the
    // connections.
    SeitenKarussell::Platziere(KARUSSELL_GRUNDBILD, this, &ButtonLinks, &ButtonRechts, &ActDots);
    if (ButtonLinks)
        connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeGrundbild::OnButton_Links_clicked);
    if (ButtonRechts)
        connect(ButtonRechts, &QPushButton::clicked, this, &AnzeigeGrundbild::OnButton_Rechts_clicked);
    SetzeSonderLabel();
    ActDots->show();

    connect(ButtonSysVerschluss, &QPushButton::clicked, this, &AnzeigeGrundbild::OnButton_Systemverschluss_clicked);
    connect(ButtonPumpe, &QPushButton::clicked, this, &AnzeigeGrundbild::OnButton_Pumpe_clicked);
    connect(ButtonSet, &QPushButton::clicked, this, &AnzeigeGrundbild::OnButton_Sollwert_clicked);
    connect(LabelIstwert, &ClickableLabel::clicked, this, &AnzeigeGrundbild::OnButton_Sollwert_clicked);
    connect(LabelSollwert, &ClickableLabel::clicked, this, &AnzeigeGrundbild::OnButton_Sollwert_clicked);
    connect(ButtonPlus, &QPushButton::clicked, this, &AnzeigeGrundbild::OnButtonPlus_clicked);
    connect(ButtonMinus, &QPushButton::clicked, this, &AnzeigeGrundbild::OnButtonMinus_clicked);
}

// Reloads everything that depends on the chosen units: decimals, unit texts and the two unit
// labels. It redraws no number; EinheitenGefolgt does that afterwards.
void AnzeigeGrundbild::EinheitenLaden()
{
    // Read before the decimals and texts. If the units change while they are being loaded, the
    // stored count is already out of date and the next tick loads them again; read last, it would
    // hide that change.
    einheitenStand_ = u32Fkt_EinheitenStand();
    iExp = i8Fkt_GetScanExp(SOLLWERT_AKT);
    iExpDurchfl = i8Fkt_GetScanExp(ISTWERT_DURCHFLUSS);
    iExpDruck = rz[0].druck_mb_exp.load();
    const bool fahrenheit = para(GRAD_C_F) == 1;
    StrTemperaturText = Text(fahrenheit ? T1110_GRAD_CELSIUS + 1 : T1110_GRAD_CELSIUS);
    // The bracketed forms are appended to the dial captions; the bare text stands beside the large
    // numbers and on the temperature bar.
    StrTemperaturEinheit = QStringLiteral(" [%1]").arg(sFkt_TemperaturEinheit());
    StrDurchflussEinheit = QStringLiteral(" [%1]").arg(sFkt_DurchflussEinheit());
    StrDruckEinheit = QStringLiteral(" [%1]").arg(sFkt_DruckEinheit());
    LabelCelsius1->setText(StrTemperaturText);
    LabelCelsius2->setText(StrTemperaturText);
}

// Brings the screen up to date after a change of units and tells on_timer whether it may draw.
// With 4 stored, a count of 5 gives false and the tick is dropped; a count of 6 reloads the units,
// redraws and gives true.
bool AnzeigeGrundbild::EinheitenGefolgt()
{
    const T_UNSIGNED32 stand = u32Fkt_EinheitenStand();
    if (stand == einheitenStand_)
        return true;
    // Odd while another thread converts: the numbers of this moment may be
    // of either unit; the next tick draws them with their labels.
    if (stand & 1u)
        return false;
    // First, because every call below formats with the decimals and unit texts it loads.
    EinheitenLaden();
    // Kept in step with the label drawn in the next line, so on_timer does not take the converted
    // number for a new set point and draw it again.
    SollwertAlt = para(SOLLWERT_AKT);
    ZeigeWert(LabelSollwert, KommaText(SollwertAlt, iExp, SOLLWERT_AKT), 38, true);
    GetSkalaMinMax(SollwertAlt);
    SetzeTemperaturSkala();
    // The full Generate methods are used here, not ErneuereTachos, since captions and limit texts
    // carry units too. Those for places 3 and 4 return at once when their dial does not exist.
    GenerateDurchflussTacho();
    GenerateRuecklaufTacho();
    GenerateDruckVorlaufTacho();
    GenerateDruckBehaelterTacho();
    GenerateExternTacho();
    GenerateFilmTacho();
    return true;
}

void AnzeigeGrundbild::on_timer()
{
    // Drops the whole tick, including the countdown of TachoWechsel, so a conversion delays the
    // change of dials by as many ticks.
    if (!EinheitenGefolgt())
        return;
    BarTemperatur->setValue(Wert(ISTWERT));

    // The controller-output marker blinks while the start-up limit of the
    // heating output is in force.
    if (HeizenReduktionStartAktiv.load() && blink2_flag.load()) {
        // Dark phase: the marker is hidden and the bar gets no new value. DoRepaintToggle
        // remembers that this was drawn, so each phase costs a single repaint however many ticks
        // it lasts.
        BarStellgrad->ShowSchiebebalken = false;
        if (!DoRepaintToggle) {
            DoRepaintToggle = true;
            BarStellgrad->update();
        }
    } else {
        BarStellgrad->ShowSchiebebalken = true;
        // The value is set before the forced repaint, so the marker comes back at its present
        // position.
        BarStellgrad->setValue(Wert(Y_AKT));
        if (DoRepaintToggle) {
            DoRepaintToggle = false;
            BarStellgrad->update();
        }
    }
    BarPumpe->setValue(Wert(Y_PUMPE));

    const T_INTEGER32 sollwert = para(SOLLWERT_AKT);
    // The temperature scale is laid around the set point, so it moves with every new one, no
    // matter where the change came from.
    if (sollwert != SollwertAlt) {
        SollwertAlt = sollwert;
        ZeigeWert(LabelSollwert, KommaText(sollwert, iExp, SOLLWERT_AKT), 38, true);
        GetSkalaMinMax(sollwert);
        SetzeTemperaturSkala();
    }
    // Reduced to 0 or 1 so that it can be compared with the stored state.
    const int ein = ses_ein_flag.load() ? 1 : 0;
    if (ein != ses_ein_flagAlt) {
        ses_ein_flagAlt = ein;
        SetzeWertFarben(ein != 0);
    }
    ZeigeWert(LabelIstwert, KommaText(Wert(ISTWERT), iExp, ISTWERT), 100, false);

    // These setters may run at every tick: each compares with its last state and loads pictures
    // only on a change.
    SetzeVentil();
    SetzePumpenStatus();
    SetzeDavozerStatus();
    // Loaded once into a local, so the null test and the access use the same pointer even if
    // another thread changes proc in between.
    NodeProcess *bruecke = proc.load();
    ButtonReserve->setEnabled(bruecke && bruecke->LinkdockAvailable.load() != 0);

    // Hidden dials are refreshed as well, and before TachoWechsel, so a dial that comes into view
    // already shows the present value.
    ErneuereTachos();
    Meldung.Setze();
    SetzeSonderLabel();
    SetzeSonderLabel2();
    TachoWechsel();
    SetzeKommunikation();
    CheckForDialogBox();
}

// Finds the ends of the temperature bar in raw units and leaves iValueMin below iValueMax, so the
// bar has a width to work with.
void AnzeigeGrundbild::GetSkalaMinMax(int Sollwert)
{
    const T_INTEGER32 limit = para(ALARM_LIMIT);
    // Ten degrees in raw units: 100 when the values carry one decimal, otherwise 10.
    const T_INTEGER32 spanne = iExp == 1 ? 100 : 10;
    // 32 bits: the mirrored end 2S - limit can leave the 16-bit range.
    T_INTEGER32 a = Sollwert - spanne, b = Sollwert + spanne;
    // The bound returned by get_scan_grenze means that no limit is set; the default span around
    // the set point then stays.
    if (limit != get_scan_grenze(ALARM_LIMIT, 0, false)) {
        // An absolute limit is one end, its mirror image the other: set point 200 and limit 350
        // give 350 and 50, put in order below. A relative limit of 50 gives 150 to 250.
        if (para(ALARM_LIMIT_KONF) == 1) {
            a = limit;
            b = 2 * T_INTEGER32(Sollwert) - limit;
        } else {
            a = Sollwert - limit;
            b = Sollwert + limit;
        }
        // A negative relative limit gives the ends in the other order; a
        // limit equal to the set point (or a relative limit of 0) gives a
        // scale of no width, which shows nothing: the set point +-10 then.
        if (a > b)
            std::swap(a, b);
        if (a == b) {
            a = Sollwert - spanne;
            b = Sollwert + spanne;
        }
    }
    iValueMin = a;
    iValueMax = b;
}

void AnzeigeGrundbild::SetzeTemperaturSkala()
{
    // The range stays in raw units, the same as the actual value that on_timer passes to the bar;
    // only the two labels are rounded.
    BarTemperatur->setRange(iValueMin, iValueMax);
    T_INTEGER32 unten = iValueMin, oben = iValueMax;
    if (iExp == 1) {
        // Whole degrees for the labels, rounded half away from zero.
        unten = unten > 0 ? (unten + 5) / 10 : (unten - 5) / 10;
        // Integer division cuts towards zero, so the 5 is added with the sign of the value: 255
        // gives 26, 254 gives 25 and -255 gives -26. Zero takes the second branch and stays 0.
        oben = oben > 0 ? (oben + 5) / 10 : (oben - 5) / 10;
    }
    // The unit as the value text writes it, after a narrow no-break space.
    BarTemperatur->MaxString = ZahlText(oben, 0, ISTWERT) + QChar(0x202F) + StrTemperaturText;
    BarTemperatur->MinString = ZahlText(unten, 0, ISTWERT) + QChar(0x202F) + StrTemperaturText;
    // Called last, once the range and both labels are in place.
    BarTemperatur->InitNew();
}

void AnzeigeGrundbild::SetzeWertFarben(bool ein)
{
    const QString &stil = ein ? SCHWARZ : GRAU;
    // The casts give the list a single element type; two of the labels are ClickableLabel and the
    // list's type could not be deduced otherwise.
    for (QLabel *l : {static_cast<QLabel *>(LabelIstwert), static_cast<QLabel *>(LabelSollwert), LabelCelsius1,
                      LabelCelsius2})
        l->setStyleSheet(stil);
}

void AnzeigeGrundbild::StatusSetzen()
{
    // Loaded once, so that all the flags below come from the same state of the configuration. The
    // places in TachoErlaubt are 0 flow, 1 return, 2 supply pressure, 3 tank pressure, 4 external
    // and 5 film.
    const T_UNSIGNED32 k = rz[0].status_betriebsart.load();
    TachoErlaubt[0] = (k & KONF_DURCHFLUSS_ANZEIGE) != 0;
    TachoErlaubt[1] = (k & KONF_RUECKLAUF) != 0;
    TachoErlaubt[4] = (k & KONF_EXT_FUEHLER) != 0;
    TachoErlaubt[5] = (k & KONF_FILM) != 0;
    // A pressure dial needs two things: the pressure display in the configuration and its own
    // enabling parameter.
    const bool druck = (k & KONF_DRUCK_ANZEIGE) != 0;
    TachoErlaubt[2] = druck && para(EN_PRESSURE_VL) != 0;
    TachoErlaubt[3] = druck && para(EN_PRESSURE_VESSEL) != 0;
}

// ---- Icons ----

void AnzeigeGrundbild::SetzeVentil()
{
    const T_UNSIGNED32 bit = u16_OutWord.load() & OUT_SYSTEMVERSCHLUSS;
    if (bit == OutSystemverschlussAlt)
        return;
    OutSystemverschlussAlt = bit;
    if (bit) {
        ButtonSysVerschluss->Released_Picture = Bild(":images/Cockpit/valve_open_r");
        ButtonSysVerschluss->ClickedPicture = Bild(":images/Cockpit/valve_open_p");
        // The key can be disabled by on_load, and the icon still has to show the state of the
        // valve then; the pressed picture serves for that.
        ButtonSysVerschluss->Disabled_Picture = Bild(":images/Cockpit/valve_open_p");
    } else {
        ButtonSysVerschluss->Released_Picture = Bild(":images/Cockpit/valve_closed_r");
        ButtonSysVerschluss->ClickedPicture = Bild(":images/Cockpit/valve_closed_p");
        ButtonSysVerschluss->Disabled_Picture = Bild(":images/Cockpit/valve_closed_p");
    }
    ButtonSysVerschluss->update();
}

void AnzeigeGrundbild::SetzePumpenStatus()
{
    const T_UNSIGNED16 bits = u16_OutWord.load() & (OUT_PUMPE_EIN | OUT_PUMPE_RICHTUNG);
    if (bits == OutPumpeAlt)
        return;
    OutPumpeAlt = bits;
    // Leak stop runs the pump the other way round: the pictures turn left.
    const bool links = Leckstopp();
    // Whether the pump runs comes from the output bit, not from what was requested, so the icon
    // shows the actual switching state.
    const bool ein = (bits & OUT_PUMPE_EIN) != 0;
    const QPixmap gedrueckt = Bild(links ? ":images/Cockpit/pump_l_on_p" : ":images/Cockpit/pump_r_on_p");
    const QPixmap aus = Bild(links ? ":images/Cockpit/pump_l_off" : ":images/Cockpit/pump_r_off");
    // Only a pump with adjustable speed has something to set, so only then is the key enabled. A
    // disabled key draws Disabled_Picture, which is why the other branch puts the running or
    // resting state there.
    if (konf(KONF_PUMPE_DREHZAHL)) {
        ButtonPumpe->setEnabled(true);
        ButtonPumpe->ClickedPicture = gedrueckt;
        ButtonPumpe->Released_Picture =
            ein ? Bild(links ? ":images/Cockpit/pump_l_on_r" : ":images/Cockpit/pump_r_on_r") : aus;
    } else {
        ButtonPumpe->setEnabled(false);
        ButtonPumpe->Disabled_Picture = ein ? gedrueckt : aus;
    }
    ButtonPumpe->update();
}

// The order of the tests is the order of precedence: not available, switched off, dark phase of
// the set-back, active. During a set-back the state alternates between 3 and 2 with blink_flag,
// and each alternation passes the comparison below and changes the picture.
void AnzeigeGrundbild::SetzeDavozerStatus()
{
    const char *bild = nullptr;
    if (!konf(KONF_DAVOZER) || para(KONF_EA26) != 1) {
        DavOzerStatus = 1;
        bild = ":images/Cockpit/eco_off";
    } else if (para(DAVOZER_AKTIV) == 0) {
        DavOzerStatus = 4;
        bild = ":images/Cockpit/eco_p";
    } else if (m_DAVOZER_Absenkung.load() && blink_flag.load()) {
        DavOzerStatus = 3; // the set-back blinks: no picture in this phase
    } else {
        DavOzerStatus = 2;
        bild = ":images/Cockpit/eco_gruen";
    }
    if (DavOzerStatus == DavOzerStatusAlt)
        return;
    DavOzerStatusAlt = DavOzerStatus;
    // A null pixmap empties the icon for the dark phase.
    ButtonDavOzer->Disabled_Picture = bild ? Bild(bild) : QPixmap();
    ButtonDavOzer->update();
}

// The states name pictures rather than causes: 0 no protocol, 1 stop, 2 connected, 3 dark phase of
// either blinking. Steady and blinking operation share state 2 because they show the same picture.
void AnzeigeGrundbild::SetzeKommunikation()
{
    const char *bild;
    if (para(SIO_PROTOKOLL) == 0) {
        StatusKommunikation = 0;
        bild = ":images/Cockpit/comm_off";
    } else if (para(FELDBUS_STATUS) == 2) {
        StatusKommunikation = blink2_flag.load() ? 2 : 3;
        bild = blink2_flag.load() ? ":images/Cockpit/comm_on_p" : ":images/Cockpit/comm_off";
    } else if (para(SIO_REMOTE_STATUS) == 1) {
        StatusKommunikation = blink_flag.load() ? 1 : 3;
        bild = blink_flag.load() ? ":images/Cockpit/com_stop" : ":images/Cockpit/comm_off";
    } else {
        StatusKommunikation = 2;
        bild = ":images/Cockpit/comm_on_p";
    }
    if (StatusKommunikation == StatusKommunikationAlt)
        return;
    StatusKommunikationAlt = StatusKommunikation;
    ButtonKommunikation->Released_Picture = Bild(bild);
    ButtonKommunikation->update();
}

// ---- Texts ----

const QString &AnzeigeGrundbild::Text(int text)
{
    // The first request for a text loads it and keeps it, later ones only look it up. The empty
    // text is entered without loading anything. The result refers to the cache entry, so callers
    // use or copy it at once.
    auto it = Texte.find(text);
    if (it == Texte.end())
        it = Texte.insert(text, text == T001_Leertext ? QString() : sFkt_DfText(text, DF_ERSTE_ZEILE));
    return *it;
}

void AnzeigeGrundbild::SetzeSonderLabel()
{
    // State and text of status text 1 by the control sensor AktuellerIstwert.
    static const struct {
        // The state is what SetzeSonderLabel compares, so entries with the same state must have
        // the same text, as the two for T976_Short_Profibus do.
        int zustand;
        eDFTexte text;
    } sensor[8] = {{0, T001_Leertext},       {0, T001_Leertext},   {5, T976_Short_Profibus}, {2, T817_Short_Ext},
                   {4, T815_Short_Rueck},    {3, T816_Short_Vorl}, {6, T1471_Short_OPCUA},   {5, T976_Short_Profibus}};
    eDFTexte text = T001_Leertext;
    const char *stil = nullptr;
    if (rz[0].status_regler.load() & 0x220) { // a ramp runs
        SonderAusgabe = 1;
        text = T818_Short_Ramp;
        stil = "color:#ff7f00;";
    } else {
        const int istwert = AktuellerIstwert.load();
        // Guards the table: a value outside 0 to 7 is treated as having no text.
        const bool bekannt = istwert >= 0 && istwert < 8;
        SonderAusgabe = bekannt ? sensor[istwert].zustand : 0;
        text = bekannt ? sensor[istwert].text : T001_Leertext;
        if (SonderAusgabe != 0)
            stil = "color:#676767;";
    }
    // Colour and text are touched only when the state changes. For state 0 the colour is left as
    // it was, since an empty text shows none.
    if (SonderAusgabe == SonderAusgabeAlt)
        return;
    SonderAusgabeAlt = SonderAusgabe;
    LabelSonderText->setText(Text(text));
    if (stil)
        LabelSonderText->setStyleSheet(QString::fromLatin1(stil));
}

void AnzeigeGrundbild::SetzeSonderLabel2()
{
    // Indexed by SonderAusgabe2, so the order here has to follow the numbers assigned below.
    static const eDFTexte texte[5] = {T001_Leertext, T257_MeldungAbkuehlen, T376_MeldungAbkuehlenEntleeren,
                                      T258_MeldungEntleeren, T1482_MeldungEinschaltVerzoegerung};
    // Nothing is announced while the unit is off; among the messages the first flag found set
    // wins, so cooling down hides any of the later ones.
    if (!ses_ein_flag.load())
        SonderAusgabe2 = 0;
    else if (off_60_flag.load())
        SonderAusgabe2 = 1;
    else if (fo_60_flag.load())
        SonderAusgabe2 = 2;
    else if (change_flag.load())
        SonderAusgabe2 = 3;
    else if (PumpeStartVerzoegerung.load() != 0)
        SonderAusgabe2 = 4;
    else
        SonderAusgabe2 = 0;
    if (SonderAusgabe2 == SonderAusgabe2Alt)
        return;
    SonderAusgabe2Alt = SonderAusgabe2;
    LabelSonderText2->setText(Text(texte[SonderAusgabe2]));
    if (SonderAusgabe2 != 0)
        LabelSonderText2->setStyleSheet(QStringLiteral("color:#001fff;"));
}

// ---- Dials ----

namespace {

// Value texts and colours; limits and values are compared raw, in the
// parameters' own units and decimals.

sTachoStand StandDurchfluss(T_INTEGER32 wert, int exp)
{
    // Text and colour are worked out separately: dashes do not stop the value from being compared
    // with its limits. The tests run from the strongest reason downwards, and the number appears
    // only if none applies.
    QString text;
    if (!ses_ein_flag.load())
        text = QStringLiteral("----");
    else if (df_blink_flag.load())
        text = blink2_flag.load() ? QStringLiteral("----") : QString();
    else if (Leckstopp() || change_aktiv.load())
        text = QStringLiteral("----");
    else
        text = ZahlText(wert, exp, ISTWERT_DURCHFLUSS);
    const T_INTEGER32 alarm = para(ALARM_FLOW), warnung = para(ALARM_FLOW2), hoch = para(ALARM_FLOW_HIGH);
    // With alarm 50, warning 80 and high limit 200, a flow of 40 is red, 60 yellow, 90 green and
    // 210 yellow. A lower limit of 0 needs no test of its own, as no flow of 0 or more lies below
    // it; a high limit of 0 would be exceeded by every flow, hence its test.
    eTachoStatus farbe = TACHO_GRUEN;
    if (alarm == 0 && warnung == 0 && hoch == 0)
        farbe = TACHO_NIX;
    else if (wert < alarm)
        farbe = TACHO_ROT;
    else if (wert < warnung || (hoch != 0 && wert > hoch))
        farbe = TACHO_GELB;
    return {text, farbe};
}

sTachoStand StandRuecklauf(T_INTEGER32 wert, int exp)
{
    // A defective sensor counts like the alarm itself, so the colour warns even when the number
    // looks plausible.
    const bool alarm = AlarmAktiv(AL_RUECK) || AlarmAktiv(AL_RUECKLAUF_SENSOR_DEFEKT_MIN)
                       || AlarmAktiv(AL_RUECKLAUF_SENSOR_DEFEKT_MAX);
    return {ZahlText(wert, exp, ISTWERT_RUECKLAUF), alarm ? TACHO_GELB : TACHO_GRUEN};
}

sTachoStand StandDruckVorlauf(T_INTEGER32 wert, int exp)
{
    // Here 0 switches off either limit, so each is tested before it is compared.
    const T_INTEGER32 hoch = para(HOCHDRUCK), tief = para(PRESSURE_LOW);
    const bool warnung = (hoch != 0 && wert > hoch) || (tief != 0 && wert < tief);
    return {ZahlText(wert, exp, ISTWERT_DRUCK_VL), warnung ? TACHO_GELB : TACHO_GRUEN};
}

sTachoStand StandDruckBehaelter(T_INTEGER32 wert, int exp)
{
    // No limits belong to this dial, so it has the same neutral colour as a flow dial without
    // limits.
    return {ZahlText(wert, exp, ISTWERT_DRUCK_BEHAELTER), TACHO_NIX};
}

sTachoStand StandExtern(T_INTEGER32 wert, int exp)
{
    // An open external sensor reads at the top of the measuring range.
    if (para(SENSOR_STATUS) != 1 && wert >= rz[0].mb_ende.load())
        return {QStringLiteral("---"), TACHO_GRUEN};
    // Reached also at the top of the range when SENSOR_STATUS is 1; the number is then shown as it
    // is.
    return {ZahlText(wert, exp, ISTWERT_EXT), TACHO_GRUEN};
}

sTachoStand StandFilm(T_INTEGER32 wert, int exp)
{
    // Same pattern as the return dial, but the film alarm is shown in red instead of yellow.
    const bool alarm =
        AlarmAktiv(AL_FILM) || AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MIN) || AlarmAktiv(AL_FILM_SENSOR_DEFEKT_MAX);
    return {ZahlText(wert, exp, ISTWERT_FILM), alarm ? TACHO_ROT : TACHO_GRUEN};
}

// The upper limit of a temperature dial, empty while the limit is off.
QString TemperaturGrenze(T_INTEGER16 limit, int exp, int parameter)
{
    // The off setting is the bound from get_scan_grenze, not 0, because 0 degrees can be a genuine
    // limit.
    const T_INTEGER32 wert = para(limit);
    if (wert == get_scan_grenze(limit, 0, false))
        return QString();
    return AnzeigeGrundbild::sFkt_GrenzeTemperatur(wert, exp, parameter);
}

} // namespace

void AnzeigeGrundbild::GenerateDurchflussTacho()
{
    // The caption comes first because a dial without its sensor still shows it; AusTacho clears
    // the rest.
    Tacho1a->StrName = Text(T599_TachoDurchfluss) + StrDurchflussEinheit;
    if (!TachoErlaubt[0])
        return AusTacho(Tacho1a);
    // The lower mark is the warning limit ALARM_FLOW2, below which the dial turns yellow;
    // ALARM_FLOW, which turns it red, has no text here.
    Tacho1a->StrMin = sFkt_GrenzeDurchflussDruck(para(ALARM_FLOW2), iExpDurchfl, ISTWERT_DURCHFLUSS);
    Tacho1a->StrMax = sFkt_GrenzeDurchflussDruck(para(ALARM_FLOW_HIGH), iExpDurchfl, ISTWERT_DURCHFLUSS);
    iValue = i32Fkt_DurchflussAnzeige(Wert(ISTWERT_DURCHFLUSS));
    ZeigeStand(Tacho1a, StandDurchfluss(iValue, iExpDurchfl));
    // ZeigeStand repaints only on a change of colour, but caption and limit texts may have changed
    // with the same colour, so the repaint is requested here regardless.
    Tacho1a->update();
}

void AnzeigeGrundbild::GenerateRuecklaufTacho()
{
    Tacho2a->StrName = Text(T603_TachoTemperaturRuecklauf) + StrTemperaturEinheit;
    if (!TachoErlaubt[1])
        return AusTacho(Tacho2a);
    // This dial has no lower limit; the upper text is empty too while ALARM_RUECK is off.
    Tacho2a->StrMin.clear();
    Tacho2a->StrMax = TemperaturGrenze(ALARM_RUECK, iExp, ISTWERT_RUECKLAUF);
    iValue = Wert(ISTWERT_RUECKLAUF);
    ZeigeStand(Tacho2a, StandRuecklauf(iValue, iExp));
    Tacho2a->update();
}

void AnzeigeGrundbild::GenerateDruckVorlaufTacho()
{
    if (!Tacho3a)
        return;
    Tacho3a->StrName = Text(T601_TachoDruckVorlauf) + StrDruckEinheit;
    if (!TachoErlaubt[2])
        return AusTacho(Tacho3a);
    Tacho3a->StrMin = sFkt_GrenzeDurchflussDruck(para(PRESSURE_LOW), iExpDruck, ISTWERT_DRUCK_VL);
    Tacho3a->StrMax = sFkt_GrenzeDurchflussDruck(para(HOCHDRUCK), iExpDruck, ISTWERT_DRUCK_VL);
    iValue = Wert(ISTWERT_DRUCK_VL);
    ZeigeStand(Tacho3a, StandDruckVorlauf(iValue, iExpDruck));
    Tacho3a->update();
}

void AnzeigeGrundbild::GenerateDruckBehaelterTacho()
{
    // Existence is the only test needed: on_load makes this dial only when its sensor is fitted,
    // so there is no switched-off form.
    if (!Tacho3b)
        return;
    Tacho3b->StrName = Text(T602_TachoDruckBehaelter) + StrDruckEinheit;
    Tacho3b->StrMin.clear();
    Tacho3b->StrMax.clear();
    iValue = Wert(ISTWERT_DRUCK_BEHAELTER);
    ZeigeStand(Tacho3b, StandDruckBehaelter(iValue, iExpDruck));
    Tacho3b->update();
}

void AnzeigeGrundbild::GenerateExternTacho()
{
    if (!Tacho4a)
        return;
    Tacho4a->StrName = Text(T604_TachoTemperaturExtern) + StrTemperaturEinheit;
    if (!TachoErlaubt[4])
        return AusTacho(Tacho4a);
    // Set points for alarms do not apply to this dial, so both limit texts stay empty.
    Tacho4a->StrMin.clear();
    Tacho4a->StrMax.clear();
    iValue = Wert(ISTWERT_EXT);
    ZeigeStand(Tacho4a, StandExtern(iValue, iExp));
    Tacho4a->update();
}

void AnzeigeGrundbild::GenerateFilmTacho()
{
    if (!Tacho4b)
        return;
    Tacho4b->StrName = Text(T606_TachoTemperaturFilm) + StrTemperaturEinheit;
    Tacho4b->StrMin.clear();
    Tacho4b->StrMax = TemperaturGrenze(ALARM_FILM, iExp, ISTWERT_FILM);
    iValue = Wert(ISTWERT_FILM);
    ZeigeStand(Tacho4b, StandFilm(iValue, iExp));
    Tacho4b->update();
}

// The light refresh of each tick: value text and colour only, while captions and limit texts stay
// as the Generate methods left them. The limits behind the colours are read anew each time. A dial
// without its sensor is skipped and keeps its grey look.
void AnzeigeGrundbild::ErneuereTachos()
{
    if (TachoErlaubt[0]) {
        iValue = i32Fkt_DurchflussAnzeige(Wert(ISTWERT_DURCHFLUSS));
        ZeigeStand(Tacho1a, StandDurchfluss(iValue, iExpDurchfl));
    }
    // A true flag also guarantees that on_load made the dial, since both follow from the same
    // array.
    if (TachoErlaubt[2]) {
        iValue = Wert(ISTWERT_DRUCK_VL);
        ZeigeStand(Tacho3a, StandDruckVorlauf(iValue, iExpDruck));
    }
    if (TachoErlaubt[3]) {
        iValue = Wert(ISTWERT_DRUCK_BEHAELTER);
        ZeigeStand(Tacho3b, StandDruckBehaelter(iValue, iExpDruck));
    }
    if (TachoErlaubt[1]) {
        iValue = Wert(ISTWERT_RUECKLAUF);
        ZeigeStand(Tacho2a, StandRuecklauf(iValue, iExp));
    }
    if (TachoErlaubt[4]) {
        iValue = Wert(ISTWERT_EXT);
        ZeigeStand(Tacho4a, StandExtern(iValue, iExp));
    }
    if (TachoErlaubt[5]) {
        iValue = Wert(ISTWERT_FILM);
        ZeigeStand(Tacho4b, StandFilm(iValue, iExp));
    }
}

void AnzeigeGrundbild::TachoWechsel()
{
    // Counts down to 1, not 0, so the reload value equals the number of ticks from one change to
    // the next.
    if (time5s != 1) {
        --time5s;
        return;
    }
    time5s = 10;
    if (Tacho3a && Tacho3b) {
        // The flag still describes the picture on the screen: true hides the first dial and shows
        // the second.
        Tacho3a->setVisible(!TachosAaktiv);
        Tacho3b->setVisible(TachosAaktiv);
    }
    if (Tacho4a && Tacho4b) {
        Tacho4a->setVisible(!TachosAaktiv);
        Tacho4b->setVisible(TachosAaktiv);
    }
    // Turned over once, after both places, so that they change in step; it also turns when neither
    // place has two dials, which then has no effect.
    TachosAaktiv = !TachosAaktiv;
}
