/*
 * Shows the set-point programs as a paged list and gives the row widgets the functions that read,
 * change, insert and delete steps. SetzeTabelle takes a copy of the program table and flattens it
 * into EintragListe, with extra entries for the steps of a program being edited; FuelleZeilen then
 * maps the current page onto a fixed set of row widgets. After a change in the number of entries
 * both have to run, in this order, while a changed value needs only FuelleZeilen. Edits change the
 * program in memory and reach its file through bFkt_ProgrammSchreiben. A 600 ms tick follows the
 * USB stick and table loads from elsewhere.
 */
#include "Application/Anzeigen/AnzeigeProgramm.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Menu.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProgrammDatei.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Ordner.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/ProgSchrittEintrag.h"
#include "Application/Tools/ProgrammEintrag.h"
#include "global.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// A column heading centred over its column of the rows (MITTE, screen x)
// in a box BREITE wide that ends at the rows (y 79); a heading wider than
// its box breaks into two lines, so that neighbouring headings never run
// into each other.
QLabel *Ueberschrift(int mitte, int breite, eDFTexte text, QWidget *parent)
{
    auto *l = new QLabel(parent);
    // The box is placed by its centre: a centre of 457 with width 66 covers 424 to 490, and the
    // next heading, centred at 525, starts at 492.
    l->setGeometry(mitte - breite / 2, 50, breite, 30);
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(12);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    l->setStyleSheet(QStringLiteral("color: #676767;"));
    l->setText(sFkt_DfText(text, DF_ERSTE_ZEILE));
    return l;
}

// Without a USB channel object there is no stick either, so callers need no null check of their
// own.
bool StickDa() { return UsbKanal && UsbKanal->StickErkannt(); }

void Meldung(eDFTexte text) { CreateFrage(text, T001_Leertext, T114_DIALOG_OK, false, QString()); }

} // namespace

// Writes program P with BESCHREIBUNG to the program folder (NAME, or a new
// name returned in it) and tells the operator when it failed.
bool bFkt_ProgrammSchreiben(const Programm &p, QString &name, const QString &beschreibung)
{
    // The unit in force goes along with the program, and the clock's local time as its time stamp.
    // A failure is reported here, so callers may ignore the result.
    const bool ok = bFkt_ProgrammSpeichern(sFkt_ProgrammOrdner(), name, beschreibung, p, para(GRAD_C_F),
                                           platform::localNow());
    if (!ok)
        Meldung(T1183_DIALOG_ProgrammNichtGespeichert);
    return ok;
}

AnzeigeProgramm::AnzeigeProgramm(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    WorkingDirectory = sFkt_ProgrammOrdner();

    USBSaveButton =
        pFkt_ProgrammTaste(30, 20, 50, 50, ":images/Werkzeug/USB_upload_r", ":images/Werkzeug/USB_upload_p", this);
    USBLoadButton =
        pFkt_ProgrammTaste(90, 20, 50, 50, ":images/Werkzeug/USB_download_r", ":images/Werkzeug/USB_offline", this);
    for (ClickButton *t : {USBSaveButton, USBLoadButton})
        t->Disabled_Picture = QPixmap(QStringLiteral(":images/Werkzeug/USB_offline"));
    Button_NeuesProgramm =
        pFkt_ProgrammTaste(681, 20, 49, 49, ":images/Werkzeug/plus_r", ":images/Werkzeug/plus_p", this);
    Button_NeuesProgramm->Disabled_Picture = QPixmap(QStringLiteral(":images/Werkzeug/plus_no"));
    ButUp = pFkt_SeitenTaste(140, QStringLiteral("\u25B2"), 3, this);
    LevelScrollRad = new ScrollRad(this);
    LevelScrollRad->setGeometry(745, 200, 50, 32);
    LevelScrollRad->SetLevel(0);
    ButDown = pFkt_SeitenTaste(232, QStringLiteral("\u25BC"), 12, this);

    // Over the step indicator and the three value fields of the program
    // rows (row at x 30; fields at 268 + 17, and 397, 465, 533 + 30 each);
    // the value boxes take the 68 px pitch of the fields less 2.
    LSequenz = Ueberschrift(30 + 268 + 17, 70, T1172_Sequenz, this);
    LStartTemp = Ueberschrift(30 + 397 + 30, 66, T1173_Starttemp, this);
    LEndTemp = Ueberschrift(30 + 465 + 30, 66, T1174_Endtemp, this);
    LDauerMin = Ueberschrift(30 + 533 + 30, 66, T1175_DauerMin, this);

    // Each list position owns a program row and a step row, of which FuelleZeilen shows at most
    // one. Both are created once and refilled on paging, never rebuilt.
    for (int k = 0; k < ZEILEN; ++k) {
        EinEintrag[k] = new ProgrammEintrag(this);
        EinEintrag[k]->move(30, 80 + 55 * k);
        SchrittEintrag[k] = new ProgSchrittEintrag(this);
        SchrittEintrag[k]->move(293, 80 + 50 * k);
        SchrittEintrag[k]->hide();
    }

    // A window of its own without a parent; it closes with the screen.
    lineEditkeyboard = new Keyboard(nullptr);
    lineEditkeyboard->setGeometry(20, 120, 760, 340);
    lineEditkeyboard->hide();
    line = new QLineEdit(this);
    line->hide();

    connect(Button_NeuesProgramm, &QPushButton::clicked, this, &AnzeigeProgramm::plus_ProgrammEintrag);
    connect(ButUp, &QPushButton::clicked, this, &AnzeigeProgramm::OnButtonUp_clicked);
    connect(ButDown, &QPushButton::clicked, this, &AnzeigeProgramm::OnButtonDown_clicked);
    connect(USBSaveButton, &QPushButton::clicked, this, &AnzeigeProgramm::OnButtUSB_Save_clicked);
    connect(USBLoadButton, &QPushButton::clicked, this, &AnzeigeProgramm::OnButtUSB_Load_clicked);

    // The table comes before the rows, which read EintragListe, and before the plus key, whose
    // limit counts the files in the table.
    SeiteX = 0;
    SetzeTabelle();
    FuelleZeilen();
    // The first stick state is applied directly, because update() switches the keys only when the
    // state changes.
    UsbStickErkanntAlt = StickDa();
    SetzeStickTasten(UsbStickErkanntAlt);
    Button_NeuesProgramm->setEnabled(AnzahlProgramme() < MAX_PROGRAMME);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeProgramm::update);
    timer->start(600);
}

AnzeigeProgramm::~AnzeigeProgramm()
{
    timer->stop();
    // An open keyboard closes without passing its text on.
    delete lineEditkeyboard;
}

// A closed program takes one entry, an edited one as many as it has steps. With A closed, B open
// with 3 steps and C closed the list is (0,0), (1,0), (1,1), (1,2), (2,0). Step 0 stands for the
// program row itself, so an edited program without steps still keeps one entry. Entries beyond
// MAX_EINTRAEGE are dropped.
void AnzeigeProgramm::SetzeTabelle()
{
    if (Programme)
        tabelle_ = Programme->Kopie();
    EintragMax = 0;
    for (int i = 0; i < int(tabelle_.Programme.size()); ++i) {
        const std::shared_ptr<Programm> &p = tabelle_.Programme[size_t(i)];
        const int schritte = p && p->WirdEditiert ? std::max(1, p->StepCount.load()) : 1;
        for (int s = 0; s < schritte && EintragMax < MAX_EINTRAEGE; ++s)
            EintragListe[EintragMax++] = {i, s};
    }
}

void AnzeigeProgramm::FuelleZeilen()
{
    ScrollbarAusblenden = false;
    for (int k = 0; k < ZEILEN; ++k) {
        // Position k on page SeiteX. Behind the last entry prog falls back to 0, but the text
        // stays empty, so the row is hidden and program 0 does not appear twice.
        const int a = k + ZEILEN * SeiteX;
        const bool belegt = a < EintragMax;
        const int prog = belegt ? EintragListe[a].Programm : 0;
        const int s = belegt ? EintragListe[a].Schritt : 0;
        if (s > 0) {
            EinEintrag[k]->hide();
            SchrittEintrag[k]->AktIndex = prog;
            SchrittEintrag[k]->InitProgrammEintrag(ProgrammBei(prog), s);
            // Directly below its program when that is on this page.
            const int y = k >= s ? 80 + 55 * (k - s) + 5 + 50 * s : 80 + 50 * k;
            // With k = 3 and s = 2 the program is in row 1 at y 135, and this step lands at 80 +
            // 55 + 5 + 100 = 240, 50 below step 1. If the program row is on an earlier page (k <
            // s), the steps start at the top, at y 80.
            SchrittEintrag[k]->move(293, y);
            SchrittEintrag[k]->show();
            continue;
        }
        const QString text = belegt ? tabelle_.Texte.value(prog) : QString();
        SchrittEintrag[k]->hide();
        if (text.isEmpty()) {
            EinEintrag[k]->hide();
            ScrollbarAusblenden = true;
            continue;
        }
        EinEintrag[k]->AktIndex = prog;
        EinEintrag[k]->InitProgrammEintrag(ProgrammBei(prog));
        EinEintrag[k]->show();
    }
    // An empty row on the first page means that everything fits, so the paging keys go. On later
    // pages they stay even if rows are empty, or there would be no way back.
    const bool seiten = !(ScrollbarAusblenden && SeiteX == 0);
    ButUp->setVisible(seiten);
    LevelScrollRad->setVisible(seiten);
    ButDown->setVisible(seiten);
}

// Any index outside the table gives a null pointer, so callers have to test the result.
std::shared_ptr<Programm> AnzeigeProgramm::ProgrammBei(int index) const
{
    return index >= 0 && index < int(tabelle_.Programme.size()) ? tabelle_.Programme[size_t(index)] : nullptr;
}

QString AnzeigeProgramm::DateiName(int index) const { return tabelle_.Dateien.value(index); }

// Counts program files, not list entries: opening a program for editing adds entries but does not
// use up the MAX_PROGRAMME limit.
int AnzeigeProgramm::AnzahlProgramme() const { return int(tabelle_.Dateien.size()); }

// Writes each program under edit to its file, except AUSSER, which is compared by address; nullptr
// leaves none out. It has to run before a reload, which reads the programs anew.
void AnzeigeProgramm::SpeichereEditierte(const Programm *ausser)
{
    for (int i = 0; i < AnzahlProgramme(); ++i) {
        const std::shared_ptr<Programm> p = ProgrammBei(i);
        if (!p || p.get() == ausser || !p->WirdEditiert)
            continue;
        // A local copy, because saving may return a new name in it. The table keeps the old name
        // until it is loaded again.
        QString name = DateiName(i);
        bFkt_ProgrammSchreiben(*p, name, p->PrgName);
    }
}

// A running program is stopped before the table is read anew. The page is kept: if the list has
// become shorter, the page may be empty, and the paging keys remain for going back.
void AnzeigeProgramm::NeuLaden()
{
    if (Programme) {
        Programme->StoppeProgramm();
        Programme->LadeProgramme();
    }
    SetzeTabelle();
    FuelleZeilen();
    Button_NeuesProgramm->setEnabled(AnzahlProgramme() < MAX_PROGRAMME);
}

// Integer division rounds 4/3 of the page number up: pages 0, 1, 2 and 3 would give the levels 0,
// 2, 3 and 4.
void AnzeigeProgramm::SetzeSeitenAnzeige() { LevelScrollRad->SetLevel((4 * SeiteX + 2) / 3); }

// The new program is made through the first row widget, so the list returns to page 0 first. The
// row is reused and keeps its members, hence KopiereProgramm and AktIndex are set before
// InsertNewItem.
void AnzeigeProgramm::plus_ProgrammEintrag()
{
    SeiteX = 0;
    SetzeSeitenAnzeige();
    FuelleZeilen();
    ProgrammEintrag *zeile = EinEintrag[0];
    zeile->KopiereProgramm = false;
    zeile->AktIndex = 0;
    zeile->InsertNewItem();
}

void AnzeigeProgramm::OnButtonUp_clicked()
{
    if (SeiteX > 0)
        --SeiteX;
    FuelleZeilen();
    SetzeSeitenAnzeige();
}

void AnzeigeProgramm::OnButtonDown_clicked()
{
    // The limit is the fixed number of pages, not the number of entries, so pages without rows can
    // be reached.
    if (SeiteX < SEITEN - 1)
        ++SeiteX;
    FuelleZeilen();
    SetzeSeitenAnzeige();
}

// Both stick keys ask first; the copy itself (USB_Ordner.h) reports its
// outcome. Without a stick at the answer only the warning follows.
void AnzeigeProgramm::OnButtUSB_Save_clicked()
{
    // Only the answer 1 goes on; every other way out of the question leaves the files as they are.
    if (CreateFrage(T1176_DIALOG_ProgrammeAufUSBspeichern, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) != 1)
        return;
    if (!StickDa()) {
        Meldung(T339_WarnungKeinUSBStickErkannt);
        return;
    }
    SaveProgrammeViaUSB(WorkingDirectory);
}

void AnzeigeProgramm::OnButtUSB_Load_clicked()
{
    if (CreateFrage(T1177_DIALOG_ProgrammeVonUSBladen, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) != 1)
        return;
    if (!StickDa()) {
        Meldung(T339_WarnungKeinUSBStickErkannt);
        return;
    }
    // The reload after a copy would drop the edits of open programs.
    SpeichereEditierte(nullptr);
    // On false the table is loaded anew here, which also brings in the files just saved. On true
    // nothing is reloaded at this point; update() takes a new table once the load count differs.
    if (!bLadeProgrammeViaUSB(WorkingDirectory))
        NeuLaden();
}

void AnzeigeProgramm::SetzeStickTasten(bool stick)
{
    USBSaveButton->setEnabled(stick);
    USBLoadButton->setEnabled(stick);
}

// The name hides QWidget::update, so a repaint asked for inside this class has to be written as
// QWidget::update().
void AnzeigeProgramm::update()
{
    CheckForDialogBox();
    const bool stick = StickDa();
    if (stick != UsbStickErkanntAlt) {
        UsbStickErkanntAlt = stick;
        SetzeStickTasten(stick);
    }
    // A load by another thread: the rows take the new table, but not while
    // a keypad, the keyboard or a question holds a row's program.
    if (Programme && Programme->Ladungen != tabelle_.Ladung && !QApplication::activeModalWidget()) {
        // SetzeTabelle also takes over the load count, which ends the difference. While a modal
        // window is open the counts stay different, so the change is picked up on the first tick
        // after it closes.
        SetzeTabelle();
        FuelleZeilen();
        Button_NeuesProgramm->setEnabled(AnzahlProgramme() < MAX_PROGRAMME);
    }
}

ClickButton *pFkt_ProgrammTaste(int x, int y, int w, int h, const char *los, const char *gedrueckt, QWidget *parent)
{
    auto *t = new ClickButton(x, y, w, h, parent);
    t->Released_Picture = QPixmap(QString::fromLatin1(los));
    t->ClickedPicture = QPixmap(QString::fromLatin1(gedrueckt));
    return t;
}

// To be called from the row's own paintEvent, since a painter on a widget works only there. The
// dark line above the light one gives an engraved look.
void vFkt_ZeilenTrennlinie(QWidget *zeile)
{
    QPainter p(zeile);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(0, 0, zeile->width(), 0);
    p.setPen(QColor(245, 245, 245));
    p.drawLine(0, 1, zeile->width(), 1);
}

ClickableLabel *pFkt_ProgrammWertfeld(int x, bool bearbeitbar, QWidget *parent)
{
    auto *l = new ClickableLabel(parent);
    l->setGeometry(x, 12, 60, 35);
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(20);
    l->setFont(f);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    vFkt_ProgrammWertfeldStil(l, bearbeitbar);
    return l;
}

// Changes the colours only; the label still reports clicks, so the row has to decide whether a
// field may be edited.
void vFkt_ProgrammWertfeldStil(ClickableLabel *feld, bool bearbeitbar)
{
    feld->setStyleSheet(bearbeitbar ? QStringLiteral("color: #000000;background-color: #ffffff;")
                                    : QStringLiteral("color: #000000;background-color: #e3e3e3;"));
}

// Parameter 0 is the start temperature, 1 the end temperature, anything else the duration. The
// step is limited to the array, not to StepCount, so a step behind the last one yields whatever is
// stored there.
int i32Fkt_SchrittWert(const Programm &p, int schritt, int parameter)
{
    const sProgramm &s = p.Step[size_t(std::clamp(schritt, 0, MAX_SCHRITTE - 1))];
    return parameter == 0 ? s.StartTemp.load() : parameter == 1 ? s.EndTemp.load() : s.Dauer.load();
}

void vFkt_SetzeSchrittWert(Programm &p, int schritt, int parameter, int wert)
{
    // The selection has to match the one in i32Fkt_SchrittWert, or the keypad would show one value
    // and change another.
    sProgramm &s = p.Step[size_t(std::clamp(schritt, 0, MAX_SCHRITTE - 1))];
    (parameter == 0 ? s.StartTemp : parameter == 1 ? s.EndTemp : s.Dauer) = wert;
}

// Has to run before the keypad opens, which takes its old value, row and title from here. The
// value passes through the 16-bit DummyParameter, so it must fit that range. PARAMETER is limited
// once and used for both value and title, so the two belong together.
void vFkt_SchrittWertZurEingabe(const Programm &p, int schritt, int parameter)
{
    static const struct {
        eParameterTabelle zeile;
        eDFTexte titel;
    } felder[3] = {{PR_START_TEMPERATUR, T1173_Starttemp},
                   {PR_END_TEMPERATUR, T1174_Endtemp},
                   {PR_DAUER, T1175_DauerMin}};
    const int f = std::clamp(parameter, 0, 2);
    DummyParameter = T_INTEGER16(i32Fkt_SchrittWert(p, schritt, f));
    SetAktParameter(felder[f].zeile, felder[f].titel);
    SetAktZone(-1);
}

// Writes to the step and field remembered in this object and does nothing if no program is set.
// The number of entries stays the same, so refilling the rows is enough. The file is not written
// here.
void cSchrittEingabe::Uebernimm(int wert, AnzeigeProgramm *anzeige)
{
    if (!programm_)
        return;
    vFkt_SetzeSchrittWert(*programm_, schritt_, parameter_, wert);
    if (anzeige)
        anzeige->FuelleZeilen();
}

void vFkt_SchrittEinfuegen(Programm &p, int nach)
{
    const int n = p.StepCount;
    if (n >= MAX_SCHRITTE)
        return;
    const int neu = std::clamp(nach + 1, 0, n);
    // Moved from the end backwards, so that no step is overwritten before it is copied. With 3
    // steps and nach = 0 the new one goes to index 1: 2 moves to 3, then 1 to 2. A nach of -1
    // inserts at the front.
    for (int j = n; j > neu; --j)
        p.Step[size_t(j)] = p.Step[size_t(j - 1)];
    const T_INTEGER32 t = i32Fkt_ProgrammStandardTemp(p.Einheit);
    // Start and end are equal, so the new step holds one temperature, in the program's own unit.
    // StepCount rises only after the slot is filled, so code that goes by the count does not reach
    // an unfilled step.
    p.Step[size_t(neu)] = sProgramm(t, t, 10);
    p.StepCount = n + 1;
}

void vFkt_SchrittLoeschen(Programm &p, int schritt)
{
    const int n = p.StepCount;
    if (schritt < 0 || schritt >= n)
        return;
    // Moved from the front: with 4 steps and schritt = 1, 2 goes to 1 and 3 to 2, then the count
    // becomes 3. The last slot keeps its old content but lies outside the count. The last
    // remaining step can be deleted too, leaving a count of 0.
    for (int j = schritt; j < n - 1; ++j)
        p.Step[size_t(j)] = p.Step[size_t(j + 1)];
    p.StepCount = n - 1;
}
