/*
 * Shows the stored tool recipes page by page in a fixed set of rows and lets the operator add one
 * or load them from a USB stick. FuelleZeilen copies the shared list Werkzeuge into liste_ and
 * fills the rows of page SeiteX from that copy; the keys change the page or the list and then call
 * it again. A 500 ms timer follows changes made elsewhere: the active recipe number, a reload of
 * the list and the presence of the stick.
 */
#include "Application/Anzeigen/AnzeigeWerkzeug.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeProgramm.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/USB_Ordner.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/WerkzeugEintrag.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace {

// Without a USB channel object the answer is simply "no stick".
bool StickDa() { return UsbKanal && UsbKanal->StickErkannt(); }

} // namespace

AnzeigeWerkzeug::AnzeigeWerkzeug(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    WorkingDirectory = sFkt_WerkzeugOrdner();

    ButUSB_Load =
        pFkt_ProgrammTaste(528, 10, 49, 49, ":images/Werkzeug/USB_download_r", ":images/Werkzeug/USB_offline", this);
    ButUSB_Load->Disabled_Picture = QPixmap(QStringLiteral(":images/Werkzeug/USB_offline"));
    ButEintragPlus = pFkt_ProgrammTaste(681, 10, 49, 49, ":images/Werkzeug/plus_r", ":images/Werkzeug/plus_p", this);
    ButEintragPlus->Disabled_Picture = QPixmap(QStringLiteral(":images/Werkzeug/plus_no"));
    for (int k = 0; k < ZEILEN; ++k) {
        Eintrag[k] = new WerkzeugEintrag(this);
        Eintrag[k]->move(30, 62 + 58 * k);
    }
    ButUp = pFkt_SeitenTaste(140, QStringLiteral("\u25B2"), 3, this);
    LevelScrollRad = new ScrollRad(this);
    LevelScrollRad->setGeometry(745, 200, 50, 32);
    LevelScrollRad->SetLevel(0);
    ButDown = pFkt_SeitenTaste(232, QStringLiteral("\u25BC"), 12, this);

    // A window of its own without a parent; it closes with the screen.
    lineEditkeyboard = new Keyboard(nullptr);
    lineEditkeyboard->setGeometry(20, 120, 760, 340);
    lineEditkeyboard->hide();
    line = new QLineEdit(this);
    line->hide();

    connect(ButEintragPlus, &QPushButton::clicked, this, &AnzeigeWerkzeug::OnButtEintragPlus_clicked);
    connect(ButUSB_Load, &QPushButton::clicked, this, &AnzeigeWerkzeug::OnButtUSB_Load_clicked);
    connect(ButUp, &QPushButton::clicked, this, &AnzeigeWerkzeug::OnButtonUp_clicked);
    connect(ButDown, &QPushButton::clicked, this, &AnzeigeWerkzeug::OnButtonDown_clicked);

    SeiteX = 0;
    FuelleZeilen();
    UsbStickErkanntAlt = StickDa();
    // Set once by hand, because OnTimer touches these keys only when the stick's presence changes.
    SetzeStickTasten(UsbStickErkanntAlt);
    ButEintragPlus->setEnabled(int(liste_.Dateien.size()) < MAX_WERKZEUGE);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeWerkzeug::OnTimer);
    timer->start(500);
}

AnzeigeWerkzeug::~AnzeigeWerkzeug()
{
    // OnTimer asks the keyboard whether it is visible, so the timer has to stop before the
    // keyboard is deleted.
    timer->stop();
    // An open keyboard closes without passing its text on.
    delete lineEditkeyboard;
}

void AnzeigeWerkzeug::FuelleZeilen()
{
    if (Werkzeuge) {
        // The count is read before the copy: a load that slips in between leaves an old count
        // beside a new list, and OnTimer fills the rows again. In the reverse order that load
        // would go unnoticed.
        ladung_ = Werkzeuge->Ladungen;
        liste_ = Werkzeuge->Kopie();
    }
    const qint64 jetzt = platform::localNow().toMSecsSinceEpoch();
    ScrollbarAusblenden = false;
    for (int k = 0; k < ZEILEN; ++k) {
        WerkzeugEintrag *zeile = Eintrag[k];
        const int p = ZEILEN * SeiteX + k;
        // Past the end of the list value() returns an empty text, which hides the row; no separate
        // length check is needed.
        const QString text = liste_.Texte.value(p);
        zeile->LBeschreibung->setText(text);
        if (text.isEmpty()) {
            zeile->hide();
            ScrollbarAusblenden = true;
            continue;
        }
        if (bFkt_UmbenennenErlaubt(liste_.Stempel.value(p), jetzt))
            zeile->setButtonsAktive();
        else
            zeile->setButtonsInaktive();
        if (Werkzeuge && p < MAX_WERKZEUGE && Werkzeuge->RezeptAktiv[p])
            zeile->SetActive();
        else
            zeile->SetInactive();
        zeile->ShowItem();
        zeile->show();
        zeile->AktIndex = p;
    }
    // The page keys vanish only when the first page has a free row. On later pages they stay, or
    // there would be no way back.
    const bool seiten = !(ScrollbarAusblenden && SeiteX == 0);
    ButUp->setVisible(seiten);
    LevelScrollRad->setVisible(seiten);
    ButDown->setVisible(seiten);
}

void AnzeigeWerkzeug::NeuLaden()
{
    if (Werkzeuge)
        Werkzeuge->LadeRezepte();
    FuelleZeilen();
    ButEintragPlus->setEnabled(int(liste_.Dateien.size()) < MAX_WERKZEUGE);
}

// Scales the page by 4/3 and rounds up: pages 0, 1, 2, 3 give levels 0, 2, 3, 4.
void AnzeigeWerkzeug::SetzeSeitenAnzeige() { LevelScrollRad->SetLevel((4 * SeiteX + 2) / 3); }

void AnzeigeWerkzeug::OnButtEintragPlus_clicked()
{
    SeiteX = 0;
    SetzeSeitenAnzeige();
    FuelleZeilen();
    // WERKZEUG_NR_AKTIV moves to the new recipe once it is saved: a
    // cancelled keyboard leaves the mark where it was.
    Eintrag[0]->AktIndex = 0;
    // With an empty list FuelleZeilen skips row 0 without setting its AktIndex, which is why the
    // index is assigned explicitly before this call.
    Eintrag[0]->InsertNewItem();
}

void AnzeigeWerkzeug::OnButtUSB_Load_clicked()
{
    if (CreateFrage(T1092_DIALOG_LogBuchEintraegeLaden, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) != 1)
        return;
    // Tested after the question, since the stick may have been pulled while the dialog was open.
    if (!StickDa()) {
        CreateFrage(T339_WarnungKeinUSBStickErkannt, T001_Leertext, T114_DIALOG_OK, false, QString());
        return;
    }
    if (bLadeWerkzeugeViaUSB(WorkingDirectory))
        return; // nothing copied
    NeuLaden();
    // The old number may name a different recipe in the new list. -1 names none, and OnTimer then
    // clears the old mark.
    vFkt_SetzeWerkzeugNrAktiv(-1);
}

void AnzeigeWerkzeug::OnButtonUp_clicked()
{
    if (SeiteX > 0)
        --SeiteX;
    FuelleZeilen();
    SetzeSeitenAnzeige();
}

void AnzeigeWerkzeug::OnButtonDown_clicked()
{
    if (SeiteX < SEITEN - 1)
        ++SeiteX;
    FuelleZeilen();
    SetzeSeitenAnzeige();
}

void AnzeigeWerkzeug::SetzeStickTasten(bool stick)
{
    ButUSB_Load->setEnabled(stick);
    for (WerkzeugEintrag *zeile : Eintrag)
        zeile->USBButton->setEnabled(stick);
}

void AnzeigeWerkzeug::OnTimer()
{
    bool neuFuellen = false;
    if (Werkzeuge) {
        const int aktiv = int(para(WERKZEUG_NR_AKTIV));
        // A reference into the shared object: the last number handled outlives this screen. Going
        // from 3 to 5 clears mark 3, sets mark 5 and stores 5; numbers outside the array change no
        // mark.
        int &alt = Werkzeuge->WerkzeugAlt;
        if (aktiv != alt) {
            if (alt >= 0 && alt < MAX_WERKZEUGE)
                Werkzeuge->RezeptAktiv[alt] = false;
            if (aktiv >= 0 && aktiv < MAX_WERKZEUGE)
                Werkzeuge->RezeptAktiv[aktiv] = true;
            alt = aktiv;
            neuFuellen = true;
        }
        // A load by another thread (DELETE_ALL), not under an open dialog
        // or keyboard whose row still names a position of the old list.
        if (Werkzeuge->Ladungen != ladung_ && !QApplication::activeModalWidget() && !lineEditkeyboard->isVisible()) {
            neuFuellen = true;
            ButEintragPlus->setEnabled(Werkzeuge->Anzahl() < MAX_WERKZEUGE);
        }
    }
    // One refill serves both causes, and it also takes over the load count, so the same load does
    // not trigger again on the next tick.
    if (neuFuellen)
        FuelleZeilen();
    const bool stick = StickDa();
    if (stick != UsbStickErkanntAlt) {
        UsbStickErkanntAlt = stick;
        SetzeStickTasten(stick);
    }
    CheckForDialogBox();
}
