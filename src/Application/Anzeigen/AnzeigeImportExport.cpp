/*
 * Runs the stick import and exports of one page, where a key press checks for the stick, calls a
 * storage function and, for part of the exports, turns its result into a message. The constructor
 * builds captions and keys, draws the first key state and then starts the timer. From there
 * OnTimer compares language and stick with the remembered SpracheGezeigt and UsbStickErkanntAlt
 * and redraws on a difference. The import differs from the exports: it also asks the edit lock and
 * a confirmation, and separates memory errors from file errors. Leaving goes through the global
 * AktMenu, which has to be set before the next screen is shown.
 */
#include "Application/Anzeigen/AnzeigeImportExport.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Log.h"
#include "Application/Regler/USB_Ordner.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/USB_Prozessdaten.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QTimer>

namespace {

// Milliseconds between two looks at stick and language; a plugged or pulled stick changes the keys
// after at most about a third of a second.
constexpr int TIMER_MS = 300;

struct sTastenBilder {
    const char *los, *gedrueckt, *gesperrt;
};
const sTastenBilder IMPORT_BILDER = {":images/Allgemein/load_r", ":images/Allgemein/load_p", ":images/Allgemein/load_d"};
const sTastenBilder EXPORT_BILDER = {":images/Allgemein/save_r", ":images/Allgemein/save_p", ":images/Allgemein/save_d"};

// A message; one with lines of its own (ZEILEN) below comes in the large
// box.
void meldung(eDFTexte id, const QString &zeilen = QString())
{
    // The line break is put only in front of lines that exist, so they start below the message
    // text; without lines CreateFrage gets an empty string and the small box.
    const bool mehr = !zeilen.isEmpty();
    CreateFrage(id, T001_Leertext, T114_DIALOG_OK, mehr, mehr ? QLatin1Char('\n') + zeilen : QString());
}

// A null UsbKanal counts as no stick; the pointer is tested first because StickErkannt is called
// through it.
bool StickDa() { return UsbKanal && UsbKanal->StickErkannt(); }

} // namespace

// The order matters: tmpMenuEntry and the labels must exist before TexteLaden fills them, and the
// keys before SetzeTasten walks them. The widgets and the timer are children of the dialog, which
// deletes them.
AnzeigeImportExport::AnzeigeImportExport(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // The captions come from the current menu; one with fewer than six items
    // cannot be this screen's.
    tmpMenuEntry = (AktMenu && AktMenu->i32CountOfMenuItems >= 6 ? AktMenu : &MenuUpDown)->pMenuItems;

    // Captions first, so that the keys lie above them (the first caption
    // reaches under the change-log key).
    auto beschriftung = [&](int x, int y) {
        auto *l = new QLabel(this);
        // The 7 pixels centre the caption on its key: 7 + 35 + 7 = 49, the height of a key in the
        // same row.
        l->setGeometry(x, y + 7, 300, 35);
        QFont &f = GemeinsameSchrift();
        f.setPixelSize(26);
        l->setFont(f);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("color: #676767;"));
        return l;
    };
    LImpExpParameter = beschriftung(209, 10);
    LExportParaAenderungen = beschriftung(459, 10);
    LExportManual = beschriftung(209, 80);
    LExportMeldungen = beschriftung(209, 150);
    L_ExpProzessDaten = beschriftung(209, 220);
    L_ExpLogbuch = beschriftung(209, 290);
    TexteLaden();

    auto taste = [&](int x, int y, const sTastenBilder &bilder) {
        auto *t = new ClickButton(x, y, 49, 49, this);
        t->Released_Picture = QPixmap(QLatin1String(bilder.los));
        t->ClickedPicture = QPixmap(QLatin1String(bilder.gedrueckt));
        t->Disabled_Picture = QPixmap(QLatin1String(bilder.gesperrt));
        return t;
    };
    PushButton_Import = taste(85, 10, IMPORT_BILDER);
    PushButton_ExpPara = taste(150, 10, EXPORT_BILDER);
    PushButton_ExpParaAenderung = taste(400, 10, EXPORT_BILDER);
    PushButton_ExpManual = taste(150, 80, EXPORT_BILDER);
    PushButton_ExpMeldung = taste(150, 150, EXPORT_BILDER);
    CB_ExpProzessDaten = taste(150, 220, EXPORT_BILDER);
    CB_ExpLogbuch = taste(150, 290, EXPORT_BILDER);

    // The back key gets no disabled picture because SetzeTasten leaves it out: the page can be
    // left without a stick.
    ButtonLinks = new ClickButton(10, 320, 50, 50, this);
    ButtonLinks->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/pfeil_links_kurz_r"));
    ButtonLinks->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/Pfeil_p"));

    connect(PushButton_Import, &QPushButton::clicked, this, &AnzeigeImportExport::OnPushButton_ImportPara_clicked);
    connect(PushButton_ExpPara, &QPushButton::clicked, this, &AnzeigeImportExport::OnPushButton_ExportPara_clicked);
    connect(PushButton_ExpParaAenderung, &QPushButton::clicked, this,
            &AnzeigeImportExport::OnPushButton_ExportParaAenderungen_clicked);
    connect(PushButton_ExpManual, &QPushButton::clicked, this, &AnzeigeImportExport::OnPushButton_ExportManual_clicked);
    connect(PushButton_ExpMeldung, &QPushButton::clicked, this,
            &AnzeigeImportExport::OnPushButton_ExportMeldungen_clicked);
    connect(CB_ExpProzessDaten, &QPushButton::clicked, this,
            &AnzeigeImportExport::OnPushButton_ExportProzessDaten_clicked);
    connect(CB_ExpLogbuch, &QPushButton::clicked, this, &AnzeigeImportExport::OnPushButton_ExportLogbuch_clicked);
    connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeImportExport::On_pushButton_Zurueck_clicked);

    // The first key state is set here because OnTimer calls SetzeTasten only on a change; a page
    // opened without a stick would otherwise show enabled keys.
    UsbStickErkanntAlt = StickDa();
    SetzeTasten(UsbStickErkanntAlt);

    timerUpDownLoad = new QTimer(this);
    connect(timerUpDownLoad, &QTimer::timeout, this, &AnzeigeImportExport::OnTimer);
    timerUpDownLoad->start(TIMER_MS);
}

void AnzeigeImportExport::SetzeTasten(bool stick)
{
    for (ClickButton *t : {PushButton_Import, PushButton_ExpPara, PushButton_ExpParaAenderung, PushButton_ExpManual,
                           PushButton_ExpMeldung, CB_ExpProzessDaten, CB_ExpLogbuch})
        t->setEnabled(stick);
}

void AnzeigeImportExport::TexteLaden()
{
    // Noted before the texts are fetched: a language change during the loading still differs on
    // the next tick and loads them again.
    SpracheGezeigt = para(SPRACHE_WAHL);
    // The order is that of menu items 0 to 5, since one index serves both; moving an entry would
    // put a caption beside the wrong key.
    QLabel *const zeilen[] = {LImpExpParameter, LExportParaAenderungen, LExportManual,
                              LExportMeldungen, L_ExpProzessDaten,     L_ExpLogbuch};
    for (int item = 0; item < 6; ++item)
        zeilen[item]->setText(sFkt_DfText(tmpMenuEntry[item].DataFlash_ParaTextIndex, DF_ERSTE_ZEILE));
}

void AnzeigeImportExport::OnTimer()
{
    // A language taken from outside or with an imported parameter set.
    if (para(SPRACHE_WAHL) != SpracheGezeigt)
        TexteLaden();
    // Asked once per tick, so that the comparison, the remembered state and the keys rest on the
    // same answer.
    const bool stick = StickDa();
    if (stick != UsbStickErkanntAlt) {
        UsbStickErkanntAlt = stick;
        SetzeTasten(stick);
    }
    CheckForDialogBox();
}

bool AnzeigeImportExport::CheckUSB_OK()
{
    // Needed although the keys follow the stick: their state can be one tick old. With a stick
    // pulled 100 ms after a tick, the keys stay enabled for another 200 ms.
    if (StickDa())
        return true;
    meldung(T339_WarnungKeinUSBStickErkannt);
    SetzeAlarmLogbuchEintrag(AL_IMPORT_EXPORT, 0);
    return false;
}

void AnzeigeImportExport::OnPushButton_ImportPara_clicked()
{
    // The lock is asked first and ends the test, so a locked press raises no stick alarm.
    if (ParameterGesperrt(SPRACHE_WAHL, true) || !CheckUSB_OK())
        return;
    if (CreateFrage(T351_USB_ParameterSatzLaden, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString()) != 1)
        return;
    // The values the unit could not take as they stood are named below.
    QString nicht;
    // Starts as "not taken", so only a result from LeseParametersatz2 can lead to the success
    // message.
    T_BOOL nichtGenommen = 1;
    const T_UNSIGNED8 frueher = err8.load();
    // A set refused because the store could not keep it whole (or a store
    // error meanwhile) is the parameter memory's fault, not the file's: one
    // message names it, and the store's report of it is answered with it.
    const bool ohneSpeicherFehler = bFkt_OhneSpeicherFehler([&] { nichtGenommen = LeseParametersatz2(&nicht); });
    if (nichtGenommen && !ohneSpeicherFehler) {
        vFkt_SpeicherFehlerGemeldet(frueher);
        meldung(T1385_ParameterListeNichtImportiert);
    } else if (nichtGenommen) {
        meldung(T350_USB_KonnteDateiNichtLesen);
    } else {
        meldung(T341_ParameterListeImportiert, nicht);
    }
}

void AnzeigeImportExport::OnPushButton_ExportPara_clicked()
{
    if (!CheckUSB_OK())
        return;
    // Both results are fetched before they are combined: calling the second function inside the &&
    // would skip the set whenever the list failed.
    const bool liste = SpeichereParametersatz();
    const bool satz = SpeichereParametersatz2();
    meldung(liste && satz ? T340_ParameterListeExportiert : T1147_FehlerBeimExportieren);
}

void AnzeigeImportExport::OnPushButton_ExportParaAenderungen_clicked()
{
    if (CheckUSB_OK())
        SpeichereParameterAenderungen();
}

void AnzeigeImportExport::OnPushButton_ExportManual_clicked()
{
    if (CheckUSB_OK())
        SpeichereManual();
}

void AnzeigeImportExport::OnPushButton_ExportMeldungen_clicked()
{
    if (!CheckUSB_OK())
        return;
    // True means failure here, the reverse of SpeichereParametersatz, hence the error text in the
    // first branch.
    meldung(SpeichereAlarmLogbuchAusDatei() ? T1134_AlarmlisteNichtGeschrieben : T1133_AlarmListeAufUSBGeschrieben);
}

void AnzeigeImportExport::OnPushButton_ExportProzessDaten_clicked()
{
    if (CheckUSB_OK())
        SpeichereProzessDaten();
}

void AnzeigeImportExport::OnPushButton_ExportLogbuch_clicked()
{
    if (!CheckUSB_OK())
        return;
    // Both exports run, the message list first; each reports itself.
    switch (eFkt_SaveListeMeldungenViaUSB()) {
    case EXPORT_GESCHRIEBEN: meldung(T384_MeldungsListeExportiert); break;
    // The source could not be had, so the text speaks of reading, while a stick error gets the
    // export text.
    case EXPORT_QUELLE_FEHLT: meldung(T350_USB_KonnteDateiNichtLesen); break;
    case EXPORT_STICK_FEHLER: meldung(T1147_FehlerBeimExportieren); break;
    }
    meldung(bSaveDiagnoseLogViaUSB() ? T1452_DiagnoseLogExportiert : T1147_FehlerBeimExportieren);
}

void AnzeigeImportExport::On_pushButton_Zurueck_clicked()
{
    // AktMenu is settled before vFkt_ZeigeAktMenu, which is handed only this dialog. The start
    // page replaces the home screen when a bit of the mask is set: 0x104 & 0x300 gives 0x100 and
    // takes StartSeite, 0x0FF gives 0 and stays with MenuIstwerte.
    AktMenu = GetLastMenu();
    // Back on the home page: the page remembered in STATUS_BUTTONS instead.
    if (AktMenu == &MenuIstwerte && (para(STATUS_BUTTONS) & 0x300) != 0)
        AktMenu = AnzeigeNaviLeiste::StartSeite();
    vFkt_ZeigeAktMenu(this);
}
