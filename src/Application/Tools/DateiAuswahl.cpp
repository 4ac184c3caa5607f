/*
 * Lists one folder tree page by page and hands back the path of the file tapped. Folder changes go
 * through ZeigeOrdner, which checks the target, reads its entries into Eintraege, resets SeiteX
 * and calls FuelleZeilen to map the current page onto the fixed row widgets. The page keys change
 * only SeiteX and refill. A tap arrives as a row number, which OnZeile_clicked turns into an index
 * into Eintraege. The result lies in Auswahl, which stays empty on cancel.
 */
#include "Application/Tools/DateiAuswahl.h"

#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "global.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <initializer_list>

namespace {

const QColor SCHRIFT_GRAU(103, 103, 103);

QLabel *Beschriftung(QWidget *parent, const QRect &ort, int pixel, Qt::Alignment ausrichtung, bool fett = false)
{
    auto *l = new QLabel(parent);
    l->setGeometry(ort);
    QFont f = GemeinsameSchrift(fett);
    f.setPixelSize(pixel);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText); // file names are shown as they are, never as markup
    l->setAlignment(ausrichtung);
    return l;
}

} // namespace

QString sFkt_DateiGroesse(qint64 Bytes)
{
    if (Bytes < 1024)
        return QStringLiteral("%1 B").arg(Bytes);
    static const char *const einheiten[] = {"kB", "MB", "GB", "TB"};
    double wert = double(Bytes) / 1024;
    int e = 0;
    // 1023.5 kB and more is shown as the next unit, so that at most four
    // digits stand before the unit.
    for (; wert >= 1023.5 && e < 3; ++e)
        wert /= 1024;
    // One decimal is used only below 9.95, since larger values would round up to 10.0: 9.94 gives
    // "9.9", 9.96 gives "10". A file of 2560 bytes comes to 2.5 and reads "2.5 kB".
    const QString zahl = wert < 9.95 ? QString::number(wert, 'f', 1) : QString::number(qRound64(wert));
    return zahl + QLatin1Char(' ') + QLatin1String(einheiten[e]);
}

DateiZeile::DateiZeile(QWidget *parent) : QPushButton(parent)
{
    resize(700, 62);
    setFocusPolicy(Qt::NoFocus);
}

void DateiZeile::Zeige(const QFileInfo &Eintrag)
{
    // isDir() follows links, so a link to a folder gets the folder mark and no size.
    const bool ordner = Eintrag.isDir();
    Zeichen = QPixmap(ordner ? QStringLiteral(":images/Allgemein/ordner") : QStringLiteral(":images/Allgemein/datei"));
    Name = Eintrag.fileName();
    Groesse = ordner ? QString() : sFkt_DateiGroesse(Eintrag.size());
    Datum = Eintrag.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    // Only schedules a paint; paintEvent then draws from the stored strings without asking the
    // file system again.
    update();
}

void DateiZeile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = height();
    // A touched row lights up until the finger leaves it.
    if (isDown())
        p.fillRect(QRect(0, 2, width(), h - 2), Qt::white);
    vFkt_ZeichneZeilenTrenner(p, width(), QColor(160, 160, 164), QColor(192, 192, 192));
    p.drawPixmap(10, 15, Zeichen);
    QFont f = GemeinsameSchrift();
    f.setPixelSize(22);
    p.setFont(f);
    p.setPen(Qt::black);
    // A name longer than its column keeps its start and its extension.
    const QRect name(52, 0, 310, h);
    p.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(Name, Qt::ElideMiddle, name.width()));
    p.setPen(SCHRIFT_GRAU);
    const struct {
        QRect feld;
        int ausrichtung;
        const QString &text;
    } spalten[] = {{QRect(372, 0, 100, h), Qt::AlignRight | Qt::AlignVCenter, Groesse},
                   {QRect(497, 0, 200, h), Qt::AlignLeft | Qt::AlignVCenter, Datum}};
    for (const auto &s : spalten) {
        f.setPixelSize(i32Fkt_PassendePixelIn(s.text, s.feld, 18, s.ausrichtung));
        p.setFont(f);
        p.drawText(s.feld, s.ausrichtung, s.text);
    }
}

DateiAuswahl::DateiAuswahl(const QString &Wurzel_, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DateiImportDialog"));
    setWindowTitle(QStringLiteral("Load File"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setGeometry(0, 0, 800, 480);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // Cleaned once so that the plain string comparisons of AktOrdner with Wurzel hold, with or
    // without a trailing slash in the argument.
    Wurzel = QDir::cleanPath(Wurzel_);
    // Empty when the folder does not exist. It is read only here, so in that case ZeigeOrdner
    // refuses every folder for the life of the dialog.
    echteWurzel_ = QFileInfo(Wurzel).canonicalFilePath();

    LTitel = Beschriftung(this, QRect(30, 8, 540, 36), 26, Qt::AlignLeft | Qt::AlignVCenter, true);
    LTitel->setText(sFkt_DfText(T1493_DateiLaden, DF_ERSTE_ZEILE));
    LOrdner = Beschriftung(this, QRect(30, 44, 540, 28), 18, Qt::AlignLeft | Qt::AlignVCenter);
    LOrdner->setStyleSheet(QStringLiteral("color: #676767;"));
    ButtonOrdnerHoch = new ClickButton(590, 10, 60, 60, this);
    ButtonOrdnerHoch->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_r"));
    ButtonOrdnerHoch->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/zurueck_p"));
    ButtonAbbruch = new ButtonSimple(665, 10, 115, 60, this);
    ButtonAbbruch->ButtonFontSize = 22;
    ButtonAbbruch->setText(sFkt_DfText(T115_DIALOG_ABBRUCH, DF_ERSTE_ZEILE));

    const struct {
        QLabel *&label;
        QRect ort;
        Qt::Alignment ausrichtung;
        eDFTexte text;
    } koepfe[] = {
        {LName, QRect(82, 76, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, T1494_SpalteName},
        {LGroesse, QRect(402, 76, 100, 20), Qt::AlignRight | Qt::AlignVCenter, T1495_SpalteGroesse},
        {LDatum, QRect(527, 76, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, T1093_TabelleHeadDatum},
    };
    for (const auto &k : koepfe) {
        k.label = Beschriftung(this, k.ort, 16, k.ausrichtung);
        k.label->setStyleSheet(QStringLiteral("color: #676767;"));
        k.label->setText(sFkt_DfText(k.text, DF_ERSTE_ZEILE));
    }
    for (int r = 0; r < ZEILEN; ++r) {
        Zeile[r] = new DateiZeile(this);
        // Six rows of 62 px start at 98; the last begins at 408 and ends at 470, inside the 480 px
        // of the dialog.
        Zeile[r]->move(30, 98 + 62 * r);
        connect(Zeile[r], &QPushButton::clicked, this, [this, r] { OnZeile_clicked(r); });
    }
    LLeer = Beschriftung(this, QRect(30, 98, 700, 62), 20, Qt::AlignCenter);
    LLeer->setStyleSheet(QStringLiteral("color: #676767;"));
    LLeer->setText(sFkt_DfText(T1496_OrdnerLeer, DF_ERSTE_ZEILE));
    ButUp = pFkt_SeitenTaste(160, QStringLiteral("\u25B2"), 3, this);
    LevelScrollRad = new ScrollRad(this);
    LevelScrollRad->setGeometry(745, 220, 50, 32);
    ButDown = pFkt_SeitenTaste(252, QStringLiteral("\u25BC"), 12, this);

    connect(ButtonOrdnerHoch, &QPushButton::clicked, this, &DateiAuswahl::OnOrdnerHoch_clicked);
    connect(ButtonAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButUp, &QPushButton::clicked, this, &DateiAuswahl::OnButtonUp_clicked);
    connect(ButDown, &QPushButton::clicked, this, &DateiAuswahl::OnButtonDown_clicked);

    // Has to come after the widgets are made: ZeigeOrdner writes to the labels, rows and page
    // keys, which must all exist by then.
    if (!ZeigeOrdner(Wurzel)) {
        // No top folder (the stick went): an empty list to cancel from.
        AktOrdner = Wurzel;
        ButtonOrdnerHoch->hide();
        LOrdner->setText(QStringLiteral("/"));
        FuelleZeilen();
    }
}

bool DateiAuswahl::ZeigeOrdner(const QString &Ordner)
{
    // By its real place: a link on the stick must not lead off it.
    const QString echt = QFileInfo(Ordner).canonicalFilePath();
    // The added slash keeps out neighbours whose name merely begins alike: with the top at
    // /media/stick, /media/stick2 fails the test. An empty echt means a missing folder or a dead
    // link. The refusal comes before any member changes, so the old list stays on show.
    if (echteWurzel_.isEmpty() || echt.isEmpty()
        || (echt != echteWurzel_ && !echt.startsWith(echteWurzel_ + QLatin1Char('/'))))
        return false;
    // Keeps the path as browsed rather than the real one, so that after opening a link the parent
    // key leads back to the folder that held it.
    AktOrdner = QDir::cleanPath(Ordner);
    Eintraege = QDir(AktOrdner).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                               QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    const bool oben = AktOrdner == Wurzel;
    ButtonOrdnerHoch->setVisible(!oben);
    const QString pfad = oben ? QStringLiteral("/") : QLatin1Char('/') + QDir(Wurzel).relativeFilePath(AktOrdner);
    LOrdner->setText(LOrdner->fontMetrics().elidedText(pfad, Qt::ElideLeft, LOrdner->width()));
    SeiteX = 0;
    FuelleZeilen();
    return true;
}

// Rounds up: 6 entries give 11 / 6 = 1 page, 7 give 12 / 6 = 2. An empty folder still counts as
// one page.
int DateiAuswahl::Seiten() const { return std::max(1, int((Eintraege.size() + ZEILEN - 1) / ZEILEN)); }

void DateiAuswahl::FuelleZeilen()
{
    for (int r = 0; r < ZEILEN; ++r) {
        const int i = SeiteX * ZEILEN + r;
        if (i < Eintraege.size()) {
            Zeile[r]->Zeige(Eintraege[i]);
            Zeile[r]->show();
        } else {
            Zeile[r]->hide();
        }
    }
    LLeer->setVisible(Eintraege.isEmpty());
    const int seiten = Seiten();
    for (QWidget *w : std::initializer_list<QWidget *>{ButUp, LevelScrollRad, ButDown})
        w->setVisible(seiten > 1);
    // Spreads the pages over the levels 0 to 4, rounded to the nearest: with 4 pages, SeiteX 0, 1,
    // 2, 3 gives 0, 1, 3, 4. A single page takes 0, which avoids a division by zero.
    LevelScrollRad->SetLevel(seiten > 1 ? (4 * SeiteX + (seiten - 1) / 2) / (seiten - 1) : 0);
}

void DateiAuswahl::OnZeile_clicked(int r)
{
    const int i = SeiteX * ZEILEN + r;
    if (i >= Eintraege.size())
        return;
    // A copy, because opening a folder makes ZeigeOrdner replace the list this entry comes from.
    const QFileInfo eintrag = Eintraege[i];
    if (eintrag.isDir()) {
        ZeigeOrdner(eintrag.filePath());
        return;
    }
    // Set before accept(), so that the path is already there when the dialog reports that it is
    // finished.
    Auswahl = eintrag.filePath();
    accept();
}

void DateiAuswahl::OnOrdnerHoch_clicked()
{
    // path() drops the last part, so /media/stick/a/b leads to /media/stick/a. The parent opens on
    // its first page, not on the one left earlier.
    if (AktOrdner != Wurzel)
        ZeigeOrdner(QFileInfo(AktOrdner).path());
}

void DateiAuswahl::OnButtonUp_clicked()
{
    if (SeiteX > 0) {
        --SeiteX;
        FuelleZeilen();
    }
}

void DateiAuswahl::OnButtonDown_clicked()
{
    // Stops at the last page without wrapping round, which keeps SeiteX between 0 and Seiten() -
    // 1.
    if (SeiteX + 1 < Seiten()) {
        ++SeiteX;
        FuelleZeilen();
    }
}
