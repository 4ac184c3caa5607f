#pragma once
// Painted key of the dialogs and message windows.

#include "Application/Regler/Def.h"

#include <QColor>
#include <QPushButton>

// Painted key: filled rounded rectangle with selectable square corners and
// a centred text.
class ButtonSimple : public QPushButton {
public:
    ButtonSimple(int x, int y, int width, int height, QWidget *parent);

    int ButtonFontSize = 0;                  // pixel size of the text, 0 = 30
    QColor ButtonFarbe = QColor(80, 150, 200); // fill colour
    T_UNSIGNED8 StatusEcke = 15;             // rounded corners: 1 TL, 2 TR, 4 BL, 8 BR

protected:
    void paintEvent(QPaintEvent *event) override;
};
