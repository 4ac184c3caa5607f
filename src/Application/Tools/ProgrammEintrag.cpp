/*
 * Runs one program row: it shows a Programm, starts and stops it through the runner, edits step 0
 * and creates, copies, renames or deletes program files. InitProgrammEintrag fills the row and
 * starts a 500 ms timer, whose update compares program and runner with remembered values and
 * redraws what changed. Text entry has two halves: a tap opens the screen's keyboard and sets
 * flags, and SaveText later reads them to tell a new program, a copy and a new description apart.
 */
#include "Application/Tools/ProgrammEintrag.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeProgramm.h"
#include "Application/PC/DateiNamen.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ProgrammRegler.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/Keyboard.h"
#include "global.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

namespace {

const QString GRAU_HINTERGRUND = QStringLiteral("background-color: #e3e3e3;");
const QString WEISS_HINTERGRUND = QStringLiteral("background-color: #ffffff;");
// A QPixmap needs the application object to exist, so the pictures are made on call and cannot
// become namespace-scope constants like the two strings above.
QPixmap Bild(const char *name) { return QPixmap(QString::fromLatin1(name)); }

} // namespace

ProgrammEintrag::ProgrammEintrag(QWidget *parent) : QGroupBox(parent)
{
    resize(700, 55);
    setStyleSheet(QStringLiteral("border: none;"));
    WorkingDirectory = sFkt_ProgrammOrdner();

    ProgrammModeButton = pFkt_ProgrammTaste(0, 6, 49, 49, ":images/Programm/on_grau", ":images/Programm/on_no", this);
    LBeschreibung = new ClickableLabel(this);
    LBeschreibung->setGeometry(51, 12, 215, 35);
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(22);
    LBeschreibung->setFont(f);
    LBeschreibung->setTextFormat(Qt::PlainText);
    LBeschreibung->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LBeschreibung->setIndent(6);
    LBeschreibung->setStyleSheet(GRAU_HINTERGRUND);
    SequenzButton = new ClickButton(268, 16, 34, 26, this);
    SequenzButton->SetFontSize(16);
    SequenzButton->colour = Qt::black;
    SequenzButton->isClickAble = false;
    ButPlus = pFkt_ProgrammTaste(312, 12, 36, 35, ":images/Programm/plus_r", ":images/Programm/plus_p", this);
    ButPlus->hide();
    LStartTemp = pFkt_ProgrammWertfeld(397, false, this);
    LEndTemp = pFkt_ProgrammWertfeld(465, false, this);
    LDauer = pFkt_ProgrammWertfeld(533, false, this);
    for (ClickableLabel *l : {LStartTemp, LEndTemp, LDauer})
        l->setEnabled(false);
    CopyDeleteButton =
        pFkt_ProgrammTaste(601, 7, 49, 49, ":images/Programm/kopieren_r", ":images/Programm/kopieren_no", this);
    ConfigButton =
        pFkt_ProgrammTaste(652, 7, 49, 49, ":images/Programm/zahnrad_r", ":images/Programm/zahnrad_p", this);
    // This key is disabled while its program is active, so a running program cannot be put into
    // edit mode with it.
    ConfigButton->Disabled_Picture = Bild(":images/Programm/zahnrad_no");

    connect(ProgrammModeButton, &QPushButton::clicked, this, &ProgrammEintrag::OnAktivateButtonClicked);
    connect(ButPlus, &QPushButton::clicked, this, &ProgrammEintrag::OnPlusButtonClicked);
    connect(CopyDeleteButton, &QPushButton::clicked, this, &ProgrammEintrag::OnCopyDeleteButtonClicked);
    connect(ConfigButton, &QPushButton::clicked, this, &ProgrammEintrag::OnConfigButtonClicked);
    connect(LBeschreibung, &ClickableLabel::clicked, this, &ProgrammEintrag::OnButton_Edit_LBeschreibungClicked);
    connect(LStartTemp, &ClickableLabel::clicked, this, &ProgrammEintrag::OnButton_StartWert_clicked);
    connect(LEndTemp, &ClickableLabel::clicked, this, &ProgrammEintrag::OnButton_EndWert_clicked);
    connect(LDauer, &ClickableLabel::clicked, this, &ProgrammEintrag::OnButton_Dauer_clicked);

    timer = new QTimer(this);
    // The timer stands still until InitProgrammEintrag has given the row a program.
    connect(timer, &QTimer::timeout, this, &ProgrammEintrag::update);
}

// Null when there is no parent or it is of another class, so code that calls the screen through
// this pointer checks it first.
AnzeigeProgramm *ProgrammEintrag::Anzeige() const { return qobject_cast<AnzeigeProgramm *>(parentWidget()); }

void ProgrammEintrag::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    vFkt_ZeilenTrennlinie(this);
}

QString ProgrammEintrag::IntToString(int Wert)
{
    if (para(GRAD_C_F) != 2)
        return QString::number(Wert);
    // The sign is split off first, because -5 / 10 is 0 and would lose it: -5 gives betrag 5, then
    // 0 and 5, hence "-0,5".
    const int betrag = Wert < 0 ? -Wert : Wert;
    return QStringLiteral("%1%2,%3").arg(Wert < 0 ? QStringLiteral("-") : QString()).arg(betrag / 10).arg(betrag % 10);
}

void ProgrammEintrag::ZeigeBeschreibung(const QString &text)
{
    Beschreibung = text;
    // The indent is taken off on both sides: 215 - 2 * 6 leaves 203 pixels for the text. Just the
    // label gets the shortened form; Beschreibung keeps the whole text for the keyboard and the
    // file.
    const int platz = LBeschreibung->width() - 2 * LBeschreibung->indent();
    LBeschreibung->setText(LBeschreibung->fontMetrics().elidedText(text, Qt::ElideRight, platz));
}

void ProgrammEintrag::InitProgrammEintrag(std::shared_ptr<Programm> programm)
{
    AktProgramm = std::move(programm);
    // Without a program the row keeps its old texts, and update returns at once if the timer still
    // runs from an earlier program.
    if (!AktProgramm)
        return;
    const Programm &p = *AktProgramm;
    ZeigeBeschreibung(p.PrgName);
    SetzeSchrittAnzeige();
    ConfigButton->setEnabled(!p.IstAktiv);
    // Caps the count so that the loop and the index n - 1 stay within MAX_SCHRITTE whatever
    // StepCount holds; at 0 the loop is skipped and dashes are shown.
    const int n = std::min(p.StepCount.load(), MAX_SCHRITTE);
    if (p.WirdEditiert) {
        LStartTemp->setText(IntToString(p.Step[0].StartTemp));
        LEndTemp->setText(IntToString(p.Step[0].EndTemp));
        LDauer->setText(QString::number(p.Step[0].Dauer));
        CopyDeleteButton->setEnabled(true);
    } else {
        int dauer = 0;
        // Steps of 10, 20 and 5 show 35 as the duration of the program.
        for (int k = 0; k < n; ++k)
            dauer += p.Step[size_t(k)].Dauer;
        // A program without steps (only from a damaged file) has no values.
        LStartTemp->setText(n > 0 ? IntToString(p.Step[0].StartTemp) : QStringLiteral("-"));
        LEndTemp->setText(n > 0 ? IntToString(p.Step[size_t(n - 1)].EndTemp) : QStringLiteral("-"));
        LDauer->setText(QString::number(dauer));
        const AnzeigeProgramm *a = Anzeige();
        // Copying needs a free place among the MAX_PROGRAMME; deleting, the same key's job in edit
        // mode, does not.
        CopyDeleteButton->setEnabled(a && a->AnzahlProgramme() < MAX_PROGRAMME);
    }
    // The program's flag decides, so a row that is given another program takes over that program's
    // edit state.
    Editierbar = p.WirdEditiert;
    Ansicht();
    SetProgrammModeButton();
    // Remembering the values just drawn keeps the next update from drawing them again.
    ModusAlt = p.Modus;
    AktStepAlt = p.AktStep;
    RunningAlt = Programme && Programme->Running;
    SesEinFlagAlt = ses_ein_flag;
    timer->start(500);
}

// Reads Editierbar, so callers set it first. The copy and configure keys keep their connections in
// both modes; here they change just their pictures, and their handlers test Editierbar again to
// choose the action.
void ProgrammEintrag::Ansicht()
{
    SetzeSchrittAnzeige();
    LBeschreibung->setStyleSheet(Editierbar ? WEISS_HINTERGRUND : GRAU_HINTERGRUND);
    ButPlus->setVisible(Editierbar);
    for (ClickableLabel *l : {LStartTemp, LEndTemp, LDauer}) {
        l->setEnabled(Editierbar);
        vFkt_ProgrammWertfeldStil(l, Editierbar);
    }
    if (Editierbar) {
        CopyDeleteButton->Released_Picture = Bild(":images/Werkzeug/delete_r");
        CopyDeleteButton->ClickedPicture = Bild(":images/Alarmlog/ok_p");
        ConfigButton->Released_Picture = Bild(":images/Alarmlog/ok_blau_r");
        ConfigButton->ClickedPicture = Bild(":images/Alarmlog/ok_p");
    } else {
        CopyDeleteButton->Released_Picture = Bild(":images/Programm/kopieren_r");
        CopyDeleteButton->ClickedPicture = Bild(":images/Programm/kopieren_no");
        ConfigButton->Released_Picture = Bild(":images/Programm/zahnrad_r");
        ConfigButton->ClickedPicture = Bild(":images/Programm/zahnrad_p");
    }
    CopyDeleteButton->repaint();
    ConfigButton->repaint();
}

void ProgrammEintrag::SetzeSchrittAnzeige()
{
    if (!AktProgramm)
        return;
    const Programm &p = *AktProgramm;
    Modus = p.Modus;
    const bool laeuft = Modus == PROGRAMM_EINMAL || Modus == PROGRAMM_WIEDERHOLEN;
    // AktStep counts from 0, so 2 shows as "3". Running is tested before editing, so a running
    // program shows its step even if its edit flag is set.
    if (laeuft)
        SequenzButton->setText(QString::number(p.AktStep + 1));
    else if (p.WirdEditiert)
        SequenzButton->setText(QStringLiteral("1"));
    else
        SequenzButton->setText(QStringLiteral("1-%1").arg(p.StepCount.load()));
    SequenzButton->Released_Picture = laeuft && !p.WirdEditiert ? Bild(":images/Programm/sequenz") : QPixmap();
    SequenzButton->ClickedPicture = SequenzButton->Released_Picture;
    SequenzButton->repaint();
}

void ProgrammEintrag::SetProgrammModeButton()
{
    if (!AktProgramm)
        return;
    const Programm &p = *AktProgramm;
    switch (p.Modus) {
    case PROGRAMM_EINMAL: ProgrammModeButton->Released_Picture = Bild(":images/Programm/run_gruen"); break;
    case PROGRAMM_WIEDERHOLEN: ProgrammModeButton->Released_Picture = Bild(":images/Programm/repeat_gruen"); break;
    default: ProgrammModeButton->Released_Picture = Bild(":images/Programm/on_grau"); break;
    }
    // True when the runner is busy with a different program. The active program's own row stays
    // usable, because the same key leads it on to repeat and off.
    const bool andererLaeuft = !p.IstAktiv && Programme && Programme->Running;
    ProgrammModeButton->setEnabled(ses_ein_flag && !Editierbar && !andererLaeuft);
    ProgrammModeButton->repaint();
    SequenzButton->repaint();
}

void ProgrammEintrag::OnAktivateButtonClicked()
{
    if (!AktProgramm || !Programme)
        return;
    Programm &p = *AktProgramm;
    int neu = PROGRAMM_AUS;
    switch (p.Modus) {
    case PROGRAMM_AUS:
        // A refused start returns before anything is written, so mode, picture and remembered
        // values stay as they were.
        if (!Programme->StarteProgramm(AktIndex))
            return; // a program without steps does not start
        neu = PROGRAMM_EINMAL;
        break;
    case PROGRAMM_EINMAL:
        Programme->SetModeRepeat();
        neu = PROGRAMM_WIEDERHOLEN;
        break;
    default:
        Programme->StoppeProgramm();
        break;
    }
    p.Modus = neu;
    // Taken from the runner after the call, so the flag follows what the runner reports and not
    // the mode asked for.
    p.IstAktiv = Programme->Running.load();
    // Marks the new mode as drawn; otherwise the next update would treat this tap as a change from
    // elsewhere.
    ModusAlt = neu;
    SetProgrammModeButton();
    SetzeSchrittAnzeige();
    ConfigButton->setEnabled(!Programme->Running);
}

// Hides QWidget::update: calling update() on a row runs this comparison and does not schedule a
// repaint. Each part redraws only on a difference, so an idle row costs a few comparisons per
// tick.
void ProgrammEintrag::update()
{
    if (!AktProgramm)
        return;
    const Programm &p = *AktProgramm;
    if (p.Modus != ModusAlt) {
        ModusAlt = p.Modus;
        SetProgrammModeButton();
        ConfigButton->setEnabled(!p.IstAktiv);
    }
    if (p.AktStep != AktStepAlt) {
        AktStepAlt = p.AktStep;
        SetzeSchrittAnzeige();
    }
    const bool laeuft = Programme && Programme->Running;
    // Matters to idle rows too: when another program starts or stops, the run key here has to lock
    // or unlock.
    if (laeuft != RunningAlt || ses_ein_flag != SesEinFlagAlt) {
        RunningAlt = laeuft;
        SesEinFlagAlt = ses_ein_flag;
        SetProgrammModeButton();
    }
}

void ProgrammEintrag::OnConfigButtonClicked()
{
    AnzeigeProgramm *a = Anzeige();
    if (!AktProgramm || !a)
        return;
    Programm &p = *AktProgramm;
    if (!Editierbar) {
        // The row's flag steers its own fields and keys; the program's flag is what the step rows
        // test before they act. Both have to change together.
        Editierbar = true;
        p.WirdEditiert = true;
    } else {
        p.WirdEditiert = false;
        // SaveToFlash takes an empty name as the order to write a new file, so without a known
        // name nothing is written.
        const QString name = a->DateiName(AktIndex);
        if (!name.isEmpty())
            SaveToFlash(name);
        Editierbar = false;
    }
    // Entering or leaving edit mode changes which step rows are shown, so the table is set up
    // before the rows are filled.
    a->SetzeTabelle();
    a->FuelleZeilen();
    Ansicht();
    SetProgrammModeButton();
}

void ProgrammEintrag::OeffneTastenfeld(int parameter)
{
    if (!Editierbar || !AktProgramm)
        return;
    SchrittNr = 0;
    ParaMeter = parameter;
    eingabe_.Oeffne(this, numerickeyboard, AktProgramm, SchrittNr, ParaMeter);
}

void ProgrammEintrag::OnButton_StartWert_clicked() { OeffneTastenfeld(0); }
void ProgrammEintrag::OnButton_EndWert_clicked() { OeffneTastenfeld(1); }
void ProgrammEintrag::OnButton_Dauer_clicked() { OeffneTastenfeld(2); }

void ProgrammEintrag::SaveValueFromKeyboard(int Wert) { eingabe_.Uebernimm(Wert, Anzeige()); }

void ProgrammEintrag::OnPlusButtonClicked()
{
    AnzeigeProgramm *a = Anzeige();
    if (!Editierbar || !AktProgramm || !a)
        return;
    vFkt_SchrittEinfuegen(*AktProgramm, 0);
    a->SetzeTabelle();
    a->FuelleZeilen();
}

void ProgrammEintrag::OnButton_Edit_LBeschreibungClicked()
{
    if (!Editierbar || !Anzeige())
        return;
    // Passes the full description, as the label's text may be cut short with an ellipsis and would
    // then be saved that way.
    vFkt_TastaturFuerZeile(Anzeige()->lineEditkeyboard, Anzeige()->line, this, Beschreibung, false);
    // Sends SaveText into the branch that renames the present program.
    LegeNeuenEintragAn = false;
}

void ProgrammEintrag::InsertNewItem()
{
    AnzeigeProgramm *a = Anzeige();
    if (!a)
        return;
    // The text starts empty for a copy as well: it takes over the steps of its source but gets a
    // description of its own.
    vFkt_TastaturFuerZeile(a->lineEditkeyboard, a->line, this, QString(), true);
    LegeNeuenEintragAn = true;
}

void ProgrammEintrag::NoText()
{
    if (Anzeige())
        vFkt_TastaturLoesen(Anzeige()->lineEditkeyboard, this);
}

void ProgrammEintrag::SaveText()
{
    AnzeigeProgramm *a = Anzeige();
    if (!a)
        return;
    // Comes before the check of the text, so the keyboard is let go for a refused text too.
    vFkt_TastaturLoesen(a->lineEditkeyboard, this);
    // A description of blanks (or control characters) only would be read
    // back as an empty one: a program that holds one of the ten places
    // without a row to reach it by. Refused like an empty text.
    const QString text = sFkt_BeschreibungBereinigt(a->line->text());
    // The trimmed form serves this test alone; what is kept is the text as cleaned above.
    if (text.trimmed().isEmpty())
        return;
    ZeigeBeschreibung(text);
    if (LegeNeuenEintragAn) {
        LegeNeuenEintragAn = false;
        auto neu = std::make_shared<Programm>();
        // Quelle was noted when the copy key was tapped. If the screen has no program at that
        // index, the new one gets the default values below.
        const std::shared_ptr<Programm> quelle = KopiereProgramm ? a->ProgrammBei(Quelle) : nullptr;
        KopiereProgramm = false;
        if (quelle) {
            // Only unit, step count and steps are taken over; run mode and edit state stay as a
            // new Programm has them.
            neu->Einheit = quelle->Einheit.load();
            neu->StepCount = quelle->StepCount.load();
            neu->Step = quelle->Step;
        } else {
            neu->Einheit = para(GRAD_C_F);
            const T_INTEGER32 t = i32Fkt_ProgrammStandardTemp(neu->Einheit);
            neu->StepCount = 1;
            // Fills the whole step array, although StepCount is 1, so the entries behind the first
            // hold usable values too.
            for (sProgramm &s : neu->Step)
                s = sProgramm(t, t, 10);
        }
        // SaveToFlash writes AktProgramm, so the new program has to take over the row before the
        // save.
        AktProgramm = neu;
        // Programs still open for editing are stored now, because NeuLaden makes the programs anew
        // and unsaved changes would be lost.
        a->SpeichereEditierte(nullptr);
        SaveToFlash(QString());
    } else if (AktProgramm) {
        AktProgramm->PrgName = Beschreibung;
        a->SpeichereEditierte(AktProgramm.get());
        SaveToFlash(a->DateiName(AktIndex));
    }
    // The reload ends every edit mode: the programs are made anew.
    a->NeuLaden();
}

bool ProgrammEintrag::SaveToFlash(QString FileName)
{
    if (!AktProgramm)
        return false;
    // The description goes along separately, because SaveText does not set PrgName for a new
    // program.
    return bFkt_ProgrammSchreiben(*AktProgramm, FileName, Beschreibung);
}

void ProgrammEintrag::OnCopyDeleteButtonClicked()
{
    AnzeigeProgramm *a = Anzeige();
    if (!a || !AktProgramm)
        return;
    if (!Editierbar) {
        // Nothing is copied yet: flag and index wait for SaveText, which makes the copy once a
        // description is accepted.
        KopiereProgramm = true;
        Quelle = AktIndex;
        InsertNewItem();
        return;
    }
    // Any answer but 1 leaves the program and its edit mode untouched.
    if (CreateFrage(T1180_DIALOG_ProgrammLoeschen, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) != 1)
        return;
    if (!QDir(WorkingDirectory).exists())
        return;
    a->SpeichereEditierte(AktProgramm.get());
    // Looked up before NeuLaden, since AktIndex refers to the table as it stands now.
    const QString name = a->DateiName(AktIndex);
    // The name has to pass the folder check before the file is removed; the table is reloaded
    // either way.
    if (bFkt_DateiImOrdner(WorkingDirectory, name))
        QFile::remove(QDir(WorkingDirectory).filePath(name));
    a->NeuLaden();
    Editierbar = false;
    Ansicht();
    SetProgrammModeButton();
}
