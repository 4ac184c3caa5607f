#pragma once
// On-screen keyboard for free text: circuit and board labels, log-book
// entries, program and recipe names. A German QWERTZ block with digits in
// three layers (lower case, upper case, special characters), a one-shot
// shift, a key for the special layer, space, back, clear, close and Enter.
//
//   row  keys
//   1    1 2 3 4 5 6 7 8 9 0
//   2    q w e r t z u i o p
//   4    a s d f g h j k l              Enter (rows 4..6)
//   5    Shift (5..6)  y x c v b n m    Char (5..6)
//   6                  Space
//
// The caller connects quittiert() and canceled(), sets the line edit that
// receives the text (setLineEdit), optionally presets it (setText) and
// shows the keyboard; a preset text is shown selected, and the first key
// typed replaces it. The control keys are labelled in the unit's language
// (fixed when the keyboard is made); the blank keys of the special layer
// are hidden. Enter copies the text into that line edit, empties its
// own and emits quittiert(); Close emits canceled() and leaves the line
// edit alone. The keyboard knows nothing of parameters or files.
// GUI thread only.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class Keyboard : public QDialog {
    Q_OBJECT
public:
    explicit Keyboard(QWidget *parent = nullptr);

    void setLineEdit(QLineEdit *line);
    void setText(const QString &text);

    // Ties the keyboard to one waiting row: Enter calls the row's SAVE,
    // Close its NEIN (each connected once), and LINE receives the text.
    template <class Z>
    void Verbinde(Z *zeile, void (Z::*save)(), void (Z::*nein)(), QLineEdit *line)
    {
        connect(this, &Keyboard::quittiert, zeile, save, Qt::UniqueConnection);
        connect(this, &Keyboard::canceled, zeile, nein, Qt::UniqueConnection);
        setLineEdit(line);
    }
    // Unties it again.
    template <class Z>
    void Trenne(Z *zeile, void (Z::*save)(), void (Z::*nein)())
    {
        disconnect(this, &Keyboard::quittiert, zeile, save);
        disconnect(this, &Keyboard::canceled, zeile, nein);
    }

    void SetzeKleineZeichen();
    void SetzeGrosseZeichen();
    void SetzeSonderZeichen();

    QString outputText;
    QLineEdit *outputLineEdit = nullptr;
    bool shift = true;

    // The form's widgets.
    QLineEdit *lineEdit;
    QPushButton *clear, *backButton, *pushButtonClose, *enterButton, *shiftButton, *char_2, *space;
    QPushButton *Zeichen[36]; // 1..0, q..p, a..l, y..m

signals:
    void quittiert();
    void canceled();

public slots:
    void keyboardHandler();
    void on_clear_clicked();
    void on_backButton_clicked();
    void on_pushButtonClose_clicked();
    void on_enterButton_clicked();
    void on_shift_clicked();
    void on_char_2_toggled(bool an);
    void on_lineEdit_textChanged(const QString &text);
    void on_lineEdit_returnPressed();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void SetzeEbene(int ebene);
    // An edit starts: shift armed, capitals, Char off.
    void NeuAufGrossen();
    // Types ZEICHEN: in place of a selected text, else at the end.
    void Schreibe(const QString &zeichen);
    void Zeige();
};
