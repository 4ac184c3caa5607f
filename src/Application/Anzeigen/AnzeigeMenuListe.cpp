/*
 * Shows the current menu as a scrolling list of six tiles and opens the editor for the tile that
 * is tapped. ListeLaden filters the items of AktMenu into ListenEintrag, and TexteLaden draws the
 * six slots from ZeilenOffset on; after a change of menu they must run in that order. A tap leads
 * either into another menu or to an editor, which LastWindow holds while valAlt names its tile. A
 * 200 ms timer refreshes one tile per tick, follows changes of language and units, and carries out
 * special commands.
 */
#include "Application/Anzeigen/AnzeigeMenuListe.h"

#include "Application/Anzeigen/AnzeigeKachelEingabe2.h"
#include "Application/Anzeigen/AnzeigeNumbKey2.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/PC/DateiImport.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/KachelButton.h"
#include "Application/Tools/Keyboard.h"
#include "Application/Tools/UserTexte.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLineEdit>
#include <QTimer>

// The tiles of the current list, in order from the top. The list object owns them; its destructor
// empties PB before Qt deletes the children, so no dangling pointers stay behind.
QList<KachelButton *> PB;

namespace {

// A value no parameter has, so that a tile's first refresh draws it.
constexpr qint64 KEIN_WERT = qint64(1) << 40;

ClickButton *BildTaste(int x, int y, int w, int h, const QString &los, const QString &gedrueckt, QWidget *parent)
{
    auto *t = new ClickButton(x, y, w, h, parent);
    t->Released_Picture = QPixmap(los);
    t->ClickedPicture = QPixmap(gedrueckt);
    return t;
}

// Zones 0 to 15 are numbered on the tile and used for reading values; other zone values, such as
// 16 and 17 of the board labels, fall outside.
bool IstKreisZone(int zone) { return zone >= 0 && zone < 16; }

// These parameters are left out of the normal tile refresh in TimingUpdate and follow its slower
// counter instead.
bool IstAdresse(eParameterTabelle p) { return p == IP_ADR_LO || p == SUBNET_MASK_LO || p == STANDARD_GATEWAY_LO; }

// What a tile shows of its slot.
struct sKachelInhalt {
    QString oben, unten, min, max;
    bool menu = false, textPara = false;
    bool operator==(const sKachelInhalt &o) const
    {
        // Every field has to take part: TimingUpdate redraws only on a difference, so a field left
        // out here would go stale on the screen.
        return oben == o.oben && unten == o.unten && min == o.min && max == o.max && menu == o.menu &&
               textPara == o.textPara;
    }
};

// Builds from the stored values what a tile should show, without touching the tile. TimingUpdate
// can therefore compare it with the tile's present content before redrawing.
sKachelInhalt Inhalt(const sListenEintrag &e)
{
    sKachelInhalt k;
    k.oben = sFkt_DfText(e.IndexDF, DF_ERSTE_ZEILE);
    // Zones count from 0 inside and from 1 on the screen: zone 2 appends " 3".
    if (IstKreisZone(e.Index_Zone))
        k.oben += QStringLiteral(" ") + QString::number(e.Index_Zone + 1);
    // An entry without a parameter leads to another menu: its whole text replaces the first line
    // and any zone number. Returning here also keeps the negative index away from dr_parameter.
    if (e.IndexPara < 0) {
        k.menu = true;
        k.oben = sFkt_DfText(e.IndexDF, DF_GANZ);
        return k;
    }
    const T_UNSIGNED8 zone = T_UNSIGNED8(IstKreisZone(e.Index_Zone) ? e.Index_Zone : 0);
    const T_INTEGER32 v = get_parameter_pre(e.IndexPara, zone, LESE_RAM, false);
    const T_UNSIGNED16 art = dr_parameter[e.IndexPara].StatusAnzeige;
    const bool zahl =
        !(art & (ANZEIGE_AUSWAHL | ANZEIGE_TEXT | ANZEIGE_NUR_LESEN | ANZEIGE_DATUM | ANZEIGE_IP_ADRESSE));
    // Only an editable plain number shows limits. Choices, texts, dates, addresses and read-only
    // values count as text, and min and max stay empty.
    k.textPara = !zahl;
    if (zahl) {
        const int exp = i8Fkt_GetScanExp(e.IndexPara);
        CreateZahlenString(get_scan_grenze(e.IndexPara, 0, false), exp, k.min, e.IndexPara, false, FALSE);
        CreateZahlenString(get_scan_grenze(e.IndexPara, 0, true), exp, k.max, e.IndexPara, false, FALSE);
    }
    // Passes the entry's own zone, not the one narrowed to 0 above, because zones 16 and 17 pick
    // their own label text.
    k.unten = AnzeigeMenuListe::sFkt_WertText(e.IndexPara, e.Index_Zone, v);
    return k;
}

// Reads back what Zeige wrote. Both must cover the same fields, or the comparison in TimingUpdate
// would never match or would miss a change.
sKachelInhalt Inhalt(const KachelButton *t)
{
    sKachelInhalt k;
    k.oben = t->TextOben;
    k.unten = t->TextUnten;
    k.min = t->MinValue;
    k.max = t->MaxValue;
    k.menu = t->IstMenu;
    k.textPara = t->IstTextPara;
    return k;
}

// Leaves AlterText and bDeactivated alone, so a refresh does not disturb the state of an edit.
void Zeige(KachelButton *t, const sKachelInhalt &k)
{
    t->TextOben = k.oben;
    t->TextUnten = k.unten;
    t->MinValue = k.min;
    t->MaxValue = k.max;
    t->IstMenu = k.menu;
    t->IstTextPara = k.textPara;
    t->update();
}

} // namespace

// Snapshot of the settings the drawn texts depend on: the language and the temperature, pressure
// and flow units. The order of the values must match the members of sGezeigtMit.
AnzeigeMenuListe::sGezeigtMit AnzeigeMenuListe::sGezeigtMit::jetzt()
{
    return {para(SPRACHE_WAHL), para(GRAD_C_F), para(DRUCK_EINHEITEN), para(DURCHFLUSS_EINHEITEN)};
}

AnzeigeMenuListe::AnzeigeMenuListe(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Dialog"));
    resize(400, 300);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    for (auto &v : iValueAlt)
        v = KEIN_WERT;
    TimerMenuListe = new QTimer(this);
    PB.clear();
    // Addresses of the members, so that the loop can fill But1 to But6. The slot table runs in the
    // same order, which ties tile m to OnButtonEditClicked(m).
    KachelButton **kacheln[KACHELN] = {&But1, &But2, &But3, &But4, &But5, &But6};
    void (AnzeigeMenuListe::*tastenSlots[KACHELN])() = {
        &AnzeigeMenuListe::OnBut1Clicked, &AnzeigeMenuListe::OnBut2Clicked, &AnzeigeMenuListe::OnBut3Clicked,
        &AnzeigeMenuListe::OnBut4Clicked, &AnzeigeMenuListe::OnBut5Clicked, &AnzeigeMenuListe::OnBut6Clicked};
    for (int m = 0; m < KACHELN; ++m) {
        *kacheln[m] = new KachelButton(4, 5 + 62 * m, 320, 58, this);
        connect(*kacheln[m], &QPushButton::clicked, this, tastenSlots[m]);
        PB.append(*kacheln[m]);
    }
    ButZurueck = BildTaste(328, 5, 60, 60, QStringLiteral(":images/Allgemein/zurueck_r"),
                           QStringLiteral(":images/Allgemein/zurueck_p"), this);
    But_PageUp = BildTaste(328, 69, 60, 66, QStringLiteral(":images/Allgemein/page_up_r"),
                           QStringLiteral(":images/Allgemein/page_up_p"), this);
    But_Up = BildTaste(328, 135, 60, 66, QStringLiteral(":images/Allgemein/up_r"),
                           QStringLiteral(":images/Allgemein/up_p"), this);
    But_Down = BildTaste(328, 241, 60, 66, QStringLiteral(":images/Allgemein/down_r"),
                           QStringLiteral(":images/Allgemein/down_p"), this);
    But_PageDown = BildTaste(328, 307, 60, 66, QStringLiteral(":images/Allgemein/page_down_r"),
                           QStringLiteral(":images/Allgemein/page_down_p"), this);
    connect(ButZurueck, &QPushButton::clicked, this, &AnzeigeMenuListe::onButtonZurueckClicked);
    connect(But_PageUp, &QPushButton::clicked, this, &AnzeigeMenuListe::OnButtonPageUpClicked);
    connect(But_Up, &QPushButton::clicked, this, &AnzeigeMenuListe::OnButtonUpClicked);
    connect(But_Down, &QPushButton::clicked, this, &AnzeigeMenuListe::OnButtonDownClicked);
    connect(But_PageDown, &QPushButton::clicked, this, &AnzeigeMenuListe::OnButtonPageDownClicked);
    LevelScrollRad = new ScrollRad(this);
    LevelScrollRad->setGeometry(328, 201, 60, 40);
    But_Diagnose = new ButtonSimple(475, 67, 250, 60, this);
    But_Diagnose->StatusEcke = 15;
    But_Diagnose->ButtonFontSize = 24;
    But_Diagnose->hide();
    connect(But_Diagnose, &QPushButton::clicked, this, &AnzeigeMenuListe::OnButtonDiagnoseClicked);

    iParameterStandort = 0;
    ZeilenOffset = LastZeilenOffset = 0;
    ListeLaden();
    ScrollRadAnzeigeLaden();
    TexteLaden();
    // Started only after the first load, so a tick always finds filled slots.
    connect(TimerMenuListe, &QTimer::timeout, this, &AnzeigeMenuListe::TimingUpdate);
    TimerMenuListe->start(200);
    LastWindow = nullptr;
    valAlt = 0;

    // A window of its own, owned by the list although it has no parent.
    lineEditkeyboard = new Keyboard(nullptr);
    lineEditkeyboard->setGeometry(20, 60, 760, 360);
    line = new QLineEdit(this);
    line->hide();
}

AnzeigeMenuListe::~AnzeigeMenuListe()
{
    TimerMenuListe->stop();
    // A valve test of the IO test menu ends with its list.
    OutputIndexWV_Ventil = 0;
    // Without a parent no one else deletes the keyboard.
    delete lineEditkeyboard;
    // Cleared only if it still points here, so a newer list that has already registered itself
    // stays reachable.
    if (AnzMListe == this)
        AnzMListe = nullptr;
    PB.clear();
}

// Null for a position outside 0 to 5.
KachelButton *AnzeigeMenuListe::Kachel(int m) const
{
    KachelButton *const k[KACHELN] = {But1, But2, But3, But4, But5, But6};
    return m >= 0 && m < KACHELN ? k[m] : nullptr;
}

// An editor that closed itself is only hidden and still sits in LastWindow, so the pointer alone
// does not tell whether one is open.
bool AnzeigeMenuListe::EditorOffen() const { return LastWindow && !LastWindow->isHidden(); }

// A slot outside the array counts as empty, which lets callers add to ZeilenOffset freely and ends
// the search loop in Runter.
bool AnzeigeMenuListe::SlotLeer(int slot) const
{
    return slot < 0 || slot >= SLOTS || ListenEintrag[slot].IndexDF == T001_Leertext;
}

// Packs the present items of AktMenu to the front of ListenEintrag, without gaps. It does not
// touch ZeilenOffset; callers adjust that themselves.
void AnzeigeMenuListe::ListeLaden()
{
    const sMenu *menu = AktMenu;
    const int n = menu ? menu->i32CountOfMenuItems : 0;
    tmpMenuEntry = menu ? menu->pMenuItems : nullptr;
    int k = 0;
    // The slot after the last present item stays empty: at most SLOTS - 1 items.
    for (index = 0; index < n && k < SLOTS - 1; ++index) {
        const sMenuItem &item = tmpMenuEntry[index];
        // Entries leading to a menu and entries for a parameter have separate presence checks.
        const bool da = item.ParamIndex < 0 ? ist_eintrag_vorhanden(&item, 0)
                                            : ist_parameter_vorhanden(item.ParamIndex, item.Zone, 0);
        if (!da)
            continue;
        // The item's position in the menu is kept beside its slot, because absent items shift the
        // slots and GetNewMenu needs the menu position.
        ListenEintrag[k++] = {index, item.DataFlash_ParaTextIndex,
                              item.ParamIndex >= 0 ? item.ParamIndex : INV_PARA_INDEX, item.Zone};
    }
    // The two loops together empty all remaining slots, so nothing of a longer menu shown before
    // survives.
    const int ende = std::min(std::max(n, KACHELN) + 1, SLOTS - 1);
    for (; k <= ende; ++k)
        ListenEintrag[k] = {0, T001_Leertext, INV_PARA_INDEX, ALLG};
    for (; k < SLOTS; ++k)
        ListenEintrag[k] = {0, T001_Leertext, INV_PARA_INDEX, ALLG};
}

// Turns a value into the text of a tile, by the parameter's kind. The secret check comes first, so
// such a value never gets as far as being formatted.
QString AnzeigeMenuListe::sFkt_WertText(eParameterTabelle para, int zone, T_INTEGER32 wert)
{
    if (bFkt_IstGeheimerParameter(para))
        return GEHEIM_TEXT;
    const T_UNSIGNED16 art = dr_parameter[para].StatusAnzeige;
    if (art & ANZEIGE_AUSWAHL)
        return sFkt_AuswahlText(para, wert, DF_ZEILEN_BLANK);
    // Label texts are looked up by zone and wert is not used; ZONE_X takes the first label, and
    // without a label store the text is empty.
    if (art & ANZEIGE_TEXT) {
        const int nr = zone == ZONE_X ? 0 : zone;
        UserTexte *texte = Bezeichnung;
        return texte ? texte->Text(nr) : QString();
    }
    QString text;
    CreateZahlenString(wert, i8Fkt_GetScanExp(para), text, para, true, TRUE);
    return text;
}

// Draws all six tiles from the slots and the stored values. This includes a tile being edited,
// whose entry FolgeAenderungen therefore saves beforehand.
void AnzeigeMenuListe::TexteLaden()
{
    // One key serves two menus with different captions; OnButtonDiagnoseClicked tells them apart
    // by AktMenu again.
    if (AktMenu == &MenuWerksDiagnoseParameter) {
        But_Diagnose->setText(sFkt_DfText(T907_Testlauf, DF_ERSTE_ZEILE));
        But_Diagnose->show();
    } else if (AktMenu == &MenuWerksGeraeteGrundParameter) {
        But_Diagnose->setText(sFkt_DfText(T911_DateienLaden, DF_ERSTE_ZEILE));
        But_Diagnose->show();
    } else {
        But_Diagnose->hide();
    }
    // Records what the tiles are drawn with. FolgeAenderungen compares against it, so each change
    // is handled once.
    gezeigtMit = sGezeigtMit::jetzt();
    for (int m = 0; m < KACHELN; ++m) {
        KachelButton *k = Kachel(m);
        const int slot = ZeilenOffset + m;
        if (SlotLeer(slot)) {
            k->hide();
            continue;
        }
        k->show();
        Zeige(k, Inhalt(ListenEintrag[slot]));
    }
}

// Sets the position wheel from the number of valid items up to the second visible row, relative to
// all valid items.
void AnzeigeMenuListe::ScrollRadAnzeigeLaden()
{
    const sMenu *menu = AktMenu;
    const int n = menu ? menu->i32CountOfMenuItems : 0;
    int a = 0, nBis = 0;
    for (int i = 0; i < n; ++i) {
        const sMenuItem &item = menu->pMenuItems[i];
        if (item.ParamIndex < 0 || ist_parameter_vorhanden(item.ParamIndex, -1, 0))
            ++a;
        if (i == ZeilenOffset + 1)
            nBis = a;
    }
    AnzahlGueltigerParameter = a;
    NrGueltigerParameter = nBis;
    // This is 4 * nBis / a, rounded: with a = 10, nBis = 2 gives (5 + 8) / 10 = 1 and nBis = 9
    // gives (5 + 36) / 10 = 4. The case a == 0 avoids a division by zero.
    const int level = a == 0 ? 4 * nBis : (a / 2 + 4 * nBis) / a;
    LevelScrollRad->SetLevel(level);
}

// Closes the editor without storing its entry. Does nothing when there is none, so callers need
// not check.
void AnzeigeMenuListe::SchliesseEditor()
{
    if (!LastWindow)
        return;
    // Hidden at once: no touch reaches it before it is deleted.
    LastWindow->hide();
    // Deleted from the event loop, not here, so a call that is still running inside the editor can
    // finish. All three pointers are cleared at once so that nobody uses it meanwhile.
    LastWindow->deleteLater();
    LastWindow = nullptr;
    NumericKeyField = nullptr;
    AnzKachelEingabe = nullptr;
    // hide() does not send a dialog's finished(), so the tile is switched back by hand.
    if (KachelButton *k = Kachel(valAlt)) {
        k->bDeactivated = true;
        k->update();
    }
}

void AnzeigeMenuListe::Hoch(int zeilen)
{
    SchliesseEditor();
    if (ZeilenOffset > 0) {
        // Stops at the top: from offset 4 a page up goes to 0, not to -2.
        ZeilenOffset = std::max(0, ZeilenOffset - zeilen);
        ScrollRadAnzeigeLaden();
        TexteLaden();
    }
    ScrollRadAnzeigeLaden();
}

void AnzeigeMenuListe::Runter(int zeilen)
{
    SchliesseEditor();
    // Scrolls only if there is an item below the last visible row.
    if (ZeilenOffset <= SLOTS - 1 && !SlotLeer(ZeilenOffset + KACHELN)) {
        // Never past the last item: at most up to the first empty slot.
        int k = 1;
        while (!SlotLeer(ZeilenOffset + KACHELN + k))
            ++k;
        // With 9 items at offset 0, slots 6 to 8 are filled, so k ends at 3 and a page down moves
        // by 3 instead of 6. The last item then stands in the bottom row.
        ZeilenOffset += std::min(zeilen, k);
        ScrollRadAnzeigeLaden();
        TexteLaden();
    }
    ScrollRadAnzeigeLaden();
}

void AnzeigeMenuListe::OnButtonUpClicked() { Hoch(1); }
void AnzeigeMenuListe::OnButtonPageUpClicked() { Hoch(KACHELN); }
void AnzeigeMenuListe::OnButtonDownClicked() { Runter(1); }
void AnzeigeMenuListe::OnButtonPageDownClicked() { Runter(KACHELN); }

void AnzeigeMenuListe::ZeigeListe()
{
    ListeLaden();
    ScrollRadAnzeigeLaden();
    TexteLaden();
}

// Leaves the list for the screen type of AktMenu, which the caller has already set.
void AnzeigeMenuListe::ZeigeAktMenu()
{
    SetParameterIndex(KEIN_PARA_INDEX);
    if (MenuWorker && AktMenu)
        MenuWorker->CreateWindowNewMenu(AktMenu->MenuAnzeigeTyp, this, 0);
}

void AnzeigeMenuListe::OnBut1Clicked() { OnButtonEditClicked(0); }
void AnzeigeMenuListe::OnBut2Clicked() { OnButtonEditClicked(1); }
void AnzeigeMenuListe::OnBut3Clicked() { OnButtonEditClicked(2); }
void AnzeigeMenuListe::OnBut4Clicked() { OnButtonEditClicked(3); }
void AnzeigeMenuListe::OnBut5Clicked() { OnButtonEditClicked(4); }
void AnzeigeMenuListe::OnBut6Clicked() { OnButtonEditClicked(5); }

// Handles a tap on tile val, counted from 0 at the top. Entries without a parameter change the
// menu; parameters open choice tiles, the text keyboard or the number keypad, unless they are
// read-only or locked.
void AnzeigeMenuListe::OnButtonEditClicked(int val)
{
    if (val < 0 || val >= KACHELN)
        return;
    // Moving to another tile redraws the stored values, which removes an unsaved entry from the
    // tile edited before.
    if (val != valAlt)
        TexteLaden();
    const int slot = ZeilenOffset + val;
    if (SlotLeer(slot))
        return;
    // A copy, because ZeigeListe refills the slots below.
    const sListenEintrag e = ListenEintrag[slot];
    IndexDF_1 = e.IndexDF;
    IndexPara_1 = e.IndexPara;
    IndexZone_1 = e.Index_Zone;
    // Editors read the zone while they are constructed, so it is set before one is made; entries
    // outside the circuits get -1 here.
    SetAktZone(IstKreisZone(e.Index_Zone) ? e.Index_Zone : -1);

    if (e.IndexPara < 0) {
        AktMenu = GetNewMenu(AktMenu, e.IndexMenuListe);
        // Another list is shown in this same window, so only its slots are reloaded. The offset is
        // kept for the back key; there is room for one, and each further step down overwrites it.
        if (AktMenu->MenuAnzeigeTyp == LISTEN_MENU) {
            SchliesseEditor();
            LastZeilenOffset = ZeilenOffset;
            ZeilenOffset = 0;
            ZeigeListe();
        } else {
            ZeigeAktMenu();
        }
        return;
    }

    But_Diagnose->hide();
    const T_UNSIGNED16 art = dr_parameter[e.IndexPara].StatusAnzeige;
    KachelButton *tile = Kachel(val);
    // Puts the editor beside the tiles and moves the highlight. The old tile is switched off
    // before the new one is switched on, so tapping the same tile again leaves it active.
    auto aktiviere = [&](QWidget *editor) {
        editor->setGeometry(396, 5, 400, 380);
        LastWindow = editor;
        editor->show();
        if (KachelButton *alt = Kachel(valAlt)) {
            alt->bDeactivated = true;
            alt->update();
        }
        tile->bDeactivated = false;
        tile->update();
        valAlt = val;
    };
    if (!(art & ANZEIGE_NUR_LESEN) && !ParameterGesperrt(e.IndexPara, true)) {
        if (art & ANZEIGE_AUSWAHL) {
            // The editor's constructor reads the current parameter, so this has to come first.
            SetAktParameter(e.IndexPara, e.IndexDF);
            // The former editor, open or hidden, is replaced without SchliesseEditor; aktiviere
            // then overwrites LastWindow and the highlight.
            if (LastWindow)
                LastWindow->deleteLater();
            AnzKachelEingabe = new AnzeigeKachelEingabe2(this);
            NumericKeyField = nullptr;
            aktiviere(AnzKachelEingabe);
        } else if (art & ANZEIGE_TEXT) {
            // Connected for this edit only; SaveText and NoText take both connections down again.
            // UniqueConnection keeps a second tap from saving twice.
            connect(lineEditkeyboard, &Keyboard::quittiert, this, &AnzeigeMenuListe::SaveText, Qt::UniqueConnection);
            connect(lineEditkeyboard, &Keyboard::canceled, this, &AnzeigeMenuListe::NoText, Qt::UniqueConnection);
            lineEditkeyboard->setLineEdit(line);
            lineEditkeyboard->setText(tile->TextUnten);
            lineEditkeyboard->show();
        } else {
            // Keeps the text from before the edit, while TextUnten follows the entry.
            tile->AlterText = tile->TextUnten;
            SetAktParameter(e.IndexPara, e.IndexDF);
            if (LastWindow)
                LastWindow->deleteLater();
            NumericKeyField = new AnzeigeNumbKey2(this);
            AnzKachelEingabe = nullptr;
            aktiviere(NumericKeyField);
        }
    }
    // The board labels keep their zone 16 and 17.
    SetAktZone(e.Index_Zone);
}

// Stores the text from the keyboard as the label of the current zone, which OnButtonEditClicked
// set last.
void AnzeigeMenuListe::SaveText()
{
    disconnect(lineEditkeyboard, &Keyboard::quittiert, this, &AnzeigeMenuListe::SaveText);
    disconnect(lineEditkeyboard, &Keyboard::canceled, this, &AnzeigeMenuListe::NoText);
    const QString text = line->text();
    // An empty text leaves the old label in place.
    if (text.isEmpty())
        return;
    const int zone = GetAktZone() == ZONE_X ? 0 : GetAktZone();
    UserTexte *texte = Bezeichnung;
    // The zone indexes the label list directly, so negative values and those beyond its end are
    // turned away.
    if (!texte || zone < 0 || zone >= texte->BezeichnungTextListe.size())
        return;
    texte->BezeichnungTextListe[zone] = text;
    texte->SaveBezeichnungToFlash();
    TexteLaden();
}

void AnzeigeMenuListe::NoText()
{
    disconnect(lineEditkeyboard, &Keyboard::quittiert, this, &AnzeigeMenuListe::SaveText);
    disconnect(lineEditkeyboard, &Keyboard::canceled, this, &AnzeigeMenuListe::NoText);
}

// Runs when the choice dialog finishes, with or without a store, and draws all tiles from the
// stored values.
void AnzeigeMenuListe::KachelnInaktiv()
{
    for (KachelButton *k : {But1, But2, But3, But4, But5, But6})
        k->bDeactivated = true;
    TexteLaden();
}

// For use after a store that may have changed which items are present. Unlike ZeigeListe it also
// checks that the scroll position still fits.
void AnzeigeMenuListe::LadeNeueListe()
{
    ListeLaden();
    // If the list shrank so that the bottom row would be empty, it jumps to the top: at offset 3
    // with 9 items slot 8 is filled, with 8 items it is not.
    if (SlotLeer(ZeilenOffset + KACHELN - 1))
        ZeilenOffset = 0;
    ScrollRadAnzeigeLaden();
    TexteLaden();
}

// Shows an entry on the edited tile without storing it. TimingUpdate leaves that tile alone while
// the editor is open.
void AnzeigeMenuListe::SetzeAktWert(const QString &NeuerWert)
{
    if (KachelButton *k = Kachel(valAlt)) {
        k->TextUnten = NeuerWert;
        k->update();
    }
}

void AnzeigeMenuListe::onButtonZurueckClicked()
{
    AktMenu = GetLastMenu();
    if (AktMenu->MenuAnzeigeTyp == LISTEN_MENU) {
        SchliesseEditor();
        // Returns to the row from which the submenu was entered.
        ZeilenOffset = LastZeilenOffset;
        ZeigeListe();
    } else {
        ZeigeAktMenu();
    }
}

void AnzeigeMenuListe::OnButtonDiagnoseClicked()
{
    if (AktMenu == &MenuWerksDiagnoseParameter) {
        // Needs the menu being left, so it runs before AktMenu changes.
        SetzeMenuListe(AktMenu);
        AktMenu = &MenuDiagnose;
        if (MenuWorker)
            MenuWorker->CreateWindowNewMenu(DIAGNOSE_MENU, this, 1);
        return;
    }
    LadeDateien();
    TexteLaden();
}

// Redraws the list once the language or a unit has changed, and carries an open keypad over the
// change.
void AnzeigeMenuListe::FolgeAenderungen()
{
    const sGezeigtMit jetzt = sGezeigtMit::jetzt();
    if (jetzt == gezeigtMit)
        return;
    const bool neueSprache = jetzt.sprache != gezeigtMit.sprache;
    // A keypad that closed lives on hidden until the next editor replaces it.
    AnzeigeNumbKey2 *tasten = EditorOffen() && LastWindow == NumericKeyField ? NumericKeyField : nullptr;
    if (!tasten) {
        // Open choice tiles (their choices in the language they opened in)
        // close at either change; the tile shows the stored value.
        SchliesseEditor();
        TexteLaden();
        return;
    }
    // The keypad stays open with its entry: it takes it in the unit it
    // showed (converted as a unit change converts a value, or refused) and
    // speaks the new language.
    KachelButton *k = Kachel(valAlt);
    // Taken before TexteLaden overwrites the tile, since the old value and limits may be needed
    // again below.
    const sKachelInhalt vorher = Inhalt(k);
    TexteLaden();
    sKachelInhalt neu = Inhalt(k);
    // If the keypad already works in the unit in force, the new texts stand and become the text to
    // compare with; otherwise the tile keeps the old unit's value and limits.
    if (tasten->ZeigtEinheitInKraft()) {
        k->AlterText = neu.unten;
    } else {
        // Value and limits as the keypad takes them, its name in the
        // language in force.
        neu.unten = vorher.unten;
        neu.min = vorher.min;
        neu.max = vorher.max;
    }
    // Its texts; an OFF entry becomes the new language's OFF text.
    if (neueSprache)
        tasten->SpracheGewechselt();
    // What has been typed takes precedence over any stored value.
    if (!tasten->Eintrag().isEmpty())
        neu.unten = tasten->Eintrag();
    Zeige(k, neu);
}

// Reloads the edited tile from the store and makes that its new starting text.
void AnzeigeMenuListe::BearbeiteteKachelLaden()
{
    KachelButton *k = Kachel(valAlt);
    const int slot = ZeilenOffset + valAlt;
    if (!k || SlotLeer(slot))
        return;
    Zeige(k, Inhalt(ListenEintrag[slot]));
    k->AlterText = k->TextUnten;
}

// Serves one tile per tick, so with six tiles at 200 ms each gets its turn every 1.2 s.
void AnzeigeMenuListe::TimingUpdate()
{
    FolgeAenderungen();
    iParameterStandort = (iParameterStandort + 1) % KACHELN;
    const int m = iParameterStandort;
    const int slot = ZeilenOffset + m;
    // The tile being edited shows the entry, not the stored value.
    const bool bearbeitet = EditorOffen() && m == valAlt;
    if (!SlotLeer(slot) && !bearbeitet && !IstAdresse(ListenEintrag[slot].IndexPara)) {
        // Whatever changed the tile's value, its limits or their unit (a
        // write from outside, a unit conversion still under way when the
        // list last loaded): the tile shows it on its next turn.
        const sKachelInhalt neu = Inhalt(ListenEintrag[slot]);
        if (!(neu == Inhalt(Kachel(m))))
            Zeige(Kachel(m), neu);
    }
    if (!SlotLeer(slot) && ListenEintrag[slot].IndexPara >= 0) {
        const eParameterTabelle p = ListenEintrag[slot].IndexPara;
        bool auffrischen = false;
        if (IstAdresse(p)) {
            // Read from the system only under DHCP, and then every 12 s.
            if (para(DHCP_STATUS) == 1) {
                // Counts from 10 down to 1 in nine turns and refreshes on the tenth: 10 turns of
                // 1.2 s make 12 s. A start value outside 2 to 11 refreshes at once.
                int &zaehler = iAktualisierungstimer[m];
                if (zaehler >= 2 && zaehler <= 11) {
                    --zaehler;
                } else {
                    zaehler = 10;
                    auffrischen = true;
                }
            }
        }
        if (auffrischen) {
            const int zone = ListenEintrag[slot].Index_Zone;
            const T_INTEGER32 v =
                get_parameter_pre(p, T_UNSIGNED8(IstKreisZone(zone) ? zone : 0), LESE_RAM, false);
            // The value is compared as a number, so an unchanged address causes no redraw.
            if (v != iValueAlt[m]) {
                Kachel(m)->TextUnten = sFkt_WertText(p, zone, v);
                Kachel(m)->update();
                iValueAlt[m] = v;
            }
        }
    }

    // Reads and clears the command in one step, so each is carried out once and one arriving in
    // between is not lost.
    const T_UNSIGNED8 befehl = u8SonderBefehl.exchange(0);
    if (befehl != 0) {
        // The levels are entered without a history entry.
        if (befehl == 1)
            AktMenu = &MenuServiceEbeneQzm;
        else if (befehl == 2)
            AktMenu = &MenuWerksparameter;
        if (AktMenu && AktMenu->MenuAnzeigeTyp == LISTEN_MENU) {
            SchliesseEditor();
            ZeilenOffset = 0;
            ZeigeListe();
        } else {
            ZeigeAktMenu();
            // Ends the tick here, as the list has just handed over to another screen.
            return;
        }
    }
    CheckForDialogBox();
}
