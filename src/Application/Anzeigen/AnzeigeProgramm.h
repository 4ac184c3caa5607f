#pragma once
// The program screen: the set-point programs of the runner's table, five
// rows to a page, a program open for editing with one row per step; a key
// for a new program and the two stick keys (all programs to the stick,
// programs from the stick).
//
//   widget                 x, y        size      content
//   USBSaveButton          30, 20      50x50     to the stick
//   USBLoadButton          90, 20      50x50     from the stick
//   Button_NeuesProgramm   681, 20     49x49     new program (up to ten)
//   column headings        y 50..79, centred over the step indicator
//                          (70 wide) and the three value fields (66 wide
//                          each) of the rows; 12 px, up to two lines
//   program row k          30, 80+55k  700x55    ProgrammEintrag
//   step row k             293, y      350x50    ProgSchrittEintrag
//   ButUp / ButDown        745, 140 / 232  50x60 pages 0..3
//   LevelScrollRad         745, 200    50x32     page indicator
//
// Entry table: per program of the table one entry (program, 0), or, while
// it is open for editing, one per step (program, 0..n-1). Entry 5 p + k is
// slot k of page p; an entry with a step above 0 shows as a step row.
//
// The screen works on a copy of the runner's lists and table (Kopie), so
// a load in another thread (a change of GRAD_C_F or DELETE_ALL from a
// protocol or the companion) never changes them under it; the refresh
// takes the new table once no dialog is open. The factory keeps the screen
// in ProgrammWindow once its constructor has returned; the rows reach the
// screen through their parent. GUI thread only.

#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Regler/ProgrammRegler.h"
#include "Application/Tools/Keyboard.h"

#include <QDialog>
#include <QString>

#include <memory>

class ButtonSimple;
class ClickButton;
class ClickableLabel;
class Keyboard;
class ProgSchrittEintrag;
class ProgrammEintrag;
class QLabel;
class QLineEdit;
class QTimer;
class ScrollRad;

class AnzeigeProgramm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZEILEN = 5;       // rows per page
    static constexpr int SEITEN = 4;       // pages 0..3
    static constexpr int MAX_EINTRAEGE = 100;

    struct sEintragListe {
        int Programm; // index in the table
        int Schritt;  // step, 0 = the program's own row
    };

    explicit AnzeigeProgramm(QWidget *parent = nullptr);
    ~AnzeigeProgramm() override;
    void reject() override {} // no key or gesture closes the screen

    // Takes a new copy of the runner's table and rebuilds the entry table.
    void SetzeTabelle();
    // Fills the five slots of the current page.
    void FuelleZeilen();

    // The copy the rows show.
    std::shared_ptr<Programm> ProgrammBei(int index) const;
    QString DateiName(int index) const;
    int AnzahlProgramme() const;
    // Stores every program open for editing except AUSSER under its file
    // name (a reload would otherwise drop the edits); failures are shown.
    void SpeichereEditierte(const Programm *ausser);
    // After a change of the folder: stops the runner, reloads, rebuilds the
    // table and the rows, and enables the new-program key below ten.
    void NeuLaden();

    sEintragListe EintragListe[MAX_EINTRAEGE] = {};
    int EintragMax = 0;
    int SeiteX = 0;
    ProgrammEintrag *EinEintrag[ZEILEN];
    ProgSchrittEintrag *SchrittEintrag[ZEILEN];
    ClickButton *USBSaveButton, *USBLoadButton;
    ClickButton *Button_NeuesProgramm;
    ButtonSimple *ButUp, *ButDown;
    ScrollRad *LevelScrollRad;
    QLabel *LSequenz, *LStartTemp, *LEndTemp, *LDauerMin;
    Keyboard *lineEditkeyboard;
    QLineEdit *line;
    QString WorkingDirectory;
    bool UsbStickErkanntAlt = false;
    bool ScrollbarAusblenden = false;
    QTimer *timer;

public slots:
    void plus_ProgrammEintrag();
    void OnButtonUp_clicked();
    void OnButtonDown_clicked();
    void OnButtUSB_Save_clicked();
    void OnButtUSB_Load_clicked();
    // Refresh (600 ms): pending requests, the stick keys, a table loaded
    // by another thread.
    void update();

private:
    void SetzeStickTasten(bool stick);
    void SetzeSeitenAnzeige();

    ProgrammRegler::Tabelle tabelle_;
};

// Widgets of the program and step rows: a picture key, and a value field
// (60x35 at (X, 12), 20 px, centred; white while it can be edited).
ClickButton *pFkt_ProgrammTaste(int x, int y, int w, int h, const char *los, const char *gedrueckt, QWidget *parent);
ClickableLabel *pFkt_ProgrammWertfeld(int x, bool bearbeitbar, QWidget *parent);
void vFkt_ProgrammWertfeldStil(ClickableLabel *feld, bool bearbeitbar);

// The separator a list row (program, recipe) paints along its top edge:
// grey at y 0, light grey at y 1.
void vFkt_ZeilenTrennlinie(QWidget *zeile);

// The screen's text keyboard K for one list row: Enter goes to the row's
// SaveText, the close key to NoText, the text into LINE; shown with
// VORGABE, modal for a new entry. The row's slots call vFkt_TastaturLoesen
// first, so only the row that opened the keyboard takes its text.
template <class Zeile>
void vFkt_TastaturFuerZeile(Keyboard *k, QLineEdit *line, Zeile *zeile, const QString &vorgabe, bool modal)
{
    k->Verbinde(zeile, &Zeile::SaveText, &Zeile::NoText, line);
    k->setText(vorgabe);
    if (modal)
        k->setModal(true);
    k->show();
}
template <class Zeile>
void vFkt_TastaturLoesen(Keyboard *k, Zeile *zeile)
{
    k->Trenne(zeile, &Zeile::SaveText, &Zeile::NoText);
}

// Step editing shared by the program row and the step rows.
// The value PARAMETER (0 start, 1 end, 2 duration) of step SCHRITT.
int i32Fkt_SchrittWert(const Programm &p, int schritt, int parameter);
void vFkt_SetzeSchrittWert(Programm &p, int schritt, int parameter, int wert);
// Prepares the keypad for that value: the value into DummyParameter, its
// row and title the current parameter, zone 0.
void vFkt_SchrittWertZurEingabe(const Programm &p, int schritt, int parameter);

// The step value a row hands to the keypad and the keypad hands back: the
// program it was opened for keeps the value even if the screen's table is
// taken anew meanwhile.
class cSchrittEingabe {
public:
    // Opens the keypad in program mode (parent ZEILE, kept in TASTENFELD)
    // for value PARAMETER of step SCHRITT of P; returns when it closes.
    template <class Zeile>
    void Oeffne(Zeile *zeile, AnzeigeNumbKeyboard *&tastenfeld, std::shared_ptr<Programm> p, int schritt,
                int parameter)
    {
        programm_ = std::move(p);
        schritt_ = schritt;
        parameter_ = parameter;
        vFkt_SchrittWertZurEingabe(*programm_, schritt_, parameter_);
        delete tastenfeld;
        tastenfeld = new AnzeigeNumbKeyboard(true, zeile);
        tastenfeld->SetzeProgrammParameter(zeile);
        tastenfeld->exec();
        delete tastenfeld;
        tastenfeld = nullptr;
        programm_.reset();
    }
    // The keypad's accepted value into the step; the screen refills its rows.
    void Uebernimm(int wert, AnzeigeProgramm *anzeige);

private:
    std::shared_ptr<Programm> programm_;
    int schritt_ = 0, parameter_ = 0;
};

// Inserts a new step after step NACH (20 degC, 68 degF or 200 tenths for
// start and end, 10 minutes); nothing with ten steps.
void vFkt_SchrittEinfuegen(Programm &p, int nach);
// Removes step SCHRITT; the steps behind it move down.
void vFkt_SchrittLoeschen(Programm &p, int schritt);

// Writes program P with BESCHREIBUNG into the program folder under NAME, or
// under a new name (returned in NAME) when it is empty, in the present
// unit and at the present time; a failure is shown to the operator (the old
// file stays). True when written.
bool bFkt_ProgrammSchreiben(const Programm &p, QString &name, const QString &beschreibung);
