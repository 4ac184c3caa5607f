/*
 * Shows one page of the alarm log and carries out what the operator taps there. FuelleZeilen()
 * copies the log entries into six fixed row widgets, and each row keeps the entry number, alarm
 * index and zone its own keys later act on. The timer's update() compares the log with what was
 * last drawn and refills the rows when something differs. A row does not redraw the page itself:
 * after a delete it sets the global AnzAlarmLogUpdate, which the next tick picks up and clears.
 * Paging and clearing the log refill at once.
 */
#include "Application/Anzeigen/AnzeigeAlarmLog.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Log.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/KachelButton.h"
#include "global.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

QPixmap Bild(const char *name) { return QPixmap(QString::fromLatin1(name)); }

// The parent owns the label and deletes it with itself, so callers keep only a plain pointer.
QLabel *Beschriftung(QWidget *parent, const QRect &r, int pixel, Qt::Alignment ausrichtung)
{
    auto *l = new QLabel(parent);
    l->setGeometry(r);
    QFont f = GemeinsameSchrift();
    f.setPixelSize(pixel);
    l->setFont(f);
    l->setAlignment(ausrichtung);
    return l;
}

// Sets two of the pictures; a key that can be disabled gets its Disabled_Picture from the caller
// afterwards.
ClickButton *Taste(QWidget *parent, const QRect &r, const char *los, const char *gedrueckt)
{
    auto *t = new ClickButton(r.x(), r.y(), r.width(), r.height(), parent);
    t->Released_Picture = Bild(los);
    t->ClickedPicture = Bild(gedrueckt);
    return t;
}

// A missing UsbKanal counts as no stick, so callers need no null check of their own.
bool StickDa() { return UsbKanal && UsbKanal->StickErkannt(); }

// Positions are in screen coordinates, while a row's labels count from the row's left edge at 30:
// the date label at 17 lands at 47, under the heading at 48.
const struct {
    eDFTexte text;
    int x, breite;
} KOEPFE[4] = {{T1093_TabelleHeadDatum, 48, 55},
               {T1094_TabelleHeadCode, 103, 55},
               {T1095_TabelleHeadHilfe, 158, 45},
               {T1096_TabelleHeadEreignis, 203, 70}};

// Whether the log entry of alarm INDEX in zone word ZONE names a row of
// the alarm tables; anything else is shown as an empty row.
bool GueltigerEintrag(int index, int zone)
{
    // The zone picks the table and so the limit: zone 0 is checked against AL_MAX, zones from 1
    // are columns of the distributor table and are checked against AL_WV_MAX.
    if (zone == 0)
        return index >= 0 && index < AL_MAX;
    return zone >= 1 && zone < AL_WV_SPALTEN && index >= 0 && index < AL_WV_MAX;
}

// The range test has to come before the cast, so that the -1 of an empty row gives false and is
// never looked up.
bool UnitAlarmAktiv(int index) { return index >= 0 && index < AL_MAX && bFkt_AlarmAktiv(eAlarmIndex(index)); }

// What acknowledging or deleting an active limiter or IO-connection alarm
// does besides: the limiter gets its unlocking pulse and its lock is
// released; the base board resets its error latch with the next request.
void Nebenwirkungen(int index)
{
    if (index == AL_STB) {
        bResetSTB = true;
        status_lock_stb = false;
    } else if (index == AL_IO_ERR_CONNECTION) {
        u16SonderBefehl[0] = 1;
    }
}

} // namespace

// ---- AlarmEintrag ----

AlarmEintrag::AlarmEintrag(QWidget *parent) : QGroupBox(parent)
{
    // Removes the group box frame; paintEvent() draws the row's separators instead.
    setStyleSheet(QStringLiteral("border: none;"));
    AlarmPrioBild = new QLabel(this);
    AlarmPrioBild->setGeometry(5, 17, 7, 26);
    LDatum = Beschriftung(this, QRect(17, 15, 40, 30), 12, Qt::AlignLeft | Qt::AlignVCenter);
    LAlarmnummer = Beschriftung(this, QRect(62, 7, 50, 46), 18, Qt::AlignRight | Qt::AlignVCenter);
    HelpButton = Taste(this, QRect(117, 6, 49, 49), ":images/Alarmlog/hilfe_r", ":images/Alarmlog/hilfe_p");
    LAlarmText = Beschriftung(this, QRect(171, 7, 390, 56), 20, Qt::AlignLeft | Qt::AlignVCenter);
    LAlarmText->setWordWrap(true);
    QuittButton = Taste(this, QRect(566, 6, 49, 49), ":images/Alarmlog/ok_blau_r", ":images/Alarmlog/ok_p");
    QuittButton->Disabled_Picture = Bild(":images/Alarmlog/ok_aus");
    DeleteButton =
        Taste(this, QRect(620, 7, 49, 49), ":images/Alarmlog/del_alarm_r", ":images/Alarmlog/del_alarm_p");
    connect(HelpButton, &QPushButton::clicked, this, &AlarmEintrag::OnHelpButtonClicked);
    connect(QuittButton, &QPushButton::clicked, this, &AlarmEintrag::OnQuittButtonClicked);
    connect(DeleteButton, &QPushButton::clicked, this, &AlarmEintrag::OnDeleteButtonClicked);
    // Needs the mark and the acknowledge key to exist. With AlarmFarbe still 0 the row starts with
    // a grey mark and a disabled key.
    ShowItem();
}

// Works from AlarmFarbe alone, so the caller sets that first. Class 2, for example, gives a red
// mark with the key disabled; class 3 gives an orange mark with the blue key enabled.
void AlarmEintrag::ShowItem()
{
    const char *marke = ":/images/Alarmlog/alarm_grau";
    const char *quitt = ":images/Alarmlog/ok_blau_r";
    if (AlarmFarbe == 1 || AlarmFarbe == 2) {
        marke = ":/images/Alarmlog/alarm_rot";
        quitt = ":images/Alarmlog/ok_rot_r";
    } else if (AlarmFarbe == 3 || AlarmFarbe == 4) {
        marke = ":/images/Alarmlog/alarm_orange";
    }
    AlarmPrioBild->setText(QStringLiteral("<img src=\"%1\">").arg(QLatin1String(marke)));
    QuittButton->Released_Picture = Bild(quitt);
    QuittButton->setEnabled(AlarmFarbe == 1 || AlarmFarbe == 3);
    // setEnabled() repaints only when the state changes. From class 1 to 3 the key stays enabled
    // while its picture turns from red to blue, so the repaint is requested here.
    QuittButton->QWidget::update();
}

void AlarmEintrag::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    QPainter p(this);
    vFkt_ZeichneZeilenTrenner(p, width(), QColor(160, 160, 164), QColor(192, 192, 192));
}

void AlarmEintrag::OnHelpButtonClicked()
{
    QString hilfe;
    // Part 4 of an entry is its help text; FuelleZeilen() uses parts 0, 1 and 2 for date, code and
    // text.
    CreateAlarmEintragString(hilfe, AktIndex, 4);
    CreateFrage(T001_Leertext, T001_Leertext, T114_DIALOG_OK, true, hilfe);
}

void AlarmEintrag::OnQuittButtonClicked()
{
    // Keeps the -1 of an emptied row out of the table access below. FuelleZeilen() resets only
    // AlarmIndex there, so EintrZone may still hold an older entry's zone.
    if (!GueltigerEintrag(AlarmIndex, EintrZone))
        return;
    if (EintrZone != 0) {
        // The table is indexed by column, the acknowledge call by zone counted from 0: EintrZone 1
        // reads column 1 and acknowledges zone 0.
        if (AlVarWV[AlarmIndex][EintrZone].AlarmGesetzt.load())
            QuittiereAlarmLogbuchEintragWasserVerteiler(eAlarmWVIndex(AlarmIndex), EintrZone - 1, 1);
        // Distributor alarms stop here because their indices belong to another table; one equal in
        // number to AL_STB must not reset the limiter.
        return;
    }
    // The alarm may have ended since the row was drawn; then there is neither an acknowledgement
    // nor a limiter or board reset.
    if (!UnitAlarmAktiv(AlarmIndex))
        return;
    QuittiereAlarmLogbuchEintrag(eAlarmIndex(AlarmIndex), 1);
    Nebenwirkungen(AlarmIndex);
}

void AlarmEintrag::OnDeleteButtonClicked()
{
    // The key lock keeps the record, as it keeps the whole log.
    if (LOC_Status.load() > 0) {
        CreateFrage(T124_ParameterGesperrt, T001_Leertext, T114_DIALOG_OK, false, QString());
        return;
    }
    if (AktIndex < 0 || AktIndex >= ALARM_LOG_EINTRAEGE)
        return;
    // The delete clears the entry's alarm when it is still active; only
    // then is the limiter or the board to be reset, never for an old line.
    const bool aktiv = EintrZone == 0 && AlarmIndex == GetAlarmIndex(AktIndex) && UnitAlarmAktiv(AlarmIndex);
    // The active state has to be read before this call, since an alarm cleared by the delete would
    // afterwards look like an old line.
    LoescheAlarmLogbuchEintrag(AktIndex);
    AnzAlarmLogUpdate = true;
    if (aktiv)
        Nebenwirkungen(AlarmIndex);
}

// ---- AnzeigeAlarmLog ----

AnzeigeAlarmLog::AnzeigeAlarmLog(QWidget *parent) : QDialog(parent)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    for (int i = 0; i < 4; ++i)
        LKopf[i] = Beschriftung(this, QRect(KOEPFE[i].x, 5, KOEPFE[i].breite, 20), 14, Qt::AlignLeft | Qt::AlignVCenter);
    KoepfeLaden();
    for (int k = 0; k < ZEILEN; ++k) {
        Eintrag[k] = new AlarmEintrag(this);
        // The last row starts at 27 + 58 * 5 = 317 and ends at 377, just inside the screen height
        // of 380.
        Eintrag[k]->setGeometry(30, 27 + 58 * k, 680, 60);
    }

    ButDeleteAll = Taste(this, QRect(723, 34, 55, 49), ":images/Alarmlog/liste_loeschen_r",
                         ":images/Alarmlog/liste_loeschen_p");
    ButUSBSave = Taste(this, QRect(725, 92, 49, 49), ":images/Allgemein/save_r", ":images/Allgemein/save_p");
    ButUSBSave->Disabled_Picture = Bild(":images/Allgemein/save_d");
    // Remembers the state the key is drawn with, so that update() touches it only when the stick
    // comes or goes.
    UsbStickErkanntAlt = StickDa();
    ButUSBSave->setEnabled(UsbStickErkanntAlt);

    ButUp = new ButtonSimple(720, 200, 60, 60, this);
    ButUp->setText(QStringLiteral("\u25B2"));
    ButUp->ButtonFarbe = QColor(128, 128, 128);
    ButUp->StatusEcke = 3;
    LevelScrollRad = new ScrollRad(this);
    LevelScrollRad->setGeometry(720, 260, 60, 32);
    LevelScrollRad->SetLevel(0);
    ButDown = new ButtonSimple(720, 292, 60, 60, this);
    ButDown->setText(QStringLiteral("\u25BC"));
    ButDown->ButtonFarbe = QColor(128, 128, 128);
    ButDown->StatusEcke = 12;

    connect(ButDeleteAll, &QPushButton::clicked, this, &AnzeigeAlarmLog::OnButtonClearList_clicked);
    connect(ButUSBSave, &QPushButton::clicked, this, &AnzeigeAlarmLog::OnButtonSaveUSB_clicked);
    connect(ButUp, &QPushButton::clicked, this, &AnzeigeAlarmLog::OnButtonUp_clicked);
    connect(ButDown, &QPushButton::clicked, this, &AnzeigeAlarmLog::OnButtonDown_clicked);

    SeiteX = 0;
    StaticIndex = 0;
    // Comes after all widgets are built, because it also shows or hides the paging keys, and
    // before the timer starts, because each tick reads the rows.
    FuelleZeilen();
    timer = new QTimer(this);
    // This is the class's own update(), which hides QWidget's repaint slot of the same name.
    connect(timer, &QTimer::timeout, this, &AnzeigeAlarmLog::update);
    timer->start(80);
}

void AnzeigeAlarmLog::KoepfeLaden()
{
    // Recorded together with the texts, so the first tick after construction sees no language
    // change.
    SpracheGezeigt = para(SPRACHE_WAHL);
    for (int i = 0; i < 4; ++i)
        LKopf[i]->setText(sFkt_DfText(KOEPFE[i].text, DF_ERSTE_ZEILE));
}

// Row k shows entry 6 * SeiteX + k: row 3 of page 2 is entry 15, and the last row of page 11 is
// entry 71.
void AnzeigeAlarmLog::FuelleZeilen()
{
    ScrollbarAusblenden = false;
    for (int k = 0; k < ZEILEN; ++k) {
        AlarmEintrag *z = Eintrag[k];
        const int n = 6 * SeiteX + k;
        QString text;
        CreateAlarmEintragString(text, n, 0);
        if (text.isEmpty() || !GueltigerEintrag(GetAlarmIndex(n), GetAlarmEintragZone(n))) {
            // The hidden state also tells update() that this row has no colour to compare.
            z->hide();
            z->AlarmIndex = -1;
            // Matches the 0 that update() assumes for a hidden row; an old colour left here would
            // cause a needless refill.
            AlteFarbe[k] = 0;
            ScrollbarAusblenden = true;
            continue;
        }
        z->LDatum->setText(text);
        // The colour drawn and the colour compared later come from one read, so a change after it
        // is noticed by a later tick.
        z->AlarmFarbe = AlteFarbe[k] = GetEintragFarbe(n);
        z->ShowItem();
        z->AlarmIndex = GetAlarmIndex(n);
        z->show();
        CreateAlarmEintragString(text, n, 1);
        z->LAlarmnummer->setText(text);
        z->EintrZone = GetAlarmEintragZone(n);
        CreateAlarmEintragString(text, n, 2);
        z->LAlarmText->setText(text);
        z->AktIndex = n;
    }
    // Noted on every fill, paging included, so the next tick does not repeat a fill that already
    // shows the newest entries.
    LogIndexAlt = GetZaehlerAlarmLogIndex();
    // Fewer than six entries in all: nothing to page.
    const bool blaettern = !(ScrollbarAusblenden && SeiteX == 0);
    // On later pages the keys stay visible even with empty rows, otherwise there would be no way
    // back to page 0.
    ButUp->setVisible(blaettern);
    LevelScrollRad->setVisible(blaettern);
    ButDown->setVisible(blaettern);
}

void AnzeigeAlarmLog::update()
{
    CheckForDialogBox();
    // A language written from outside (an interface, the companion, an
    // imported set): headings and the entries' texts follow.
    const bool neueSprache = para(SPRACHE_WAHL) != SpracheGezeigt;
    if (neueSprache)
        KoepfeLaden();
    const int index = GetZaehlerAlarmLogIndex();
    if (neueSprache || AnzAlarmLogUpdate.load() || index != LogIndexAlt) {
        LogIndexAlt = index;
        // Cleared before the refill, so a request arriving during it stays set for the next tick.
        AnzAlarmLogUpdate = false;
        FuelleZeilen();
    }
    // Runs through 0 to 5 and wraps. It is advanced before use, so the first tick looks at row 1.
    StaticIndex = StaticIndex >= ZEILEN - 1 ? 0 : StaticIndex + 1;
    // A hidden row has nothing to recolour (its entry is empty or not one
    // of the tables').
    Farbe = Eintrag[StaticIndex]->isHidden() ? 0 : GetEintragFarbe(6 * SeiteX + StaticIndex);
    // One changed colour refills all six rows, which also brings their texts up to date.
    if (Farbe != AlteFarbe[StaticIndex]) {
        AlteFarbe[StaticIndex] = Farbe;
        FuelleZeilen();
    }
    const bool stick = StickDa();
    if (stick != UsbStickErkanntAlt) {
        UsbStickErkanntAlt = stick;
        ButUSBSave->setEnabled(stick);
    }
}

void AnzeigeAlarmLog::ZeigeSeite()
{
    FuelleZeilen();
    // Adding 10 before dividing by 20 rounds 0.4 * page to the nearest level: page 1 gives 18 / 20
    // = 0, page 2 gives 1, page 11 gives 98 / 20 = 4.
    LevelScrollRad->SetLevel((8 * SeiteX + 10) / 20);
}

void AnzeigeAlarmLog::OnButtonUp_clicked()
{
    if (SeiteX > 0)
        --SeiteX;
    ZeigeSeite();
}

void AnzeigeAlarmLog::OnButtonDown_clicked()
{
    // The limit is the log's capacity, not its fill, so pages without entries can be reached too.
    if (SeiteX < LETZTE_SEITE)
        ++SeiteX;
    ZeigeSeite();
}

void AnzeigeAlarmLog::OnButtonClearList_clicked()
{
    // Checked before the question, so a locked unit never asks for a confirmation it would then
    // refuse.
    if (LOC_Status.load() > 0) {
        CreateFrage(T124_ParameterGesperrt, T001_Leertext, T114_DIALOG_OK, false, QString());
        return;
    }
    // Only the result 1 clears the log; any other answer leaves it as it is.
    if (CreateFrage(T223_DialogLogbuchLoeschen, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString()) == 1) {
        LoescheAlarmLogBuch();
        FuelleZeilen();
    }
}

void AnzeigeAlarmLog::OnButtonSaveUSB_clicked()
{
    if (CreateFrage(T1132_AlarmListeAufUSBSchreiben, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) != 1)
        return;
    // The stick may have been pulled while the question was open; and only
    // a file that was written is reported as written.
    const bool geschrieben = StickDa() && SpeichereAlarmLogbuch();
    // A stick that is gone and a failed write lead to the same message.
    CreateFrage(geschrieben ? T1133_AlarmListeAufUSBGeschrieben : T339_WarnungKeinUSBStickErkannt, T001_Leertext,
                T114_DIALOG_OK, false, QString());
}
