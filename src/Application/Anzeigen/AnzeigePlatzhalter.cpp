// Stand-ins for the screens of subsystems not built yet (see
// AnzeigePlatzhalter.h). Their texts are their own: the language file has no
// texts for screens that do not exist yet.

#include "Application/Anzeigen/AnzeigePlatzhalter.h"

#include "Application/Anzeigen/AnzeigeFirmwareUpdate.h"

#include "Application/Menu.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QPainter>

namespace {

// One row per screen type, found by typ and not by position, so the order is free. The texts are
// UTF-8 and have to be read with fromUtf8 because of the umlauts.
struct sVorschauText {
    int typ;
    const char *titelDe, *titelEn, *textDe, *textEn;
};

// clang-format off
const sVorschauText VorschauTexte[] = {
    {3, "Grundbild", "Home",
     "Hier erscheinen Istwert und Sollwert mit den Anzeigen für Durchfluss, Druck und Stellgrad.",
     "Actual value and set point will be shown here, with the gauges for flow, pressure and output."},
    {4, "Service-Information", "Service information",
     "Gerätenummer, Softwarestände, Betriebsstunden und Wartung, mit Diagnose, Kontakt, USB, Logbuch, Ersatzteilen und Zählern.",
     "Device number, software versions, operating hours and maintenance, with diagnosis, contact, USB, log book, spare parts and counters."},
    {6, "Kontakt", "Contact",
     "Die Kontaktdaten des Service.", "The service contact details."},
    {7, "Wasserverteiler", "Water distributor",
     "Die Kreise der Wasserverteiler mit Durchfluss, Temperatur und Ventilstellung.",
     "The circuits of the water distributors with flow, temperature and valve position."},
    {8, "Verteilerzonen", "Distributor zones",
     "Die Zonenübersicht der Wasserverteiler.", "The zone overview of the water distributors."},
    {10, "Wartung und Zähler", "Maintenance and counters",
     "Rücksetzen der Betriebsstunden und der Schaltspielzähler.", "Reset of the operating hours and the switching counters."},
        {13, "Prozesswerte", "Process values",
     "Temperaturen, Durchfluss, Drücke und die Ein- und Ausgänge des Geräts.",
     "Temperatures, flow, pressures and the inputs and outputs of the unit."},
    {14, "Prozesswerte 2", "Process values 2",
     "Weitere Temperaturen, Analogwerte und Ein- und Ausgänge.", "Further temperatures, analog values, inputs and outputs."},
    {15, "Alarmlogbuch", "Alarm log",
     "Die gespeicherten Alarme mit Quittieren und Löschen.", "The logged alarms, with acknowledging and deleting."},
    {17, "Ersatzteile", "Spare parts",
     "Die Ersatzteilliste des Geräts.", "The spare-parts list of the unit."},
    {22, "Werkzeugrezepte", "Mould recipes",
     "Speichern und Laden von Werkzeugrezepten.", "Storing and loading of mould recipes."},
        {24, "Verteiler-Service", "Distributor service",
     "Servicedaten der Wasserverteiler.", "Service data of the water distributors."},
};
// clang-format on

const sVorschauText *Eintrag(int typ)
{
    // The first row with the type wins, so a type should stand in the table once. A type without a
    // row gives nullptr, which sTitel and sBeschreibung turn into an empty text.
    for (const auto &e : VorschauTexte)
        if (e.typ == typ)
            return &e;
    return nullptr;
}

// Only the selection 0 gives the German texts; with any other language the English ones appear.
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

// Title and description are fetched here once and kept. A language change while the screen exists
// shows only when it is built anew.
AnzeigeVorschau::AnzeigeVorschau(QWidget *parent, int typ) : QDialog(parent), Typ(typ)
{
    // paintEvent fills the whole area itself, so Qt need not fill it first.
    setAutoFillBackground(false);
    Titel = sTitel(typ);
    Beschreibung = sBeschreibung(typ);

    // On these two types ButtonZurueck stays nullptr; code that reaches for the key has to test
    // it. On the others it sits at y 300, below the card, which ends at y 280.
    if (typ != ISTWERTE_UEBERSICHT && typ != WASSER_VERTEILER_KREISLAUF_MENU) {
        ButtonZurueck = new ClickButton(20, 300, 60, 60, this);
        ButtonZurueck->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_r"));
        ButtonZurueck->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_p"));
        connect(ButtonZurueck, &QPushButton::clicked, this, &AnzeigeVorschau::onButtonZurueckClicked);
    }
}

void AnzeigeVorschau::onButtonZurueckClicked()
{
    // AktMenu has to be set first, since vFkt_ZeigeAktMenu takes no menu but only the screen that
    // calls it.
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
    // The half pixel puts the centre of the 1 px pen on pixel centres; with antialiasing the
    // border would otherwise smear over two pixels.
    p.drawRoundedRect(QRectF(karte).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // Centred for a picture 96 pixels high: 50 + (230 - 96) / 2 = 117. A picture of another height
    // needs the 96 changed.
    p.drawPixmap(112, karte.top() + (karte.height() - 96) / 2, QPixmap(QStringLiteral(":images/Allgemein/baustelle")));

    // The shared font is sized anew on every paint, as other screens change it. The painter copies
    // it in setFont, so the second request below does not alter the title.
    QFont &f = GemeinsameSchrift(true);
    f.setPixelSize(26);
    p.setFont(f);
    p.setPen(DUNKELBLAU);
    // The title has one line and is cut with an ellipsis at TextBreite, while the description
    // below wraps within the same width.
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

AnzeigeInfo::AnzeigeInfo(QWidget *parent) : AnzeigeVorschau(parent, INFORMATION_MENU)
{
    // The text starts at x 236 and so ends at 616, before the key at x 640; the default 460 would
    // reach 696 and run under it. Setting it after the base constructor is early enough, because
    // only paintEvent reads it.
    TextBreite = 380; // clear of the key
    ButFirmwareUpdate = new ClickButton(640, 80, 84, 84, this);
    ButFirmwareUpdate->Released_Picture = QPixmap(QStringLiteral(":images/info/FirmwareUpdate_r"));
    ButFirmwareUpdate->ClickedPicture = QPixmap(QStringLiteral(":images/info/FirmwareUpdate_p"));
    connect(ButFirmwareUpdate, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_Firmwareupdate_clicked);
    ButUpDown = new ClickButton(225, 250, 82, 82, this);
    ButUpDown->Released_Picture = QPixmap(QStringLiteral(":images/info/UpDown_r"));
    ButUpDown->ClickedPicture = QPixmap(QStringLiteral(":images/info/UpDown_p"));
    connect(ButUpDown, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_UpDownLoad_clicked);
    ButLogbuch = new ClickButton(360, 250, 82, 82, this);
    ButLogbuch->Released_Picture = QPixmap(QStringLiteral(":images/info/LogBuch_r"));
    ButLogbuch->ClickedPicture = QPixmap(QStringLiteral(":images/info/LogBuch_p"));
    connect(ButLogbuch, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_Logbuch_clicked);
}

void AnzeigeInfo::OnPushButton_Firmwareupdate_clicked()
{
    // Unlike the other two keys, this one leaves AktMenu as it is and hands over to the update
    // function.
    vFkt_StarteSoftwareUpdate();
}

void AnzeigeInfo::OnPushButton_UpDownLoad_clicked()
{
    // Without a current menu the item is looked up from MenuInfo, the menu this screen belongs to.
    // The 9 is tied to the item order there and has to move with it; the same goes for the 10 of
    // the log-book key.
    AktMenu = GetNewMenu(AktMenu ? AktMenu : &MenuInfo, 9);
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeInfo::OnPushButton_Logbuch_clicked()
{
    AktMenu = GetNewMenu(AktMenu ? AktMenu : &MenuInfo, 10);
    vFkt_ZeigeAktMenu(this);
}
