// The circuits page of a distributor: construction, the 500 ms refresh and
// the keys.

#include "Application/Anzeigen/AnzeigeWasserVerteilerKreislauf.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Menu.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/UserTexte.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// Left end of circuit n's pipe piece; its key starts 40 px further left.
constexpr int KREIS_X0 = 123;
// The keys are 159 px wide but stand only 79 px apart, so neighbours overlap. The pipe pieces,
// drawn 40 px inside each key, still join up.
constexpr int KREIS_ABSTAND = 79;

const QString DURCHFLUSS_AUS = QStringLiteral("----");

// A pressure sits on the header as a small gauge badge; without a value
// the badge is not shown.
QLabel *DruckPlakette(QWidget *parent, int y)
{
    // The badge starts hidden and is shown by ZeigeDruck with the first usable value, so a missing
    // sensor leaves no empty frame on the pipes.
    QLabel *l = Beschrifte(new QLabel(parent), QRect(85, y, 75, 20), 14, Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background-color: white; color: black; border: 1px solid #7d8a96;"
                                    " border-radius: 9px;"));
    l->hide();
    return l;
}

// The circuit labels' font: 18 px.
QFont LabelSchrift()
{
    // A copy on purpose: setting the size here leaves the shared font object as it was.
    QFont f = GemeinsameSchrift();
    f.setPixelSize(18);
    return f;
}

T_INTEGER32 Kreiswert(T_INTEGER16 index, int k) { return get_parameter(index, T_INTEGER16(k), LESE_RAM); }

// The live value of a parameter of the unit itself.
T_INTEGER32 Wert(T_INTEGER16 index) { return get_parameter_pre(index, 0, LESE_RAM, true); }

} // namespace

// ---- KreislaufButton ----

KreislaufButton::KreislaufButton(int x, int y, QWidget *parent) : QPushButton(parent)
{
    // The width is the 79 px pipe pitch plus 40 px on each side, which gives the label below more
    // room than the pipe piece itself.
    setGeometry(x, y, 159, 210);
    setFocusPolicy(Qt::NoFocus);
}

void KreislaufButton::SetTemperature(int value, int decimals)
{
    // The page calls this on every refresh. Comparing raw value and decimals first avoids
    // formatting and repainting when nothing changed; the decimals count because they alter the
    // text for the same value.
    if (value == ValueAlt && decimals == DecimalsAlt)
        return;
    ValueAlt = value;
    DecimalsAlt = decimals;
    TemperatureValue = sFkt_WVWert(value, decimals, IST_TEMP_CIR_X);
    update();
}

void KreislaufButton::SetFlowStellgrad(int value, int kreis, int decimals, bool flow)
{
    QString text;
    if (!flow) {
        // The mode is part of the comparison: a valve degree may have the same number as the last
        // flow, yet it needs its own formatting.
        if (value == ValueFlowAlt && DurchflussAktivAlt == 0 && decimals == FlowDecimalsAlt)
            return;
        text = sFkt_WVWert(value, decimals, Y_AKT_X);
        DurchflussAktivAlt = 0;
    } else {
        const int ein = ses_ein_flag.load() ? 1 : 0;
        const int blink = blink_flag.load() ? 1 : 0;
        // Flow text also depends on the unit being on and on the blink phase, so both belong to
        // the comparison. Without the phase, a blinking circuit with a steady value would freeze
        // in one state.
        if (ein == ses_ein_flag_alt && blink == blink_flag_alt && value == ValueFlowAlt && DurchflussAktivAlt == 1
            && decimals == FlowDecimalsAlt)
            return;
        ses_ein_flag_alt = ein;
        blink_flag_alt = blink;
        DurchflussAktivAlt = 1;
        // The off state wins over everything and shows dashes. Next, a circuit with its blink flag
        // set alternates between dashes and nothing; only otherwise does the measured flow appear.
        if (!ein)
            text = DURCHFLUSS_AUS;
        else if (wv_df_blink_flag[std::clamp(kreis, 0, 15)].load())
            text = blink ? DURCHFLUSS_AUS : QString();
        else
            text = sFkt_WVWert(value, decimals, IST_FLOW_X);
    }
    ValueFlowAlt = value;
    FlowDecimalsAlt = decimals;
    // A second test on the finished text: a blink change makes a normal circuit format its value
    // again, but the same text causes no repaint.
    if (text != FlowValue) {
        FlowValue = text;
        update();
    }
}

QString KreislaufButton::Beschriftung() const
{
    // Centred and wider than the key, a label would lose both its ends.
    return QFontMetrics(LabelSchrift()).elidedText(text(), Qt::ElideRight, width());
}

void KreislaufButton::paintEvent(QPaintEvent *)
{
    static const char *const rohr[2][3] = {
        {":images/wasserverteiler/WV_Gruen", ":images/wasserverteiler/WV_Gelb", ":images/wasserverteiler/WV_Rot"},
        {":images/wasserverteiler/WV_EndeGruen", ":images/wasserverteiler/WV_EndeGelb",
         ":images/wasserverteiler/WV_EndeRot"},
    };
    // The row is chosen by whether this is the last circuit, the column by the status. The clamp
    // keeps a status outside 0 to 2 within the table, so 3 is drawn with the red picture.
    Released_Picture = QPixmap(QString::fromLatin1(rohr[bLetzteKreis ? 1 : 0][std::clamp(StatusKreis, 0, 2)]));
    QPainter p(this);
    p.drawPixmap(40, 0, Released_Picture);
    p.setPen(Qt::black);
    QFont &f = GemeinsameSchrift();
    // This is a reference, so the shared font keeps the 16 px after painting. The label further
    // down uses the separate copy from LabelSchrift.
    f.setPixelSize(16);
    p.setFont(f);
    // 159 - 81 = 78 px, so from x 40 both values are centred on the pipe piece and not on the
    // whole key.
    const int band = width() - 81;
    p.drawText(QRect(40, 90, band, 20), Qt::AlignCenter, TemperatureValue);
    p.drawText(QRect(40, 120, band, 20), Qt::AlignCenter, FlowValue);
    p.setFont(LabelSchrift());
    // Every second label sits 25 px lower. The labels may use the full 159 px while the keys stand
    // 79 px apart, so on one line neighbouring names would run into each other.
    p.drawText(QRect(0, isSecond ? 175 : 150, width(), 20), Qt::AlignCenter, Beschriftung());
}

// ---- The page ----

AnzeigeWasserVerteilerKreislauf::AnzeigeWasserVerteilerKreislauf(QWidget *parent) : QDialog(parent), Meldung(this, QRect(200, 270, 400, 50), DF_ZEILEN_BLANK)
{
    resize(800, 380);
    // The screen's background only: the labels over the pipes stay clear.
    setStyleSheet(QStringLiteral("QDialog { background-color: #e3e3e3; }"));
    iExp = i8Fkt_GetScanExp(SOLLWERT_AKT);
    iExpDruck = i8Fkt_GetScanExp(ISTWERT_DRUCK_VL);
    tmpMenuEntry = &MenuWasserVerteilerKreislauf.pMenuItems[0];
    IndexDF = tmpMenuEntry->DataFlash_ParaTextIndex;
    // The texts are loaded once and kept by number, so SetzeTextfeld only looks them up during the
    // refresh.
    for (int t : {T1363_WV_RegInitialisierung, T1364_WV_RegTempNichtEingeschwungen})
        Texte.insert(t, sFkt_DfText(t, DF_GANZ));

    ButKreislauf = new ClickButton(65, 50, 58, 56, this);
    ButKreislauf->Released_Picture = QPixmap(QStringLiteral(":images/wasserverteiler/WV_KreislaufStart"));
    // Pressed and released share one picture, so the start piece of the pipe does not change its
    // look when touched.
    ButKreislauf->ClickedPicture = ButKreislauf->Released_Picture;
    for (int n = 0; n < 8; ++n) {
        // Key 0 starts at 123 - 40 = 83 and key 7 at 636, ending at 795 within the 800 px page.
        ButKreis[n] = new KreislaufButton(KREIS_X0 + KREIS_ABSTAND * n - 40, 57, this);
        ButKreis[n]->isSecond = (n % 2) == 1;
    }

    // The labels lie over the pipes: made after them.
    LUeberschrift = Beschrifte(new QLabel(this), QRect(200, 10, 400, 30), 20, Qt::AlignCenter);
    LUeberschrift->setStyleSheet(QStringLiteral("color: #676767;"));
    LVorlaufTemp = Beschrifte(new QLabel(this), QRect(5, 50, 60, 20), 16, Qt::AlignRight | Qt::AlignVCenter);
    LRuecklaufTemp = Beschrifte(new QLabel(this), QRect(5, 85, 60, 20), 16, Qt::AlignRight | Qt::AlignVCenter);
    LVorlaufDruck = DruckPlakette(this, 38);
    LRuecklaufDruck = DruckPlakette(this, 75);
    LGesamtDurchfluss = Beschrifte(new QLabel(this), QRect(160, 38, 120, 20), 16, Qt::AlignCenter);
    LGradCelsius = Beschrifte(new QLabel(this), QRect(70, 150, 20, 20), 16, Qt::AlignLeft | Qt::AlignVCenter);
    LGradCelsius->setText(sFkt_TemperaturEinheit());
    LLiterProMin = Beschrifte(new QLabel(this), QRect(70, 175, 50, 20), 16, Qt::AlignLeft | Qt::AlignVCenter);
    LLiterProMin->setText(sFkt_DurchflussEinheit());
    Textfeld = Beschrifte(new QLabel(this), QRect(15, 255, 600, 75), 16, Qt::AlignCenter);
    Textfeld->setWordWrap(true);
    Textfeld->setStyleSheet(QStringLiteral("background-color: #f3f3f3; border: 2px outset black; border-radius: 10px;"
                                           " padding: 6px;"));
    Textfeld->hide();

    ButtonSave = WVSpeichernTaste(this);
    ButtonEco = WVEcoTaste(this);
    ButtonFreeze = WVFreezeTaste(this);
    ButtonService = WVGraueTaste(5, 5, 100, 30, QStringLiteral("Service"), 20, this);
    // The carousel hands the two arrow keys back through the pointers. Either may be null, so they
    // are tested before they are connected.
    SeitenKarussell::Platziere(KARUSSELL_WV_KREISLAUF, this, &ButtonLinks, &ButtonRechts, &ActDots);
    Meldung.MeldungFenster->raise(); // over the control message

    connect(ButtonSave, &QPushButton::clicked, this, &AnzeigeWasserVerteilerKreislauf::OnButton_IstwerteSpeichern_clicked);
    connect(ButtonEco, &QPushButton::clicked, this, &AnzeigeWasserVerteilerKreislauf::OnButton_Eco_clicked);
    connect(ButtonFreeze, &QPushButton::clicked, this, &AnzeigeWasserVerteilerKreislauf::OnButton_Freeze_clicked);
    connect(ButtonService, &QPushButton::clicked, this, &AnzeigeWasserVerteilerKreislauf::OnButton_ServiceWV_clicked);
    if (ButtonLinks)
        connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeWasserVerteilerKreislauf::OnButton_links_clicked);
    if (ButtonRechts)
        connect(ButtonRechts, &QPushButton::clicked, this, &AnzeigeWasserVerteilerKreislauf::OnButton_Rechts_clicked);

    // Distributor 1 and flows first; without distributor 2 nothing changes.
    Ansicht.bFreezeActive = !konf(KONF_VERTEILER_2);
    // The first fill happens before the timer starts; otherwise the page would stand empty for
    // half a second.
    SetzeUeberschrift();
    SetzeWerte();
    SetzeTemperaturen();
    SetzeDruecke();
    SetzeDurchflussStellgradWerte();
    SetzeKreisStatus();
    SetzeKreiseAktiv();
    SetzeTextfeld();

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeWasserVerteilerKreislauf::on_timer);
    timer->start(500);
}

void AnzeigeWasserVerteilerKreislauf::on_timer()
{
    // The view is advanced once per tick and before the setters, because they read the mode it
    // leaves behind. The result tells which of the two views has just changed.
    const sWVAnsicht::sWechsel w = Ansicht.Takt();
    if (w.stellgrad)
        LLiterProMin->setText(Ansicht.ToggleStellgrAnstattFlowAktiv ? QStringLiteral("%") : sFkt_DurchflussEinheit());
    // Heading, circuit names and the number of circuits depend on the board, so they are renewed
    // only when it changes. The status can change at any time and is therefore set in both
    // branches.
    if (w.board) {
        SetzeUeberschrift();
        SetzeWerte();
        SetzeKreisStatus();
        SetzeKreiseAktiv();
    } else {
        SetzeKreisStatus();
    }
    SetzeTemperaturen();
    SetzeDruecke();
    SetzeDurchflussStellgradWerte();
    SetzeTextfeld();
    Meldung.Setze();
    CheckForDialogBox();
}

void AnzeigeWasserVerteilerKreislauf::SetzeUeberschrift()
{
    UserTexte *texte = Bezeichnung;
    // A list that is too short would not hold the board names, so the heading then keeps its text.
    // The two board names follow the circuit names, at ANZ_KREISE for board 1 and ANZ_KREISE + 1
    // for board 2.
    if (texte && texte->BezeichnungTextListe.size() >= UserTexte::ANZ_TEXTE)
        LUeberschrift->setText(LUeberschrift->fontMetrics().elidedText(
            texte->Text(UserTexte::ANZ_KREISE + Board()), Qt::ElideRight, LUeberschrift->contentsRect().width()));
}

void AnzeigeWasserVerteilerKreislauf::SetzeWerte()
{
    UserTexte *texte = Bezeichnung;
    if (!texte || texte->BezeichnungTextListe.size() < UserTexte::ANZ_TEXTE)
        return;
    for (int n = 0; n < 8; ++n) {
        // Beschriftung shortens the name only when painting, so the key keeps the full text.
        ButKreis[n]->setText(texte->Text(Kreis(n)));
        ButKreis[n]->update();
    }
}

void AnzeigeWasserVerteilerKreislauf::SetzeTemperaturen()
{
    const int exp = rz[0].mb_exp.load();
    // All eight keys are set, hidden ones too. Each key compares with its last value, so only
    // changed ones repaint.
    for (int n = 0; n < 8; ++n)
        ButKreis[n]->SetTemperature(Kreiswert(IST_TEMP_CIR_X, Kreis(n)), exp);
    // The distributor's own inlet sensor comes first, then the unit's actual value. With neither,
    // the label is not written and stays empty.
    if (para(EN_TEMP_IN) != 0) {
        const T_INTEGER16 p = Board() ? IST_TEMP_IN_2 : IST_TEMP_IN_1;
        LVorlaufTemp->setText(sFkt_WVWert(para(p), exp, p));
    } else if (konf(KONF_TEMPERIERGERAET)) {
        LVorlaufTemp->setText(sFkt_WVWert(Wert(ISTWERT_INTERN), exp, ISTWERT_INTERN));
    }
    // The return temperature comes from the unit alone, so it is the same for both boards.
    if (konf(KONF_TEMPERIERGERAET) && konf(KONF_RUECKLAUF))
        LRuecklaufTemp->setText(sFkt_WVWert(Wert(ISTWERT_RUECKLAUF), exp, ISTWERT_RUECKLAUF));
}

void AnzeigeWasserVerteilerKreislauf::ZeigeDruck(QLabel *label, T_INTEGER32 wert, int parameter)
{
    // A negative pressure is no reading: the badge keeps what it showed.
    if (wert < 0)
        return;
    // 0x202F is a narrow no-break space: the unit stays close to the number and cannot wrap away
    // from it in the 75 px badge.
    label->setText(sFkt_WVWert(wert, iExpDruck, parameter) + QChar(0x202F) + sFkt_DruckEinheit());
    label->show();
}

void AnzeigeWasserVerteilerKreislauf::SetzeDruecke()
{
    const bool geraet = konf(KONF_TEMPERIERGERAET);
    // The same order as for the temperature: the board's sensor if enabled, else the unit's own
    // pressure. The parameter is passed along with the value so that it is formatted as its real
    // source.
    if (para(EN_PRESS_IN) != 0) {
        const T_INTEGER16 p = Board() ? IST_PRESS_IN_2 : IST_PRESS_IN_1;
        ZeigeDruck(LVorlaufDruck, para(p), p);
    } else if (geraet && para(EN_PRESSURE_VL) != 0) {
        ZeigeDruck(LVorlaufDruck, Wert(ISTWERT_DRUCK_VL), ISTWERT_DRUCK_VL);
    }
    // Inlet and return choose their source separately, so one badge may show a distributor sensor
    // while the other shows the unit's vessel pressure.
    if (para(EN_PRESS_OUT) != 0) {
        const T_INTEGER16 p = Board() ? IST_PRESS_OUT_2 : IST_PRESS_OUT_1;
        ZeigeDruck(LRuecklaufDruck, para(p), p);
    } else if (geraet && para(EN_PRESSURE_VESSEL) != 0) {
        ZeigeDruck(LRuecklaufDruck, Wert(ISTWERT_DRUCK_BEHAELTER), ISTWERT_DRUCK_BEHAELTER);
    }
}

void AnzeigeWasserVerteilerKreislauf::SetzeDurchflussStellgradWerte()
{
    const bool stellgrad = Ansicht.ToggleStellgrAnstattFlowAktiv;
    const int exp = rz[0].durchfluss_mb_exp.load();
    for (int n = 0; n < 8; ++n) {
        // The zone is needed twice: to read the value and, inside the key, to find the circuit's
        // blink flag. Row n alone would pick board 1's flag while board 2 is shown.
        const int k = Kreis(n);
        if (stellgrad)
            ButKreis[n]->SetFlowStellgrad(Kreiswert(Y_AKT_X, k), k, 1, false);
        else
            ButKreis[n]->SetFlowStellgrad(Kreiswert(IST_FLOW_X, k), k, exp, true);
    }
    // The sum stays a flow even while the keys show valve degrees, so it carries its own unit.
    // With the unit off it reads dashes, like the flows of the circuits.
    const T_INTEGER16 summe = Board() ? IST_FLOW_COM_2 : IST_FLOW_COM_1;
    const QString text = ses_ein_flag.load()
                             ? sFkt_WVWert(para(summe), exp, summe) + QChar(0x202F) + sFkt_DurchflussEinheit()
                             : DURCHFLUSS_AUS;
    LGesamtDurchfluss->setText(QStringLiteral("\u03A3 ") + text);
}

int AnzeigeWasserVerteilerKreislauf::CheckStatus(int n) const
{
    return eFkt_KreisStatus(Kreis(std::clamp(n, 0, 7)));
}

void AnzeigeWasserVerteilerKreislauf::SetzeKreisStatus()
{
    for (int n = 0; n < 8; ++n) {
        ButKreis[n]->StatusKreis = CheckStatus(n);
        // The new status is already in the key, so this comparison only decides on the repaint
        // that loads the other pipe picture.
        if (ButKreis[n]->StatusKreis != StatusKreisAlt[n]) {
            StatusKreisAlt[n] = ButKreis[n]->StatusKreis;
            ButKreis[n]->update();
        }
    }
}

void AnzeigeWasserVerteilerKreislauf::SetzeKreiseAktiv()
{
    // With 5 circuits, keys 0 to 4 are visible and key 4 gets the end piece. With 0, n == -1 never
    // holds and all keys are hidden.
    const int anzahl = i32Fkt_KreiseAufBoard(Board());
    for (int n = 0; n < 8; ++n) {
        ButKreis[n]->setVisible(n < anzahl);
        const bool letzter = n == anzahl - 1;
        if (ButKreis[n]->bLetzteKreis != letzter) {
            ButKreis[n]->bLetzteKreis = letzter;
            ButKreis[n]->update();
        }
    }
}

void AnzeigeWasserVerteilerKreislauf::SetzeTextfeld()
{
    // Read once into a local, so that the comparison, the lookup and the visibility all work on
    // the same number even if another thread changes it in between.
    const int text = TextTextfeld.load();
    if (text == TextAlt)
        return;
    TextAlt = text;
    // value() returns an empty string for a number that was not loaded in the constructor. The box
    // is then hidden, as it is for T001_Leertext.
    const QString inhalt = Texte.value(text);
    Textfeld->setText(inhalt);
    Textfeld->setVisible(text != T001_Leertext && !inhalt.isEmpty());
}

// ---- Keys ----

void AnzeigeWasserVerteilerKreislauf::OnButton_IstwerteSpeichern_clicked() { bFkt_IstwerteAlsGrenzwerte(); }

void AnzeigeWasserVerteilerKreislauf::OnButton_Eco_clicked()
{
    vFkt_WVOeffneUntermenue(&MenuWasserVerteilerKreislauf, 0, this);
}

void AnzeigeWasserVerteilerKreislauf::OnButton_Freeze_clicked()
{
    // The flag is flipped before the key is drawn, since WVZeigeFreeze receives the new state.
    // Later ticks use the same flag through Ansicht.
    Ansicht.bFreezeActive = !Ansicht.bFreezeActive;
    WVZeigeFreeze(ButtonFreeze, Ansicht.bFreezeActive);
}

void AnzeigeWasserVerteilerKreislauf::OnButton_ServiceWV_clicked()
{
    // The menu must be set first, because the call after it gets only this page and takes its
    // target from AktMenu.
    AktMenu = &MenuAnzeigeWVService;
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeWasserVerteilerKreislauf::OnButton_links_clicked()
{
    // The carousel name must be the one given to Platziere in the constructor, so that the arrows
    // move within the same ring of pages as the dots show.
    SeitenKarussell::Links(KARUSSELL_WV_KREISLAUF, this);
}

void AnzeigeWasserVerteilerKreislauf::OnButton_Rechts_clicked()
{
    SeitenKarussell::Rechts(KARUSSELL_WV_KREISLAUF, this);
}
