/*
 * Lets the operator choose one of up to eight values of the current parameter by tile and store it
 * with SAVE. TexteLaden reads the stored value and sets up the tiles; a tile key goes through
 * Kachel, which changes only iAktValue, and ButtonSetzen then moves the highlight. iAktValueVorher
 * holds the stored value: compared with iAktValue it decides the colour of SAVE and whether
 * leaving asks first. Nothing is written to the parameter before onButtonSaveClicked.
 */
#include "Application/Anzeigen/AnzeigeKachelEingabe.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "global.h"

#include <QFrame>
#include <QLabel>

// Parameter index and zone are taken once here, so loading and saving address the same parameter
// even if the current selection changes meanwhile.
AnzeigeKachelEingabe::AnzeigeKachelEingabe(QWidget *parent)
    : QDialog(parent), index_(GetAktParameterIndex()), zone_(i16Fkt_EingabeZone())
{
    setWindowTitle(QStringLiteral("Dialog"));
    setModal(true);
    resize(500, 310);
    setStyleSheet(QStringLiteral("background-color:rgb(0xea,0xea,0xea);"));
    frame = new QFrame(this);
    frame->setGeometry(0, 0, 500, 310);
    frame->setStyleSheet(QStringLiteral("color: rgb(100, 100, 160);"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(5);
    label_title = new QLabel(frame);
    // 28 px high about the same middle as 21 px: capitals with umlauts and
    // descenders of the 20 px font keep clear of its edges.
    label_title->setGeometry(30, 6, 411, 28);
    label_title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(20);
    label_title->setFont(f);

    ButZurueck = new ClickButton(20, 40, 60, 60, this);
    ButZurueck->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_r"));
    ButZurueck->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_p"));
    connect(ButZurueck, &QPushButton::clicked, this, &AnzeigeKachelEingabe::onButtonZurueckClicked);
    ButSave = new ButtonSimple(20, 235, 60, 60, this);
    ButSave->ButtonFontSize = 20;
    ButSave->ButtonFarbe = SAVE_GRAU;
    ButSave->StatusEcke = 15;
    ButSave->setText(QStringLiteral("SAVE"));
    connect(ButSave, &QPushButton::clicked, this, &AnzeigeKachelEingabe::onButtonSaveClicked);
    // Entry i leads to Kachel(i + 1), which selects value i, so the order of this table must
    // follow the tile order.
    void (AnzeigeKachelEingabe::*tastenSlots[KACHELN])() = {
        &AnzeigeKachelEingabe::onButton_1_Clicked, &AnzeigeKachelEingabe::onButton_2_Clicked,
        &AnzeigeKachelEingabe::onButton_3_Clicked, &AnzeigeKachelEingabe::onButton_4_Clicked,
        &AnzeigeKachelEingabe::onButton_5_Clicked, &AnzeigeKachelEingabe::onButton_6_Clicked,
        &AnzeigeKachelEingabe::onButton_7_Clicked, &AnzeigeKachelEingabe::onButton_8_Clicked};
    // Row by row, two to a row.
    for (int i = 0; i < KACHELN; ++i) {
        // Even indices stand on the left, odd ones on the right. Tile 5 lands at x 290, y 40 + 65
        // * 2 = 170.
        Buttons[i] = new AuswahlKachel(i % 2 ? 290 : 85, 40 + 65 * (i / 2), 200, 60, this);
        connect(Buttons[i], &QPushButton::clicked, this, tastenSlots[i]);
    }
    // The frame covers the whole dialog and is a sibling of the keys, so it must lie below them or
    // it would hide them and take their clicks.
    frame->lower();
    LadeUeberschrift();
    TexteLaden();
}

void AnzeigeKachelEingabe::LadeUeberschrift()
{
    qTempString = sFkt_DfText(GetAktParameterNameIndex(), DF_ZEILEN_BLANK);
    label_title->setText(qTempString);
}

void AnzeigeKachelEingabe::TexteLaden()
{
    // Both start equal, so SAVE begins grey and leaving asks nothing until another tile is chosen.
    iAktValue = iAktValueVorher = get_parameter_pre(T_INTEGER16(index_), T_UNSIGNED8(zone_), 0, false);
    iAktValueAlt = 0;
    ButtonSetzen();
    const int oben = get_scan_grenze(T_INTEGER16(index_), T_UNSIGNED8(zone_), true);
    for (int i = 0; i < KACHELN; ++i) {
        // The tile index is the parameter value itself. With an upper limit of 3, tiles 0 to 3 are
        // shown and 4 to 7 hidden.
        if (i > oben) {
            Buttons[i]->hide();
            continue;
        }
        Buttons[i]->setText(sFkt_AuswahlText(T_INTEGER16(index_), i, DF_GANZ));
        // A value within the limit but not permitted keeps its tile, which then cannot be pressed.
        Buttons[i]->setEnabled(IstWertErlaubt(T_INTEGER16(index_), T_INTEGER16(i)));
        Buttons[i]->show();
    }
}

void AnzeigeKachelEingabe::ButtonSetzen()
{
    // A stored value outside 0..7 has no tile to highlight.
    if (iAktValueAlt >= 0 && iAktValueAlt < KACHELN) {
        // Despite its name, bWertErlaubt marks the chosen tile here. The old mark is cleared
        // before the new one is set, so the mark survives when both are the same tile, as on
        // loading value 0.
        Buttons[iAktValueAlt]->bWertErlaubt = false;
        Buttons[iAktValueAlt]->update();
    }
    if (iAktValue >= 0 && iAktValue < KACHELN) {
        Buttons[iAktValue]->bWertErlaubt = true;
        Buttons[iAktValue]->update();
    }
    iAktValueAlt = iAktValue;
    ButSave->ButtonFarbe = iAktValue == iAktValueVorher ? SAVE_GRAU : SAVE_BLAU;
    ButSave->update();
}

void AnzeigeKachelEingabe::Kachel(int n)
{
    // Tiles count from 1, values from 0: tile 3 selects value 2.
    iAktValue = n - 1;
    ButtonSetzen();
}

void AnzeigeKachelEingabe::onButton_1_Clicked() { Kachel(1); }
void AnzeigeKachelEingabe::onButton_2_Clicked() { Kachel(2); }
void AnzeigeKachelEingabe::onButton_3_Clicked() { Kachel(3); }
void AnzeigeKachelEingabe::onButton_4_Clicked() { Kachel(4); }
void AnzeigeKachelEingabe::onButton_5_Clicked() { Kachel(5); }
void AnzeigeKachelEingabe::onButton_6_Clicked() { Kachel(6); }
void AnzeigeKachelEingabe::onButton_7_Clicked() { Kachel(7); }
void AnzeigeKachelEingabe::onButton_8_Clicked() { Kachel(8); }

void AnzeigeKachelEingabe::onButtonZurueckClicked()
{
    // The question comes only after a change. Answer 1 closes without saving; with any other the
    // dialog stays open, the choice kept.
    if (iAktValue == iAktValueVorher ||
        CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString()) == 1)
        reject();
}

void AnzeigeKachelEingabe::onButtonSaveClicked()
{
    if (put_parameter_pre(T_INTEGER16(index_), T_INTEGER16(zone_), iAktValue, SPEICHERN, true, false)) {
        // Logged only after a successful write, and before iAktValueVorher is overwritten, because
        // the entry needs the old value.
        vFkt_AenderungLoggen(T_INTEGER16(index_), T_INTEGER16(zone_), GetAktParameterNameIndex(), iAktValueVorher);
        iAktValueVorher = iAktValue;
    }
    // Reached after a refused write too, so the dialog closes in both cases, and reject() here
    // does not mean that the value was discarded.
    reject();
}
