/*
 * Turns a tap on a picture tile into a change of menu. The constructor builds the tiles through
 * one lambda and disables those the configuration or IstMenuErlaubt rules out. Each click slot
 * hands a fixed item number to MenueAusgewaehlt, which checks the permission again, moves the
 * shared AktMenu and asks MenuWorker for the new window. Tile, slot and item number are tied
 * together only by the connect lines and the numbers in the slots, so they have to be changed
 * together.
 */
#include "Application/Anzeigen/AnzeigeExpert.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QTimer>

namespace {

const QString BILD_INAKTIV = QStringLiteral(":images/Expert/Setup_inaktiv");
const QString BILD_NO = QStringLiteral(":images/Expert/Setup_no");

} // namespace

// Pixel size of the tile texts: the longest titles fit the 178 px tiles in
// every language of the text table.
const int AnzeigeExpert::EXPERT_SCHRIFT = 16;

AnzeigeExpert::AnzeigeExpert(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // Decides four tiles: unit control, temperature control, program and time switch. The pump and
    // DavOzer tiles ask the menu itself.
    const bool geraet = konf(KONF_TEMPERIERGERAET);

    // Makes one 178 x 92 tile. The callers place them 186 px apart across and 100 px apart down,
    // which leaves 8 px between neighbours.
    auto kachel = [&](int x, int y, eDFTexte text, const QString &bildAus, bool grau) {
        auto *k = new ClickButton(x, y, 178, 92, this);
        k->Released_Picture = QPixmap(QStringLiteral(":images/Expert/Setup_r"));
        k->ClickedPicture = QPixmap(QStringLiteral(":images/Expert/Setup_p"));
        // An empty name leaves the disabled picture unset; the tiles created that way are never
        // greyed here.
        if (!bildAus.isEmpty())
            k->Disabled_Picture = QPixmap(bildAus);
        qTempString = sFkt_DfText(text, DF_GANZ);
        k->setText(qTempString);
        k->SetFontSize(EXPERT_SCHRIFT);
        if (grau) {
            // A disabled button emits no clicked signal, so the slot of a grey tile does not run.
            k->setEnabled(false);
            k->colour = QColor(160, 160, 164);
        }
        return k;
    };

    CB_Basic = kachel(35, 50, T616_MenueErwBasiseinstellungen, QString(), false);
    CB_Geraet = kachel(221, 50, T617_MenueErwGeraetesteuerung, BILD_INAKTIV, !geraet);
    CB_Regelung = kachel(407, 50, T618_MenueErwTemperaturregelung, BILD_INAKTIV, !geraet);
    CB_Alarme = kachel(593, 50, T619_MenueErwAlarmeGrenzwerte, QString(), false);
    CB_Kommunikation = kachel(35, 150, T620_MenueErwKommunikation, QString(), false);
    // The configuration changes only the title; either way the tile opens item 5. The 5 in the
    // permission test must match the number its slot passes.
    CB_Pumpe = kachel(221, 150,
                      konf(KONF_VERTEILER_1) ? T1331_PumpenUndDurchflSteuerung : T621_MenueErwPumpensteuerung,
                      BILD_INAKTIV, !IstMenuErlaubt(&MenuHauptmenu, 5));
    CB_Programm = kachel(407, 150, T622_MenueErwProgramm, BILD_INAKTIV, !geraet);
    CB_WerkzeugRezepte = kachel(593, 150, T623_MenueErwWerkzeug, BILD_NO, false);
    CB_ZeitSchaltUhr = kachel(35, 250, T624_MenueErwZeitschaltuhr, BILD_INAKTIV, !geraet);
    CB_Offset = kachel(221, 250, T625_MenueErwOffsetwerte, QString(), false);
    // The 10 must match the number in On_PushButton_Davozer_clicked, or the tile would be greyed
    // by the permission of another item.
    CB_DavOzer = kachel(407, 250, T626_MenueErwDAVOZER, BILD_INAKTIV, !IstMenuErlaubt(&MenuHauptmenu, 10));

    connect(CB_Basic, &QPushButton::clicked, this, &AnzeigeExpert::OnPushButton_Basic_clicked);
    connect(CB_Geraet, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Geraet_clicked);
    connect(CB_Regelung, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Regelung_clicked);
    connect(CB_Alarme, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Alarme_clicked);
    connect(CB_Kommunikation, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Kommunikation_clicked);
    connect(CB_Pumpe, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Pumpe_clicked);
    connect(CB_Programm, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Programm_clicked);
    connect(CB_WerkzeugRezepte, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Werkzeugrezepte_clicked);
    connect(CB_ZeitSchaltUhr, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Zeitschaltuhr_clicked);
    connect(CB_Offset, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Offset_clicked);
    connect(CB_DavOzer, &QPushButton::clicked, this, &AnzeigeExpert::On_PushButton_Davozer_clicked);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeExpert::OnTimer);
    timer->start(500);
}

void AnzeigeExpert::MenueAusgewaehlt(int item)
{
    // Set before the check, because the item is looked up from the main menu and a refusal must
    // leave AktMenu there.
    AktMenu = &MenuHauptmenu;
    // Needed although tiles can be grey: the alarm tile (item 3), for one, is enabled without
    // asking the menu, and the answers taken in the constructor may have changed since.
    if (!IstMenuErlaubt(&MenuHauptmenu, item)) {
        // The empty left text hides the left key, which leaves OK alone; the answer is not used.
        CreateFrage(T222_DialogMeldungParameterAus, T001_Leertext, T114_DIALOG_OK, false, QString());
        return;
    }
    AktMenu = GetNewMenu(&MenuHauptmenu, item);
    // No window is created when the item leads back to the enhanced-parameter menu itself. AktMenu
    // has already moved by then, whether or not a window follows.
    if (AktMenu->MenuAnzeigeTyp != ENHANCED_PARAMETER_HAUPT_MENU && MenuWorker)
        MenuWorker->CreateWindowNewMenu(AktMenu->MenuAnzeigeTyp, this, 0);
}

// The numbers are positions in MenuHauptmenu: reordering that menu means changing them here and in
// the constructor's permission tests.
void AnzeigeExpert::OnPushButton_Basic_clicked() { MenueAusgewaehlt(0); }
void AnzeigeExpert::On_PushButton_Geraet_clicked() { MenueAusgewaehlt(1); }
void AnzeigeExpert::On_PushButton_Regelung_clicked() { MenueAusgewaehlt(2); }
void AnzeigeExpert::On_PushButton_Alarme_clicked() { MenueAusgewaehlt(3); }
void AnzeigeExpert::On_PushButton_Kommunikation_clicked() { MenueAusgewaehlt(4); }
void AnzeigeExpert::On_PushButton_Pumpe_clicked() { MenueAusgewaehlt(5); }
void AnzeigeExpert::On_PushButton_Programm_clicked() { MenueAusgewaehlt(6); }
void AnzeigeExpert::On_PushButton_Werkzeugrezepte_clicked() { MenueAusgewaehlt(7); }
void AnzeigeExpert::On_PushButton_Zeitschaltuhr_clicked() { MenueAusgewaehlt(8); }
void AnzeigeExpert::On_PushButton_Offset_clicked() { MenueAusgewaehlt(9); }
void AnzeigeExpert::On_PushButton_Davozer_clicked() { MenueAusgewaehlt(10); }

void AnzeigeExpert::OnTimer() { CheckForDialogBox(); }
