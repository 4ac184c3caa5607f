#include "Application/Anzeigen/AnzeigeLogbuch.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/LogbuchEintrag.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

QLabel *Kopf(QWidget *parent, int x, int breite, eDFTexte text)
{
    auto *l = new QLabel(parent);
    l->setGeometry(x, 5, breite, 20);
    QFont f = GemeinsameSchrift();
    f.setPixelSize(14);
    l->setFont(f);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setText(sFkt_DfText(text, DF_ERSTE_ZEILE));
    return l;
}

} // namespace

AnzeigeLogbuch::AnzeigeLogbuch(QWidget *parent) : QDialog(parent)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));

    // A window of its own without a parent; it closes with the screen.
    lineEditkeyboard = new Keyboard(nullptr);
    // Screen coordinates: the headings end at 125 (the screen lies at y 100),
    // and the keyboard would cover their lower edge ("Ereignis" lost its g).
    lineEditkeyboard->setGeometry(20, 126, 760, 354);
    lineEditkeyboard->hide();
    line = new QLineEdit(this);
    line->hide();

    Button_Neuer_Eintrag = new ClickButton(745, 33, 49, 49, this);
    Button_Neuer_Eintrag->Released_Picture = QPixmap(QStringLiteral(":images/Werkzeug/plus_r"));
    Button_Neuer_Eintrag->ClickedPicture = QPixmap(QStringLiteral(":images/Werkzeug/plus_p"));
    ButUp = pFkt_SeitenTaste(140, QStringLiteral("\u25B2"), 3, this);
    LevelScrollRad = new ScrollRad(this);
    LevelScrollRad->setGeometry(745, 200, 50, 32);
    LevelScrollRad->SetLevel(0);
    ButDown = pFkt_SeitenTaste(232, QStringLiteral("\u25BC"), 12, this);

    LKopfDatum = Kopf(this, 38, 120, T1093_TabelleHeadDatum);
    LKopfEreignis = Kopf(this, 162, 300, T1096_TabelleHeadEreignis);
    for (int r = 0; r < ZEILEN; ++r) {
        Eintrag[r] = new LogbuchEintrag(this);
        Eintrag[r]->setGeometry(30, 27 + 58 * r, 700, 60);
    }

    connect(Button_Neuer_Eintrag, &QPushButton::clicked, this, &AnzeigeLogbuch::plus_log_eintrag);
    connect(ButUp, &QPushButton::clicked, this, &AnzeigeLogbuch::OnButtonUp_clicked);
    connect(ButDown, &QPushButton::clicked, this, &AnzeigeLogbuch::OnButtonDown_clicked);

    // The rows reach the screen through logwindow, which the factory sets
    // only after the constructor: set it here, so that the first fill and
    // a screen made outside the factory work alike.
    logwindow = this;
    WorkingDirectory = ::WorkingDirectory();
    SeiteX = 0;
    SeiteMax = 1;
    FuelleZeilen();

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeLogbuch::update);
    timer->start(80);
}

AnzeigeLogbuch::~AnzeigeLogbuch()
{
    timer->stop();
    // An open keyboard closes without passing its text on.
    delete lineEditkeyboard;
    if (logwindow == this)
        logwindow = nullptr;
}

void AnzeigeLogbuch::FuelleZeilen()
{
    QVector<sLogbuchEintrag> eintraege;
    if (!QDir(WorkingDirectory).exists() || !bFkt_LiesLogbuch(eintraege)) {
        for (int r = 0; r < ZEILEN; ++r) {
            Eintrag[r]->AktIndex = ZEILEN * SeiteX + r;
            Eintrag[r]->LogZeilenIndex = -1;
            Eintrag[r]->hide();
        }
        return;
    }
    ZeitEintrag.clear();
    TextEintrag.clear();
    ZeilenIndex.clear();
    for (const sLogbuchEintrag &e : eintraege) {
        ZeitEintrag << e.Zeit;
        TextEintrag << e.Text;
        ZeilenIndex << e.Zeile;
    }
    const int n = ZeitEintrag.size();
    SeiteMax = qMax(1, (n + 3) / ZEILEN);
    SeiteX = qBound(0, SeiteX, SeiteMax);

    const qint64 jetzt = platform::localNow().toMSecsSinceEpoch();
    int k = n - 1 - ZEILEN * SeiteX;
    for (int r = 0; r < ZEILEN; ++r, --k) {
        LogbuchEintrag *z = Eintrag[r];
        z->AktIndex = ZEILEN * SeiteX + r;
        if (k < 0) {
            z->LogZeilenIndex = -1;
            z->hide();
            continue;
        }
        z->LogZeilenIndex = ZeilenIndex[k];
        qint64 zeit = 0;
        const bool zeitOk = bFkt_LogbuchZeit(ZeitEintrag[k], zeit);
        // A time stamp that is no number has no date; its age is unknown,
        // so the entry counts as old.
        z->LDatum->setText(zeitOk ? QDateTime::fromMSecsSinceEpoch(zeit).toString(QStringLiteral("dd.MM.yyyy"))
                                  : QString());
        z->SetzeText(TextEintrag[k]);
        if (zeitOk && jetzt - zeit <= FRIST_MS)
            z->setButtonsAktive();
        else
            z->setButtonsInaktive();
        z->show();
    }
}

void AnzeigeLogbuch::update() { CheckForDialogBox(); }

void AnzeigeLogbuch::ZeigeSeite()
{
    FuelleZeilen();
    LevelScrollRad->SetLevel((4 * SeiteX + SeiteMax / 2) / SeiteMax);
}

void AnzeigeLogbuch::OnButtonUp_clicked()
{
    if (SeiteX > 0)
        --SeiteX;
    ZeigeSeite();
}

void AnzeigeLogbuch::OnButtonDown_clicked()
{
    if (SeiteX < SeiteMax)
        ++SeiteX;
    ZeigeSeite();
}

void AnzeigeLogbuch::plus_log_eintrag()
{
    Eintrag[0]->InsertNewItem();
    // The new entry will be the first row of page 0: show that page under
    // the keyboard already.
    SeiteX = 0;
    FuelleZeilen();
    LevelScrollRad->SetLevel(0);
}
