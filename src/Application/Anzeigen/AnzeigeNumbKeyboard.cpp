/*
 * Edits one number in a modal dialog that shows the entry, the old value, the unit and the allowed
 * range itself. The key slots feed eingabe_, Zeige draws it and SetzeSaveFarbe notes whether it
 * differs from the old value. SAVE then takes one of three ways: to a row object set through
 * SetzeProgrammParameter, to the lock code comparison, or to i32Fkt_EingabeSchreiben together with
 * the unit the range was shown in. The opener sets the current parameter and zone before
 * construction, and a row, if there is one, before SAVE can be pressed.
 */
#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/ProgSchrittEintrag.h"
#include "Application/Tools/ProgrammEintrag.h"
#include "global.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

// The coordinates count from the given parent, which also owns the label and deletes it.
QLabel *Feld(QWidget *parent, const QRect &r, int pixel, Qt::Alignment ausrichtung)
{
    return Beschrifte(new QLabel(parent), r, pixel, ausrichtung);
}

// Only two kinds exist here, so one maximum length of 6 serves both; dates and addresses are not
// handled by this dialog.
eEingabeArt Art(int index) { return HatParameterDoppelPunkt(T_INTEGER16(index)) ? EINGABE_STUNDEN_MINUTEN : EINGABE_ZAHL; }

} // namespace

// bTasteOFF does more than show the OFF key: kept in tasteOff_, it also moves the lower limit in
// Laden and is handed to the write.
AnzeigeNumbKeyboard::AnzeigeNumbKeyboard(bool bTasteOFF, QWidget *parent)
    : QDialog(parent), zone_(i16Fkt_EingabeZone()), tasteOff_(bTasteOFF),
      eingabe_(Art(GetAktParameterIndex()), 6, sFkt_DfText(T1109_OFF, DF_ERSTE_ZEILE))
{
    iParameterIndexAkt = GetAktParameterIndex();
    const T_INTEGER16 idx = T_INTEGER16(iParameterIndexAkt);
    setWindowTitle(QStringLiteral("Dialog"));
    resize(440, 305);
    setModal(true);
    setStyleSheet(QStringLiteral("background-color: #eaeaea;"));

    frame = new QFrame(this);
    frame->setGeometry(0, 0, 441, 305);
    frame->setStyleSheet(QStringLiteral("color: rgb(100, 100, 160);"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(5);
    label_title = Feld(this, QRect(20, 6, 400, 24), 20, Qt::AlignLeft | Qt::AlignVCenter);
    label_OldValue = Feld(frame, QRect(80, 156, 81, 24), 20, Qt::AlignRight | Qt::AlignVCenter);
    label_ScanWert = Feld(frame, QRect(20, 100, 141, 51), 32, Qt::AlignRight | Qt::AlignVCenter);
    label_ScanWert->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 0);\ncolor: rgb(170, 255, 255);"));
    label_ScanWert->setFrameShape(QFrame::WinPanel);
    label_ScanWert->setFrameShadow(QFrame::Plain);
    label_ScanWert->setMargin(5);
    label_range = Feld(frame, QRect(26, 190, 131, 21), 18, Qt::AlignRight | Qt::AlignVCenter);
    label_range->setLayoutDirection(Qt::RightToLeft);
    label_Einheit = Feld(frame, QRect(20, 156, 55, 24), 20, Qt::AlignLeft | Qt::AlignVCenter);
    // A label's own style sheet wins over the colour of the frame around it. label_ScanWert is
    // left out, because a second setStyleSheet would replace its black background.
    for (QLabel *l : {label_OldValue, label_range, label_Einheit, label_title})
        l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);"));
    // The title is a child of the dialog, not of the frame, so raising the frame alone would cover
    // it. The keys are created later and therefore lie above both.
    frame->raise();
    label_title->raise();

    NumberZurueck = new ClickButton(20, 30, 60, 60, this);
    NumberZurueck->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_r"));
    NumberZurueck->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_p"));
    connect(NumberZurueck, &QPushButton::clicked, this, &AnzeigeNumbKeyboard::onPushButton_back_clicked);
    // Indexed by the digit, 0 first. Keys of 60 pixels with gaps of 4 give steps of 64: columns
    // 210, 274, 338 and rows 30, 94, 158, 222.
    static const struct {
        int x, y, ecke;
    } lage[10] = {{274, 222, 0}, {210, 30, 1}, {274, 30, 0}, {338, 30, 2}, {210, 94, 0},
                  {274, 94, 0},  {338, 94, 0}, {210, 158, 0}, {274, 158, 0}, {338, 158, 0}};
    // The loop pairs entry i with place i and the label i, so this table has to keep the order 0
    // to 9.
    void (AnzeigeNumbKeyboard::*tastenSlots[10])() = {
        &AnzeigeNumbKeyboard::onPushButton_0_clicked, &AnzeigeNumbKeyboard::onPushButton_1_clicked,
        &AnzeigeNumbKeyboard::onPushButton_2_clicked, &AnzeigeNumbKeyboard::onPushButton_3_clicked,
        &AnzeigeNumbKeyboard::onPushButton_4_clicked, &AnzeigeNumbKeyboard::onPushButton_5_clicked,
        &AnzeigeNumbKeyboard::onPushButton_6_clicked, &AnzeigeNumbKeyboard::onPushButton_7_clicked,
        &AnzeigeNumbKeyboard::onPushButton_8_clicked, &AnzeigeNumbKeyboard::onPushButton_9_clicked};
    for (int i = 0; i < 10; ++i) {
        Number[i] = new ButtonSimple(lage[i].x, lage[i].y, 60, 60, this);
        Number[i]->StatusEcke = T_UNSIGNED8(lage[i].ecke);
        Number[i]->setText(QString::number(i));
        connect(Number[i], &QPushButton::clicked, this, tastenSlots[i]);
    }
    Number_BACKSPACE = new ButtonSimple(210, 222, 60, 60, this);
    Number_BACKSPACE->StatusEcke = 4;
    Number_BACKSPACE->setText(QStringLiteral("\u232B"));
    connect(Number_BACKSPACE, &QPushButton::clicked, this, &AnzeigeNumbKeyboard::onPushButton_BackSpace_clicked);
    Number_MinusDot = new ButtonSimple(338, 222, 60, 60, this);
    Number_MinusDot->StatusEcke = 8;
    connect(Number_MinusDot, &QPushButton::clicked, this, &AnzeigeNumbKeyboard::onPushButton_minus_clicked);
    NumberSave = new ButtonSimple(20, 222, 60, 60, this);
    NumberSave->StatusEcke = 15;
    NumberSave->ButtonFontSize = 20;
    NumberSave->ButtonFarbe = SAVE_GRAU;
    NumberSave->setText(QStringLiteral("SAVE"));
    connect(NumberSave, &QPushButton::clicked, this, &AnzeigeNumbKeyboard::onPushButton_save_clicked);
    // Both conditions are needed: the caller wants the key and the parameter has an OFF value.
    if (bTasteOFF && iHatParameterScanOff(idx)) {
        NumberOFF = new ButtonSimple(84, 222, 100, 60, this);
        NumberOFF->StatusEcke = 12;
        NumberOFF->setText(QStringLiteral("OFF"));
        connect(NumberOFF, &QPushButton::clicked, this, &AnzeigeNumbKeyboard::onPushButton_OFF_clicked);
    }

    label_title->setText(sFkt_DfText(GetAktParameterNameIndex(), DF_ZEILEN_BLANK));
    OFF_String = eingabe_.OffText;
    PunktZeichen = eingabe_.Art == EINGABE_STUNDEN_MINUTEN ? QLatin1Char(':') : QLatin1Char('.');
    // Laden writes into the labels and the entry object, so it can run only after all of them
    // exist. Zeige follows to draw the entry with the separator just set.
    Laden();
    Zeige();
}

// Runs at construction and again from the save when the unit has changed. iMin is set afresh each
// time, so the increment at the end does not add up.
void AnzeigeNumbKeyboard::Laden()
{
    const T_INTEGER16 idx = T_INTEGER16(iParameterIndexAkt);
    const sTastenfeldWerte w = stFkt_TastenfeldLaden(idx, T_INTEGER16(zone_));
    einheit_ = w.einheit;
    iValue = iAlterWert = w.wert;
    iMin = w.unten;
    iMax = w.oben;
    iExp = w.exp;
    label_Einheit->setText(w.einheitText);
    eingabe_.Punkt = w.punkt;
    AlterWert = w.alterText;
    label_OldValue->setText(AlterWert);
    // With one of the 0x202 bits the shown range starts one step higher, so the lower limit itself
    // is not offered as a number: limits 4 and 100 are shown as 5 to 100.
    iMinTemp = iMin + ((dr_parameter[idx].StatusAnzeige & 0x202) ? 1 : 0);
    QString von, bis;
    CreateZahlenString(iMinTemp, iExp, von, iParameterIndexAkt, false, FALSE);
    CreateZahlenString(iMax, iExp, bis, iParameterIndexAkt, false, FALSE);
    label_range->setText(von + QStringLiteral(" .. ") + bis);
    // Without the OFF key the lower limit itself is refused: from 4, iMin becomes 5. This comes
    // after the range text, which would otherwise start at 6 for a parameter with a 0x202 bit. In
    // this class only row values and the lock code are checked against iMin.
    if (!tasteOff_)
        ++iMin;
}

void AnzeigeNumbKeyboard::showEvent(QShowEvent *event)
{
    // The base class places the dialog, so the own move has to come after it.
    QDialog::showEvent(event);
    // A dialog centres itself on its parent's window, the whole screen,
    // and would cover the lower edge of the navigation bar (the top 100
    // pixels of the window).
    constexpr int NAVI_LEISTE_HOEHE = 100;
    // Without a parent there is no window to measure, and the position from the base class stands.
    if (!parentWidget())
        return;
    const QWidget *fenster = parentWidget()->window();
    // The dialog is a window of its own and move takes screen coordinates, hence the mapping.
    const QPoint oben = fenster->mapToGlobal(QPoint(0, NAVI_LEISTE_HOEHE));
    const QSize aussen = frameGeometry().size();
    // In a window 480 high, a dialog 305 high leaves 480 - 100 - 305 = 75 free pixels. Half of
    // that is 37, so its top lies 137 below the window's top.
    const int frei = fenster->height() - NAVI_LEISTE_HOEHE - aussen.height();
    // A dialog too tall for the space gives a negative rest. The max with 0 then starts it right
    // below the bar and lets it run over at the bottom.
    move(oben.x() + (fenster->width() - aussen.width()) / 2, oben.y() + std::max(frei / 2, 0));
}

// Draws only. WertVeraendert is left to SetzeSaveFarbe, so a change of the entry needs both calls.
void AnzeigeNumbKeyboard::Zeige()
{
    label_ScanWert->setText(eingabe_.Text);
    Number_MinusDot->setText(eingabe_.MinusText);
    Number_MinusDot->update();
}

void AnzeigeNumbKeyboard::AppendText(QChar c)
{
    eingabe_.Zeichen(c);
    Zeige();
    SetzeSaveFarbe();
}

void AnzeigeNumbKeyboard::onPushButton_0_clicked() { AppendText(QLatin1Char('0')); }
void AnzeigeNumbKeyboard::onPushButton_1_clicked() { AppendText(QLatin1Char('1')); }
void AnzeigeNumbKeyboard::onPushButton_2_clicked() { AppendText(QLatin1Char('2')); }
void AnzeigeNumbKeyboard::onPushButton_3_clicked() { AppendText(QLatin1Char('3')); }
void AnzeigeNumbKeyboard::onPushButton_4_clicked() { AppendText(QLatin1Char('4')); }
void AnzeigeNumbKeyboard::onPushButton_5_clicked() { AppendText(QLatin1Char('5')); }
void AnzeigeNumbKeyboard::onPushButton_6_clicked() { AppendText(QLatin1Char('6')); }
void AnzeigeNumbKeyboard::onPushButton_7_clicked() { AppendText(QLatin1Char('7')); }
void AnzeigeNumbKeyboard::onPushButton_8_clicked() { AppendText(QLatin1Char('8')); }
void AnzeigeNumbKeyboard::onPushButton_9_clicked() { AppendText(QLatin1Char('9')); }

void AnzeigeNumbKeyboard::onPushButton_minus_clicked()
{
    // When nothing was typed, WertVeraendert still holds and only the display needs drawing.
    const bool getippt = eingabe_.Trennzeichen();
    Zeige();
    if (getippt)
        SetzeSaveFarbe();
}

void AnzeigeNumbKeyboard::onPushButton_BackSpace_clicked()
{
    eingabe_.Ruecktaste();
    Zeige();
    SetzeSaveFarbe();
}

void AnzeigeNumbKeyboard::onPushButton_OFF_clicked()
{
    // The same mask decides in Laden where the shown range starts and in the save which value OFF
    // stores, so these tests have to stay alike.
    eingabe_.Aus((dr_parameter[iParameterIndexAkt].StatusAnzeige & 0x202) != 0);
    Zeige();
    SetzeSaveFarbe();
}

// The back key relies on WertVeraendert to decide whether to ask. No timer blinks the key here, so
// the colour stays until the next call.
void AnzeigeNumbKeyboard::SetzeSaveFarbe()
{
    WertVeraendert = eingabe_.Veraendert(AlterWert) ? 1 : 0;
    NumberSave->ButtonFarbe = WertVeraendert ? SAVE_BLAU : SAVE_GRAU;
    NumberSave->update();
}

// The save parses straight into iValue, which may therefore hold the refused number. Without the
// reset a following OFF entry could store that number when the 0x202 bits are not set.
void AnzeigeNumbKeyboard::WertLoeschen()
{
    iValue = iAlterWert;
    eingabe_.Loeschen();
    Zeige();
    SetzeSaveFarbe();
}

// The question appears only for a changed entry. Any answer but 1 leaves the keypad open with the
// entry as it was.
void AnzeigeNumbKeyboard::onPushButton_back_clicked()
{
    // The question asks whether to drop the entry: "yes" on the right
    // closes without storing.
    if (!WertVeraendert ||
        CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString()) == 1)
        reject();
}

// An empty entry and the service code leave before anything is parsed. A row is tested before the
// lock code and the parameter write, so once one is set, the parsed value goes to it whatever the
// parameter index is.
void AnzeigeNumbKeyboard::onPushButton_save_clicked()
{
    const T_INTEGER16 idx = T_INTEGER16(iParameterIndexAkt);
    TextString = eingabe_.Text;
    if (TextString == cTastenfeldEingabe::LEER) {
        reject();
        return;
    }
    // The service access code opens the service level; it is no set point.
    if (idx == SOLLWERT2 && bFkt_IstServiceCode(TextString)) {
        u8SonderBefehl = 1;
        reject();
        SetzeSaveFarbe();
        return;
    }
    // Entries in h:mm and the OFF text skip this test, as they have no decimals to count.
    if (eingabe_.Art == EINGABE_ZAHL && TextString != OFF_String && bFkt_ZuVieleNachkommastellen(TextString, iExp)) {
        CreateFrage(T001_Leertext, T001_Leertext, T114_DIALOG_OK, false, sFkt_NachkommaMeldung(iExp));
        WertLoeschen();
        return;
    }
    // With a 0x202 bit OFF becomes the limit from get_scan_grenze; otherwise iValue still holds
    // the loaded value and goes on unchanged.
    if (TextString == OFF_String)
        iValue = (dr_parameter[idx].StatusAnzeige & 0x202) ? get_scan_grenze(idx, T_UNSIGNED8(zone_), false) : iValue;
    else
        iValue = T_INTEGER32(i64Fkt_EingabeWert(eingabe_.Art, TextString, iExp));
    if (programmZeile_ || schrittZeile_ || idx == SPERR_CODE) {
        // Values of no unit: the limits the keypad shows.
        if (iValue > iMax || iValue < iMin) {
            CreateFrage(iValue > iMax ? T118_DIALOG_ZU_GROSS : T119_DIALOG_ZU_KLEIN, T001_Leertext, T114_DIALOG_OK,
                        false, QString());
            WertLoeschen();
            return;
        }
    }
    // The row object receives the number, and this dialog neither writes a parameter nor logs
    // anything for it.
    if (programmZeile_ || schrittZeile_) {
        if (programmZeile_)
            programmZeile_->SaveValueFromKeyboard(iValue);
        else
            schrittZeile_->SaveValueFromKeyboard(iValue);
        reject();
        return;
    }
    // The code is compared here and not stored. A match writes SPERRE_EIN, 1 if the dialog was
    // opened under the title T369_ReglerSperren and 0 otherwise. A wrong code closes the keypad as
    // well, after its message.
    if (idx == SPERR_CODE) {
        // Locking or unlocking: the lock code or the master code.
        if (iValue == para(SPERR_CODE) || bFkt_IstSperrMasterCode(iValue))
            put_parameter(SPERRE_EIN, 0, GetAktParameterNameIndex() == T369_ReglerSperren ? 1 : 0, SPEICHERN, FALSE);
        else
            CreateFrage(T370_DIALOG_CodeFalsch, T001_Leertext, T114_DIALOG_OK, false, QString());
        reject();
        SetzeSaveFarbe();
        return;
    }
    // Keeps the unit that goes into the write, so that the check after the message compares with
    // exactly that one.
    const sEingabeEinheit gezeigt = einheit_;
    const bool aus = TextString == OFF_String && (dr_parameter[idx].StatusAnzeige & 0x202);
    // The limits are checked inside this call, as those loaded into the keypad may be of an older
    // unit. 1 and -1 name the side exceeded, 0 leads to a log entry, and any other result just
    // closes the dialog.
    const int ergebnis = i32Fkt_EingabeSchreiben(idx, T_INTEGER16(zone_), iValue, aus, gezeigt, tasteOff_, &iAlterWert);
    if (ergebnis == 1 || ergebnis == -1) {
        // Outside the limits in force; in the unit in force from now on when
        // another writer changed it (the operator sees what the limits are).
        // The message runs an event loop of its own, in which the screen
        // under the keypad may be rebuilt, and the keypad with it.
        const QPointer<AnzeigeNumbKeyboard> selbst(this);
        CreateFrage(ergebnis == 1 ? T118_DIALOG_ZU_GROSS : T119_DIALOG_ZU_KLEIN, T001_Leertext, T114_DIALOG_OK, false,
                    QString());
        if (!selbst)
            return;
        // Reloading has to come before WertLoeschen, which copies iAlterWert and compares with
        // AlterWert; both must already be in the new unit.
        if (i16Fkt_EinheitDer(gezeigt.groesse) != gezeigt.einheit)
            Laden();
        WertLoeschen();
        return;
    }
    if (ergebnis == 0)
        vFkt_AenderungLoggen(idx, T_INTEGER16(zone_), GetAktParameterNameIndex(), iAlterWert);
    reject();
    SetzeSaveFarbe();
}

// Sends the next SAVE to this row instead of the parameter. The row has to exist until then.
// Clearing the other pointer leaves one target at most.
void AnzeigeNumbKeyboard::SetzeProgrammParameter(ProgrammEintrag *Zeile)
{
    programmZeile_ = Zeile;
    schrittZeile_ = nullptr;
}

// The save looks at programmZeile_ first, so a row left there from an earlier call would receive
// the value in place of this one.
void AnzeigeNumbKeyboard::SetzeProgrammParameter(ProgSchrittEintrag *Zeile)
{
    schrittZeile_ = Zeile;
    programmZeile_ = nullptr;
}
