#pragma once
// Stands in until the numeric keypad of the operating screens is built: a
// modal box that names the parameter being entered and says that the keypad
// follows. The constructor's arguments are the keypad's own (OFF key
// offered, parent); the opener sets the current parameter first (Menu.h).

#include <QDialog>

class AnzeigeNumbKeyboard : public QDialog {
    Q_OBJECT
public:
    AnzeigeNumbKeyboard(bool bTasteOFF, QWidget *parent);
};
