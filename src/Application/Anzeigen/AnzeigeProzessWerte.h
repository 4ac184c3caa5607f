#pragma once
// The two process-value lists of the page carousel: list 1
// (AnzeigeProzessWerte, MenuProzessListe: controller output, set point,
// temperatures, level switches, flow, pump, pressures, valve, pump and
// heating outputs) and list 2 (AnzeigeProzessWerte2, MenuProzessListe2:
// further temperatures, analog values, further inputs and outputs). They
// only show; no row can be edited.
//
// Each page shows items 0 to 36 of its menu as 37 rows in three columns;
// the item decides the row's kind:
//
//   item                            row
//   text T001_Leertext              separator (nothing shown)
//   property 0x8                    LED on StatusBit of a word: with 0x10 an
//                                   input word (0x40 u16ExtStatus, 0x100
//                                   u16ExtKonDia, else u16ExtKontakte), with
//                                   0x20 an output word (0x40 u16_OutWord_Erw,
//                                   else u16_OutWord); 0x200 chiller variant
//   parameter -1                    heading (name only)
//   any other parameter             value with its unit
//   property 0x4                    (any kind) name in the bold face
//
//   element          x, y            size
//   rows             8/273/538, 7+24i  257x26 (list 1), 257x28 (list 2)
//                    columns from row 0/11/24 (list 1), 0/12/24 (list 2)
//   arrows, dots     SeitenKarussell
//
// Row:  name (2,2) 190x30 (headings 210, choice rows 170), value (192,2)
// (LED rows 35 wide right-aligned, value rows 80 wide, (172,2) for list 1's
// flow, (185,2) for a choice), LED (232,2) 20x30; texts 14 px, smaller
// (down to 11 px) where a long one would not fit the part the row shows.
//
// The refresh timer (48 ms on list 1, 50 ms on list 2) refreshes two rows
// per tick, so a full pass over the 37 rows takes 18.5 ticks (888 ms,
// 925 ms). LED rows change only when their watched bits change, value rows
// turn their name red and read "fail" while their sensor is out of range.
// The texts a tick may show are fetched once (and once more after a change
// of the language), so no tick reads the language file. GUI thread only.

#include "Application/Anzeigen/SeitenKarussell.h"
#include "Application/Regler/Def.h"
#include "Application/Regler/Drpara.h"
#include "eDFTexte.h"

#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QString>

class ClickButton;
class LocationDots;
class QLabel;
class QTimer;
struct sMenu;
struct sMenuItem;

// One row. Its state (LED_Status, ValueStatus, isLinie, bMoreSpace) is
// set by the list; the row applies it to its labels when it is painted and
// the state differs from the one it applied last.
class ProzessEintrag : public QGroupBox {
    Q_OBJECT
public:
    explicit ProzessEintrag(QWidget *parent);

    // Sets the state and schedules a repaint when it changed.
    void SetzeZustand(int led, int value);
    // Sets the name or the value text. A text too wide for what the row
    // shows of its field is set smaller, down to 11 px, rather than cut.
    void SetzeName(const QString &text);
    void SetzeWert(const QString &text);

    QLabel *LProzess;   // name
    QLabel *LValue;     // value or state text
    QLabel *LOnOff_LED; // LED picture
    bool isLinie = false;
    int LED_Status = 0;  // 0 none, 1 green, 2 red, 3 grey (not fitted)
    int ValueStatus = 0; // 0 no value field, 1 LED row, 2 value row
    int LED_StatusAlt = 77, ValueStatusAlt = 77;
    bool bMoreSpace = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Anwenden();
    void Einpassen(QLabel *l);
    bool isLinieAlt = false;
    bool bMoreSpaceAlt = false;
};

// What tells the two lists apart.
struct sProzessListeArt {
    const sMenu *menu;
    eKarussellSeite seite;
    int taktMs;        // refresh period
    int zeilenHoehe;   // row height
    int spalte2, spalte3; // first rows of the second and third column
    bool liste2;
};

class AnzeigeProzessListe : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZEILEN = 37;

    AnzeigeProzessListe(const sProzessListeArt &art, QWidget *parent);
    void reject() override {} // no key or gesture closes the screen

    // Loads every row from the page's menu.
    void LadeWerte();
    // Refreshes the row after indexZeile (and moves indexZeile there).
    void AktuallisiereProzesswert();
    // List 2's name substitutions by configuration: the text id the row of
    // text IndexDF shows.
    static eDFTexte CheckIndexDataFlash(eDFTexte IndexDF);
    // Value text of a value row (load and refresh): REFRESH true on the
    // refresh, where the controller output blinks.
    QString WertText(T_INTEGER16 para, bool refresh);

    ProzessEintrag *ProEintrag[ZEILEN];
    int TabIndex16[ZEILEN];
    int indexZeile = 0;
    const sMenuItem *tmpMenuEntry = nullptr;
    T_INTEGER16 IndexPara = KEIN_PARA_INDEX;
    eDFTexte IndexDF = T001_Leertext;
    T_INTEGER16 Eigenschaft = 0;
    T_INTEGER16 BitStelle = 0;
    T_UNSIGNED16 u16ExtKontakteAlt = 0, u16ExtStatusAlt = 0, u16ExtKonDiaAlt = 0, u16_OutWordAlt = 0,
                 u16_OutWordErwAlt = 0;
    T_INTEGER32 iValue = 0;
    int iExp = 0;
    QString qTempString;
    ClickButton *ButtonLinks = nullptr, *ButtonRechts = nullptr;
    LocationDots *ActDots = nullptr;
    QTimer *TimerProWerte;

    // List 1: the set-point source text last shown and the values of
    // set_status2 and AktuellerIstwert at the last load.
    eDFTexte TextPointerIndex = T139_ScanSollwert1;
    int SetStatusAlt = 0;
    int AktuellerIstwertAlt = 0;

public slots:
    void TimerProzesswerte();
    void OnButton_Links_clicked();
    void OnButton_Rechts_clicked();

private:
    // The word an LED row with property EIGENSCHAFT watches, and the copy
    // of it the refresh compares with.
    static T_UNSIGNED16 Wort(T_INTEGER16 eigenschaft);
    T_UNSIGNED16 &WortAlt(T_INTEGER16 eigenschaft);
    // Sets LED state and text of row R from the watched word.
    void ZeigeLed(int r, T_INTEGER16 eigenschaft, T_UNSIGNED16 maske);
    // The parameter ITEM's row shows after list 1's pump substitutions;
    // KEIN_PARA_INDEX where the row becomes a separator.
    T_INTEGER16 ZeilenParameter(const sMenuItem &item) const;
    // Texts fetched once (the language file is read only on a miss).
    const QString &Text(T_INTEGER32 id, T_INTEGER32 modus);
    const QString &AuswahlText(T_INTEGER16 para, T_INTEGER32 wert);
    // Fetches the choice texts a row of choice parameter PARA may show.
    void HoleTexteVorab(T_INTEGER16 para);
    // The value text without unit (the OFF text from the fetched ones), and
    // with its unit.
    QString Zahl(T_INTEGER32 wert, int exp, T_INTEGER16 para);
    QString MitEinheit(T_INTEGER32 wert, int exp, T_INTEGER16 para);

    sProzessListeArt Art;
    QHash<qint64, QString> Texte;
    T_INTEGER32 TexteSprache = 0; // SPRACHE_WAHL the texts were fetched in
};

class AnzeigeProzessWerte : public AnzeigeProzessListe {
    Q_OBJECT
public:
    explicit AnzeigeProzessWerte(QWidget *parent = nullptr);
};

class AnzeigeProzessWerte2 : public AnzeigeProzessListe {
    Q_OBJECT
public:
    explicit AnzeigeProzessWerte2(QWidget *parent = nullptr);
};
