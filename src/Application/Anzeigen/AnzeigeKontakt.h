#pragma once
// The contact screen: whom to call for service. Screen type KONTAKT_MENU,
// reached from the info screen's contact key; its back key returns along
// the menu history. The contact is the choice AUSWAHL_KONTAKT (0 to 19):
// contact k has the name text T285_KontaktNameFett1 + 2 k and the detail
// text T286_TelMailHome1 + 2 k of the language file.
//
//   element      place               content
//   LKontakt_1   (200, 100) 400 x 30 the menu item's text, first line
//   LKontakt_2   (200, 135) 400 x 30 the contact's name, first line
//   LKontakt_3   (200, 170) 400 x 120 the details with their line breaks
//   frame        (150, 50) 500 x 250 radius 15, 4 px rgb(207, 207, 207)
//   back key     (10, 320) 50 x 50
//
// Texts show as plain text, 20 px (smaller when a line would not fit), the
// name bold.
// Built once from the values of the moment; no timer. GUI thread only.

#include "Application/Menu.h"

#include <QDialog>

class ClickButton;
class QLabel;

class AnzeigeKontakt : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeKontakt(QWidget *parent = nullptr);

    QLabel *LKontakt_1;
    QLabel *LKontakt_2;
    QLabel *LKontakt_3;
    const sMenuItem *tmpMenuEntry;
    eDFTexte IndexDF;
    ClickButton *ButtonLinks;

public slots:
    void On_pushButton_Zurueck_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
};
