#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"

#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "global.h"

#include <QLabel>

AnzeigeNumbKeyboard::AnzeigeNumbKeyboard(bool, QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(160, 90, 480, 300);
    setStyleSheet(QStringLiteral("background-color: rgb(227,227,227);"));
    auto *titel = new QLabel(this);
    titel->setGeometry(20, 20, 440, 40);
    QFont &f = GemeinsameSchrift(true);
    f.setPixelSize(22);
    titel->setFont(f);
    titel->setStyleSheet(QStringLiteral("color: rgb(40,75,100);"));
    titel->setText(sFkt_DfText(GetAktParameterNameIndex(), DF_ZEILEN_BLANK));
    auto *text = new QLabel(this);
    text->setGeometry(20, 70, 440, 120);
    text->setWordWrap(true);
    QFont &n = GemeinsameSchrift();
    n.setPixelSize(18);
    text->setFont(n);
    text->setText(para(SPRACHE_WAHL) == 0 ? QStringLiteral("Das Tastenfeld zur Code-Eingabe folgt.")
                                          : QStringLiteral("The keypad for entering the code follows."));
    auto *ok = new ButtonSimple(300, 220, 160, 60, this);
    ok->ButtonFontSize = 22;
    ok->setText(sFkt_DfText(T114_DIALOG_OK, DF_ERSTE_ZEILE));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
