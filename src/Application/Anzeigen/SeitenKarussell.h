#pragma once
// The page carousel of the operating screens. The pages form one row that
// the operator pages through with two arrow keys; page dots show where he
// is. Which pages take part follows GER_KONF_QVM_WQX:
//
//   page                    left arrow (x)      right arrow (x 617)        dots 1|2   dots else
//   distributor overview    none                distributor circuits       1 of 6     1 of 2
//   distributor circuits    5: overview         home (only with the unit)  2 of 6     2 of 2
//   home                    5: circuits (*)     list 1, stores 1           3 of 6     1 of 4
//   process list 1          0: home, stores 0   list 2, stores 2           4 of 6     2 of 4
//   process list 2          0: list 1, stores 1 trend, stores 3            5 of 6     3 of 4
//   trend                   10: list 2, stores 2 none                      6 of 6     4 of 4
//
//   (*) hidden with GER_KONF_QVM_WQX 0 (unit only).
//
// "stores n" puts n into bits 8-9 of STATUS_BUTTONS (with storage, the
// other bits kept), so that the navigation bar opens that page after a
// restart; moves between home and the distributor pages store nothing.
// Arrows are 178x50 at y 328, the dots centred at y 345. GUI thread only.

#include <QObject>

class ClickButton;
class LocationDots;
class QWidget;

enum eKarussellSeite {
    KARUSSELL_WV_ZONEN,     // MenuWasserVerteilerZonen
    KARUSSELL_WV_KREISLAUF, // MenuWasserVerteilerKreislauf
    KARUSSELL_GRUNDBILD,    // MenuIstwerte
    KARUSSELL_LISTE1,       // MenuProzessListe
    KARUSSELL_LISTE2,       // MenuProzessListe2
    KARUSSELL_TREND,        // MenuGraph
};

namespace SeitenKarussell {

// Page number (1-based) and page count shown by the dots of page SEITE
// under the configuration GER_KONF_QVM_WQX = GER_KONF. Outside the two
// configurations with unit and distributors each page counts in its own
// row: the unit's pages 1 to 4 of 4, the distributor pages 1 and 2 of 2,
// also where a remembered page leads to a page the configuration has not.
int Seite(eKarussellSeite seite, int gerKonf);
int Seiten(eKarussellSeite seite, int gerKonf);

// Creates on SCREEN (the page's 800x380 content screen) the arrows this
// page has, with their pictures, and the page dots; pointers of an arrow
// the page does not have stay null. An arrow the configuration hides is
// created hidden. The caller connects the arrows' clicked signals to its
// own slots, which call Links or Rechts.
void Platziere(eKarussellSeite seite, QWidget *screen, ClickButton **links, ClickButton **rechts,
               LocationDots **dots);

// The arrows' effect: switches from page SEITE to its left or right
// neighbour (AktMenu, then the screen factory with the neighbour's screen
// type, SCREEN as the present screen) and stores the page bits where the
// table says. A page without that neighbour does nothing.
void Links(eKarussellSeite seite, QWidget *screen);
void Rechts(eKarussellSeite seite, QWidget *screen);

} // namespace SeitenKarussell
