/*
 * Holds the logic behind the keypads: building the typed text, turning it into a number and
 * writing it to the parameter. cTastenfeldEingabe keeps the entry and the caption of its sign or
 * separator key in step. stFkt_TastenfeldLaden fetches value, limits and unit together; that unit
 * goes back into i32Fkt_EingabeSchreiben, which converts the entry if another unit has come into
 * force meanwhile.
 */
#include "Application/Anzeigen/Tastenfeld.h"

#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WertEingabe.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/LogParaWrite.h"
#include "global.h"

#include <QLabel>

#include <algorithm>

const QColor SAVE_GRAU(177, 179, 180);
const QColor SAVE_BLAU(72, 184, 255);
// Stands for an empty entry. Text is never left as an empty string by the backspace key; it
// returns to this mark.
const QString cTastenfeldEingabe::LEER = QStringLiteral("_");
const QString GEHEIM_TEXT = QStringLiteral("****");

eEingabeArt eFkt_EingabeArt(T_INTEGER16 index)
{
    if (HatParameterDoppelPunkt(index))
        return EINGABE_STUNDEN_MINUTEN;
    if (HatParameterDatumPunkt(index))
        return EINGABE_DATUM;
    if (HatParameterIPPunkte(index))
        return EINGABE_IP;
    return EINGABE_ZAHL;
}

// A number starts with "-" on the key, since a sign can only come first; after the first character
// the key turns into the decimal point.
cTastenfeldEingabe::cTastenfeldEingabe(eEingabeArt art, int laengste, const QString &offText)
    : Art(art), Laengste(laengste), OffText(offText), Text(LEER)
{
    switch (art) {
    case EINGABE_ZAHL: MinusText = QStringLiteral("-"); break;
    case EINGABE_STUNDEN_MINUTEN: MinusText = QStringLiteral(":"); break;
    case EINGABE_DATUM: break;
    case EINGABE_IP: MinusText = QStringLiteral("."); break;
    }
}

void cTastenfeldEingabe::Zeichen(QChar c)
{
    // The length counts the entry as shown, "_" and the OFF text included.
    if (Text.size() > Laengste - 1)
        return;
    Anhaengen(c);
}

// The first character replaces the "_" or the OFF text instead of following it. The length is not
// checked here but in Zeichen.
void cTastenfeldEingabe::Anhaengen(QChar c)
{
    if (Text == LEER) {
        Text.clear();
        if (Art == EINGABE_ZAHL || Art == EINGABE_DATUM)
            MinusText = PunktText();
    }
    if (Text == OffText)
        Text.clear();
    Text.append(c);
}

// Returns false for a date not yet begun, for a minus sign and for a number without decimals.
// Otherwise it returns true, even when the entry already has all its separators and nothing is
// added.
bool cTastenfeldEingabe::Trennzeichen()
{
    if (Art == EINGABE_DATUM && Text == LEER)
        return false;
    QString t = (Text == LEER || Text == OffText) ? QString() : Text;
    switch (Art) {
    case EINGABE_ZAHL:
        // On an empty or OFF entry the key means minus. The caption changes at once, so the next
        // press asks for a decimal point.
        if (t.isEmpty()) {
            MinusText = PunktText();
            Text = QStringLiteral("-");
            return false;
        }
        if (!Punkt)
            return false;
        if (!t.contains(QLatin1Char('.')))
            Zeichen(QLatin1Char('.'));
        return true;
    case EINGABE_STUNDEN_MINUTEN:
        if (!t.contains(QLatin1Char(':')))
            Zeichen(QLatin1Char(':'));
        return true;
    case EINGABE_DATUM:
        // Allows two points: "24.12" has one and takes another, "24.12." takes no more. The IP
        // case below allows three in the same way.
        if (t.count(QLatin1Char('.')) <= 1)
            Zeichen(QLatin1Char('.'));
        return true;
    case EINGABE_IP:
        if (t.count(QLatin1Char('.')) <= 2)
            Zeichen(QLatin1Char('.'));
        return true;
    }
    return true;
}

// Removes the OFF text as a whole, other entries by one character: "5" becomes "_", and a number's
// key returns to minus so that a sign can be typed again.
void cTastenfeldEingabe::Ruecktaste()
{
    if (Text == OffText)
        Text = LEER;
    else if (Text != LEER)
        Text.chop(1);
    if (Text.isEmpty())
        Text = LEER;
    if (Text == LEER && Art == EINGABE_ZAHL)
        MinusText = QStringLiteral("-");
}

void cTastenfeldEingabe::Aus(bool hatAus)
{
    if (!hatAus)
        return;
    Text = OffText;
    if (Art == EINGABE_ZAHL)
        MinusText = QStringLiteral("-");
}

void cTastenfeldEingabe::Loeschen()
{
    Text = LEER;
    if (Art == EINGABE_ZAHL)
        MinusText = QStringLiteral("-");
}

// Compares before OffText is replaced; an entry showing OFF must change with it, or it would no
// longer be recognised as OFF.
void cTastenfeldEingabe::NeuerOffText(const QString &offText)
{
    if (Text == OffText)
        Text = offText;
    OffText = offText;
}

// A number without decimals gets an empty caption, matching Trennzeichen, which then ignores the
// key.
QString cTastenfeldEingabe::PunktText() const
{
    return Art != EINGABE_ZAHL || Punkt ? QStringLiteral(".") : QString();
}

bool cTastenfeldEingabe::Veraendert(const QString &alterWert) const { return Text != alterWert && Text != LEER; }

bool bFkt_NimmtPunkt(T_INTEGER16 index, int exp)
{
    return exp > 0 || index == SOLLWERT2 || index == ZUGANG_HARLOW_SERVICE;
}

bool bFkt_ZuVieleNachkommastellen(const QString &eintrag, int exp)
{
    const int punkt = eintrag.indexOf(QLatin1Char('.'));
    // "12.345" has 6 - 2 - 1 = 3 decimals, too many for exp 2. A trailing point, as in "12.",
    // counts as none, and a negative exp is treated as 0.
    return punkt >= 0 && eintrag.size() - punkt - 1 > std::max(exp, 0);
}

QString sFkt_NachkommaMeldung(int exp)
{
    if (exp <= 0)
        return sFkt_DfText(T1381_NurGanzeZahlen, DF_GANZ);
    if (exp == 1)
        return sFkt_DfText(T1382_HoechstensEineNachkommastelle, DF_GANZ);
    return sFkt_DfText(T1383_HoechstensNachkommastellen, DF_GANZ).replace(QLatin1Char('#'), QString::number(exp));
}

// EXP matters for plain numbers only; the other kinds have a fixed format.
qint64 i64Fkt_EingabeWert(eEingabeArt art, const QString &eintrag, int exp)
{
    switch (art) {
    case EINGABE_STUNDEN_MINUTEN: return iErstelleWertAusAnzeigeDoppelPunkt(eintrag);
    case EINGABE_DATUM: return iErstelleWertAusAnzeigeDate(eintrag);
    case EINGABE_IP: return qint64(iErstelleWertAusAnzeigeIPAdresse(eintrag));
    case EINGABE_ZAHL: break;
    }
    return iErstelleWertAusAnzeige(eintrag, exp);
}

QString sFkt_AuswahlText(T_INTEGER16 index, T_INTEGER32 v, T_INTEGER32 modus)
{
    if (index == SPRACHE_WAHL)
        return sFkt_DfSprachText(v, modus);
    // Stored values stay within the limits, but a list shorter than a
    // limit must not be read past its end.
    if (v < 0 || v >= i16Fkt_AuswahlAnzahl(index))
        return QString::number(v);
    return sFkt_DfText(dr_parameter[index].p16_TextIndexSonderTxt[v], modus);
}

void vFkt_HilfeFeld(QLabel *label, T_INTEGER16 index)
{
    // The font is shared and changed in place, so the size is set on each call; setFont gives the
    // label its own copy.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(18);
    label->setFont(f);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const T_UNSIGNED16 hilfe = index >= 0 && index < ANZ_PARAMETER_ZEILEN ? dr_parameter[index].u16_TextIndexHilfe
                                                                          : T_UNSIGNED16(T001_Leertext);
    const QString text = hilfe == T001_Leertext ? QString() : sFkt_DfText(hilfe, DF_GANZ);
    label->clear();
    // Frame and style are reset so that a label used before does not keep the box of an earlier
    // help text.
    if (text.isEmpty()) {
        label->setFrameStyle(QFrame::NoFrame);
        label->setStyleSheet(QString());
        return;
    }
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setStyleSheet(QStringLiteral("QLabel { background-color : #d8d8d8; color : blue; }"));
    label->setText(text);
}

// A zone outside 0..15 falls back to zone 0.
T_INTEGER16 i16Fkt_EingabeZone()
{
    const int zone = GetAktZone();
    return T_INTEGER16(zone >= 0 && zone < 16 ? zone : 0);
}

bool bFkt_IstGeheimerParameter(T_INTEGER16 index) { return index == VNC_PASSWD || index == SPERR_CODE; }

sEingabeEinheit stFkt_EingabeEinheit(T_INTEGER16 index)
{
    sEingabeEinheit e;
    e.groesse = eFkt_GroesseVon(index);
    e.einheit = i16Fkt_EinheitDer(e.groesse);
    return e;
}

QString sFkt_TastenfeldAlterText(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER32 exp)
{
    QString text;
    // For the password and the lock code the old value stays an empty text, so it is never put on
    // the screen from here.
    if (!bFkt_IstGeheimerParameter(index))
        CreateZahlenString(wert, exp, text, index, false, FALSE);
    return text;
}

sTastenfeldWerte stFkt_TastenfeldLaden(T_INTEGER16 index, T_INTEGER16 zone)
{
    sTastenfeldWerte w;
    const auto z = T_UNSIGNED8(zone);
    // Value, limits and decimals are read in one callback, so that they belong to the unit
    // recorded with them.
    vFkt_InEinerEinheit([&] {
        w.einheit = stFkt_EingabeEinheit(index);
        if (index >= 0 && index < ANZ_PARAMETER_ZEILEN)
            w.einheitText = sFkt_EinheitText(index);
        w.wert = get_parameter_pre(index, z, LESE_RAM, false);
        w.unten = get_scan_grenze(index, z, false);
        w.oben = get_scan_grenze(index, z, true);
        w.exp = i8Fkt_GetScanExp(index);
    });
    w.alterText = sFkt_TastenfeldAlterText(index, w.wert, w.exp);
    w.punkt = bFkt_NimmtPunkt(index, w.exp);
    return w;
}

// Returns 0 when written, 1 above the upper limit, -1 below the lower one and 2 when the parameter
// layer refuses the write. ALT is set only once the limits are passed.
int i32Fkt_EingabeSchreiben(T_INTEGER16 index, T_INTEGER16 zone, T_INTEGER32 wert, bool aus, sEingabeEinheit e,
                            bool mitUnten, T_INTEGER32 *alt)
{
    const auto z = T_UNSIGNED8(zone);
    // Held from the conversion to the write.
    const cEinheitenWarten warten(index);
    const T_INTEGER32 unten = get_scan_grenze(index, z, false);
    const T_INTEGER32 oben = get_scan_grenze(index, z, true);
    // Differs from e.einheit when the unit was switched after loading; the limits just read are in
    // the present unit, so the entry must be converted before it is compared.
    const T_INTEGER16 jetzt = i16Fkt_EinheitDer(e.groesse);
    if (aus) {
        // OFF is stored as the lower limit itself, so it passes the check below only with MITUNTEN
        // true.
        wert = unten;
    } else if (jetzt != e.einheit) {
        // Beyond 16 bits no unit's limit can hold it: refused as it stands.
        if (wert > INT16_MAX || wert < INT16_MIN)
            return wert > 0 ? 1 : -1;
        wert = i16Fkt_GroesseUmrechnen(e.groesse, T_INTEGER16(wert), e.einheit, jetzt);
    }
    if (wert > oben)
        return 1;
    // With a lower limit of 10, MITUNTEN accepts 10; without it 11 is the smallest value taken.
    if (wert < unten + (mitUnten ? 0 : 1))
        return -1;
    *alt = get_parameter_pre(index, z, LESE_RAM, false);
    return put_parameter_pre(index, zone, wert, SPEICHERN, true, false) ? 0 : 2;
}

// Call it after the write, because the new value is read back here; a negative zone is read as
// zone 0.
void vFkt_AenderungLoggen(T_INTEGER16 index, T_INTEGER16 zone, eDFTexte name, T_INTEGER32 alterWert)
{
    // The layer may have taken another value than the one typed (a side
    // effect corrects it, or refuses it with a message): log what is there.
    const T_INTEGER32 neu = get_parameter_pre(index, T_UNSIGNED8(zone < 0 ? 0 : zone), LESE_RAM, true);
    LogSaveParameter(index, name, alterWert, neu);
}
