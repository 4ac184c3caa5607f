/*
 * Shows one contact's name and details in a drawn frame, with a key back to the previous menu. The
 * constructor takes the heading from a menu item and the other two texts from the stored contact
 * number, and fits each label's font once; nothing is refreshed afterwards.
 */
#include "Application/Anzeigen/AnzeigeKontakt.h"

#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int ANZAHL_KONTAKTE = 20;

QLabel *Label(QWidget *eltern, const QRect &ort, const QString &text, bool fett = false)
{
    auto *l = new QLabel(eltern);
    l->setGeometry(ort);
    l->setStyleSheet(QStringLiteral("color: #676767;"));
    // Texts of the language file are shown as they stand, never as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setText(text);
    // 20 px, less when a line would run over the box (down to 10 px).
    QFont f = GemeinsameSchrift(fett);
    // Measured without word wrap in a box far wider than the label, so the longest written line
    // decides. If even 10 px is too wide, the label keeps 10 px; the height is not checked.
    for (int pixel = 20; pixel >= 10; --pixel) {
        f.setPixelSize(pixel);
        if (QFontMetrics(f).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text).width() <= ort.width())
            break;
    }
    l->setFont(f);
    return l;
}

} // namespace

AnzeigeKontakt::AnzeigeKontakt(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // With no current menu, or one of another type, the heading comes from MenuKontakt.
    const sMenu *menue = AktMenu && AktMenu->MenuAnzeigeTyp == KONTAKT_MENU ? AktMenu : &MenuKontakt;
    tmpMenuEntry = &menue->pMenuItems[0];
    IndexDF = tmpMenuEntry->DataFlash_ParaTextIndex;

    // A stored choice outside the list shows the first contact rather than
    // some other text of the language file.
    T_INTEGER32 k = para(AUSWAHL_KONTAKT);
    if (k < 0 || k >= ANZAHL_KONTAKTE)
        k = 0;
    LKontakt_1 = Label(this, QRect(200, 100, 400, 30), sFkt_DfText(IndexDF, DF_ERSTE_ZEILE));
    // Names and details alternate, hence the step of two: k = 3 takes the texts six after each
    // base.
    LKontakt_2 = Label(this, QRect(200, 135, 400, 30), sFkt_DfText(T285_KontaktNameFett1 + 2 * k, DF_ERSTE_ZEILE), true);
    LKontakt_3 = Label(this, QRect(200, 170, 400, 120), sFkt_DfText(T286_TelMailHome1 + 2 * k));
    // Set after the font is chosen, so wrapping only catches lines still too wide at 10 px.
    LKontakt_3->setWordWrap(true);

    ButtonLinks = new ClickButton(10, 320, 50, 50, this);
    ButtonLinks->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/pfeil_links_kurz_r"));
    ButtonLinks->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/Pfeil_p"));
    connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeKontakt::On_pushButton_Zurueck_clicked);
}

void AnzeigeKontakt::paintEvent(QPaintEvent *)
{
    // The 4 px pen is centred on the rectangle's edge, so the frame reaches 2 px outside it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(207, 207, 207), 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(150, 50, 500, 250), 15, 15);
}

void AnzeigeKontakt::On_pushButton_Zurueck_clicked()
{
    // The target travels in the global AktMenu, so it is set before the call.
    AktMenu = GetLastMenu();
    vFkt_ZeigeAktMenu(this);
}
