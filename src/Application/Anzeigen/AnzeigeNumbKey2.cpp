/*
 * Edits one parameter by collecting key presses as text and turning that text into a stored value
 * on SAVE. The key slots change eingabe_, Zeige copies its text to the hidden line, whose
 * textChanged signal carries it to the list, and SetzeSaveFarbe compares it with the old value.
 * Laden fills unit, value, limits and exponent together, so that they belong to one unit. A single
 * 500 ms timer blinks SAVE and counts down to the idle close. The current parameter and zone are
 * read during construction, so the opener has to set them before.
 */
#include "Application/Anzeigen/AnzeigeNumbKey2.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WertEingabe.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// Fifteen characters hold four groups of three digits and three dots (4 * 3 + 3). Ten hold two
// groups of two digits, one of four and two separators (2 + 2 + 4 + 2).
int Laengste(eEingabeArt art)
{
    switch (art) {
    case EINGABE_DATUM: return 10;
    case EINGABE_IP: return 15;
    default: return 6;
    }
}

// The idle count while a message is open: the keypad must not close under it.
constexpr int ZAEHLER_MELDUNG = 1000;

} // namespace

// The entry object is built in the initialiser list, before the body sets iParameterIndexAkt, so
// its kind and length come straight from GetAktParameterIndex.
AnzeigeNumbKey2::AnzeigeNumbKey2(QWidget *parent)
    : QDialog(parent), zone_(i16Fkt_EingabeZone()),
      eingabe_(eFkt_EingabeArt(T_INTEGER16(GetAktParameterIndex())), Laengste(eFkt_EingabeArt(T_INTEGER16(GetAktParameterIndex()))),
               sFkt_DfText(T1109_OFF, DF_ERSTE_ZEILE))
{
    // A child inside the list, not a window of its own.
    setWindowFlags(Qt::Widget);
    // The slots use this copy, so a later change of the current parameter does not redirect the
    // save. The name index for the log, in contrast, is read only when SAVE is pressed.
    iParameterIndexAkt = GetAktParameterIndex();
    const T_INTEGER16 idx = T_INTEGER16(iParameterIndexAkt);
    ParaType = eingabe_.Art;

    NumberZurueck = new ClickButton(212, 0, 64, 64, this);
    NumberZurueck->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_r")).scaledToWidth(63);
    NumberZurueck->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_p"));
    connect(NumberZurueck, &QPushButton::clicked, this, &AnzeigeNumbKey2::onPushButton_back_clicked);

    // Indexed by the digit, so 0 comes first although it sits in the bottom row. Columns and rows
    // step by 69: a key of 64 pixels and a gap of 5.
    static const struct {
        int x, y, ecke;
    } lage[10] = {{74, 207, 0}, {5, 0, 1}, {74, 0, 0}, {143, 0, 2}, {5, 69, 0},
                  {74, 69, 0},  {143, 69, 0}, {5, 138, 0}, {74, 138, 0}, {143, 138, 0}};
    // Same order as the places above: the loop joins entry i of both tables, and a swapped line
    // would make a key type another digit than it shows.
    void (AnzeigeNumbKey2::*tastenSlots[10])() = {
        &AnzeigeNumbKey2::onPushButton_0_clicked, &AnzeigeNumbKey2::onPushButton_1_clicked,
        &AnzeigeNumbKey2::onPushButton_2_clicked, &AnzeigeNumbKey2::onPushButton_3_clicked,
        &AnzeigeNumbKey2::onPushButton_4_clicked, &AnzeigeNumbKey2::onPushButton_5_clicked,
        &AnzeigeNumbKey2::onPushButton_6_clicked, &AnzeigeNumbKey2::onPushButton_7_clicked,
        &AnzeigeNumbKey2::onPushButton_8_clicked, &AnzeigeNumbKey2::onPushButton_9_clicked};
    for (int i = 0; i < 10; ++i) {
        Number[i] = new ButtonSimple(lage[i].x, lage[i].y, 64, 64, this);
        Number[i]->StatusEcke = T_UNSIGNED8(lage[i].ecke);
        Number[i]->setText(QString::number(i));
        connect(Number[i], &QPushButton::clicked, this, tastenSlots[i]);
    }
    Number_BACKSPACE = new ButtonSimple(5, 207, 64, 64, this);
    Number_BACKSPACE->StatusEcke = 4;
    Number_BACKSPACE->setText(QStringLiteral("\u232B"));
    connect(Number_BACKSPACE, &QPushButton::clicked, this, &AnzeigeNumbKey2::onPushButton_BackSpace_clicked);
    Number_MinusDot = new ButtonSimple(143, 207, 64, 64, this);
    Number_MinusDot->StatusEcke = 8;
    connect(Number_MinusDot, &QPushButton::clicked, this, &AnzeigeNumbKey2::onPushButton_minus_clicked);
    NumberSave = new ButtonSimple(212, 207, 64, 64, this);
    NumberSave->StatusEcke = 15;
    NumberSave->ButtonFontSize = 20;
    NumberSave->ButtonFarbe = SAVE_GRAU;
    NumberSave->setText(QStringLiteral("SAVE"));
    connect(NumberSave, &QPushButton::clicked, this, &AnzeigeNumbKey2::onPushButton_save_clicked);
    // Without an OFF value NumberOFF stays nullptr, so other code has to check it before use.
    if (iHatParameterScanOff(idx)) {
        NumberOFF = new ButtonSimple(281, 207, 100, 64, this);
        NumberOFF->StatusEcke = 12;
        NumberOFF->setText(QStringLiteral("OFF"));
        connect(NumberOFF, &QPushButton::clicked, this, &AnzeigeNumbKey2::onPushButton_OFF_clicked);
    }

    // Needs iParameterIndexAkt from above, and has to run before a key can be compared with
    // AlterWert.
    Laden();
    OFF_String = eingabe_.OffText;

    ScanWert = new QLineEdit(this);
    ScanWert->setGeometry(5, 276, 100, 20);
    ScanWert->hide();
    // Set before textChanged is connected below, so opening the keypad sends nothing to the list.
    ScanWert->setText(eingabe_.Text);

    Number_MinusDot->setText(eingabe_.MinusText);
    LabelHilfe = new QLabel(this);
    LabelHilfe->setGeometry(5, 275, 395, 95);
    vFkt_HilfeFeld(LabelHilfe, idx);

    // The keypad closes itself through reject, which emits finished, so the list hears of the end
    // whether a key or the timeout caused it.
    if (AnzMListe) {
        connect(this, &QDialog::finished, AnzMListe, &AnzeigeMenuListe::KachelnInaktiv);
        connect(ScanWert, &QLineEdit::textChanged, AnzMListe, &AnzeigeMenuListe::SetzeAktWert);
    }
    timerSaveButton = new QTimer(this);
    connect(timerSaveButton, &QTimer::timeout, this, &AnzeigeNumbKey2::OnTimer);
    timerSaveButton->start(500);
    // 20 ticks of 500 ms are ten seconds, whatever the name says.
    Delay5sZaeler = 20;
}

// Leaves the typed text alone. After a unit change that text would be a number of the old unit, so
// the save follows this call with WertLoeschen.
void AnzeigeNumbKey2::Laden()
{
    const sTastenfeldWerte w = stFkt_TastenfeldLaden(T_INTEGER16(iParameterIndexAkt), T_INTEGER16(zone_));
    einheit_ = w.einheit;
    iValue = iAlterWert = w.wert;
    iMin = w.unten;
    iMax = w.oben;
    iExp = w.exp;
    eingabe_.Punkt = w.punkt;
    AlterWert = w.alterText;
}

// Compares the unit remembered by the last Laden with the one now set for the same quantity; once
// it is false, it stays so until Laden runs again or the unit is changed back.
bool AnzeigeNumbKey2::ZeigtEinheitInKraft() const
{
    return i16Fkt_EinheitDer(einheit_.groesse) == einheit_.einheit;
}

QString AnzeigeNumbKey2::Eintrag() const { return eingabe_.IstLeer() ? QString() : eingabe_.Text; }

// The old value is rebuilt along with the OFF text because Veraendert gets it as text: an old OFF
// in the former language would no longer match.
void AnzeigeNumbKey2::SpracheGewechselt()
{
    const T_INTEGER16 idx = T_INTEGER16(iParameterIndexAkt);
    eingabe_.NeuerOffText(sFkt_DfText(T1109_OFF, DF_ERSTE_ZEILE));
    OFF_String = eingabe_.OffText;
    // Still in the unit the keypad shows (iAlterWert and iExp are of it).
    AlterWert = sFkt_TastenfeldAlterText(idx, iAlterWert, iExp);
    vFkt_HilfeFeld(LabelHilfe, idx);
    Zeige();
    // Set directly and not through SetzeSaveFarbe, so a language change does not restart the idle
    // count. The next timer tick brings the colour into line.
    WertVeraendert = eingabe_.Veraendert(AlterWert) ? 1 : 0;
}

// QLineEdit emits textChanged only when the text differs, so a key that changes nothing sends
// nothing to the list.
void AnzeigeNumbKey2::Zeige()
{
    ScanWert->setText(eingabe_.Text);
    Number_MinusDot->setText(eingabe_.MinusText);
    Number_MinusDot->update();
}

// The entry object decides what becomes of the character; the idle count restarts either way.
void AnzeigeNumbKey2::AppendText(QChar c)
{
    eingabe_.Zeichen(c);
    Zeige();
    SetzeSaveFarbe();
}

void AnzeigeNumbKey2::onPushButton_0_clicked() { AppendText(QLatin1Char('0')); }
void AnzeigeNumbKey2::onPushButton_1_clicked() { AppendText(QLatin1Char('1')); }
void AnzeigeNumbKey2::onPushButton_2_clicked() { AppendText(QLatin1Char('2')); }
void AnzeigeNumbKey2::onPushButton_3_clicked() { AppendText(QLatin1Char('3')); }
void AnzeigeNumbKey2::onPushButton_4_clicked() { AppendText(QLatin1Char('4')); }
void AnzeigeNumbKey2::onPushButton_5_clicked() { AppendText(QLatin1Char('5')); }
void AnzeigeNumbKey2::onPushButton_6_clicked() { AppendText(QLatin1Char('6')); }
void AnzeigeNumbKey2::onPushButton_7_clicked() { AppendText(QLatin1Char('7')); }
void AnzeigeNumbKey2::onPushButton_8_clicked() { AppendText(QLatin1Char('8')); }
void AnzeigeNumbKey2::onPushButton_9_clicked() { AppendText(QLatin1Char('9')); }

void AnzeigeNumbKey2::onPushButton_minus_clicked()
{
    // A press that typed nothing may still have changed the key's label, so the display is
    // redrawn, but SAVE and the idle count stay as they are.
    const bool getippt = eingabe_.Trennzeichen();
    Zeige();
    if (getippt)
        SetzeSaveFarbe();
}

void AnzeigeNumbKey2::onPushButton_BackSpace_clicked()
{
    eingabe_.Ruecktaste();
    Zeige();
    SetzeSaveFarbe();
}

void AnzeigeNumbKey2::onPushButton_OFF_clicked()
{
    // Either bit of 0x202 is enough. The save tests the same mask to choose the value OFF stands
    // for, so the two tests have to agree.
    eingabe_.Aus((dr_parameter[iParameterIndexAkt].StatusAnzeige & 0x202) != 0);
    Zeige();
    SetzeSaveFarbe();
}

// Every change of the entry by a key ends here, because the back key and the blinking rely on
// WertVeraendert and the idle count has to restart.
void AnzeigeNumbKey2::SetzeSaveFarbe()
{
    Delay5sZaeler = 20;
    WertVeraendert = eingabe_.Veraendert(AlterWert) ? 1 : 0;
    NumberSave->ButtonFarbe = WertVeraendert ? SAVE_BLAU : SAVE_GRAU;
    NumberSave->update();
}

// Used after a refusal. iValue goes back too, because an OFF entry without the 0x202 bits is saved
// as iValue.
void AnzeigeNumbKey2::WertLoeschen()
{
    iValue = iAlterWert;
    eingabe_.Loeschen();
    Zeige();
    SetzeSaveFarbe();
}

void AnzeigeNumbKey2::OnTimer()
{
    // While the entry is unchanged each tick leaves Toggle true, so the first tick after a change
    // shows blue. From then on blue and grey take turns, 500 ms each.
    static bool Toggle = false;
    // A key resets the count but not the timer, so the close comes between 9.5 and 10 s after the
    // last key. Clearing WertVeraendert first makes this last tick paint SAVE grey.
    if (--Delay5sZaeler <= 0) {
        WertVeraendert = 0;
        reject();
    }
    if (WertVeraendert && Toggle) {
        NumberSave->ButtonFarbe = SAVE_BLAU;
        Toggle = false;
    } else {
        NumberSave->ButtonFarbe = SAVE_GRAU;
        Toggle = true;
    }
    NumberSave->update();
}

void AnzeigeNumbKey2::onPushButton_back_clicked()
{
    if (!WertVeraendert) {
        // The same value a confirmed "yes" gives below.
        iReturnValue = 1;
        reject();
        return;
    }
    // The question asks whether to drop the entry: "yes" on the right
    // closes without storing. No idle close while it is open.
    Delay5sZaeler = ZAEHLER_MELDUNG;
    // The timer goes on ticking while the question is open. Any answer but 1 keeps the entry and
    // gives the operator a full ten seconds again.
    iReturnValue = CreateFrage(T117_DIALOG_FRAGE_SPEICHERN, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString());
    Delay5sZaeler = 20;
    if (iReturnValue == 1)
        reject();
}

void AnzeigeNumbKey2::Meldung(eDFTexte text, const QString &zusatz)
{
    // 1000 ticks of 500 ms are 500 s. The count is not put back here: the callers do that through
    // SetzeSaveFarbe or WertLoeschen.
    Delay5sZaeler = ZAEHLER_MELDUNG;
    CreateFrage(text, T001_Leertext, T114_DIALOG_OK, false, zusatz);
}

// The order of the checks matters: access codes come first, since later steps would treat them as
// values, then the empty entry, the decimals, the limits and the write. A refused entry leaves the
// keypad open.
void AnzeigeNumbKey2::onPushButton_save_clicked()
{
    const T_INTEGER16 idx = T_INTEGER16(iParameterIndexAkt);
    TextString = eingabe_.Text;
    // Cleared first, so that the 1 or 2 of an earlier code does not remain after an ordinary save.
    u8SonderBefehl = 0;

    // The access levels: a code opens its level and is never stored.
    if ((idx == SOLLWERT2 || idx == SYSTEM_DATE) && bFkt_IstServiceCode(TextString)) {
        u8SonderBefehl = 1;
        reject();
        SetzeSaveFarbe();
        return;
    }
    if (idx == ZUGANG_HARLOW_SERVICE) {
        // The service code is compared as text, the factory code as a parsed number. The IstLeer
        // test keeps an empty entry from being parsed.
        if (bFkt_IstServiceCode(TextString) ||
            (!eingabe_.IstLeer() && bFkt_IstWerksCode(iErstelleWertAusAnzeige(TextString, iExp)))) {
            u8SonderBefehl = 2;
            reject();
            SetzeSaveFarbe();
            return;
        }
        // Any other entry, an empty one included, goes on as 0.
        TextString = QStringLiteral("0"); // the field only ever holds 0
    }
    if (TextString == cTastenfeldEingabe::LEER) {
        reject();
        SetzeSaveFarbe();
        return;
    }

    // Refused rather than rounded: with one decimal, 1.25 has no exact stored value. The OFF text
    // is exempt, as it is no number.
    if (eingabe_.Art == EINGABE_ZAHL && TextString != OFF_String && bFkt_ZuVieleNachkommastellen(TextString, iExp)) {
        Meldung(T001_Leertext, sFkt_NachkommaMeldung(iExp));
        WertLoeschen();
        return;
    }
    // 64 bits, because an IPv4 address reaches 4294967295, beyond the 2147483647 of a signed
    // 32-bit value. The limits are widened for the same reason.
    qint64 wert;
    qint64 unten = iMin, oben = iMax;
    if (TextString == OFF_String)
        wert = (dr_parameter[idx].StatusAnzeige & 0x202) ? get_scan_grenze(idx, T_UNSIGNED8(zone_), false) : iValue;
    else
        wert = i64Fkt_EingabeWert(eingabe_.Art, TextString, iExp);
    if (eingabe_.Art == EINGABE_IP) {
        unten = 0;
        oben = std::numeric_limits<T_UNSIGNED32>::max();
        // Unlike the other refusals this one keeps the entry, so the operator can correct it.
        if (wert == 0) {
            Meldung(T979_DIALOG_IPAdressformatFalsch);
            SetzeSaveFarbe();
            return;
        }
    }
    if (eingabe_.Art == EINGABE_ZAHL && idx != SPERR_CODE) {
        // Taken in the unit the list showed, checked against the limits in
        // force at the write.
        const bool aus = TextString == OFF_String && (dr_parameter[idx].StatusAnzeige & 0x202);
        // Clamping keeps the side of an oversized number: 3000000000 becomes 2147483647, where a
        // plain cast would give -1294967296.
        const auto zahl = T_INTEGER32(std::clamp<qint64>(wert, INT32_MIN, INT32_MAX));
        // 1 means above the limits and -1 below. Only 0 is logged; any other result closes the
        // keypad without a log entry.
        const int ergebnis = i32Fkt_EingabeSchreiben(idx, zone_, zahl, aus, einheit_, true, &iAlterWert);
        if (ergebnis == 1 || ergebnis == -1) {
            // The message runs an event loop of its own, in which the list
            // may close its editor (this keypad) and delete it.
            const QPointer<AnzeigeNumbKey2> selbst(this);
            Meldung(ergebnis == 1 ? T118_DIALOG_ZU_GROSS : T119_DIALOG_ZU_KLEIN);
            if (!selbst)
                return;
            // Asked after the message, since the unit can change while it is open. Laden has to
            // come before WertLoeschen, which takes over iAlterWert and compares with AlterWert.
            const bool einheitGleich = ZeigtEinheitInKraft();
            if (!einheitGleich)
                Laden();
            WertLoeschen();
            // Another writer changed the unit: open again in the one in
            // force, the tile with the stored value, its limits and unit
            // as the list shows them now.
            if (!einheitGleich && AnzMListe)
                AnzMListe->BearbeiteteKachelLaden();
            return;
        } else if (ergebnis == 0) {
            vFkt_AenderungLoggen(idx, zone_, GetAktParameterNameIndex(), iAlterWert);
        }
        if (AnzMListe)
            AnzMListe->LadeNeueListe();
        reject();
        SetzeSaveFarbe();
        return;
    }
    // Times, dates, addresses and the lock code get here and are checked against the limits loaded
    // earlier. A date below its lower limit gets the date format message.
    if (wert > oben || wert < unten) {
        if (wert > oben)
            Meldung(T118_DIALOG_ZU_GROSS);
        else
            Meldung(eingabe_.Art == EINGABE_DATUM ? T524_DIALOG_DatumsformatFalsch : T119_DIALOG_ZU_KLEIN);
        WertLoeschen();
        return;
    }
    // For an address the cast keeps the 32 bits but not the sign: 3000000000 is passed on as
    // -1294967296.
    iValue = T_INTEGER32(wert);

    if (idx == SPERR_CODE) {
        // A new lock code: stored as it is, no side effect, nothing logged.
        put_parameter(SPERR_CODE, 0, T_INTEGER16(iValue), SPEICHERN, FALSE);
    } else {
        // The list is reloaded even if the value was not taken, so that it shows what is stored;
        // the log gets accepted values only.
        const bool genommen = put_parameter_pre(idx, zone_, iValue, SPEICHERN, true, false);
        if (AnzMListe)
            AnzMListe->LadeNeueListe();
        if (genommen)
            vFkt_AenderungLoggen(idx, zone_, GetAktParameterNameIndex(), iAlterWert);
    }
    reject();
    SetzeSaveFarbe();
}
