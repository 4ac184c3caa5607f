/*
 * Lets the operator pick the value of an enumerated parameter from tiles and stores it on SAVE.
 * The constructor takes the parameter index and zone from the globals, builds the grid and loads
 * the stored value; from then on a tap only moves iAktValue, and ButtonSetzen derives the
 * highlight and the SAVE colour from it. iAktValueVorher keeps the stored value, iAktValueAlt the
 * one highlighted last, and OffsetIndex is 0 or 12 for the page. A 500 ms timer blinks SAVE and
 * counts down to the idle close. Closing goes through reject(), whose finished() signal resets the
 * list's tiles.
 */
#include "Application/Anzeigen/AnzeigeKachelEingabe2.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/qt_menu.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

ButtonSimple *GraueTaste(int x, const char *text, QWidget *parent)
{
    auto *t = new ButtonSimple(x, 248, 60, 58, parent);
    t->ButtonFontSize = 20;
    t->ButtonFarbe = SAVE_GRAU;
    t->StatusEcke = 15;
    t->setText(QString::fromLatin1(text));
    return t;
}

} // namespace

AnzeigeKachelEingabe2::AnzeigeKachelEingabe2(QWidget *parent)
    : QDialog(parent), index_(GetAktParameterIndex()), zone_(i16Fkt_EingabeZone())
{
    // A child inside the list, not a window of its own.
    setWindowFlags(Qt::Widget);
    ButZurueck = new ClickButton(208, 248, 60, 58, this);
    ButZurueck->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_r")).scaledToHeight(58);
    ButZurueck->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_p"));
    ButSave = GraueTaste(273, "SAVE", this);
    ButMore = GraueTaste(338, "MORE", this);
    connect(ButZurueck, &QPushButton::clicked, this, &AnzeigeKachelEingabe2::onButtonZurueckClicked);
    connect(ButSave, &QPushButton::clicked, this, &AnzeigeKachelEingabe2::onButtonSave2Clicked);
    connect(ButMore, &QPushButton::clicked, this, &AnzeigeKachelEingabe2::onButtonMore2Clicked);

    // The upper limit fixes the layout for the dialog's lifetime. A limit of 7 gives 8 wide tiles,
    // and Buttons[8] to Buttons[11] stay null, so loops must stop at anzahl_; a limit of 9 gives
    // 12 narrow tiles, of which TexteLaden hides the last two.
    oben_ = get_scan_grenze(T_INTEGER16(index_), 0, true);
    const bool breit = oben_ <= 7;
    anzahl_ = breit ? 8 : KACHELN;
    // clicked() carries no tile number, so entry i must be the slot that passes i + 1 to Kachel.
    void (AnzeigeKachelEingabe2::*tastenSlots[KACHELN])() = {
        &AnzeigeKachelEingabe2::onButton_1_Clicked,  &AnzeigeKachelEingabe2::onButton_2_Clicked,
        &AnzeigeKachelEingabe2::onButton_3_Clicked,  &AnzeigeKachelEingabe2::onButton_4_Clicked,
        &AnzeigeKachelEingabe2::onButton_5_Clicked,  &AnzeigeKachelEingabe2::onButton_6_Clicked,
        &AnzeigeKachelEingabe2::onButton_7_Clicked,  &AnzeigeKachelEingabe2::onButton_8_Clicked,
        &AnzeigeKachelEingabe2::onButton_9_Clicked,  &AnzeigeKachelEingabe2::onButton_10_Clicked,
        &AnzeigeKachelEingabe2::onButton_11_Clicked, &AnzeigeKachelEingabe2::onButton_12_Clicked};
    // Column by column: tiles 1..4 left, 5..8 middle (or right), 9..12 right.
    for (int i = 0; i < anzahl_; ++i) {
        // Tile i = 6 lies in column 1, row 2: at (208, 124) when wide, at (140, 124) when narrow.
        const int spalte = i / 4, zeile = i % 4;
        const int x = breit ? 4 + 204 * spalte : 4 + 136 * spalte;
        Buttons[i] = new AuswahlKachel(x, 62 * zeile, breit ? 200 : 132, 58, this);
        connect(Buttons[i], &QPushButton::clicked, this, tastenSlots[i]);
    }
    if (oben_ <= 11)
        ButMore->hide();

    LabelHilfe = new QLabel(this);
    LabelHilfe->setGeometry(4, 310, 395, 58);
    vFkt_HilfeFeld(LabelHilfe, T_INTEGER16(index_));
    if (AnzMListe)
        connect(this, &QDialog::finished, AnzMListe, &AnzeigeMenuListe::KachelnInaktiv);

    // TexteLaden reads the offset and all three values, so they are set before it runs.
    OffsetIndex = 0;
    iAktValue = iAktValueVorher = iAktValueAlt =
        get_parameter_pre(T_INTEGER16(index_), T_UNSIGNED8(zone_), 0, false);
    TexteLaden();
    timerSaveButton = new QTimer(this);
    connect(timerSaveButton, &QTimer::timeout, this, &AnzeigeKachelEingabe2::OnTimer);
    timerSaveButton->start(500);
    // 20 ticks of 500 ms make ten seconds, whatever the counter's name suggests.
    Delay5sZaeler = 20;
    WertVeraendert = 0;
}

// Redraws the page that starts at OffsetIndex. ButtonSetzen also restarts the idle countdown, so
// turning a page counts as activity.
void AnzeigeKachelEingabe2::TexteLaden()
{
    ButtonSetzen();
    for (int i = 0; i < anzahl_; ++i) {
        const int v = OffsetIndex + i;
        // With a limit of 14 the second page shows 12, 13 and 14 and hides its tiles from i = 3
        // on.
        if (v > oben_ || v >= WERTE_MAX) {
            Buttons[i]->hide();
            continue;
        }
        Buttons[i]->setText(sFkt_AuswahlText(T_INTEGER16(index_), v, DF_GANZ));
        Buttons[i]->setEnabled(IstWertErlaubt(T_INTEGER16(index_), T_INTEGER16(v)));
        Buttons[i]->show();
        Buttons[i]->update();
    }
}

// Moves the highlight from iAktValueAlt to iAktValue and must follow every change of the value or
// page. The flag bWertErlaubt carries the highlight here; whether a value may be chosen is set by
// setEnabled in TexteLaden.
void AnzeigeKachelEingabe2::ButtonSetzen()
{
    // Positions come from stored values: only those on a page have a tile.
    const int alt = iAktValueAlt >= KACHELN ? iAktValueAlt - KACHELN : iAktValueAlt;
    if (alt >= 0 && alt < anzahl_) {
        Buttons[alt]->bWertErlaubt = false;
        Buttons[alt]->update();
    }
    // Value 15 gives position 3 on the second page and is marked there; on the first page it has
    // no tile and nothing is marked.
    const int pos = iAktValue - OffsetIndex;
    const bool aufSeite = OffsetIndex == 0 ? iAktValue >= 0 && iAktValue < KACHELN : iAktValue >= KACHELN;
    if (aufSeite && pos >= 0 && pos < anzahl_) {
        Buttons[pos]->bWertErlaubt = true;
        Buttons[pos]->update();
    }
    iAktValueAlt = iAktValue;
    WertVeraendert = iAktValue != iAktValueVorher ? 1 : 0;
    ButSave->ButtonFarbe = WertVeraendert ? SAVE_BLAU : SAVE_GRAU;
    Delay5sZaeler = 20;
    ButSave->update();
}

// n counts from 1: tile 4 on the second page gives 12 + 4 - 1 = 15. Nothing is stored before SAVE.
void AnzeigeKachelEingabe2::Kachel(int n)
{
    iAktValue = OffsetIndex + n - 1;
    ButtonSetzen();
}

void AnzeigeKachelEingabe2::onButton_1_Clicked() { Kachel(1); }
void AnzeigeKachelEingabe2::onButton_2_Clicked() { Kachel(2); }
void AnzeigeKachelEingabe2::onButton_3_Clicked() { Kachel(3); }
void AnzeigeKachelEingabe2::onButton_4_Clicked() { Kachel(4); }
void AnzeigeKachelEingabe2::onButton_5_Clicked() { Kachel(5); }
void AnzeigeKachelEingabe2::onButton_6_Clicked() { Kachel(6); }
void AnzeigeKachelEingabe2::onButton_7_Clicked() { Kachel(7); }
void AnzeigeKachelEingabe2::onButton_8_Clicked() { Kachel(8); }
void AnzeigeKachelEingabe2::onButton_9_Clicked() { Kachel(9); }
void AnzeigeKachelEingabe2::onButton_10_Clicked() { Kachel(10); }
void AnzeigeKachelEingabe2::onButton_11_Clicked() { Kachel(11); }
void AnzeigeKachelEingabe2::onButton_12_Clicked() { Kachel(12); }

// There is no third page, so MORE disappears until the first page returns. The choice survives the
// turn, and its highlight comes back with its page.
void AnzeigeKachelEingabe2::onButtonMore2Clicked()
{
    OffsetIndex = KACHELN;
    TexteLaden();
    ButMore->hide();
}

void AnzeigeKachelEingabe2::onButtonZurueckClicked()
{
    // On the second page this key only turns back; leaving the dialog takes another press.
    if (OffsetIndex != 0) {
        OffsetIndex = 0;
        TexteLaden();
        ButMore->show();
        return;
    }
    if (iAktValue == iAktValueVorher) {
        reject();
        return;
    }
    // The question asks whether to drop the choice: "yes" on the right
    // closes without storing. No idle close while it is open.
    Delay5sZaeler = 1000;
    const int ja = CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString());
    Delay5sZaeler = 20;
    if (ja == 1)
        reject();
}

void AnzeigeKachelEingabe2::onButtonSave2Clicked()
{
    // A store whose side effects run a command (the factory values' reset
    // reads the network settings back with "ip") waits for it in a local
    // event loop: the list may be made anew meanwhile, and this editor is
    // deleted with the old one. What the change logs is taken before;
    // nothing of this object is touched once it is gone.
    const QPointer<AnzeigeKachelEingabe2> selbst(this);
    const auto index = T_INTEGER16(index_);
    const eDFTexte name = GetAktParameterNameIndex();
    const int vorher = iAktValueVorher;
    // Every choice parameter is general: the layer stores it in zone 0.
    const bool genommen = put_parameter_pre(index, 0, iAktValue, SPEICHERN, true, false);
    // Works on the locals alone, so it may run even when the dialog is gone. A refused value is
    // not logged, yet the dialog still closes below.
    if (genommen)
        vFkt_AenderungLoggen(index, 0, name, vorher);
    if (!selbst)
        return;
    // The list is filtered anew, not just redrawn, since the presence of other parameters is
    // checked again.
    if (AnzMListe)
        AnzMListe->LadeNeueListe();
    if (genommen)
        iAktValueVorher = iAktValue;
    reject();
}

void AnzeigeKachelEingabe2::OnTimer()
{
    static bool Toggle = false;
    // The choice is dropped without the question the back key asks. Clearing WertVeraendert first
    // leaves SAVE grey below.
    if (--Delay5sZaeler <= 0) {
        WertVeraendert = 0;
        reject();
    }
    // Blue and grey swap on each tick, one second for a full blink. Toggle is static, so a new
    // dialog continues the old phase.
    if (WertVeraendert && Toggle) {
        ButSave->ButtonFarbe = SAVE_BLAU;
        Toggle = false;
    } else {
        ButSave->ButtonFarbe = SAVE_GRAU;
        Toggle = true;
    }
    ButSave->update();
}
