#pragma once
// What the screen tests share: the unit's own language file loaded (German,
// language 0), a known parameter state, the menus at process start, the
// screen factory and a main-window stand-in of 800x480. Screenshots of
// screens go to <build>/screenshots for review.

#include "Application/Menu.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "support/HostRoot.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class AnzeigeNaviLeiste;
class ClickButton;

// The navigation bar LEISTE as the main window sets it up: a child of
// FENSTER (the main-window stand-in) along its top, 800x100, both shown.
void NaviLeisteZeigen(AnzeigeNaviLeiste &leiste, QWidget &fenster);

// A left click in the middle of W.
void Klick(QWidget *w);
// True when key T's released face is the picture BILD (":/images/...").
bool ZeigtLosgelassen(const ClickButton *t, const char *bild);

// The store's journal blocked while the object lives (a folder in the
// place of EaSammel.dat): the store refuses every set it could not keep
// whole, as the screens' refusals meet it.
class GesperrtesJournal {
public:
    GesperrtesJournal();
    ~GesperrtesJournal();
    // The journal can be written again; true when the folder was removed.
    bool Frei();

private:
    QString pfad_;
};

class Bildschirm {
public:
    Bildschirm();
    ~Bildschirm();

    // Writes the rendered WIDGET as NAME.png under the screenshot folder.
    static void Foto(QWidget *widget, const QString &name);
    // The same for the main-window stand-in FENSTER with the window BOX (a
    // message box, a keypad) over it where it lies on the 800x480 screen.
    static void FotoMitFenster(QWidget &fenster, QWidget *box, const QString &name);
    // Runs TIPPE, every box answered with its right-hand key; the NR-th box
    // (from 1) is photographed over FENSTER as NAME. The main texts of the
    // boxes, in order.
    static std::vector<QString> AntwortenMitFoto(QWidget &fenster, size_t nr, const QString &name,
                                                 const std::function<void()> &tippe);
    // Language SPRACHE loaded and in SPRACHE_WAHL (RAM), as a screen opened
    // in it finds them.
    static void Sprache(int sprache);
    // Deletes the screens scheduled for deletion.
    static void Aufraeumen();
    // The provisioning file with the service code "123.45".
    void Zugang() const;

    // Opens MENU's screen through the screen factory and places it in the
    // main-window stand-in at (0, 100).
    // Null when the factory made another class.
    template <class T>
    T *Zeige(const sMenu &menu)
    {
        AktMenu = &menu;
        MenuWorker->CreateWindowNewMenu(menu.MenuAnzeigeTyp, &fenster, 0);
        auto *s = dynamic_cast<T *>(LastWindow);
        if (s) {
            s->setParent(&fenster);
            s->move(0, 100);
            s->show();
        }
        return s;
    }

    HostRoot root;
    QWidget fenster;
};
