#pragma once
// The recipe screen: the mould recipes of the list Werkzeuge five rows to a
// page (WerkzeugEintrag), a key for a new recipe from the present settings
// and a key that loads recipes from the stick.
//
//   widget          x, y          size     content
//   ButUSB_Load     528, 10       49x49    recipes from the stick
//   ButEintragPlus  681, 10       49x49    new recipe (up to twenty)
//   row k           30, 62+58k    700x60   WerkzeugEintrag
//   ButUp / ButDown 745, 140 / 232  50x60  pages 0..3
//   LevelScrollRad  745, 200      50x32    page indicator
//
// Row k of page p shows list position 5p + k. The screen works on a copy of
// the list (Kopie), taken at each fill; a load by another thread (DELETE_ALL)
// is taken at the next refresh once no dialog is open. The refresh (500 ms)
// moves the active mark when WERKZEUG_NR_AKTIV changed, follows the stick
// with the load key and the rows' stick keys, and shows pending controller
// messages. The factory keeps the screen in WerkzeugWindow once its
// constructor has returned; the rows reach it through their parent. GUI
// thread only.

#include "Application/Regler/WerkzeugRezepte.h"

#include <QDialog>
#include <QString>

class ButtonSimple;
class ClickButton;
class Keyboard;
class QLineEdit;
class QTimer;
class ScrollRad;
class WerkzeugEintrag;

class AnzeigeWerkzeug : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZEILEN = 5; // rows per page
    static constexpr int SEITEN = 4; // pages 0..3

    explicit AnzeigeWerkzeug(QWidget *parent = nullptr);
    ~AnzeigeWerkzeug() override;
    void reject() override {} // no key or gesture closes the screen

    // Takes a new copy of the list and fills the five rows of page SeiteX.
    void FuelleZeilen();
    // Reloads the list from the folder, refills the rows and enables the
    // new key below twenty recipes.
    void NeuLaden();
    // The copy the rows show.
    const WerkzeugRezepte::Liste &Liste() const { return liste_; }

    ButtonSimple *ButUp, *ButDown;
    ScrollRad *LevelScrollRad;
    ClickButton *ButEintragPlus;
    ClickButton *ButUSB_Load;
    WerkzeugEintrag *Eintrag[ZEILEN];
    Keyboard *lineEditkeyboard;
    QLineEdit *line;
    int SeiteX = 0;
    QTimer *timer;
    bool UsbStickErkanntAlt = false;
    QString WorkingDirectory;
    bool ScrollbarAusblenden = false;

public slots:
    void OnButtEintragPlus_clicked();
    void OnButtUSB_Load_clicked();
    void OnButtonUp_clicked();
    void OnButtonDown_clicked();
    void OnTimer();

private:
    void SetzeStickTasten(bool stick);
    void SetzeSeitenAnzeige();

    WerkzeugRezepte::Liste liste_;
    unsigned ladung_ = 0; // Werkzeuge->Ladungen of the copy
};
