#pragma once
// What the value-entry dialogs share: the entry of the two numeric keypads
// as the operator types it, the text of a choice value, the help field, the
// colours of the SAVE key and the save path's change-log step.
//
// The entry always holds something: "_" stands for an empty entry, the OFF
// text for the parameter's OFF value. Each kind has its longest entry:
//
//   kind            separator key                           longest
//   number          "-" into an empty entry, else "." once  6
//                   (no "." for a value without decimals)
//   h:mm            ":" once                                6
//   date            "." twice, never into an empty entry    10
//   IPv4            "." three times                         15
//
// GUI thread only.

#include "Application/Regler/Def.h"
#include "Application/Regler/EinheitGroesse.h"
#include "eDFTexte.h"

#include <QColor>
#include <QString>

class QLabel;

// Entry kinds of the numeric keypads.
enum eEingabeArt : int {
    EINGABE_ZAHL = 0,
    EINGABE_STUNDEN_MINUTEN = 1,
    EINGABE_DATUM = 2,
    EINGABE_IP = 3,
};

// SAVE key: grey while the entry equals the stored value, blue while it differs.
extern const QColor SAVE_GRAU;
extern const QColor SAVE_BLAU;

// Entry kind of parameter INDEX for the list keypad: h:mm, date, IPv4 by
// its display kind, else a number.
eEingabeArt eFkt_EingabeArt(T_INTEGER16 index);

// The entry of a numeric keypad. Text is what the entry line shows,
// MinusText the text of the minus/dot key.
class cTastenfeldEingabe {
public:
    cTastenfeldEingabe(eEingabeArt art, int laengste, const QString &offText);

    // A digit or a separator: ignored when the entry is at its longest.
    void Zeichen(QChar c);
    // The minus/dot key. Returns false when it changed nothing that counts
    // as typing (nothing happened, or the "-" of an empty number entry).
    bool Trennzeichen();
    void Ruecktaste();
    // The OFF key: the OFF text, when the parameter has an OFF value.
    void Aus(bool hatAus);
    // Back to empty.
    void Loeschen();
    // The OFF text of another language: an entry of the OFF value stays
    // one, in the new text.
    void NeuerOffText(const QString &offText);
    // True while the entry differs from ALTERWERT and is not empty.
    bool Veraendert(const QString &alterWert) const;
    bool IstLeer() const { return Text == LEER; }
    bool IstAus() const { return Text == OffText; }

    static const QString LEER;
    eEingabeArt Art;
    int Laengste;
    QString OffText;
    QString Text;
    QString MinusText;
    // Number entry: whether the key offers "." once the entry holds
    // something. False for a value without decimals that takes no code
    // with a point: the key then offers nothing and shows no text.
    bool Punkt = true;

private:
    void Anhaengen(QChar c);
    // The key's text once the entry holds something.
    QString PunktText() const;
};

// Whether the number entry of parameter INDEX with EXP decimals offers
// ".": a value with decimals, or a field that also takes the service access
// code ("ddd.dd": the second set point, the service access field).
bool bFkt_NimmtPunkt(T_INTEGER16 index, int exp);
// A number entry with more decimals than the value has (EXP): it cannot be
// stored as typed, and is refused rather than cut.
bool bFkt_ZuVieleNachkommastellen(const QString &eintrag, int exp);
// The keypad's message for such an entry, in the language in force (the
// language file's text, the count in place of its "#").
QString sFkt_NachkommaMeldung(int exp);

// The value of ENTRY parsed by the entry kind (number with EXP decimals,
// h:mm, date as day code, IPv4 as 32 unsigned bits).
qint64 i64Fkt_EingabeWert(eEingabeArt art, const QString &eintrag, int exp);

// Text of value V of the choice parameter INDEX: the language's own name
// for SPRACHE_WAHL, else the choice text (mode DF_GANZ or DF_ZEILEN_BLANK).
// A value without a choice text shows as the plain number.
QString sFkt_AuswahlText(T_INTEGER16 index, T_INTEGER32 v, T_INTEGER32 modus);

// Fills the help field LABEL with the help text of INDEX in the language in
// force: empty and plain without one, else sunken, grey with blue text.
// Called again after a language change, it replaces what it showed.
void vFkt_HilfeFeld(QLabel *label, T_INTEGER16 index);

// The zone a value-entry dialog reads and writes: the current zone when it
// names a circuit (0..15), else 0 (general parameters, board labels).
T_INTEGER16 i16Fkt_EingabeZone();

// Parameters whose value is a secret: never shown, never logged.
bool bFkt_IstGeheimerParameter(T_INTEGER16 index);
// What a tile shows instead of a secret value.
extern const QString GEHEIM_TEXT;

// The unit a keypad shows a number entry of INDEX in: the quantity the
// parameter holds and the unit of it in force when the keypad opened.
struct sEingabeEinheit {
    eEinheitGroesse groesse = eEinheitGroesse::Keine;
    T_INTEGER16 einheit = 0;
};
sEingabeEinheit stFkt_EingabeEinheit(T_INTEGER16 index);

// What a numeric keypad shows and checks of INDEX in ZONE, all of one unit:
// read wholly before or wholly after a unit change another thread is
// making. WERT the value in RAM, UNTEN and OBEN its limits, EXP its
// decimals, EINHEIT the unit they are in and EINHEITTEXT its name as the
// value lists give it; ALTERTEXT the value as the keypad compares the
// entry with it (no blank, no unit; empty for a secret, so that every
// entry counts as a change and nothing of it reaches the screen); PUNKT
// whether a number entry offers ".".
// The old value WERT of INDEX with EXP decimals as sTastenfeldWerte gives
// it (in the language in force: an OFF value reads as its OFF text).
QString sFkt_TastenfeldAlterText(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER32 exp);
struct sTastenfeldWerte {
    sEingabeEinheit einheit;
    QString einheitText;
    T_INTEGER32 wert = 0, unten = 0, oben = 0, exp = 0;
    QString alterText;
    bool punkt = true;
};
sTastenfeldWerte stFkt_TastenfeldLaden(T_INTEGER16 index, T_INTEGER16 zone);

// Writes a number entry WERT of INDEX in ZONE (AUS: the OFF entry, the
// lower limit in force), typed in unit E, as an operator's edit: under the
// unit lock, so that no unit change another writer makes comes between,
// WERT converted into the unit in force as a unit change converts a value
// (when another writer changed it since the keypad opened), checked against
// the limits in force (the lower limit itself only where MITUNTEN, that is
// with an OFF key), then put_parameter_pre with SPEICHERN. Result: 0
// written (*ALT the value before, in the unit in force, for the change
// log), 1 above, -1 below the limits (nothing written), 2 refused by the
// parameter layer. GUI thread.
int i32Fkt_EingabeSchreiben(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, bool aus, sEingabeEinheit e,
                            bool mitUnten, T_INTEGER32 *alt);

// After put_parameter_pre took a change of INDEX in ZONE: logs the value
// now in RAM against ALTERWERT (nothing when it did not change).
void vFkt_AenderungLoggen(T_INTEGER16 index, T_INTEGER16 zone, eDFTexte name, T_INTEGER32 alterWert);
