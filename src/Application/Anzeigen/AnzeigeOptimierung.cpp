/*
 * Drives the screen from two sides: the start key writes OPTIMIERUNG, and a 300 ms timer reads
 * back what the controller makes of it. OnTimer takes the phase from rz[0], shows or hides the
 * running display, and brings caption and back key in line when a run starts or ends without the
 * key. The same tick decides about leaving for the home screen, so the exit follows an event by up
 * to one period. The constructor sets the first state, so the screen can also be opened during a
 * run.
 */
#include "Application/Anzeigen/AnzeigeOptimierung.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The live phase of the controller, not the remembered bOptPhaseAlt, so a key press acts on the
// present state even between two ticks.
bool Laeuft() { return rz[0].optphase.load() != 0; }

// The optimisation cannot run (or stops): unit off, cool-down or emptying.
bool NichtMoeglich() { return !ses_ein_flag || off_60_flag || fo_60_flag || change_flag; }

void Schrift(QWidget *w)
{
    // GemeinsameSchrift hands out a reference to a shared font. The size is set right before use
    // because other callers change it too; setFont takes its own copy.
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(24);
    w->setFont(f);
}

} // namespace

// Phase 2 with timer 37 gives 40 + 7 = 47. From a timer of 95 on, the share of the phase stays at
// 19, so the bar waits below the next phase's start. Phase 5 gives 100 with any timer from 0 up.
int AnzeigeOptimierung::i32Fkt_Fortschritt(int phase, int timer)
{
    // The last phase would start at 100 %, past the bar's end, where the bar
    // ignores a value: it stays full instead.
    return std::min(20 * phase + std::min(timer / 5, 19), 100);
}

AnzeigeOptimierung::AnzeigeOptimierung(QWidget *parent) : QDialog(parent)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    labelTitel = new QLabel(this);
    labelTitel->setGeometry(60, 20, 680, 71);
    LIstwert = new QLabel(this);
    LIstwert->setGeometry(60, 90, 111, 21);
    labelLED = new QLabel(this);
    labelLED->setGeometry(20, 44, 20, 20);
    labelLED->setTextFormat(Qt::RichText);
    labelLED->setText(QStringLiteral("<img src=\":images/Allgemein/LED_gruen\"/>"));
    labelLED->hide();
    progressBarOpt = new QProgressBar(this);
    progressBarOpt->setGeometry(40, 160, 701, 41);
    progressBarOpt->setRange(0, 100);
    progressBarOpt->setValue(0);
    progressBarOpt->setOrientation(Qt::Horizontal);
    progressBarOpt->setAlignment(Qt::AlignCenter);
    progressBarOpt->setStyleSheet(
        QStringLiteral("QProgressBar::chunk {\n     background-color: #4ad822;\n }"));
    progressBarOpt->hide();
    // A painted key of the house, like the keys of the message boxes.
    auto *start = new ButtonSimple(630, 320, 141, 51, this);
    start->ButtonFontSize = 24;
    pushButtonStart = start;
    for (QWidget *w : {static_cast<QWidget *>(labelTitel), static_cast<QWidget *>(LIstwert),
                       static_cast<QWidget *>(progressBarOpt), static_cast<QWidget *>(pushButtonStart)})
        Schrift(w);

    labelTitel->setText(sFkt_DfText(T373_OPTIMIERUNG_Ueberschrift, DF_ERSTE_ZEILE));
    // Remembered before the caption and the back key are set, so that all three agree and OnTimer
    // acts only on a later change.
    bOptPhaseAlt = Laeuft();
    pushButtonStart->setText(
        sFkt_DfText(bOptPhaseAlt ? T375_OPTIMIERUNG_Abbruch : T374_OPTIMIERUNG_Start, DF_ERSTE_ZEILE));
    connect(pushButtonStart, &QPushButton::clicked, this, &AnzeigeOptimierung::OnButton_Start_clicked);

    ButtonLinks = new ClickButton(10, 328, 50, 50, this);
    ButtonLinks->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/pfeil_links_kurz_r"));
    ButtonLinks->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/Pfeil_p"));
    ButtonLinks->setEnabled(!bOptPhaseAlt);
    connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeOptimierung::OnButton_Links_clicked);

    timerOptBild = new QTimer(this);
    connect(timerOptBild, &QTimer::timeout, this, &AnzeigeOptimierung::OnTimer);
    timerOptBild->start(300);
}

void AnzeigeOptimierung::OnButton_Start_clicked()
{
    // A press during a run cancels it. Caption and back key change at once here; OnTimer compares
    // the phase with bOptPhaseAlt, which this method leaves alone.
    if (Laeuft()) {
        put_parameter_pre(OPTIMIERUNG, 0, 0, NUR_RAM, false, false);
        pushButtonStart->setText(sFkt_DfText(T374_OPTIMIERUNG_Start, DF_ERSTE_ZEILE));
        ButtonLinks->setEnabled(true);
        return;
    }
    // OnTimer leaves the screen in these same states, so this message is for a press that comes
    // before the next tick. Nothing is written then.
    if (NichtMoeglich()) {
        CreateFrage(T379_DIALOGOptNurBeiEin, T001_Leertext, T114_DIALOG_OK, false, QString());
        return;
    }
    put_parameter_pre(OPTIMIERUNG, 0, 1, NUR_RAM, false, false);
    pushButtonStart->setText(sFkt_DfText(T375_OPTIMIERUNG_Abbruch, DF_ERSTE_ZEILE));
    ButtonLinks->setEnabled(false);
}

void AnzeigeOptimierung::OnButton_Links_clicked()
{
    AktMenu = GetLastMenu();
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeOptimierung::OnTimer()
{
    // Read once, so that the display above and the comparison with bOptPhaseAlt below work on the
    // same phase even if the controller moves on meanwhile.
    const int phase = rz[0].optphase.load();
    if (phase != 0) {
        progressBarOpt->setValue(i32Fkt_Fortschritt(phase, rz[0].time1_opt.load()));
        progressBarOpt->show();
        labelLED->setVisible(blink2_flag.load());
        // The actual value is formatted with the decimals of SOLLWERT_AKT, not with those of its
        // own row.
        CreateZahlenString(get_parameter_pre(ISTWERT, 0, LESE_RAM, true), i8Fkt_GetScanExp(SOLLWERT_AKT), qTempString,
                           ISTWERT, false, TRUE);
        LIstwert->setText(qTempString);
        LIstwert->show();
    } else {
        progressBarOpt->hide();
        labelLED->hide();
        LIstwert->hide();
    }
    // Checked whether or not a run is on: opening the screen with the unit off also ends at the
    // home screen on the first tick.
    if (opt_fertig_flag || (rz[0].status_err.load() & 0x08) || NichtMoeglich()) {
        for (QWidget *w : {static_cast<QWidget *>(labelLED), static_cast<QWidget *>(labelTitel),
                           static_cast<QWidget *>(progressBarOpt), static_cast<QWidget *>(LIstwert),
                           static_cast<QWidget *>(pushButtonStart)})
            w->hide();
        // Stopped before the menu changes, so that no further tick of this screen sets AktMenu
        // again. The return also skips the dialog check below.
        timerOptBild->stop();
        AktMenu = &MenuIstwerte;
        SetParameterIndex(KEIN_PARA_INDEX);
        vFkt_ZeigeAktMenu(this);
        return;
    }
    const bool laeuft = phase != 0;
    if (laeuft != bOptPhaseAlt) {
        bOptPhaseAlt = laeuft;
        ButtonLinks->setEnabled(!laeuft);
        pushButtonStart->setText(
            sFkt_DfText(laeuft ? T375_OPTIMIERUNG_Abbruch : T374_OPTIMIERUNG_Start, DF_ERSTE_ZEILE));
    }
    CheckForDialogBox();
}
