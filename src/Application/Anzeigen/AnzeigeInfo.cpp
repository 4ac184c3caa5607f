/*
 * Shows up to seven rows of unit data beside picture keys that open submenus, start the software
 * update or reset the unit. The constructor chooses the menu, FuelleZeilen picks the rows and
 * reads their values once, and TexteLaden turns them into text, again whenever OnTimer sees
 * another language. Submenu keys go through OeffneUntermenue, which sets the global AktMenu and
 * then shows it. The factory reset is split: the key's handler asks and reports, while
 * bFkt_WerksReset, which needs no screen, does the work and returns whether it succeeded.
 */
#include "Application/Anzeigen/AnzeigeInfo.h"

#include "Application/Anzeigen/AnzeigeFirmwareUpdate.h"
#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WertText.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// Stands in for a row's value when its ohneWert is set, as for the two service rows while the
// interval is off.
const QString KEIN_WERT = QStringLiteral("- - -");
const QString LABEL_STIL = QStringLiteral("color: #676767;");

// Menu items of the key targets.
enum { ITEM_DIAGNOSE = 7, ITEM_KONTAKT = 8, ITEM_UPDOWN = 9, ITEM_LOGBUCH = 10, ITEM_ERSATZTEILE = 11, ITEM_RESET = 12 };

struct sTastenBilder {
    const char *los, *gedrueckt, *gesperrt; // gesperrt: null when the key is never disabled
};
const sTastenBilder RESET = {":images/info/Reset_r", ":images/info/Reset_p", nullptr};
const sTastenBilder DIAGNOSE = {":images/info/Diagnose_r", ":images/info/Diagnose_p", ":images/info/Diagnose_d"};
const sTastenBilder TICKET = {":images/info/ServiceTicket_r", ":images/info/ServiceTicket_p",
                              ":images/info/ServiceTicket_d"};
const sTastenBilder UPDATE = {":images/info/FirmwareUpdate_r", ":images/info/FirmwareUpdate_p", nullptr};
const sTastenBilder KONTAKT = {":images/info/Kontakt_r", ":images/info/Kontakt_p", nullptr};
const sTastenBilder UPDOWN = {":images/info/UpDown_r", ":images/info/UpDown_p", nullptr};
const sTastenBilder LOGBUCH = {":images/info/LogBuch_r", ":images/info/LogBuch_p", nullptr};
const sTastenBilder ERSATZ = {":images/info/Ersatz_r", ":images/info/Ersatz_p", nullptr};
const sTastenBilder WARTUNG = {":images/info/Wartung_r", ":images/info/Wartung_p", ":images/info/Wartung_d"};

// Builds a square key from its picture set; ELTERN becomes the Qt parent and so owns it.
ClickButton *Taste(QWidget *eltern, int x, int y, int groesse, const sTastenBilder &bilder)
{
    auto *t = new ClickButton(x, y, groesse, groesse, eltern);
    t->Released_Picture = QPixmap(QLatin1String(bilder.los));
    t->ClickedPicture = QPixmap(QLatin1String(bilder.gedrueckt));
    // With a null path the key keeps the disabled picture ClickButton starts with.
    if (bilder.gesperrt)
        t->Disabled_Picture = QPixmap(QLatin1String(bilder.gesperrt));
    return t;
}

QLabel *Label(QWidget *eltern, const QRect &ort, Qt::Alignment ausrichtung)
{
    auto *l = new QLabel(eltern);
    l->setGeometry(ort);
    l->setAlignment(ausrichtung);
    l->setStyleSheet(LABEL_STIL);
    // Menu texts and values are shown as they stand; QLabel would otherwise guess the format and
    // could take a text with angle brackets for markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Gives LABELS the largest pixel size up to PIXEL at which each of their
// texts fits its width, the same for all, so that a group reads as one.
void GemeinsameGroesse(std::initializer_list<QLabel *> labels, int pixel)
{
    // The limit shrinks as the loop goes on: from 16, labels that fit at 16, 13 and 15 give 16,
    // then 13, and 13 stays. Empty labels are passed over, so the unused rows have no influence on
    // the size.
    for (QLabel *l : labels)
        if (!l->text().isEmpty())
            pixel = std::min(pixel, i32Fkt_PassendePixel(l->text(), l->width(), pixel));
    // A second pass, because the common size is known only after the last label was measured. The
    // font is a copy, so the shared one keeps its size.
    for (QLabel *l : labels) {
        QFont f = GemeinsameSchrift();
        f.setPixelSize(pixel);
        l->setFont(f);
    }
}

// The text a row shows for parameter INDEX with value WERT.
QString WertText(eParameterTabelle index, T_INTEGER32 wert)
{
    // A selection parameter shows the text at index WERT, provided the index lies inside its list.
    // With three entries 0 to 2 give a text, while -1 or 3 would read outside the list and are
    // shown as a number instead.
    const parameter_satz &p = dr_parameter[index];
    if ((p.StatusAnzeige & ANZEIGE_AUSWAHL) && p.p16_TextIndexSonderTxt && wert >= 0
        && wert < i16Fkt_AuswahlAnzahl(index))
        return sFkt_DfText(p.p16_TextIndexSonderTxt[wert], DF_ERSTE_ZEILE);
    QString s;
    CreateZahlenString(wert, i8Fkt_GetScanExp(index), s, index, true, TRUE);
    return s;
}

} // namespace

// Loads the backup parameter set and rebuilds the working values from it. True only when the set
// was accepted and the store reported no error; false also when the check at the start refuses.
bool bFkt_WerksReset()
{
    // Stored whole or not at all: refused, nothing changed, while a stop
    // could not keep it whole.
    if (!bFkt_SatzSpeicherbar(QStringLiteral("Werkseinstellung"), true))
        return false;
    // Kept apart from the overall result: a refused set is not logged, while a set that was taken
    // is logged even if a store error makes the function return false.
    bool abgewiesen = false;
    const bool ok = bFkt_OhneSpeicherFehler([&abgewiesen] {
        // The backup set and the reload as one unit change for every reader;
        // the backup set's values stored as one set.
        cEinheitenWechsel wechsel;
        {
            // The inner block ends the set before bFkt_EAStackSatzAbgewiesen is asked about it.
            // The unit change lives on to the end of the lambda and so covers the reload as well.
            cEaSatz satz;
            LadeZweitenParameterSatz();
        }
        abgewiesen = bFkt_EAStackSatzAbgewiesen();
        // The steps from here on run after a refusal too; they are not tied to the answer just
        // read.
        CheckStackCountDelay();
        init_ram();
        load_mb_konstanten(0);
        calc_parameter(0);
    });
    // A backup set the store refused was not taken: nothing to enter.
    if (!abgewiesen)
        SetzeLogbuchEintragAusListe(ME_RESET_WERKSEINST);
    return ok && !abgewiesen;
}

// FuelleZeilen needs the menu entries and the row labels, and TexteLaden needs the filled rows and
// the key captions, so both are called in between. The menu must have 13 items because ITEM_RESET,
// the highest index used, is 12.
AnzeigeInfo::AnzeigeInfo(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // The rows and keys come from the info menu; opened any other way the
    // screen still takes MenuInfo.
    Menue = AktMenu && AktMenu->MenuAnzeigeTyp == INFORMATION_MENU && AktMenu->i32CountOfMenuItems >= 13 ? AktMenu
                                                                                                         : &MenuInfo;
    tmpMenuEntry = Menue->pMenuItems;

    // Seven label pairs are made in any case and the spare ones hidden later. The values end at x
    // 185 + 120 = 305, short of the frame that paintEvent draws from 310.
    for (int r = 0; r < 7; ++r) {
        LabelsParaText[r] = Label(this, QRect(30, 70 + 24 * r, 140, 18), Qt::AlignLeft | Qt::AlignVCenter);
        LabelsParaValue[r] = Label(this, QRect(185, 70 + 24 * r, 120, 18), Qt::AlignLeft | Qt::AlignVCenter);
    }
    FuelleZeilen();

    // The keys stand 100 pixels apart like their captions below: the first key has its centre at
    // 340 + 42 = 382, its caption at 335 + 47.5 = 382.5.
    ButWerksReset = Taste(this, 340, 80, 84, RESET);
    ButDiagnose = Taste(this, 440, 80, 84, DIAGNOSE);
    ButServiceTicket = Taste(this, 540, 80, 84, TICKET);
    ButFirmwareUpdate = Taste(this, 640, 80, 84, UPDATE);
    for (int k = 0; k < 4; ++k)
        LabelsMiddle[k] = Label(this, QRect(335 + 100 * k, 170, 95, 36), Qt::AlignCenter);

    ButKontakt = Taste(this, 90, 250, 82, KONTAKT);
    ButUpDown = Taste(this, 225, 250, 82, UPDOWN);
    ButLogbuch = Taste(this, 360, 250, 82, LOGBUCH);
    ButErsatzteile = Taste(this, 495, 250, 82, ERSATZ);
    ButResetWartung = Taste(this, 630, 250, 82, WARTUNG);
    for (int k = 0; k < 5; ++k)
        LabelsBottom[k] = Label(this, QRect(70 + 135 * k, 340, 120, 20), Qt::AlignHCenter | Qt::AlignVCenter);
    TexteLaden();

    // The enabled states are taken once, when the screen is built; OnTimer does not renew them.
    ButDiagnose->setEnabled(para(EN_DIAGN) != 0);
    ButServiceTicket->setEnabled(false);
    ButResetWartung->setEnabled((rz[0].status_betriebsart.load() & KONF_TEMPERIERGERAET) != 0);

    connect(ButWerksReset, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_WerksReset_clicked);
    connect(ButDiagnose, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButtonDiagnose_clicked);
    connect(ButFirmwareUpdate, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_Firmwareupdate_clicked);
    connect(ButKontakt, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_contacts_clicked);
    connect(ButUpDown, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_UpDownLoad_clicked);
    connect(ButLogbuch, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_logbuch_clicked);
    connect(ButErsatzteile, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_ErsatzTeile_clicked);
    connect(ButResetWartung, &QPushButton::clicked, this, &AnzeigeInfo::OnPushButton_ResetWartung_clicked);

    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeInfo::OnTimer);
    timer->start(TIMER_MS);
}

// Maps menu items to rows without gaps. If item 3 is left out, item 4 lands in row 3, which is why
// each row stores its item number. The values are stored raw, so that a language change can format
// them anew without reading them again.
void AnzeigeInfo::FuelleZeilen()
{
    const bool verteiler = (rz[0].status_betriebsart.load() & KONF_VERTEILER_1) != 0;
    // An interval of -1 means switched off; both service rows then show no value.
    const bool intervallAus = para(BETRIEBSSTUNDEN_SERVICE) == -1;
    int r = 0;
    for (int item = 0; item < 7; ++item) {
        const sMenuItem &e = tmpMenuEntry[item];
        if (e.ParamIndex == SW_VERSION_WV_1 && !verteiler)
            continue;
        Zeilen[r].item = item;
        Zeilen[r].ohneWert = (e.ParamIndex == NEXT_SERVICE_DATE || e.ParamIndex == BETRIEBSSTUNDEN_SERVICE) && intervallAus;
        // This row shows the hours GetVerbrauchteStunden returns, not the interval held in the
        // parameter itself.
        if (e.ParamIndex == BETRIEBSSTUNDEN_SERVICE)
            Zeilen[r].wert = GetVerbrauchteStunden();
        else
            Zeilen[r].wert = get_parameter_pre(e.ParamIndex, 0, LESE_RAM, false);
        // "or in ... hours" continues the service date above it.
        if (e.ParamIndex == BETRIEBSSTUNDEN_SERVICE)
            LabelsParaText[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ++r;
    }
    // Later loops run to this count only, so the hidden labels keep their empty text and
    // GemeinsameGroesse ignores them.
    AnzahlZeilen = r;
    for (; r < 7; ++r) {
        LabelsParaText[r]->hide();
        LabelsParaValue[r]->hide();
    }
}

void AnzeigeInfo::TexteLaden()
{
    // The language is noted first; one that changes while the texts load is caught by the next
    // tick.
    SpracheGezeigt = para(SPRACHE_WAHL);
    for (int r = 0; r < AnzahlZeilen; ++r) {
        const sMenuItem &e = tmpMenuEntry[Zeilen[r].item];
        LabelsParaText[r]->setText(sFkt_DfText(e.DataFlash_ParaTextIndex, DF_ERSTE_ZEILE));
        LabelsParaValue[r]->setText(Zeilen[r].ohneWert ? KEIN_WERT : WertText(e.ParamIndex, Zeilen[r].wert));
    }
    // Sizes are found only after the texts are set, and anew for each language, as a longer
    // translation may need a smaller font. Names and values form separate groups, so a long name
    // does not shrink the values.
    GemeinsameGroesse({LabelsParaText[0], LabelsParaText[1], LabelsParaText[2], LabelsParaText[3], LabelsParaText[4],
                       LabelsParaText[5], LabelsParaText[6]},
                      16);
    GemeinsameGroesse({LabelsParaValue[0], LabelsParaValue[1], LabelsParaValue[2], LabelsParaValue[3],
                       LabelsParaValue[4], LabelsParaValue[5], LabelsParaValue[6]},
                      16);
    const eDFTexte mitte[4] = {T607_InfoWerkseinstellungen, T608_InfoDiagnoseStarten, T609_InfoServiceTicket,
                               T610_InfoSoftwareUpdate};
    // These captions are 36 pixels high and are not cut to the first line; the bottom ones, 20
    // pixels high, are.
    for (int k = 0; k < 4; ++k)
        LabelsMiddle[k]->setText(sFkt_DfText(mitte[k]));
    GemeinsameGroesse({LabelsMiddle[0], LabelsMiddle[1], LabelsMiddle[2], LabelsMiddle[3]}, 15);
    const eDFTexte unten[5] = {T611_InfoKontakt, T612_InfoUpDownLoad, T613_InfoLogbuch, T614_InfoErsatzteile,
                               T615_InfoResetWartung};
    for (int k = 0; k < 5; ++k)
        LabelsBottom[k]->setText(sFkt_DfText(unten[k], DF_ERSTE_ZEILE));
    GemeinsameGroesse({LabelsBottom[0], LabelsBottom[1], LabelsBottom[2], LabelsBottom[3], LabelsBottom[4]}, 15);
}

void AnzeigeInfo::OnTimer()
{
    // A language written from outside (an interface, the companion, an
    // imported set): the texts follow, the values stay those of the visit.
    if (para(SPRACHE_WAHL) != SpracheGezeigt)
        TexteLaden();
}

void AnzeigeInfo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(207, 207, 207), 2));
    p.setBrush(Qt::NoBrush);
    // The frame reaches from x 310 to 756 and from y 60 to 225. It encloses the upper keys, which
    // end at x 724, and their captions, which end at y 206. Child widgets are drawn above it.
    p.drawRoundedRect(QRectF(310, 60, 446, 165), 15, 15);
}

void AnzeigeInfo::OnPushButton_WerksReset_clicked()
{
    // SPRACHE_WAHL only serves as the parameter to ask the edit lock with; the reset does not
    // depend on the language.
    if (ParameterGesperrt(SPRACHE_WAHL, true))
        return;
    if (CreateFrage(T120_DIALOG_RuecksetzenAufWerksp, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) != 1)
        return;
    // The rows keep the values they were built with until the next visit.
    const T_UNSIGNED8 frueher = err8.load();
    // err8 was read ahead of this call, because afterwards it could already hold an error of the
    // reset itself.
    if (bFkt_WerksReset()) {
        vFkt_Meldung(T352_DIALOG_ParameterZurueckgesetzt);
        return;
    }
    // Its own message names the parameter memory: the store's report of the
    // refusal is answered with it, and comes as no second box.
    vFkt_SpeicherFehlerGemeldet(frueher);
    // Also reached when the reset was refused before it began, in which case the parameters are
    // unchanged.
    vFkt_Meldung(T826_DIALOG_ZuruecksetzenFehlgeschlagen);
}

void AnzeigeInfo::OnPushButtonDiagnose_clicked()
{
    // The diagnosis screen makes its own checks (reference run, unit off).
    if (CreateFrage(T977_MoechtenSieDiagnoseStarten, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) == 1)
        OeffneUntermenue(ITEM_DIAGNOSE);
}

void AnzeigeInfo::OeffneUntermenue(int Eintrag)
{
    // Starts from the stored Menue, not from AktMenu, which is global and overwritten here.
    // EINTRAG must be an index of that menu; the ITEM_ constants stay below the 13 items the
    // constructor asks for.
    AktMenu = GetNewMenu(Menue, Eintrag);
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeInfo::OnPushButton_contacts_clicked() { OeffneUntermenue(ITEM_KONTAKT); }
void AnzeigeInfo::OnPushButton_UpDownLoad_clicked() { OeffneUntermenue(ITEM_UPDOWN); }
void AnzeigeInfo::OnPushButton_logbuch_clicked() { OeffneUntermenue(ITEM_LOGBUCH); }
void AnzeigeInfo::OnPushButton_ErsatzTeile_clicked() { OeffneUntermenue(ITEM_ERSATZTEILE); }
void AnzeigeInfo::OnPushButton_ResetWartung_clicked() { OeffneUntermenue(ITEM_RESET); }
// The update has no menu item of its own, so AktMenu is left alone here.
void AnzeigeInfo::OnPushButton_Firmwareupdate_clicked() { vFkt_StarteSoftwareUpdate(); }
