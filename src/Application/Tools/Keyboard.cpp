#include "Application/Tools/Keyboard.h"

#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "global.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

// The 36 character keys in the three layers; "&&" shows one ampersand.
// clang-format off
const char *const Ebenen[3][36] = {
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
     "q", "w", "e", "r", "t", "z", "u", "i", "o", "p",
     "a", "s", "d", "f", "g", "h", "j", "k", "l",
     "y", "x", "c", "v", "b", "n", "m"},
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
     "Q", "W", "E", "R", "T", "Z", "U", "I", "O", "P",
     "A", "S", "D", "F", "G", "H", "J", "K", "L",
     "Y", "X", "C", "V", "B", "N", "M"},
    {"~", "!", "@", "?", "$", "%", "^", "&&", "*", "`",
     "(", ")", "-", "_", "=", "+", "[", "]", "{", "}",
     "\\", "|", ";", ":", "'", "\"", "/", "", "",
     "<", ">", ",", ".", "", "", ""},
};
// clang-format on

const char *const Namen[36] = {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6", "Button7", "Button8",
                               "Button9", "Button0", "Buttonq", "Buttonw", "Buttone", "Buttonr", "Buttont", "Buttonz",
                               "Buttonu", "Buttoni", "Buttono", "Buttonp", "Buttona", "Buttons", "Buttond", "Buttonf",
                               "Buttong", "Buttonh", "Buttonj", "Buttonk", "Buttonl", "Buttony", "Buttonx", "Buttonc",
                               "Buttonv", "Buttonb", "Buttonn", "Buttonm"};

QFont Punkte(int pt)
{
    QFont f = GemeinsameSchrift();
    f.setPointSize(pt);
    return f;
}

QPushButton *Taste(const QString &text, const char *name, QWidget *parent)
{
    auto *t = new QPushButton(text, parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMinimumWidth(20);
    t->setFocusPolicy(Qt::NoFocus);
    // Every grid column as wide as the next, whatever its keys show: a
    // layer switch must not move the keys.
    QSizePolicy sp(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // A key the special layer leaves empty is hidden; its place stays.
    sp.setRetainSizeWhenHidden(true);
    t->setSizePolicy(sp);
    return t;
}

// A control key labelled from the text table, in the language of the unit.
QPushButton *SteuerTaste(eDFTexte text, const char *name, QWidget *parent)
{
    QPushButton *t = Taste(sFkt_DfText(text, DF_ERSTE_ZEILE), name, parent);
    t->setFont(Punkte(14));
    // Narrow side padding: their words need the width of a grid column more
    // than the one-character keys do.
    t->setStyleSheet(QStringLiteral("padding: 4px 4px;"));
    return t;
}

} // namespace

Keyboard::Keyboard(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Keyboard"));
    setWindowTitle(QStringLiteral("Keyboard"));
    setWindowModality(Qt::ApplicationModal);
    resize(700, 360);
    // The flat keys of the house: blue with white text, white with black
    // text while pressed (and Char while switched on), on the screens' grey.
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(227, 227, 227); }\n"
                                 "QPushButton { background-color: rgb(80, 150, 200); color: white;"
                                 " border: none; border-radius: 5px; padding: 4px 12px; }\n"
                                 "QPushButton:pressed, QPushButton:checked { background-color: white; color: black; }"));

    auto *spalte = new QVBoxLayout(this);
    auto *oben = new QHBoxLayout();
    clear = SteuerTaste(T1486_TastaturLeeren, "clear", this);
    lineEdit = new QLineEdit(this);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setFont(Punkte(18));
    lineEdit->setStyleSheet(QStringLiteral("color: rgb(0, 0, 0);\nbackground-color: rgb(255, 255, 255);"));
    backButton = SteuerTaste(T1487_TastaturZurueck, "backButton", this);
    pushButtonClose = SteuerTaste(T1488_TastaturSchliessen, "pushButtonClose", this);
    for (QPushButton *t : {clear, backButton, pushButtonClose}) {
        // The top row sizes its keys by their words; the line edit takes
        // the rest.
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        t->setStyleSheet(QStringLiteral("padding: 4px 12px;"));
        // The style sizes a key to its word's advance, which the drawn
        // glyphs may pass by a pixel: a little room on top.
        t->setMinimumWidth(t->sizeHint().width() + 6);
    }
    oben->addWidget(clear);
    oben->addWidget(lineEdit, 1);
    oben->addWidget(backButton);
    oben->addWidget(pushButtonClose);
    spalte->addLayout(oben);

    auto *gitter = new QGridLayout();
    gitter->setSpacing(5);
    for (int c = 0; c < 10; ++c)
        gitter->setColumnStretch(c, 1);
    QFont zeichenSchrift = GemeinsameSchrift();
    zeichenSchrift.setPixelSize(30);
    for (int i = 0; i < 36; ++i) {
        Zeichen[i] = Taste(QString(), Namen[i], this);
        Zeichen[i]->setFont(zeichenSchrift);
        connect(Zeichen[i], &QPushButton::clicked, this, &Keyboard::keyboardHandler);
    }
    for (int i = 0; i < 10; ++i) {
        gitter->addWidget(Zeichen[i], 1, i);
        gitter->addWidget(Zeichen[10 + i], 2, i);
    }
    for (int i = 0; i < 9; ++i)
        gitter->addWidget(Zeichen[20 + i], 4, i);
    for (int i = 0; i < 7; ++i)
        gitter->addWidget(Zeichen[29 + i], 5, i + 1);
    enterButton = SteuerTaste(T1489_TastaturEnter, "enterButton", this);
    shiftButton = SteuerTaste(T1490_TastaturShift, "shift", this);
    char_2 = SteuerTaste(T1491_TastaturSonderzeichen, "char_2", this);
    char_2->setCheckable(true);
    space = SteuerTaste(T1492_TastaturLeerzeichen, "space", this);
    space->setMinimumHeight(50);
    gitter->addWidget(enterButton, 4, 9, 3, 1);
    gitter->addWidget(shiftButton, 5, 0, 2, 1);
    gitter->addWidget(char_2, 5, 8, 2, 1);
    gitter->addWidget(space, 6, 1, 1, 7);
    spalte->addLayout(gitter, 1);
    connect(space, &QPushButton::clicked, this, &Keyboard::keyboardHandler);
    // The grid gives these their widths; the top row's keys take the
    // widths of their words instead.
    for (QPushButton *t : {enterButton, shiftButton, char_2, space})
        t->installEventFilter(this);

    connect(clear, &QPushButton::clicked, this, &Keyboard::on_clear_clicked);
    connect(backButton, &QPushButton::clicked, this, &Keyboard::on_backButton_clicked);
    connect(pushButtonClose, &QPushButton::clicked, this, &Keyboard::on_pushButtonClose_clicked);
    connect(enterButton, &QPushButton::clicked, this, &Keyboard::on_enterButton_clicked);
    connect(shiftButton, &QPushButton::clicked, this, &Keyboard::on_shift_clicked);
    connect(char_2, &QPushButton::toggled, this, &Keyboard::on_char_2_toggled);
    connect(lineEdit, &QLineEdit::textChanged, this, &Keyboard::on_lineEdit_textChanged);
    connect(lineEdit, &QLineEdit::returnPressed, this, &Keyboard::on_lineEdit_returnPressed);

    SetzeGrosseZeichen();
    lineEdit->setFocus();
}

void Keyboard::SetzeEbene(int ebene)
{
    for (int i = 0; i < 36; ++i) {
        const QString text = QString::fromUtf8(Ebenen[ebene][i]);
        Zeichen[i]->setText(text);
        Zeichen[i]->setVisible(!text.isEmpty());
    }
}

void Keyboard::Schreibe(const QString &zeichen)
{
    // A selected text (a preset one is shown selected) is replaced, as in
    // any text field; otherwise the keyboard writes at the end.
    if (lineEdit->hasSelectedText())
        outputText = lineEdit->text().remove(lineEdit->selectionStart(), lineEdit->selectedText().size());
    outputText.append(zeichen);
}

bool Keyboard::eventFilter(QObject *o, QEvent *e)
{
    // A control key of the grid whose word is wider than its key at 14
    // points (a long word of the language, a narrow keyboard) is set
    // smaller instead of being cut at its edges.
    if (e->type() == QEvent::Resize) {
        auto *t = static_cast<QPushButton *>(o);
        QStyleOptionButton opt;
        opt.initFrom(t);
        const int breite = t->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, t).width() - 2;
        QFont f = Punkte(14);
        if (QFontMetrics(f).horizontalAdvance(t->text()) > breite)
            f.setPixelSize(i32Fkt_PassendePixel(t->text(), breite, QFontInfo(f).pixelSize()));
        if (t->font() != f)
            t->setFont(f);
    }
    return QDialog::eventFilter(o, e);
}

void Keyboard::SetzeKleineZeichen() { SetzeEbene(0); }
void Keyboard::SetzeGrosseZeichen() { SetzeEbene(1); }
void Keyboard::SetzeSonderZeichen() { SetzeEbene(2); }

void Keyboard::Zeige() { lineEdit->setText(outputText); }

void Keyboard::NeuAufGrossen()
{
    shift = true;
    SetzeGrosseZeichen();
    // Char is left on by the last edit: the keyboard opens on capitals, so
    // Char is off (without its toggle, which would load the lower case).
    const QSignalBlocker still(char_2);
    char_2->setChecked(false);
}

void Keyboard::setLineEdit(QLineEdit *line)
{
    outputLineEdit = line;
    NeuAufGrossen();
}

void Keyboard::setText(const QString &text)
{
    outputText = text;
    Zeige();
    NeuAufGrossen();
}

void Keyboard::keyboardHandler()
{
    auto *taste = qobject_cast<QPushButton *>(sender());
    if (!taste)
        return;
    const QString t = taste->text();
    if (taste == space) {
        Schreibe(QStringLiteral(" "));
    } else if (t == QLatin1String("&&")) {
        Schreibe(QStringLiteral("&"));
    } else if (t == QLatin1String("\\")) {
        Schreibe(Zeichen[20]->text());
    } else {
        // Space, the ampersand and the backslash leave an armed shift alone.
        Schreibe(t);
        if (shift) {
            shift = false;
            SetzeKleineZeichen();
        }
    }
    Zeige();
}

void Keyboard::on_clear_clicked()
{
    outputText.clear();
    Zeige();
}

void Keyboard::on_backButton_clicked()
{
    if (outputText.isEmpty())
        return;
    outputText.chop(1);
    Zeige();
}

void Keyboard::on_pushButtonClose_clicked()
{
    emit canceled();
    close();
}

void Keyboard::on_enterButton_clicked()
{
    if (outputLineEdit)
        outputLineEdit->setText(outputText);
    outputText.clear();
    lineEdit->clear();
    emit quittiert();
    close();
}

void Keyboard::on_shift_clicked()
{
    shift = true;
    SetzeGrosseZeichen();
}

void Keyboard::on_char_2_toggled(bool an)
{
    if (an)
        SetzeSonderZeichen();
    else
        SetzeKleineZeichen();
}

void Keyboard::on_lineEdit_textChanged(const QString &text) { outputText = text; }

void Keyboard::on_lineEdit_returnPressed() { on_enterButton_clicked(); }
