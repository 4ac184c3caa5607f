#pragma once
// One row of the spare-parts list: designation, description and order
// number, and a buy key that is always disabled (ordering from the unit is
// not offered). 715 x 40, no border.
//
//   element        place            size      font
//   LBezeichnung1  (5, 5)           320 x 30  18 px (17 for status "3")
//   LBeschreibung2 (327, 5)         285 x 30  16 px
//   LBestNr3       (614, 5)         60 x 30   18 px (smaller when it would not fit)
//   KaufenButton   (676, 2)         38 x 38
//
// With ZeichneLinie the row paints a grey line in its first pixel row and a
// light-grey one in its second, from x 5 to its width less 10. Texts come
// from a file and are shown as plain text; a designation or description
// too long for its box ends in "…".
//
// GUI thread only.

#include <QGroupBox>
#include <QString>

class ClickButton;
class QLabel;

class ErsatzTeilEintrag : public QGroupBox {
    Q_OBJECT
public:
    ErsatzTeilEintrag(int x, int y, QWidget *parent);

    // Shows one part; STATUS "3" sets it back (smaller designation, no line).
    void Zeige(const QString &status, const QString &bezeichnung, const QString &beschreibung,
               const QString &bestellNr);

    QLabel *LBezeichnung1;
    QLabel *LBeschreibung2;
    QLabel *LBestNr3;
    ClickButton *KaufenButton;
    bool ZeichneLinie = true;
    int AktIndex = 0;

public slots:
    void OnKaufenButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
};
