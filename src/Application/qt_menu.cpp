#include "Application/qt_menu.h"

#include "Application/Anzeigen/AnzeigeAlarmLog.h"
#include "Application/Anzeigen/AnzeigeDiagnose.h"
#include "Application/Anzeigen/AnzeigeErsatzTeile.h"
#include "Application/Anzeigen/AnzeigeExpert.h"
#include "Application/Anzeigen/AnzeigeGraph.h"
#include "Application/Anzeigen/AnzeigeGraph2.h"
#include "Application/Anzeigen/AnzeigeGrundbild.h"
#include "Application/Anzeigen/AnzeigeImportExport.h"
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Anzeigen/AnzeigeInfoIO.h"
#include "Application/Anzeigen/AnzeigeKontakt.h"
#include "Application/Anzeigen/AnzeigeLogbuch.h"
#include "Application/Anzeigen/AnzeigeMenuListe.h"
#include "Application/Anzeigen/AnzeigeOptimierung.h"
#include "Application/Anzeigen/AnzeigeProgramm.h"
#include "Application/Anzeigen/AnzeigeProzessWerte.h"
#include "Application/Anzeigen/AnzeigeReset.h"
#include "Application/Anzeigen/AnzeigeSettings.h"
#include "Application/Anzeigen/AnzeigeWVService.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerKreislauf.h"
#include "Application/Anzeigen/AnzeigeWasserVerteilerZonen.h"
#include "Application/Anzeigen/AnzeigeWerkzeug.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "global.h"

QDialog *LastWindow = nullptr;

AnzeigeMenuListe *AnzMListe = nullptr;
AnzeigeGrundbild *GrundForm = nullptr;
AnzeigeInfo *infowindow = nullptr;
AnzeigeDiagnose *DiagnoseWindow = nullptr;
AnzeigeKontakt *KontaktWindow = nullptr;
AnzeigeWasserVerteilerKreislauf *WVerteilerWindow = nullptr;
AnzeigeWasserVerteilerZonen *WVerteilerZonenWindow = nullptr;
AnzeigeImportExport *USBLadenSpeichernWindow = nullptr;
AnzeigeReset *ResetWindow = nullptr;
AnzeigeSettings *settingswindow = nullptr;
AnzeigeExpert *AnzExpert = nullptr;
AnzeigeProzessWerte *ProzessListeWindow = nullptr;
AnzeigeProzessWerte2 *ProzessListeWindow2 = nullptr;
AnzeigeAlarmLog *alarmwindow = nullptr;
AnzeigeLogbuch *logwindow = nullptr;
AnzeigeErsatzTeile *SpareWindow = nullptr;
AnzeigeGraph *GraphWindow = nullptr;
AnzeigeGraph2 *GraphZoomWindow = nullptr;
AnzeigeOptimierung *OptimierungsWindow = nullptr;
AnzeigeProgramm *ProgrammWindow = nullptr;
AnzeigeWerkzeug *WerkzeugWindow = nullptr;
AnzeigeInfoIO *InfoWindow = nullptr;
AnzeigeWVService *WVServiceWindow = nullptr;

namespace {

// What the screen shown now was made with: its type, the language, the
// unit configuration (the page dots and arrows of the operating pages), the
// engineering units (the unit texts, decimals and scales it took at its
// making) and the units the stored values were in. A unit change writes
// the unit parameter first and converts the values after it; the units of
// the values follow once the conversion is done, so a page made while it
// ran is made once more when it is complete. Taken before the page is
// made: a change while it is being made shows at the next comparison.
eAnzeigeTyp gebautTyp = STANDARD_MENU;
struct sGebautMit {
    T_INTEGER32 sprache = 0, konf = 0, grad = 0, druck = 0, fluss = 0;
    T_INTEGER32 gradWerte = 0, druckWerte = 0, flussWerte = 0;
    static sGebautMit jetzt()
    {
        return {para(SPRACHE_WAHL),          para(GER_KONF_QVM_WQX),    para(GRAD_C_F),
                para(DRUCK_EINHEITEN),       para(DURCHFLUSS_EINHEITEN), anz_para_grad_c_f_alt.load(),
                anz_para_bar_psi_alt.load(), anz_para_lmin_m3h_galmin_alt.load()};
    }
    bool operator==(const sGebautMit &o) const
    {
        return sprache == o.sprache && konf == o.konf && grad == o.grad && druck == o.druck && fluss == o.fluss &&
               gradWerte == o.gradWerte && druckWerte == o.druckWerte && flussWerte == o.flussWerte;
    }
} gebautMit;

// The operating pages, which keep nothing the operator is editing: made
// anew they show the same thing in the language and configuration of now.
bool IstBetriebsSeite(eAnzeigeTyp typ)
{
    switch (typ) {
    case ISTWERTE_UEBERSICHT:
    case ANZEIGE_PROZESSLISTE:
    case ANZEIGE_PROZESSLISTE2:
    case ANZEIGE_GRAPH:
    case WASSER_VERTEILER_KREISLAUF_MENU:
    case WASSER_VERTEILER_ZONEN_MENU: return true;
    default: return false;
    }
}

// Makes the screen of TYP and keeps it in the type's pointer.
template <class T>
QDialog *Mache(T *&zeiger, QWidget *parent = nullptr)
{
    zeiger = new T(parent);
    return zeiger;
}

} // namespace

QtMenue::QtMenue(QWidget *parent) : QDialog(parent) {}

void QtMenue::CreateWindowNewMenu(eAnzeigeTyp AnzeigeTyp, QWidget *AnzeigeAkt, int ZusatzInfo)
{
    const sGebautMit mit = sGebautMit::jetzt();
    QDialog *neu = nullptr;
    switch (AnzeigeTyp) {
    case STANDARD_MENU:
    case STANDARD_MENU_OHNE_ZONENSCAN:
    case LISTEN_MENU:
        neu = Mache(AnzMListe, AnzeigeAkt);
        break;
    case ISTWERTE_UEBERSICHT: neu = Mache(GrundForm); break;
    case INFORMATION_MENU: neu = Mache(infowindow); break;
    case DIAGNOSE_MENU: neu = Mache(DiagnoseWindow); break;
    case KONTAKT_MENU: neu = Mache(KontaktWindow); break;
    case WASSER_VERTEILER_KREISLAUF_MENU: neu = Mache(WVerteilerWindow); break;
    case WASSER_VERTEILER_ZONEN_MENU: neu = Mache(WVerteilerZonenWindow); break;
    case UP_DOWN_MENU: neu = Mache(USBLadenSpeichernWindow); break;
    case RESET_MENU: neu = Mache(ResetWindow); break;
    case GERAETEFU_MENU: neu = Mache(settingswindow); break;
    case ENHANCED_PARAMETER_HAUPT_MENU: neu = Mache(AnzExpert); break;
    case ANZEIGE_PROZESSLISTE: neu = Mache(ProzessListeWindow); break;
    case ANZEIGE_PROZESSLISTE2: neu = Mache(ProzessListeWindow2); break;
    case ANZEIGE_ALARMLOGBUCH: neu = Mache(alarmwindow); break;
    case ANZEIGE_LOGBUCH: neu = Mache(logwindow); break;
    case ANZEIGE_ERSATZTEILE: neu = Mache(SpareWindow); break;
    case ANZEIGE_GRAPH: neu = Mache(GraphWindow); break;
    case ANZEIGE_GRAPH_2: neu = Mache(GraphZoomWindow); break;
    case ANZEIGE_OPT: neu = Mache(OptimierungsWindow); break;
    case ANZEIGE_PROGRAMMREGLER: neu = Mache(ProgrammWindow); break;
    case ANZEIGE_WERKZEUG: neu = Mache(WerkzeugWindow); break;
    case ANZEIGE_SERVICE: neu = Mache(InfoWindow); break;
    case ANZWEIGE_WV_SERVICE: neu = Mache(WVServiceWindow); break;
    default:
        return; // not a screen type: the current screen stays
    }

    neu->setGeometry(0, 100, 800, 380);
    if (AnzeigeTyp == DIAGNOSE_MENU) {
        DiagnoseWindow->diagn_mode = ZusatzInfo;
        DiagnoseWindow->StarteDiagnose();
    }
    // Re-parenting drops the dialog's window flags: the screen becomes an
    // embedded child of the main window.
    QWidget *fenster = AnzeigeAkt ? AnzeigeAkt->parentWidget() : nullptr;
    if (fenster)
        neu->setParent(fenster);
    if (AnzeigeTyp == ANZEIGE_GRAPH_2)
        GraphZoomWindow->isTemperaturGraph = ZusatzInfo != 0;
    neu->show();
    if (AnzeigeTyp == ANZEIGE_GRAPH_2)
        GraphZoomWindow->Load();
    // Deferred: the caller is often the screen being replaced and is still
    // inside its own slot.
    if (LastWindow)
        LastWindow->deleteLater();
    LastWindow = neu;
    gebautTyp = AnzeigeTyp;
    gebautMit = mit;
}

void vFkt_ZeigeAktMenu(QWidget *caller)
{
    if (AktMenu && MenuWorker)
        MenuWorker->CreateWindowNewMenu(AktMenu->MenuAnzeigeTyp, caller, 0);
}

bool bFkt_SeiteFolgtAenderungen(QWidget *caller)
{
    if (!LastWindow || !AktMenu || AktMenu->MenuAnzeigeTyp != gebautTyp || !IstBetriebsSeite(gebautTyp))
        return false;
    if (sGebautMit::jetzt() == gebautMit)
        return false;
    vFkt_ZeigeAktMenu(caller);
    return true;
}
