#include "Application/Tools/LogbuchEintrag.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeLogbuch.h"
#include "Application/PC/LogBuch.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>

namespace {

QLabel *Feld(QWidget *parent, const QRect &r)
{
    auto *l = new QLabel(parent);
    l->setGeometry(r);
    QFont f = GemeinsameSchrift();
    f.setPixelSize(20);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText); // a note is shown as typed, never as markup
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// REST shortened with "…" at its end to a line of BREITE px that the
// label does not break again. elidedText measures in whole pixels, the
// label lays its text out in fractions of one: a line it called exactly
// BREITE wide may be a little wider, and its end ("…" with it) would
// wrap onto a line the label has no room for.
QString EineZeile(const QString &rest, const QFont &font, int breite)
{
    const QFontMetrics fm(font);
    const QFontMetricsF genau(font);
    QString t = fm.elidedText(rest, Qt::ElideRight, breite);
    for (int b = breite - 1; b > 0 && genau.horizontalAdvance(t) > breite; --b)
        t = fm.elidedText(rest, Qt::ElideRight, b);
    return t;
}

// TEXT broken into the lines that fit FELD in FONT, as a word-wrapping
// label breaks it (a word wider than the box is broken anywhere); when more
// lines would follow, the last line that fits takes the rest of the text,
// shortened with "…" at its end.
QString ZeilenImFeld(const QString &text, const QFont &font, const QSize &feld)
{
    const QFontMetrics fm(font);
    const int zeilen = qMax(1, feld.height() / fm.lineSpacing());
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList teile;
    layout.beginLayout();
    for (QTextLine zeile = layout.createLine(); zeile.isValid(); zeile = layout.createLine()) {
        zeile.setLineWidth(feld.width());
        const bool letzte = teile.size() == zeilen - 1;
        QString t = letzte ? EineZeile(text.mid(zeile.textStart()), font, feld.width())
                           : text.mid(zeile.textStart(), zeile.textLength());
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        teile << t;
        if (letzte)
            break;
    }
    layout.endLayout();
    return teile.join(QLatin1Char('\n'));
}

ClickButton *Taste(QWidget *parent, int x, const char *los, const char *gedrueckt, const char *aus)
{
    auto *t = new ClickButton(x, 6, 49, 49, parent);
    t->Released_Picture = QPixmap(QString::fromLatin1(los));
    t->ClickedPicture = QPixmap(QString::fromLatin1(gedrueckt));
    t->Disabled_Picture = QPixmap(QString::fromLatin1(aus));
    return t;
}

} // namespace

LogbuchEintrag::LogbuchEintrag(QWidget *parent) : QGroupBox(parent)
{
    setStyleSheet(QStringLiteral("border: none;"));
    LDatum = Feld(this, QRect(5, 15, 120, 30));
    LogText = Feld(this, QRect(130, 7, 460, 46));
    LogText->setWordWrap(true);
    EditButton = Taste(this, 595, ":images/Logbuch/bearb_blau", ":images/Werkzeug/bearbeiten_no",
                       ":images/Werkzeug/bearbeiten_no");
    DeleteButton = Taste(this, 649, ":images/Logbuch/del_rot", ":images/Alarmlog/ok_p", ":images/Logbuch/del_no");
    connect(EditButton, &QPushButton::clicked, this, &LogbuchEintrag::OnEditButtonClicked);
    connect(DeleteButton, &QPushButton::clicked, this, &LogbuchEintrag::OnDeleteButtonClicked);
}

AnzeigeLogbuch *LogbuchEintrag::Anzeige() const
{
    // Only the screen this row sits on, and only while it exists.
    return logwindow && logwindow == parentWidget() ? logwindow : nullptr;
}

void LogbuchEintrag::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    QPainter p(this);
    vFkt_ZeichneZeilenTrenner(p, width(), QColor(160, 160, 164), QColor(192, 192, 192));
}

void LogbuchEintrag::setButtonsAktive()
{
    EditButton->setEnabled(true);
    DeleteButton->setEnabled(true);
}

void LogbuchEintrag::setButtonsInaktive()
{
    EditButton->setEnabled(false);
    DeleteButton->setEnabled(false);
}

void LogbuchEintrag::SetzeText(const QString &text)
{
    Text = text;
    LogText->setText(ZeilenImFeld(text, LogText->font(), LogText->contentsRect().size()));
}

void LogbuchEintrag::VerbindeTastatur()
{
    AnzeigeLogbuch *a = Anzeige();
    a->lineEditkeyboard->Verbinde(this, &LogbuchEintrag::SaveText, &LogbuchEintrag::NoText, a->line);
}

void LogbuchEintrag::TrenneTastatur()
{
    AnzeigeLogbuch *a = Anzeige();
    if (!a)
        return;
    a->lineEditkeyboard->Trenne(this, &LogbuchEintrag::SaveText, &LogbuchEintrag::NoText);
}

void LogbuchEintrag::InsertNewItem()
{
    AnzeigeLogbuch *a = Anzeige();
    if (!a)
        return;
    VerbindeTastatur();
    ZeileHinzufuegen = true;
    // Modal: the screen cannot be left while the keyboard is open.
    a->lineEditkeyboard->setModal(true);
    a->lineEditkeyboard->show();
}

void LogbuchEintrag::OnEditButtonClicked()
{
    AnzeigeLogbuch *a = Anzeige();
    if (!a || LogZeilenIndex < 0)
        return;
    VerbindeTastatur();
    ZeileHinzufuegen = false;
    a->lineEditkeyboard->setText(Text);
    a->lineEditkeyboard->setModal(true);
    a->lineEditkeyboard->show();
}

void LogbuchEintrag::SaveText()
{
    AnzeigeLogbuch *a = Anzeige();
    if (!a)
        return;
    TrenneTastatur();
    const QString text = a->line->text();
    if (text.isEmpty())
        return;
    SetzeLogbuchEintrag(text, ZeileHinzufuegen, LogZeilenIndex);
    a->FuelleZeilen();
}

void LogbuchEintrag::NoText() { TrenneTastatur(); }

void LogbuchEintrag::OnDeleteButtonClicked()
{
    if (!Anzeige() || LogZeilenIndex < 0)
        return;
    // The question names the entry (the text's "#" stands for it).
    if (CreateFrage(T1088_DIALOG_LogBuchEintragLoeschen, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false,
                    QStringLiteral("\n\"%1\"").arg(LogText->text())) != 1)
        return;
    LoescheLogbuchEintrag(LogZeilenIndex);
    if (AnzeigeLogbuch *a = Anzeige())
        a->FuelleZeilen();
}
