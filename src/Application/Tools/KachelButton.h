#pragma once
// Painted tiles and position indicators of the list and choice screens:
// the parameter tile (KachelButton), the value tile of the choice dialogs
// (AuswahlKachel), the five-step scroll indicator (ScrollRad), the page
// dots (LocationDots) and the separator of list rows. They draw shapes and
// text only, no pictures. Members
// are public; the owner repaints after changing them (ScrollRad::SetLevel
// repaints by itself). GUI thread only.

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

// Parameter tile: the name on top, and unless it leads to a submenu a white
// value field below with the lower limit, the value and the upper limit.
//
//   bDeactivated  pressed  pen    fill
//   true          no       white  rgb(40,75,100)
//   true          yes      black  lightGray
//   false         no       white  rgb(80,150,200)
//   false         yes      black  white
class KachelButton : public QPushButton {
    Q_OBJECT
public:
    KachelButton(int x, int y, int width, int height, QWidget *parent);

    QString TextOben;   // name
    QString TextUnten;  // value text; "_" while an entry has nothing typed
    QString AlterText;  // value text from before the current entry
    QString MinValue, MaxValue;
    bool bDeactivated = true; // false on the tile being edited
    bool IstMenu = false;     // leads to a submenu: name only
    bool IstTextPara = false; // text value across the whole field, no limits

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One choice of an enumerated parameter; bWertErlaubt marks the chosen one.
// A disabled tile is blank.
class AuswahlKachel : public QPushButton {
    Q_OBJECT
public:
    AuswahlKachel(int x, int y, int width, int height, QWidget *parent);

    bool bWertErlaubt = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Five bars beside a paged list; Level (0 top .. 4 bottom) is lit, any other
// value lights none. Registers for the swipe gesture but acts on none.
class ScrollRad : public QLabel {
    Q_OBJECT
public:
    explicit ScrollRad(QWidget *parent);
    void SetLevel(int iLevel); // stores and repaints at once

    int Level = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One dot per page, the current page (Value, from 1) darker. X -1 centres
// the row on the 800 px screen.
class LocationDots : public QWidget {
    Q_OBJECT
public:
    LocationDots(int x, int y, int SeitenValue, int SeiteMaxValue, QWidget *parent);

    int Value;
    int MaxValue;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class QPainter;

// The separator a list row paints along its top edge: OBEN in the first
// pixel row, UNTEN in the second, across BREITE pixels.
void vFkt_ZeichneZeilenTrenner(QPainter &p, int breite, const QColor &oben, const QColor &unten);
