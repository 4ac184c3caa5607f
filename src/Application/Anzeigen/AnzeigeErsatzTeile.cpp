/*
 * Builds the spare-parts page once and afterwards changes only what its row widgets show.
 * LadeWerkzeugDatei copies the loaded list into four parallel string lists, FuelleZeilen maps page
 * SeiteX onto them, and the two paging keys change SeiteX and call it again. Export does not
 * depend on the page shown: the save key checks for the stick at the tap and reports the result in
 * a message. A timer keeps that key in step with the stick.
 */
#include "Application/Anzeigen/AnzeigeErsatzTeile.h"

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/ErsatzTeilListe.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Log.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/ErsatzTeilEintrag.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/KachelButton.h"
#include "global.h"
#include "platform/DevicePath.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr int TIMER_MS = 80;
const QColor TASTEN_GRAU(128, 128, 128);

// A null UsbKanal counts as no stick, so callers need no null check.
bool StickDa() { return UsbKanal && UsbKanal->StickErkannt(); }

} // namespace

AnzeigeErsatzTeile::AnzeigeErsatzTeile(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // A copy, so that the 24 px set here stay out of the shared font.
    QFont kopf = GemeinsameSchrift();
    kopf.setPixelSize(24);
    auto kopfLabel = [&](const QRect &ort) {
        auto *l = new QLabel(this);
        l->setGeometry(ort);
        l->setFont(kopf);
        // The captions come from the list; as plain text, Qt does not interpret any markup in
        // them.
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("color: #676767;"));
        return l;
    };
    LKopf1 = kopfLabel(QRect(20, 15, 320, 30));
    LKopf2 = kopfLabel(QRect(342, 15, 240, 30));
    // Without a list (none loaded for this language, or one without parts)
    // the screen says so instead of standing empty.
    LLeer = kopfLabel(QRect(20, 58, 700, 62));
    LLeer->setText(sFkt_DfText(T1498_KeineErsatzteilListe, DF_ERSTE_ZEILE));

    ButtonUsbSave = new ClickButton(745, 15, 49, 49, this);
    ButtonUsbSave->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/save_r"));
    ButtonUsbSave->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/save_p"));
    ButtonUsbSave->Disabled_Picture = QPixmap(QStringLiteral(":images/Allgemein/save_d"));

    ButUp = new ButtonSimple(745, 140, 50, 60, this);
    ButUp->setText(QStringLiteral("\u25B2"));
    ButUp->ButtonFarbe = TASTEN_GRAU;
    ButUp->StatusEcke = 3;
    LevelScrollRad = new ScrollRad(this);
    LevelScrollRad->setGeometry(745, 200, 50, 32);
    LevelScrollRad->SetLevel(0);
    ButDown = new ButtonSimple(745, 232, 50, 60, this);
    ButDown->setText(QStringLiteral("\u25BC"));
    ButDown->ButtonFarbe = TASTEN_GRAU;
    ButDown->StatusEcke = 12;

    for (int r = 0; r < ERSATZTEIL_ZEILEN; ++r)
        Eintrag[r] = new ErsatzTeilEintrag(20, 58 + 38 * r, this);

    connect(ButtonUsbSave, &QPushButton::clicked, this, &AnzeigeErsatzTeile::OnButtonUSBSave);
    connect(ButUp, &QPushButton::clicked, this, &AnzeigeErsatzTeile::OnButtonUp_clicked);
    connect(ButDown, &QPushButton::clicked, this, &AnzeigeErsatzTeile::OnButtonDown_clicked);

    // OnTimer touches the key only on a change, so the key and the remembered state must start out
    // equal.
    UsbStickErkanntAlt = StickDa();
    ButtonUsbSave->setEnabled(UsbStickErkanntAlt);
    WorkingDirectory = platform::applicationDir() + QStringLiteral("/spare/");
    // Needs the caption labels; FuelleZeilen after it needs the lists, LLeer and all row widgets.
    LadeWerkzeugDatei();
    FuelleZeilen();

    Timer = new QTimer(this);
    connect(Timer, &QTimer::timeout, this, &AnzeigeErsatzTeile::OnTimer);
    Timer->start(TIMER_MS);
}

// Entry i of all four lists describes the same part. FuelleZeilen tests only the length of
// StatusErsatzteil, so the other three must be at least as long. The rows keep their old content
// until FuelleZeilen runs.
void AnzeigeErsatzTeile::LadeWerkzeugDatei()
{
    sErsatzTeilListe liste;
    eFkt_LeseErsatzTeilListe(liste);
    StatusErsatzteil = liste.StatusErsatzteil;
    BestellNr = liste.BestellNr;
    Bezeichnung_1 = liste.Bezeichnung_1;
    Beschreibung_2 = liste.Beschreibung_2;
    LKopf1->setText(liste.Kopf1);
    LKopf2->setText(liste.Kopf2);
}

void AnzeigeErsatzTeile::FuelleZeilen()
{
    // Depends on the whole list, not on the page: a page past the last part shows neither rows nor
    // this text.
    LLeer->setVisible(StatusErsatzteil.isEmpty());
    for (int r = 0; r < ERSATZTEIL_ZEILEN; ++r) {
        ErsatzTeilEintrag *e = Eintrag[r];
        // Page 2, row 3 gives 8 * 2 + 3 = 19. With 20 parts that is the last one, and rows 4 to 7
        // are hidden.
        const int i = ERSATZTEIL_ZEILEN * SeiteX + r;
        e->AktIndex = i;
        if (i < StatusErsatzteil.size()) {
            e->Zeige(StatusErsatzteil[i], Bezeichnung_1[i], Beschreibung_2[i], BestellNr[i]);
            e->show();
        } else {
            e->hide();
        }
    }
}

void AnzeigeErsatzTeile::OnButtonUp_clicked()
{
    if (SeiteX > 0)
        --SeiteX;
    FuelleZeilen();
    // Integer division with + 5 rounds to the nearest ten: pages 0 to 5 give levels 0, 1, 2, 2, 3,
    // 4.
    LevelScrollRad->SetLevel((ERSATZTEIL_ZEILEN * SeiteX + 5) / 10);
}

void AnzeigeErsatzTeile::OnButtonDown_clicked()
{
    if (SeiteX < ERSATZTEIL_LETZTE_SEITE)
        ++SeiteX;
    FuelleZeilen();
    LevelScrollRad->SetLevel((ERSATZTEIL_ZEILEN * SeiteX + 5) / 10);
}

void AnzeigeErsatzTeile::OnButtonUSBSave()
{
    // The key's state can be one timer tick old, so the stick is checked again at the tap.
    if (!StickDa()) {
        vFkt_Meldung(T339_WarnungKeinUSBStickErkannt);
        SetzeAlarmLogbuchEintrag(AL_IMPORT_EXPORT, 0);
        return;
    }
    // The export runs first, as the argument; the message appears once it has returned.
    vFkt_Meldung(SpeichereErsatzTeileListe() ? T1145_ErsatzteilListeExportiert : T1147_FehlerBeimExportieren);
}

void AnzeigeErsatzTeile::OnTimer()
{
    const bool stick = StickDa();
    if (stick != UsbStickErkanntAlt) {
        UsbStickErkanntAlt = stick;
        ButtonUsbSave->setEnabled(stick);
    }
    CheckForDialogBox();
}
