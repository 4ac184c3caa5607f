/*
 * Drives the row of operating pages that the arrow keys page through. One table, indexed by
 * eKarussellSeite, gives each page's menu, left arrow position and the page bits to store.
 * Platziere builds arrows and dots for a page; Links and Rechts step to the neighbouring table row
 * through Wechsle, which switches the screen first and stores the bits afterwards.
 */
#include "Application/Anzeigen/SeitenKarussell.h"

#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QPixmap>
#include <QtGlobal>

namespace {

struct sSeite {
    const sMenu *menu;
    int linksX;         // -1: no left arrow
    int linksSpeichert; // page bits the left arrow stores, -1 none
    int rechtsSpeichert;
};

// Rows in the order of eKarussellSeite; the right arrow is always at 617.
const sSeite seiten[] = {
    {&MenuWasserVerteilerZonen, -1, -1, -1},
    {&MenuWasserVerteilerKreislauf, 5, -1, -1},
    {&MenuIstwerte, 5, -1, 1},
    {&MenuProzessListe, 0, 0, 2},
    {&MenuProzessListe2, 0, 1, 3},
    {&MenuGraph, 10, 2, -1},
};
constexpr int ANZAHL = int(sizeof(seiten) / sizeof(seiten[0]));

bool mitVerteilerSeiten(int gerKonf) { return gerKonf == 1 || gerKonf == 2; }
// Relies on the enum listing both distributor pages before KARUSSELL_GRUNDBILD; the arrow tests
// below depend on the same order.
bool istVerteilerSeite(eKarussellSeite seite) { return seite < KARUSSELL_GRUNDBILD; }

bool hatLinks(eKarussellSeite seite) { return seite > KARUSSELL_WV_ZONEN; }
bool hatRechts(eKarussellSeite seite) { return seite < KARUSSELL_TREND; }

void SpeichereSeite(int n)
{
    const T_INTEGER32 alt = para(STATUS_BUTTONS);
    // Clears bits 8-9 and adds N there: 0x345 with N 2 becomes 0x045, then 0x245. N must stay
    // within 0..3, or it would carry into bit 10.
    put_parameter(STATUS_BUTTONS, 0, T_INTEGER16((alt & ~0x300) + n * 0x100), SPEICHERN, FALSE);
}

void Wechsle(eKarussellSeite ziel, QWidget *screen, int speichert)
{
    // AktMenu is set first because the screen type is taken from it. Without a MenuWorker no
    // screen is made, yet the page bits are still stored.
    AktMenu = seiten[ziel].menu;
    if (MenuWorker)
        MenuWorker->CreateWindowNewMenu(AktMenu->MenuAnzeigeTyp, screen, 0);
    if (speichert >= 0)
        SpeichereSeite(speichert);
}

ClickButton *Pfeil(QWidget *screen, int x, const char *released, const char *pressed)
{
    auto *b = new ClickButton(x, 328, 178, 50, screen);
    b->Released_Picture = QPixmap(QString::fromLatin1(released));
    b->ClickedPicture = QPixmap(QString::fromLatin1(pressed));
    return b;
}

} // namespace

namespace SeitenKarussell {

int Seiten(eKarussellSeite seite, int gerKonf)
{
    if (mitVerteilerSeiten(gerKonf))
        return 6;
    return istVerteilerSeite(seite) ? 2 : 4;
}

// The home page (2) is page 3 of 6 with GER_KONF 1 or 2, but 2 - 2 + 1 = page 1 of 4 otherwise.
int Seite(eKarussellSeite seite, int gerKonf)
{
    // The unit's own row starts at the home screen.
    const int n = mitVerteilerSeiten(gerKonf) || istVerteilerSeite(seite) ? int(seite) + 1
                                                                          : int(seite) - KARUSSELL_GRUNDBILD + 1;
    return qBound(1, n, Seiten(seite, gerKonf));
}

void Platziere(eKarussellSeite seite, QWidget *screen, ClickButton **links, ClickButton **rechts, LocationDots **dots)
{
    const int gerKonf = int(para(GER_KONF_QVM_WQX));
    *links = nullptr;
    *rechts = nullptr;
    if (hatLinks(seite)) {
        *links = Pfeil(screen, seiten[seite].linksX, ":images/Allgemein/pfeil_links_r",
                       ":images/Allgemein/pfeil_links_p");
        if (seite == KARUSSELL_GRUNDBILD && gerKonf == 0)
            (*links)->hide();
    }
    if (hatRechts(seite)) {
        *rechts = Pfeil(screen, 617, ":images/Allgemein/pfeil_rechts_r", ":images/Allgemein/pfeil_rechts_p");
        if (seite == KARUSSELL_WV_KREISLAUF && !konf(KONF_TEMPERIERGERAET))
            (*rechts)->hide();
    }
    *dots = new LocationDots(-1, 345, Seite(seite, gerKonf), Seiten(seite, gerKonf), screen);
}

void Links(eKarussellSeite seite, QWidget *screen)
{
    // hatLinks rejects the first page and the ANZAHL test keeps the table index inside its end.
    // The bits come from the row of the page being left.
    if (hatLinks(seite) && int(seite) < ANZAHL)
        Wechsle(eKarussellSeite(seite - 1), screen, seiten[seite].linksSpeichert);
}

void Rechts(eKarussellSeite seite, QWidget *screen)
{
    if (hatRechts(seite) && int(seite) >= 0)
        Wechsle(eKarussellSeite(seite + 1), screen, seiten[seite].rechtsSpeichert);
}

} // namespace SeitenKarussell
