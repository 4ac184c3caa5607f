/*
 * Runs one row of the recipe screen, from key press to recipe file and back to the screen's list.
 * Each handler finds its screen through the parent widget and its file through AktIndex in that
 * screen's list, so the row holds no file name of its own. Naming takes two steps: a key opens the
 * screen's shared keyboard and notes in LegeNeuenEintragAn whether a recipe is new, and SaveText
 * later acts on that note. Handlers that add, rename or delete a file end with a reload of the
 * list.
 */
#include "Application/Tools/WerkzeugEintrag.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeProgramm.h"
#include "Application/Anzeigen/AnzeigeWerkzeug.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/PC/DateiNamen.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/USB_Ordner.h"
#include "Application/Regler/WerkzeugRezepte.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/Keyboard.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

QPixmap Bild(const char *name) { return QPixmap(QString::fromLatin1(name)); }

// A message, with the line GRUND below it when given.
void Meldung(eDFTexte text, const QString &grund = QString())
{
    CreateFrage(text, T001_Leertext, T114_DIALOG_OK, false, grund.isEmpty() ? QString() : QLatin1Char('\n') + grund);
}

// Only the result 1 counts as yes; any other answer leaves the caller's action undone.
bool Frage(eDFTexte text) { return CreateFrage(text, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false, QString()) == 1; }

} // namespace

WerkzeugEintrag::WerkzeugEintrag(QWidget *parent) : QGroupBox(parent)
{
    // The keys on the right stand 51 apart (498, 549, 600, 651), and the last ends at 651 + 49 =
    // 700, the row's width.
    resize(700, 60);
    setStyleSheet(QStringLiteral("border: none;"));
    WorkingDirectory = sFkt_WerkzeugOrdner();

    WerkzeugAktivButton =
        pFkt_ProgrammTaste(0, 6, 49, 49, ":images/Werkzeug/button_off", ":images/Werkzeug/button_p", this);
    LBeschreibung = new QLabel(this);
    LBeschreibung->setGeometry(51, 5, 445, 56);
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPixelSize(24);
    LBeschreibung->setFont(schrift);
    // Without this QLabel guesses the format, and a description that looks like markup would be
    // shown as rich text.
    LBeschreibung->setTextFormat(Qt::PlainText);
    LBeschreibung->setWordWrap(true);
    LBeschreibung->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LBeschreibung->setIndent(6);
    USBButton =
        pFkt_ProgrammTaste(498, 6, 49, 49, ":images/Werkzeug/USB_upload_r", ":images/Werkzeug/USB_upload_p", this);
    USBButton->Disabled_Picture = Bild(":images/Werkzeug/USB_offline");
    EditButton = pFkt_ProgrammTaste(549, 7, 49, 49, ":images/Werkzeug/bearbeiten_r", ":images/Werkzeug/button_p", this);
    EditButton->Disabled_Picture = Bild(":images/Werkzeug/bearbeiten_no");
    DeleteButton = pFkt_ProgrammTaste(600, 7, 49, 49, ":images/Alarmlog/del_alarm_r", ":images/Werkzeug/button_p", this);
    RefreshButton = pFkt_ProgrammTaste(651, 7, 49, 49, ":images/Werkzeug/save_r", ":images/Werkzeug/save_p", this);

    connect(WerkzeugAktivButton, &QPushButton::clicked, this, &WerkzeugEintrag::OnAktivateButtonClicked);
    connect(USBButton, &QPushButton::clicked, this, &WerkzeugEintrag::OnSaveUSBButtonClicked);
    connect(EditButton, &QPushButton::clicked, this, &WerkzeugEintrag::OnEditButtonClicked);
    connect(DeleteButton, &QPushButton::clicked, this, &WerkzeugEintrag::OnDeleteButtonClicked);
    connect(RefreshButton, &QPushButton::clicked, this, &WerkzeugEintrag::OnAkuallisiereButtonClicked);
}

// Null when the parent is not the recipe screen; callers check for it before they use the list or
// the keyboard.
AnzeigeWerkzeug *WerkzeugEintrag::Anzeige() const { return qobject_cast<AnzeigeWerkzeug *>(parentWidget()); }

// Empty without a screen or when AktIndex lies outside the list, so callers must treat an empty
// name as no file.
QString WerkzeugEintrag::DateiName() const
{
    const AnzeigeWerkzeug *a = Anzeige();
    return a ? a->Liste().Dateien.value(AktIndex) : QString();
}

void WerkzeugEintrag::paintEvent(QPaintEvent *event)
{
    QGroupBox::paintEvent(event);
    vFkt_ZeilenTrennlinie(this);
}

// The text comes from the label, so a new description must be set there before this is called.
bool WerkzeugEintrag::SaveToFlash(QString &FileName, bool NurKopfzeile)
{
    return bFkt_WerkzeugSpeichern(WorkingDirectory, FileName, LBeschreibung->text(), NurKopfzeile,
                                  platform::localNow());
}

bool WerkzeugEintrag::LoadFromFlash(QString *Grund)
{
    const QString name = DateiName();
    // Only a file of the recipe folder; anything else fails like a bad file.
    if (!bFkt_DateiImOrdner(WorkingDirectory, name)) {
        if (Grund)
            *Grund = name;
        return true;
    }
    // The result is turned round: the apply reports success as true, this method reports failure
    // as true.
    return !bFkt_WerkzeugAnwenden(QDir(WorkingDirectory).filePath(name), Grund, AktIndex);
}

// Sets the flag and the picture of this row alone; ShowItem requests the repaint.
void WerkzeugEintrag::SetActive()
{
    RezeptAktiv = true;
    WerkzeugAktivButton->Released_Picture = Bild(":images/Werkzeug/button_on");
}

void WerkzeugEintrag::SetInactive()
{
    RezeptAktiv = false;
    WerkzeugAktivButton->Released_Picture = Bild(":images/Werkzeug/button_off");
}

void WerkzeugEintrag::ShowItem() { WerkzeugAktivButton->update(); }

void WerkzeugEintrag::setButtonsAktive() { EditButton->setEnabled(true); }

void WerkzeugEintrag::setButtonsInaktive() { EditButton->setEnabled(false); }

void WerkzeugEintrag::OnAktivateButtonClicked()
{
    if (RezeptAktiv)
        return;
    QString grund;
    // The recipe is stored with its mark as active.
    const T_UNSIGNED8 frueher = err8.load();
    bool fehler = false;
    // Two results come out of this call: fehler says whether the apply failed, the return value
    // whether the store reported an error meanwhile. A file outside the folder sets fehler without
    // the store being asked.
    const bool ohneSpeicherFehler = bFkt_OhneSpeicherFehler([&] { fehler = LoadFromFlash(&grund); });
    if (fehler) {
        // Refused by the store, the message names the parameter memory
        // below it: the store's report of the refusal is answered with it
        // and comes as no second box.
        if (!ohneSpeicherFehler)
            vFkt_SpeicherFehlerGemeldet(frueher);
        Meldung(T1084_DIALOG_FehlerBeimWerkzeugLaden, grund);
        return;
    }
    SetActive();
    ShowItem();
}

void WerkzeugEintrag::OnSaveUSBButtonClicked()
{
    if (!Frage(T1091_DIALOG_LogBuchEintragAufUSBspeichern))
        return;
    // A missing UsbKanal is treated like a missing stick.
    if (!UsbKanal || !UsbKanal->StickErkannt()) {
        Meldung(T339_WarnungKeinUSBStickErkannt);
        return;
    }
    bSaveWerkzeugViaUSB(WorkingDirectory, AktIndex);
}

void WerkzeugEintrag::OnEditButtonClicked()
{
    AnzeigeWerkzeug *a = Anzeige();
    if (!a)
        return;
    vFkt_TastaturFuerZeile(a->lineEditkeyboard, a->line, this, LBeschreibung->text(), false);
    LegeNeuenEintragAn = false;
}

void WerkzeugEintrag::InsertNewItem()
{
    AnzeigeWerkzeug *a = Anzeige();
    if (!a)
        return;
    vFkt_TastaturFuerZeile(a->lineEditkeyboard, a->line, this, QString(), true);
    LegeNeuenEintragAn = true;
}

void WerkzeugEintrag::NoText()
{
    if (Anzeige())
        vFkt_TastaturLoesen(Anzeige()->lineEditkeyboard, this);
}

void WerkzeugEintrag::SaveText()
{
    AnzeigeWerkzeug *a = Anzeige();
    if (!a)
        return;
    // Released before the text is checked, so that a blank entry also lets go of the keyboard.
    vFkt_TastaturLoesen(a->lineEditkeyboard, this);
    const QString text = sFkt_BeschreibungBereinigt(a->line->text());
    if (text.trimmed().isEmpty())
        return;
    LBeschreibung->setText(text);
    const bool neu = LegeNeuenEintragAn;
    // Cleared before the write, so the note does not outlast this entry even when saving fails.
    LegeNeuenEintragAn = false;
    QString name = neu ? QString() : DateiName();
    // A new recipe goes in with an empty name and is written whole; an existing one gets only its
    // description replaced. An existing row without a file name must stop here, because
    // SaveToFlash would take the empty name as an order for a new file.
    const bool ok = (neu || !name.isEmpty()) && SaveToFlash(name, !neu);
    if (!ok)
        Meldung(T1203_DIALOG_WerkzeugNichtGespeichert);
    // Also runs after a failed write, when the label already holds a text the file does not. A new
    // file's index is looked up by name afterwards, since its place is known only from the
    // reloaded list.
    a->NeuLaden();
    // The new recipe is the one whose settings the unit has now.
    if (ok && neu)
        vFkt_SetzeWerkzeugNrAktiv(int(a->Liste().Dateien.indexOf(name)));
}

void WerkzeugEintrag::OnDeleteButtonClicked()
{
    AnzeigeWerkzeug *a = Anzeige();
    if (!a || !Frage(T1089_DIALOG_WerkzeugLoeschen))
        return;
    // Taken before the removal and the reload, after which AktIndex may stand for another file.
    const QString name = DateiName();
    if (QDir(WorkingDirectory).exists() && bFkt_DateiImOrdner(WorkingDirectory, name))
        QFile::remove(QDir(WorkingDirectory).filePath(name));
    // The reload moves WERKZEUG_NR_AKTIV with its file: -1 when it was this
    // one, one up when it stood behind it.
    a->NeuLaden();
}

void WerkzeugEintrag::OnAkuallisiereButtonClicked()
{
    if (!Frage(T1090_DIALOG_LogBuchEintragAktualisieren))
        return;
    QString name = DateiName();
    // The empty name is caught first, as it would create a new file instead of overwriting. After
    // a full write the file holds the present settings, so this row becomes the active one.
    if (!name.isEmpty() && SaveToFlash(name, false))
        vFkt_SetzeWerkzeugNrAktiv(AktIndex);
    else
        Meldung(T1203_DIALOG_WerkzeugNichtGespeichert);
}
