#pragma once
// The screen factory: the one place that maps a screen type to its class.
//
// The content area, 800x380 under the 100 px navigation bar, shows exactly
// one screen at a time. Every change of it goes through
// QtMenue::CreateWindowNewMenu on the one factory object MenuWorker
// (global.h): the caller sets AktMenu (Menu.h) and passes
// AktMenu->MenuAnzeigeTyp. The factory builds the screen anew, places it at
// (0,100) in the main window, shows it and then schedules the screen shown
// before for deletion, so the content area is never empty. What must
// survive a visit lives in parameters. GUI thread only.

#include "Application/Menu.h"

#include <QDialog>

class AnzeigeMenuListe;
class AnzeigeGrundbild;
class AnzeigeInfo;
class AnzeigeDiagnose;
class AnzeigeKontakt;
class AnzeigeWasserVerteilerKreislauf;
class AnzeigeWasserVerteilerZonen;
class AnzeigeImportExport;
class AnzeigeReset;
class AnzeigeSettings;
class AnzeigeExpert;
class AnzeigeProzessWerte;
class AnzeigeProzessWerte2;
class AnzeigeAlarmLog;
class AnzeigeLogbuch;
class AnzeigeErsatzTeile;
class AnzeigeGraph;
class AnzeigeGraph2;
class AnzeigeOptimierung;
class AnzeigeProgramm;
class AnzeigeWerkzeug;
class AnzeigeInfoIO;
class AnzeigeWVService;

class QtMenue : public QDialog {
    Q_OBJECT
public:
    explicit QtMenue(QWidget *parent = nullptr);

    // Shows a new screen of type ANZEIGETYP (0..24; any other value does
    // nothing). ANZEIGEAKT is the widget that asks for the switch (the
    // navigation bar or the screen being left); its parent, the main window,
    // becomes the new screen's parent. ZUSATZINFO: the run mode of the
    // diagnosis (0 diagnosis, 1 reference run) and the curve set of the
    // enlarged trend (not 0: temperatures); ignored by the other types.
    void CreateWindowNewMenu(eAnzeigeTyp AnzeigeTyp, QWidget *AnzeigeAkt, int ZusatzInfo);
};

// The content screen shown now; null before the first one. The navigation
// bar clears it before it opens the start page.
extern QDialog *LastWindow;

// The screen of each type made last. Set when the screen is made; not
// cleared when it is deleted (only the screen's own children use them while
// it exists), except logwindow, which its screen clears when it goes.
extern AnzeigeMenuListe *AnzMListe;
extern AnzeigeGrundbild *GrundForm;
extern AnzeigeInfo *infowindow;
extern AnzeigeDiagnose *DiagnoseWindow;
extern AnzeigeKontakt *KontaktWindow;
extern AnzeigeWasserVerteilerKreislauf *WVerteilerWindow;
extern AnzeigeWasserVerteilerZonen *WVerteilerZonenWindow;
extern AnzeigeImportExport *USBLadenSpeichernWindow;
extern AnzeigeReset *ResetWindow;
extern AnzeigeSettings *settingswindow;
extern AnzeigeExpert *AnzExpert;
extern AnzeigeProzessWerte *ProzessListeWindow;
extern AnzeigeProzessWerte2 *ProzessListeWindow2;
extern AnzeigeAlarmLog *alarmwindow;
extern AnzeigeLogbuch *logwindow;
extern AnzeigeErsatzTeile *SpareWindow;
extern AnzeigeGraph *GraphWindow;
extern AnzeigeGraph2 *GraphZoomWindow;
extern AnzeigeOptimierung *OptimierungsWindow;
extern AnzeigeProgramm *ProgrammWindow;
extern AnzeigeWerkzeug *WerkzeugWindow;
extern AnzeigeInfoIO *InfoWindow;
extern AnzeigeWVService *WVServiceWindow;

// Switches the content area to AktMenu's screen type with CALLER as the
// calling widget and extra information 0: the usual step after setting
// AktMenu.
void vFkt_ZeigeAktMenu(QWidget *caller);

// A change of the language, of the unit configuration (GER_KONF_QVM_WQX) or
// of an engineering unit (GRAD_C_F, DRUCK_EINHEITEN, DURCHFLUSS_EINHEITEN)
// made from outside (the companion, a remote interface, an import, a
// recipe) while an operating page is shown (home, process lists, trend,
// distributor pages): makes that page anew through the factory, CALLER as
// the calling widget, so that its texts, unit texts, decimals, scales, page
// dots and arrows follow; a page made while a unit change was still
// converting the stored values is made once more when the conversion is
// done (the units the values are in, anz_para_..._alt, are part of what a
// page was made with). Other screens, where the operator may be at work,
// show the change when they are next opened (the parameter lists and the
// import/export screen follow it in place). True when the page was made
// anew. GUI thread; the navigation bar's tick calls it.
bool bFkt_SeiteFolgtAenderungen(QWidget *caller);
