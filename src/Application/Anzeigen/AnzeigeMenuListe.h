#pragma once
// The parameter list: every menu of the list kind as a column of six tiles,
// one per item present in this configuration, with keys to page through it
// and a back key. A tile shows a parameter's name, value and limits, or the
// name of a submenu. A tap opens the submenu in place or, when the edit lock
// allows, the editor the parameter's display kind asks for: the list keypad
// (AnzeigeNumbKey2), the choice tiles (AnzeigeKachelEingabe2) or the text
// keyboard. The tiles on the page refresh live, one tile per 200 ms tick:
// name, value, limits and unit as they would be loaded now (the tile being
// edited excepted; network addresses only under DHCP, every 12 s). A
// language or unit change made from outside reloads every tile at the next
// tick. An open keypad stays with its entry: its tile keeps the entry, and
// while the keypad takes numbers in a unit no longer in force also the
// limits in that unit; a new language renames the tile and redraws the
// keypad's texts. Open choice tiles close. The screen also opens the
// service and factory levels that the keypads request through
// u8SonderBefehl.
//
//   element          x, y        size     content
//   tiles 1..6       4, 5+62k    320x58   KachelButton
//   back             328, 5      60x60    Allgemein/zurueck
//   page up          328, 69     60x66    Allgemein/page_up
//   up               328, 135    60x66    Allgemein/up
//   indicator        328, 201    60x40    ScrollRad
//   down             328, 241    60x66    Allgemein/down
//   page down        328, 307    60x66    Allgemein/page_down
//   extra key        475, 67     250x60   T907 "Testlauf" / T911 "Dateien laden" (two factory menus)
//   editor           396, 5      400x380  keypad or choice tiles
//
// Made by the screen factory for the list menu types; submenus of the list
// kind and back steps between them reuse the same screen. GUI thread only.

#include "Application/Menu.h"

#include <QDialog>
#include <QList>
#include <QString>

class AnzeigeKachelEingabe2;
class AnzeigeNumbKey2;
class ButtonSimple;
class ClickButton;
class KachelButton;
class Keyboard;
class QLineEdit;
class QTimer;
class ScrollRad;

// The six tiles of the list screen on display, top to bottom.
extern QList<KachelButton *> PB;

// One slot of the list: a present item of the menu.
struct sListenEintrag {
    int IndexMenuListe;    // the item's number in the menu
    eDFTexte IndexDF;      // item text; T001_Leertext marks an empty slot
    eParameterTabelle IndexPara; // -1 for a submenu entry and an empty slot
    eZone Index_Zone;
};

class AnzeigeMenuListe : public QDialog {
    Q_OBJECT
public:
    static constexpr int SLOTS = 60;
    static constexpr int KACHELN = 6;

    explicit AnzeigeMenuListe(QWidget *parent = nullptr);
    ~AnzeigeMenuListe() override;
    void reject() override {} // no key or gesture closes the list

    Keyboard *lineEditkeyboard;
    QLineEdit *line;
    KachelButton *But1, *But2, *But3, *But4, *But5, *But6;
    ClickButton *ButZurueck, *But_PageUp, *But_Up, *But_Down, *But_PageDown;
    ScrollRad *LevelScrollRad;
    ButtonSimple *But_Diagnose;
    AnzeigeNumbKey2 *NumericKeyField = nullptr;
    AnzeigeKachelEingabe2 *AnzKachelEingabe = nullptr;
    QWidget *LastWindow = nullptr; // the editor open now
    QTimer *TimerMenuListe;
    QString qTempString;
    int index = 0;
    const sMenuItem *tmpMenuEntry = nullptr;
    int AnzahlGueltigerParameter = 0, NrGueltigerParameter = 0;
    int ZeilenOffset = 0, LastZeilenOffset = 0;
    eParameterTabelle IndexPara_1 = KEIN_PARA_INDEX;
    eDFTexte IndexDF_1 = T001_Leertext;
    eZone IndexZone_1 = ALLG;
    sListenEintrag ListenEintrag[SLOTS];
    int iParameterStandort = 0;
    int iValue = 0, iExp = 0;
    int valAlt = 0;
    qint64 iValueAlt[KACHELN];       // last address each tile's refresh showed
    int iAktualisierungstimer[KACHELN] = {};

    // The slots of AktMenu, the page, the position indicator.
    void ListeLaden();
    void TexteLaden();
    void ScrollRadAnzeigeLaden();
    void OnButtonEditClicked(int val);
    // The value text of parameter PARA in ZONE as its tile shows it.
    static QString sFkt_WertText(eParameterTabelle para, int zone, T_INTEGER32 wert);

public slots:
    void OnBut1Clicked();
    void OnBut2Clicked();
    void OnBut3Clicked();
    void OnBut4Clicked();
    void OnBut5Clicked();
    void OnBut6Clicked();
    void onButtonZurueckClicked();
    void OnButtonPageUpClicked();
    void OnButtonUpClicked();
    void OnButtonDownClicked();
    void OnButtonPageDownClicked();
    void OnButtonDiagnoseClicked();
    void TimingUpdate();
    void SaveText();
    void NoText();
    void KachelnInaktiv();
    void SetzeAktWert(const QString &NeuerWert);
    void LadeNeueListe();

public:
    // The tile being edited as when its keypad opened: the stored value,
    // its limits and unit in force, the value grey while nothing is typed
    // (the keypad opened again in another unit).
    void BearbeiteteKachelLaden();

private:
    // The language and units the tiles were last loaded in.
    struct sGezeigtMit {
        T_INTEGER32 sprache = 0, grad = 0, druck = 0, fluss = 0;
        static sGezeigtMit jetzt();
        bool operator==(const sGezeigtMit &o) const
        {
            return sprache == o.sprache && grad == o.grad && druck == o.druck && fluss == o.fluss;
        }
    } gezeigtMit;
    // Reloads the tiles after a language or unit change (see above).
    void FolgeAenderungen();
    KachelButton *Kachel(int m) const;
    bool SlotLeer(int slot) const;
    // An editor is open on the screen (one that closed stays hidden until
    // the next replaces it).
    bool EditorOffen() const;
    void SchliesseEditor();
    void Hoch(int zeilen);
    void Runter(int zeilen);
    void ZeigeListe();
    void ZeigeAktMenu();
};
