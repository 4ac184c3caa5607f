/*
 * Shows the unit's live readings as two pages of rows, each row being a separator, a heading, a
 * lamp for bits of a status word, or a value with its unit. A page lays its rows out from a menu
 * table, fills them all in one load, and then a timer refreshes two rows per tick in rotation. Row
 * setters only note lamp and value state and ask for a repaint; the paint applies it to the
 * labels. Texts go through a cache that the load fills beforehand and a language change empties.
 * Copies of the status words tell a tick whether a lamp has changed.
 */
#include "Application/Anzeigen/AnzeigeProzessWerte.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/ClickButton.h"
#include "global.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace {

// Property bits of a list item.
constexpr T_INTEGER16 FETT = 0x4;
// A row with this bit shows a lamp for StatusBit; its ParamIndex is then not read as a value.
constexpr T_INTEGER16 LED = 0x8;
constexpr T_INTEGER16 EINGANG = 0x10;  // 0x20 (an output) is not tested here
constexpr T_INTEGER16 ERWEITERT = 0x40;  // status word (input) or extended outputs (output)
constexpr T_INTEGER16 DIAGNOSE = 0x100; // inputs of the diagnosis board

// The last parameter of the unit itself; rows beyond it are not refreshed.
constexpr T_INTEGER16 LETZTER_EIGENER_PARAMETER = EN_TEMP_IN;

const QString SCHWARZ = QStringLiteral("color:black;");
const QString ROT = QStringLiteral("color:red;");

QFont Schrift(bool fett)
{
    QFont f = GemeinsameSchrift(fett);
    f.setPixelSize(14);
    return f;
}

// Setting a style sheet makes Qt polish the widget again even when the text is equal, and the
// refresh calls this for each value row it visits, so an unchanged style is skipped.
void SetzeStil(QLabel *l, const QString &stil)
{
    if (l->styleSheet() != stil)
        l->setStyleSheet(stil);
}

} // namespace

// ---- ProzessEintrag ----

ProzessEintrag::ProzessEintrag(QWidget *parent) : QGroupBox(parent)
{
    setStyleSheet(QStringLiteral("border: none;"));
    LProzess = new QLabel(this);
    LProzess->setGeometry(2, 2, 180, 30);
    LProzess->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LProzess->setFont(Schrift(false));
    LValue = new QLabel(this);
    // The narrow field ends at 232, where the lamp label begins; the row itself is 257 wide.
    LValue->setGeometry(192, 2, 40, 30);
    LValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LValue->setFont(Schrift(false));
    LOnOff_LED = new QLabel(this);
    LOnOff_LED->setGeometry(232, 2, 20, 30);
    LOnOff_LED->setAlignment(Qt::AlignCenter);
}

// Only records the state and schedules a paint; Anwenden does the work on the labels. LED: 1
// green, 2 red, 3 grey, anything else no lamp. VALUE: 1 narrow field beside the lamp, 2 wide
// field, anything else no field.
void ProzessEintrag::SetzeZustand(int led, int value)
{
    if (led == LED_Status && value == ValueStatus)
        return;
    LED_Status = led;
    ValueStatus = value;
    update();
}

void ProzessEintrag::SetzeName(const QString &text)
{
    LProzess->setText(text);
    Einpassen(LProzess);
}

void ProzessEintrag::SetzeWert(const QString &text)
{
    if (LValue->text() == text)
        return;
    LValue->setText(text);
    Einpassen(LValue);
}

// Picks the largest font from 14 down to 11 pixels at which the text fits the label, counting only
// the part of the label inside the row. A field at x 185 that is 80 wide would end at 265, so in a
// row of 257 only 72 pixels count.
void ProzessEintrag::Einpassen(QLabel *l)
{
    const int breite = std::min(l->x() + l->width(), width()) - l->x();
    QFont f = l->font();
    int pixel = 14;
    f.setPixelSize(pixel);
    // 11 is the floor and is taken unmeasured, so a text still too long at that size is cut off by
    // the label.
    while (pixel > 11 && QFontMetrics(f).horizontalAdvance(l->text()) > breite)
        f.setPixelSize(--pixel);
    if (l->font().pixelSize() != pixel)
        l->setFont(f);
}

void ProzessEintrag::paintEvent(QPaintEvent *event)
{
    Anwenden();
    QGroupBox::paintEvent(event);
}

// Brings the three labels in line with the noted state, and returns at once when nothing differs
// from the state last applied. LadeWerte sets LED_StatusAlt to 77, which no lamp state uses, to
// force a full pass.
void ProzessEintrag::Anwenden()
{
    if (LED_Status == LED_StatusAlt && ValueStatus == ValueStatusAlt && isLinie == isLinieAlt &&
        bMoreSpace == bMoreSpaceAlt)
        return;
    LED_StatusAlt = LED_Status;
    ValueStatusAlt = ValueStatus;
    isLinieAlt = isLinie;
    bMoreSpaceAlt = bMoreSpace;
    if (isLinie) {
        LProzess->hide();
        LValue->hide();
        LOnOff_LED->hide();
        return;
    }
    // Indexed by LED_Status; entry 0 only fills the gap and is kept out by the range test below.
    static const char *const bilder[] = {nullptr, ":images/Allgemein/LED_gruen", ":images/Allgemein/LED_rot",
                                         ":images/Allgemein/LED_grau"};
    if (LED_Status >= 1 && LED_Status <= 3) {
        LOnOff_LED->setPixmap(QPixmap(QString::fromLatin1(bilder[LED_Status])));
        LOnOff_LED->setEnabled(LED_Status != 3);
        LOnOff_LED->show();
    } else {
        LOnOff_LED->hide();
    }
    LProzess->show();
    if (ValueStatus == 1) {
        LValue->resize(35, 30);
        LValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LValue->show();
    } else if (ValueStatus == 2) {
        LValue->resize(80, 30);
        LValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // At x 172 the 80 pixels end at 252, inside the row. From x 192 they would end at 272, and
        // only 65 would be usable.
        if (bMoreSpace)
            LValue->move(172, 2);
        LValue->show();
    } else {
        LValue->hide();
    }
    // The width or position may have changed since SetzeWert fitted the text, so it is measured
    // again.
    Einpassen(LValue);
}

// ---- AnzeigeProzessListe ----

AnzeigeProzessListe::AnzeigeProzessListe(const sProzessListeArt &art, QWidget *parent) : QDialog(parent), Art(art)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #efebe7;"));
    SeitenKarussell::Platziere(Art.seite, this, &ButtonLinks, &ButtonRechts, &ActDots);
    // Either key may be absent, depending on the page's place in the carousel, so each is tested
    // before it is connected.
    if (ButtonLinks)
        connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeProzessListe::OnButton_Links_clicked);
    if (ButtonRechts)
        connect(ButtonRechts, &QPushButton::clicked, this, &AnzeigeProzessListe::OnButton_Rechts_clicked);

    static const int spaltenX[] = {8, 273, 538};
    for (int r = 0; r < ZEILEN; ++r) {
        // Rows fill column by column; spalte2 and spalte3 are the first rows of the second and
        // third column. With spalte2 = 11, row 13 is the third of its column and lies at y = 7 +
        // 24 * 2 = 55.
        const int spalte = r < Art.spalte2 ? 0 : r < Art.spalte3 ? 1 : 2;
        const int erste = spalte == 0 ? 0 : spalte == 1 ? Art.spalte2 : Art.spalte3;
        ProEintrag[r] = new ProzessEintrag(this);
        ProEintrag[r]->setGeometry(spaltenX[spalte], 7 + 24 * (r - erste), 257, Art.zeilenHoehe);
        TabIndex16[r] = r;
    }
    // Noted before the load, so that the first tick does not take the language for a changed one
    // and load everything twice.
    TexteSprache = para(SPRACHE_WAHL);
    LadeWerte();
    if (!Art.liste2) {
        AktuellerIstwertAlt = AktuellerIstwert.load();
        SetStatusAlt = set_status2.load();
    }
    // Started after LadeWerte, so a tick finds each row filled and its texts cached.
    TimerProWerte = new QTimer(this);
    connect(TimerProWerte, &QTimer::timeout, this, &AnzeigeProzessListe::TimerProzesswerte);
    TimerProWerte->start(Art.taktMs);
}

// Fetches a text once and then serves it from the cache. The key holds MODUS in its low four bits,
// so MODUS must stay below 16: id 5 with modus 1 gives 81. The reference points into the cache and
// must not be kept across Texte.clear().
const QString &AnzeigeProzessListe::Text(T_INTEGER32 id, T_INTEGER32 modus)
{
    const qint64 schluessel = (qint64(id) << 4) | modus;
    auto it = Texte.constFind(schluessel);
    if (it == Texte.constEnd())
        it = Texte.insert(schluessel, sFkt_DfText(id, modus));
    return it.value();
}

const QString &AnzeigeProzessListe::AuswahlText(T_INTEGER16 para, T_INTEGER32 wert)
{
    // Bit 48 keeps these keys apart from those of Text, which stay below bit 36. The unsigned cast
    // confines a negative value to the low 32 bits; sign extension would otherwise overwrite the
    // parameter in bits 32 to 47.
    const qint64 schluessel = (qint64(1) << 48) | (qint64(para) << 32) | T_UNSIGNED32(wert);
    auto it = Texte.constFind(schluessel);
    if (it == Texte.constEnd())
        it = Texte.insert(schluessel, sFkt_AuswahlText(para, wert, DF_ZEILEN_BLANK));
    return it.value();
}

QString AnzeigeProzessListe::Zahl(T_INTEGER32 wert, int exp, T_INTEGER16 para)
{
    if (bFkt_WertIstAus(para, wert))
        return Text(T1109_OFF, DF_ERSTE_ZEILE);
    QString text;
    CreateZahlenString(wert, exp, text, para, true, FALSE);
    return text;
}

QString AnzeigeProzessListe::MitEinheit(T_INTEGER32 wert, int exp, T_INTEGER16 para)
{
    if (bFkt_WertIstAus(para, wert))
        return Zahl(wert, exp, para); // the OFF text goes without unit
    T_INTEGER32 modus = DF_ERSTE_ZEILE;
    // Gets the addresses of value and exponent because a value shown in psi is replaced by its
    // converted form. The result is the text id of the unit, or T001_Leertext when the parameter
    // keeps its own unit.
    const T_INTEGER32 psi = i32Fkt_InPsiGezeigt(para, &wert, &exp);
    // After a conversion the number no longer matches the parameter's own scaling, so it is
    // formatted without a parameter index.
    QString text = Zahl(wert, exp, psi != T001_Leertext ? T_INTEGER16(KEIN_PARA_INDEX) : para);
    const T_INTEGER32 einheit = psi != T001_Leertext ? psi : i32Fkt_EinheitTextId(para, &modus);
    if (einheit != T001_Leertext && !Text(einheit, modus).isEmpty())
        text += QChar(0x202F) + Text(einheit, modus);
    // U+202F is a narrow no-break space, which keeps number and unit together.
    return text;
}

// Some rows of the second list serve another purpose in certain configurations and then need
// another name. With KONF_OEL_WASSER_KAELTE at 2, for instance, T748 gives way to T1136. Only
// LadeWerte asks, so a changed configuration shows its new names at the next load.
eDFTexte AnzeigeProzessListe::CheckIndexDataFlash(eDFTexte IndexDF)
{
    const bool kaelte = para(KONF_OEL_WASSER_KAELTE) == 2;
    switch (IndexDF) {
    case T733_ProzesswKuehlwasserabfluss:
        return para(EN_CW_OUTLET) == 0 && para(TANK_TEMP_CTR) == 1 ? T1186_ProcessTanktemperatur : IndexDF;
    case T735_ProzesswTempSchaltkasten:
        return kaelte ? T963_Prozesswert_Frostschutz : IndexDF;
    case T740_ProzesswDavozer_Eingang_EA_26:
        return para(KONF_EA26) == 2 ? T367_ProzessView_StroemungsW : IndexDF;
    case T748_ProzesswSTBAktiv:
        return kaelte ? T1136_HochdruckPressostat : IndexDF;
    case T757_ProzesswEntriegelungTempBegrenzer:
        return kaelte ? T1209_ProcessTankregelung : IndexDF;
    default:
        return IndexDF;
    }
}

// The parameter a row really shows. On the first list PUMP_VALVE_MODE decides: at 0 the Y_VALVE2
// row gets no parameter and LadeWerte turns it into an empty row; otherwise the Y_PUMPE row reads
// Y_PUMPE2. Load and refresh must both go through here, or a row would switch values after its
// first tick.
T_INTEGER16 AnzeigeProzessListe::ZeilenParameter(const sMenuItem &item) const
{
    const T_INTEGER16 p = item.ParamIndex;
    if (Art.liste2)
        return p;
    if (p == Y_PUMPE && para(PUMP_VALVE_MODE) != 0)
        return Y_PUMPE2;
    if (p == Y_VALVE2 && para(PUMP_VALVE_MODE) == 0)
        return KEIN_PARA_INDEX;
    return p;
}

// ERWEITERT means a different word for inputs than for outputs, so EINGANG is tested first.
T_UNSIGNED16 AnzeigeProzessListe::Wort(T_INTEGER16 eigenschaft)
{
    if (eigenschaft & EINGANG) {
        if (eigenschaft & ERWEITERT)
            return u16ExtStatus.load();
        if (eigenschaft & DIAGNOSE)
            return u16ExtKonDia.load();
        return u16ExtKontakte.load();
    }
    return (eigenschaft & ERWEITERT) ? u16_OutWord_Erw.load() : u16_OutWord.load();
}

// Must choose by the same tests as Wort, since a tick compares the two results bit by bit. Returns
// a reference so that ZeigeLed can update the copy.
T_UNSIGNED16 &AnzeigeProzessListe::WortAlt(T_INTEGER16 eigenschaft)
{
    if (eigenschaft & EINGANG) {
        if (eigenschaft & ERWEITERT)
            return u16ExtStatusAlt;
        if (eigenschaft & DIAGNOSE)
            return u16ExtKonDiaAlt;
        return u16ExtKontakteAlt;
    }
    return (eigenschaft & ERWEITERT) ? u16_OutWordErwAlt : u16_OutWordAlt;
}

void AnzeigeProzessListe::ZeigeLed(int r, T_INTEGER16 eigenschaft, T_UNSIGNED16 maske)
{
    const bool gesetzt = (Wort(eigenschaft) & maske) != 0;
    T_UNSIGNED16 &alt = WortAlt(eigenschaft);
    // Replaces only this row's bits, because other rows share the word and must still find their
    // own changes. With a copy of 0x9 and mask 0x6, "set" gives 0xF and "not set" gives 0x9. Both
    // mask bits are set even if only one is live.
    alt = T_UNSIGNED16((alt & ~maske) | (gesetzt ? maske : 0));
    // The status word's set bits are faults.
    const bool statusWort = (eigenschaft & EINGANG) && (eigenschaft & ERWEITERT);
    const bool gruen = statusWort ? !gesetzt : gesetzt;
    // On and off in the words the parameter tiles use (EIN/AUS, ON/OFF).
    ProEintrag[r]->SetzeWert(statusWort ? (gesetzt ? QStringLiteral("error") : QStringLiteral("okay"))
                                        : Text(gesetzt ? T129_EIN_LANG : T130_AUS_LANG, DF_ERSTE_ZEILE));
    ProEintrag[r]->SetzeZustand(gruen ? 1 : 2, 1);
}

// The text for the value of parameter P. REFRESH is false during a load, which keeps the heating
// value from being blanked by its blink phase at that moment.
QString AnzeigeProzessListe::WertText(T_INTEGER16 p, bool refresh)
{
    iValue = get_parameter_pre(p, 0, LESE_RAM, true);
    iExp = i8Fkt_GetScanExp(p);
    // The flow shows dashes while there is no reading to present, and alternates between dashes
    // and nothing while df_blink_flag is set. The order matters: an unset ses_ein_flag wins over
    // blinking.
    if (p == ISTWERT_DURCHFLUSS) {
        if (!ses_ein_flag.load())
            return QStringLiteral("----");
        if (df_blink_flag.load())
            return blink_flag.load() ? QStringLiteral("----") : QString();
        if (para(LECKSTOP_BETRIEB) != 0 || ls_flag.load() || change_aktiv.load())
            return QStringLiteral("----");
        return MitEinheit(i32Fkt_DurchflussAnzeige(iValue), iExp, p);
    }
    if (p == Y_AKT && refresh) {
        if (HeizenReduktionStartAktiv.load() && blink2_flag.load())
            return QString();
        return MitEinheit(iValue, 0, p);
    }
    if (dr_parameter[p].StatusAnzeige & ANZEIGE_AUSWAHL) {
        if (p != SET_STATUS)
            return AuswahlText(p, iValue);
        // The text follows the set-point source in set_status2, not the value of the parameter
        // itself. Sources 4 and 5 share one text.
        switch (set_status2.load()) {
        case 0: TextPointerIndex = T139_ScanSollwert1; break;
        case 1: TextPointerIndex = T140_ScanSollwert2; break;
        case 2: TextPointerIndex = T282_AktSollwertExtern; break;
        case 3: TextPointerIndex = T281_AktSollwertProgramm; break;
        case 4:
        case 5: TextPointerIndex = T283_AktSollwertInterface; break;
        default: break; // the text last shown
        }
        return Text(TextPointerIndex, DF_ZEILEN_BLANK);
    }
    // Applies to the second list only. The doubling keeps the exponent: a raw value of 50 is
    // formatted as 100, so 5.0 becomes 10.0 mA.
    if (p == ISTWERT_OUT && Art.liste2 && para(ANALOG_IN_04_20MA_02_10V) < 2) {
        // A current output: 0..10 V of the value stand for 0..20 mA.
        qTempString = Zahl(2 * iValue, iExp, p);
        return qTempString + QChar(0x202F) + QStringLiteral("mA");
    }
    return MitEinheit(iValue, iExp, p);
}

// Fills the cache under the same keys WertText looks up later, so a choice that changes during a
// tick needs no fetch.
void AnzeigeProzessListe::HoleTexteVorab(T_INTEGER16 para)
{
    // The range test has to come first, since PARA indexes dr_parameter in the last condition.
    if (para < 0 || para >= ANZ_PARAMETER_ZEILEN || !(dr_parameter[para].StatusAnzeige & ANZEIGE_AUSWAHL))
        return;
    if (para == SET_STATUS) {
        for (eDFTexte t : {T139_ScanSollwert1, T140_ScanSollwert2, T282_AktSollwertExtern, T281_AktSollwertProgramm,
                           T283_AktSollwertInterface})
            Text(t, DF_ZEILEN_BLANK);
        return;
    }
    for (T_INTEGER32 v = 0; v < i16Fkt_AuswahlAnzahl(para); ++v)
        AuswahlText(para, v);
}

// Builds every row anew from the menu table: at construction, after a language change, and on the
// first list when the set-point source or the selected actual value changes.
void AnzeigeProzessListe::LadeWerte()
{
    // Every text a later tick may show is fetched here: the LED and OFF
    // words and, row by row, the choices of a choice row.
    for (eDFTexte t : {T129_EIN_LANG, T130_AUS_LANG, T1109_OFF})
        Text(t, DF_ERSTE_ZEILE);
    for (int r = 0; r < ZEILEN; ++r) {
        ProzessEintrag *z = ProEintrag[r];
        TabIndex16[r] = r;
        tmpMenuEntry = Art.menu->pMenuItems;
        const sMenuItem &item = tmpMenuEntry[r];
        IndexPara = ZeilenParameter(item);
        IndexDF = Art.liste2 ? CheckIndexDataFlash(item.DataFlash_ParaTextIndex) : item.DataFlash_ParaTextIndex;
        Eigenschaft = item.ParaEigenschaft;
        BitStelle = item.StatusBit;
        // The load may move the value field: the next paint lays the row
        // out anew.
        z->LED_StatusAlt = 77;
        z->update();
        // A lamp row needs no parameter, so a missing index makes a separator only when the LED
        // bit is clear.
        if (IndexDF == T001_Leertext || (IndexPara == KEIN_PARA_INDEX && !(Eigenschaft & LED))) {
            z->isLinie = true;
            continue;
        }
        z->isLinie = false;
        z->bMoreSpace = false;
        const bool ueberschrift = IndexPara == INV_PARA_INDEX && !(Eigenschaft & LED);
        z->LProzess->setFixedWidth(ueberschrift ? 210 : 190);
        z->LProzess->setFont(Schrift(Eigenschaft & FETT));
        z->LProzess->setStyleSheet(QString());
        // Undoes an earlier move to 172 or 185; the row may be of another kind after this load.
        z->LValue->move(192, 2);

        if (Eigenschaft & LED) {
            const bool da = ist_LED_vorhanden(Eigenschaft, T_UNSIGNED16(BitStelle));
            z->LProzess->setEnabled(da);
            if (da) {
                ZeigeLed(r, Eigenschaft, T_UNSIGNED16(BitStelle));
            } else {
                // A lamp missing from this configuration gets the grey picture and no word, with
                // its name disabled.
                z->SetzeWert(QString());
                z->SetzeZustand(3, 1);
            }
        } else if (ueberschrift) {
            z->LProzess->setEnabled(true);
            z->SetzeZustand(0, 0);
        } else {
            const bool da = ist_parameter_vorhanden(IndexPara, -1, 0);
            z->LProzess->setEnabled(da);
            z->SetzeZustand(0, 2);
            // Choice texts are words and need more room than numbers, so the name gives up 20
            // pixels and the value starts 7 pixels further left.
            if (da && (dr_parameter[IndexPara].StatusAnzeige & ANZEIGE_AUSWAHL)) {
                z->LProzess->setFixedWidth(170);
                z->LValue->move(185, 2);
            }
            if (da)
                HoleTexteVorab(IndexPara);
            const QString text = da ? WertText(IndexPara, false) : QStringLiteral("---");
            z->SetzeWert(text);
                if (da && !Art.liste2 && IndexPara == ISTWERT_DURCHFLUSS && !text.isEmpty() && text.at(0).isDigit())
                z->bMoreSpace = true;
        }
        z->SetzeName(Text(IndexDF, DF_ERSTE_ZEILE));
    }
}

// Refreshes one row per call and wraps to row 0 after the last. The index moves on before any
// return, so a row that is skipped cannot hold up the rotation.
void AnzeigeProzessListe::AktuallisiereProzesswert()
{
    indexZeile = indexZeile >= ZEILEN - 1 ? 0 : indexZeile + 1;
    if (Art.liste2 && indexZeile == 0)
        CheckForDialogBox();
    ProzessEintrag *z = ProEintrag[indexZeile];
    const sMenuItem &item = Art.menu->pMenuItems[TabIndex16[indexZeile]];
    if (item.ParamIndex > LETZTER_EIGENER_PARAMETER || item.DataFlash_ParaTextIndex == T001_Leertext)
        return;
    const T_INTEGER16 p = ZeilenParameter(item);
    if (item.ParaEigenschaft & LED) {
        const T_UNSIGNED16 maske = T_UNSIGNED16(item.StatusBit);
        if (!ist_LED_vorhanden(item.ParaEigenschaft, maske))
            return;
        // A row on several bits (the rotation field's two) shows whether any
        // is set: one set bit of two is no change from the row's "set".
        const bool live = (Wort(item.ParaEigenschaft) & maske) != 0;
        if (live != ((WortAlt(item.ParaEigenschaft) & maske) != 0))
            ZeigeLed(indexZeile, item.ParaEigenschaft, maske);
        return;
    }
    if (p < 0 || !ist_parameter_vorhanden(p, -1, 0))
        return; // separator, heading, or not in this configuration
    // P is known not to be negative here, so the unsigned cast keeps its value.
    const T_UNSIGNED16 sensor = u16GetSensorStatus(T_UNSIGNED16(p));
    if (sensor & (STATUS_UEBERLAUF | STATUS_UNTERLAUF)) {
        // The external sensor is often simply not connected: no fault.
        const bool offen = !Art.liste2 && p == ISTWERT_EXT && (sensor & STATUS_UEBERLAUF);
        // Only an overflow on the external sensor of the first list counts as not connected; an
        // underflow there still shows a red "fail".
        SetzeStil(z->LProzess, offen ? SCHWARZ : ROT);
        z->SetzeWert(offen ? QStringLiteral("---") : QStringLiteral("fail"));
        return;
    }
    // Takes the red away again once the sensor reads within its range.
    SetzeStil(z->LProzess, SCHWARZ);
    z->SetzeWert(WertText(p, true));
}

void AnzeigeProzessListe::TimerProzesswerte()
{
    // A language change (from the remote interface while the page shows)
    // fetches the texts anew, once.
    if (para(SPRACHE_WAHL) != TexteSprache) {
        // The cache keys carry no language, so the cache must be emptied before the load, or the
        // old texts would be found again.
        TexteSprache = para(SPRACHE_WAHL);
        Texte.clear();
        LadeWerte();
    }
    // Two calls per tick move the rotation on by two rows, so a full round takes about ZEILEN / 2
    // ticks.
    AktuallisiereProzesswert();
    AktuallisiereProzesswert();
    if (Art.liste2) {
        CheckForDialogBox();
        return;
    }
    // Since a tick advances two rows, it may step over any single number. Testing neighbours in
    // pairs catches each place once per round, whether the index is odd or even.
    if (indexZeile == 0 || indexZeile == 1 || indexZeile == 15 || indexZeile == 16) {
        CheckForDialogBox();
    } else if ((indexZeile == 25 || indexZeile == 26) &&
               (set_status2.load() != SetStatusAlt || AktuellerIstwert.load() != AktuellerIstwertAlt)) {
        // The new state is stored before the load, so one change causes one reload.
        SetStatusAlt = set_status2.load();
        AktuellerIstwertAlt = AktuellerIstwert.load();
        LadeWerte();
    }
}

void AnzeigeProzessListe::OnButton_Links_clicked() { SeitenKarussell::Links(Art.seite, this); }
void AnzeigeProzessListe::OnButton_Rechts_clicked() { SeitenKarussell::Rechts(Art.seite, this); }

// ---- the two pages ----

AnzeigeProzessWerte::AnzeigeProzessWerte(QWidget *parent)
    : AnzeigeProzessListe({&MenuProzessListe, KARUSSELL_LISTE1, 48, 26, 11, 24, false}, parent)
{
}

// Has no behaviour of its own: the menu, the layout numbers and the closing true, which marks the
// second list, make all the difference from the first page.
AnzeigeProzessWerte2::AnzeigeProzessWerte2(QWidget *parent)
    : AnzeigeProzessListe({&MenuProzessListe2, KARUSSELL_LISTE2, 50, 28, 12, 24, true}, parent)
{
}
