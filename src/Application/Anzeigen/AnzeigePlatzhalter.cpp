// Stand-ins for the screens of subsystems not built yet (see
// AnzeigePlatzhalter.h). Their texts are their own: the language file has no
// texts for screens that do not exist yet.

#include "Application/Anzeigen/AnzeigePlatzhalter.h"

#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QPainter>

namespace {

struct sVorschauText {
    int typ;
    const char *titelDe, *titelEn, *textDe, *textEn;
};

// clang-format off
const sVorschauText VorschauTexte[] = {
    {16, "Service-Logbuch", "Service log book",
     "Die Einträge des Service-Logbuchs.", "The entries of the service log book."},
};
// clang-format on

const sVorschauText *Eintrag(int typ)
{
    for (const auto &e : VorschauTexte)
        if (e.typ == typ)
            return &e;
    return nullptr;
}

bool Deutsch() { return para(SPRACHE_WAHL) == 0; }

const QColor HINTERGRUND(227, 227, 227);
const QColor DUNKELBLAU(40, 75, 100);
const QColor BLAU(80, 150, 200);

} // namespace

QString AnzeigeVorschau::sTitel(int typ)
{
    const sVorschauText *e = Eintrag(typ);
    return e ? QString::fromUtf8(Deutsch() ? e->titelDe : e->titelEn) : QString();
}

QString AnzeigeVorschau::sBeschreibung(int typ)
{
    const sVorschauText *e = Eintrag(typ);
    return e ? QString::fromUtf8(Deutsch() ? e->textDe : e->textEn) : QString();
}

AnzeigeVorschau::AnzeigeVorschau(QWidget *parent, int typ) : QDialog(parent), Typ(typ)
{
    setAutoFillBackground(false);
    Titel = sTitel(typ);
    Beschreibung = sBeschreibung(typ);

    if (typ != ISTWERTE_UEBERSICHT && typ != WASSER_VERTEILER_KREISLAUF_MENU) {
        ButtonZurueck = new ClickButton(20, 300, 60, 60, this);
        ButtonZurueck->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_r"));
        ButtonZurueck->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_p"));
        connect(ButtonZurueck, &QPushButton::clicked, this, &AnzeigeVorschau::onButtonZurueckClicked);
    }
}

void AnzeigeVorschau::onButtonZurueckClicked()
{
    AktMenu = GetLastMenu();
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeVorschau::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), HINTERGRUND);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect karte(80, 50, 640, 230);
    p.setPen(QPen(QColor(205, 205, 205), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(karte).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.drawPixmap(112, karte.top() + (karte.height() - 96) / 2, QPixmap(QStringLiteral(":images/Allgemein/baustelle")));

    QFont &f = GemeinsameSchrift(true);
    f.setPixelSize(26);
    p.setFont(f);
    p.setPen(DUNKELBLAU);
    p.drawText(QRect(236, 78, TextBreite, 40), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(Titel, Qt::ElideRight, TextBreite));
    p.setPen(QPen(BLAU, 2));
    p.drawLine(236, 126, 236 + TextBreite, 126);

    QFont &n = GemeinsameSchrift();
    n.setPixelSize(18);
    p.setFont(n);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(236, 140, TextBreite, 120), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Beschreibung);
}
