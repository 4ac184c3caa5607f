/*
 * Lays out one list row of three labels and a button, fills it on demand and paints its separator
 * lines. The constructor fixes the label boxes first, because Zeige cuts and sizes the texts by
 * label width. Zeige also sets ZeichneLinie, which paintEvent reads at the repaint that Zeige
 * requests.
 */
#include "Application/Tools/ErsatzTeilEintrag.h"

#include "Application/Tools/ClickButton.h"
#include "global.h"

#include <QLabel>
#include <QPainter>

namespace {

QLabel *Label(QWidget *eltern, const QRect &ort)
{
    auto *l = new QLabel(eltern);
    l->setGeometry(ort);
    // Without this, QLabel guesses the format and would render markup-like text as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: #676767;"));
    return l;
}

// Measures with the same font it sets, so the cut matches what is drawn; the label needs its final
// width beforehand.
void SetzeText(QLabel *l, const QString &text, int pixel)
{
    QFont f = GemeinsameSchrift();
    f.setPixelSize(pixel);
    l->setFont(f);
    l->setText(QFontMetrics(f).elidedText(text, Qt::ElideRight, l->width()));
}

} // namespace

ErsatzTeilEintrag::ErsatzTeilEintrag(int x, int y, QWidget *parent) : QGroupBox(parent)
{
    setGeometry(x, y, 715, 40);
    setFlat(true);
    // The QGroupBox selector keeps this background rule off the child labels.
    setStyleSheet(QStringLiteral("QGroupBox { border: none; background-color: #e3e3e3; }"));
    LBezeichnung1 = Label(this, QRect(5, 5, 320, 30));
    LBeschreibung2 = Label(this, QRect(327, 5, 285, 30));
    LBestNr3 = Label(this, QRect(614, 5, 60, 30));
    KaufenButton = new ClickButton(676, 2, 38, 38, this);
    KaufenButton->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/kaufen_r"));
    KaufenButton->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/kaufen_p"));
    KaufenButton->Disabled_Picture = QPixmap(QStringLiteral(":images/Allgemein/kaufen_dis"));
    KaufenButton->setEnabled(false);
    connect(KaufenButton, &QPushButton::clicked, this, &ErsatzTeilEintrag::OnKaufenButtonClicked);
}

void ErsatzTeilEintrag::Zeige(const QString &status, const QString &bezeichnung, const QString &beschreibung,
                              const QString &bestellNr)
{
    const bool eingerueckt = status == QLatin1String("3");
    SetzeText(LBezeichnung1, bezeichnung, eingerueckt ? 17 : 18);
    SetzeText(LBeschreibung2, beschreibung, 16);
    // An order number is never cut: it shrinks to fit, and only past 10 px ends in "…".
    SetzeText(LBestNr3, bestellNr, i32Fkt_PassendePixel(bestellNr, LBestNr3->width(), 18));
    ZeichneLinie = !eingerueckt;
    update();
}

void ErsatzTeilEintrag::OnKaufenButtonClicked() {}

void ErsatzTeilEintrag::paintEvent(QPaintEvent *event)
{
    // The base class paints the background first; drawn earlier, the lines would be covered.
    QGroupBox::paintEvent(event);
    if (!ZeichneLinie)
        return;
    QPainter p(this);
    p.setPen(QColor(170, 170, 170));
    // At the constructor's width of 715 this runs from x 5 to 705.
    p.drawLine(5, 0, width() - 10, 0);
    p.setPen(QColor(245, 245, 245));
    p.drawLine(5, 1, width() - 10, 1);
}
