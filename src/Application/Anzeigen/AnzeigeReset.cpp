/*
 * Shows the maintenance counters with their reset keys and carries out the resets. The constructor
 * builds the rows from the reset menu, fills them and starts a timer; after that LadeWerte refills
 * the value labels on each tick and after a confirmed reset. Five keys hand a small write function
 * to Zuruecksetzen, which wraps it in lock, question, error check, message and log entry, while
 * the service key runs a similar sequence of its own. The screen keeps no copy of the counters:
 * the labels show what the parameter store and the counter functions return at that moment.
 */
#include "Application/Anzeigen/AnzeigeReset.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/PC/EaStack.h"
#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QTimer>

#include <atomic>

namespace {

constexpr int TIMER_MS = 700;
const QString KEIN_WERT = QStringLiteral("- - -");

// Formats with 0 decimals, so hours, days and the service date are handed on as whole numbers;
// cycle counts go through sFkt_ZyklenText instead.
QString Wert(T_INTEGER32 wert, eParameterTabelle index)
{
    QString s;
    CreateZahlenString(wert, 0, s, index, true, TRUE);
    return s;
}

// One valve counter: the pending switchings, the 32-bit count and the
// stored pair.
void ZyklenNull(std::atomic<T_UNSIGNED16> &offen, std::atomic<T_UNSIGNED32> &zaehler, eParameterTabelle low,
                eParameterTabelle high)
{
    // The pending switchings are cleared before the total, so that old ones are not left waiting
    // beside a total that already reads zero. Both are atomics because the storage thread advances
    // the counters as well.
    offen = 0;
    zaehler = 0;
    // Both halves of the stored pair must be written; clearing only one would leave part of the
    // old 32-bit count in the store.
    put_parameter(low, 0, 0, SPEICHERN, FALSE);
    put_parameter(high, 0, 0, SPEICHERN, FALSE);
}

} // namespace

QString sFkt_ZyklenText(T_INTEGER32 zyklen, eParameterTabelle index)
{
    QString s;
    // The decimal point doubles as the thousands point: 1000 is passed with 0 decimals and stays
    // plain, 1001 is passed with 3 and reads as 1.001. The number itself is not divided.
    CreateZahlenString(zyklen, zyklen > 1000 ? 3 : 0, s, index, true, TRUE);
    return s;
}

AnzeigeReset::AnzeigeReset(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    // The current menu is used only if it is a reset menu with at least 7 items, because the rows
    // below read items 0 to 6 without a further check. A null, different or shorter menu falls
    // back to MenuReset.
    const sMenu *menue =
        AktMenu && AktMenu->MenuAnzeigeTyp == RESET_MENU && AktMenu->i32CountOfMenuItems >= 7 ? AktMenu : &MenuReset;
    tmpMenuEntry = menue->pMenuItems;

    // A copy of the shared font, so the 22 px size set next stays within this screen.
    QFont schrift = GemeinsameSchrift();
    schrift.setPixelSize(22);
    auto label = [&](int x, int y, int breite, const QString &text) {
        auto *l = new QLabel(this);
        l->setGeometry(x, y, breite, 35);
        l->setFont(schrift);
        // Transparent: the rows overlap (35 px high, 24 px apart for the two
        // service rows), and an opaque label would cut the one above.
        l->setStyleSheet(QStringLiteral("color: #676767; background: transparent;"));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setText(text);
        return l;
    };
    // Creates the name and value labels of one row and stores them in the members passed by
    // reference. The name ends at x 540, 10 px before the value column. The value starts empty and
    // is filled by LadeWerte.
    auto zeile = [&](int item, int y, QLabel *&text, QLabel *&wert) {
        text = label(50, y, 490, sFkt_DfText(tmpMenuEntry[item].DataFlash_ParaTextIndex, DF_ERSTE_ZEILE));
        wert = label(550, y, 150, QString());
    };
    zeile(0, 25, LResetWartung, LWertWartung);
    zeile(1, 49, LResetWartung2, LWertWartung2);
    zeile(2, 93, LResetBetriebsstundenPumpe, LWertPumpe);
    zeile(3, 141, LResetZyklenSicherheitsVentil, LWertZykSicherheitsVentil);
    zeile(4, 189, LResetZyklenKuehlen, LWertZykKuehlen);
    zeile(5, 237, LResetZyklenFuellen, LWertZykFuellen);
    zeile(6, 285, L_ResetZyklenDavOzer, LWertZykDavOzer);

    // A key is 45 px high and a row 35 px, so a key placed 5 px above its row shares the row's
    // centre: row 25 and key 20 both centre on 42.5. The second service row gets no key, as the
    // first one's key serves both.
    auto taste = [&](int y) {
        auto *t = new ClickButton(700, y, 45, 45, this);
        t->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/Reset_r"));
        t->ClickedPicture = QPixmap(QStringLiteral(":images/Werkzeug/button_p"));
        return t;
    };
    PBut_ResetWartung = taste(20);
    PBut_ResetPumpe = taste(88);
    PBut_ResetZyklenSicherheitsVentil = taste(136);
    PBut_ResetZyklenKuehlen = taste(184);
    PBut_ResetZyklenFuellen = taste(232);
    PBut_ResetZyklenDavOzer = taste(280);

    ButtonLinks = new ClickButton(10, 320, 50, 50, this);
    ButtonLinks->Released_Picture = QPixmap(QStringLiteral(":images/Allgemein/pfeil_links_kurz_r"));
    ButtonLinks->ClickedPicture = QPixmap(QStringLiteral(":images/Allgemein/Pfeil_p"));

    connect(PBut_ResetWartung, &QPushButton::clicked, this, &AnzeigeReset::OnPushButton_ResetWartung_clicked);
    connect(PBut_ResetPumpe, &QPushButton::clicked, this, &AnzeigeReset::OnPushButton_ResetBetriebsstdPumpe_clicked);
    connect(PBut_ResetZyklenSicherheitsVentil, &QPushButton::clicked, this,
            &AnzeigeReset::OnPushButton_ResetZyklenSicherheitsventil_clicked);
    connect(PBut_ResetZyklenKuehlen, &QPushButton::clicked, this,
            &AnzeigeReset::OnPushButton_ResetZyklenKuehlen_clicked);
    connect(PBut_ResetZyklenFuellen, &QPushButton::clicked, this,
            &AnzeigeReset::OnPushButton_ResetZyklenVentFuellen_clicked);
    connect(PBut_ResetZyklenDavOzer, &QPushButton::clicked, this,
            &AnzeigeReset::OnPushButton_ResetZyklenDavOzer_clicked);
    connect(ButtonLinks, &QPushButton::clicked, this, &AnzeigeReset::On_pushButton_Zurueck_clicked);

    // Needs the labels created above. Filling them here spares the user 700 ms of empty values
    // until the first tick.
    LadeWerte();
    timerReset = new QTimer(this);
    connect(timerReset, &QTimer::timeout, this, &AnzeigeReset::OnTimer);
    timerReset->start(TIMER_MS);
}

// Reads each counter afresh and writes it to its label. It changes no counter, so it may be called
// at any time once the labels exist.
void AnzeigeReset::LadeWerte()
{
    // QLabel::setText leaves an unchanged text alone, so only what changed
    // is repainted.
    if (para(BETRIEBSSTUNDEN_SERVICE) == -1) {
        LWertWartung->setText(KEIN_WERT);
        LWertWartung2->setText(KEIN_WERT);
    } else {
        LWertWartung->setText(Wert(GetVerbrauchteStunden(), BETRIEBSSTUNDEN_SERVICE));
        LWertWartung2->setText(Wert(para(NEXT_SERVICE_DATE), NEXT_SERVICE_DATE));
    }
    LWertPumpe->setText(Wert(GetPumpenStunden(), PUMPE_TIMER_LOW));
    // An interval of 0 days means the safety-valve service is switched off, so the OFF text
    // replaces the day count.
    LWertZykSicherheitsVentil->setText(para(DAYS_SAFTYVALVE) == 0 ? sFkt_DfText(T1109_OFF, DF_ERSTE_ZEILE)
                                                                   : Wert(GetVerbrauchteTage(), NEXT_SERVICE_SAFETYVALVE));
    // The count is fetched through the LOW index alone, although ZyklenNull has to write the LOW
    // and HIGH parameters separately.
    const auto zyklen = [](eParameterTabelle index) {
        return sFkt_ZyklenText(get_parameter_pre(index, 0, LESE_RAM, false), index);
    };
    LWertZykKuehlen->setText(zyklen(COUNTER_VALVECOOLING_LOW));
    LWertZykFuellen->setText(zyklen(COUNTER_VALVEFILLING_LOW));
    LWertZykDavOzer->setText(zyklen(COUNTER_VALVEDAVOZER_LOW));
}

void AnzeigeReset::OnTimer()
{
    LadeWerte();
    // The check for dialog boxes has no timer of its own on this screen, so it runs at the pace of
    // the value refresh.
    CheckForDialogBox();
}

void AnzeigeReset::On_pushButton_Zurueck_clicked()
{
    // AktMenu has to be set first, since vFkt_ZeigeAktMenu takes no menu argument and shows the
    // current one.
    AktMenu = GetLastMenu();
    vFkt_ZeigeAktMenu(this);
}

// Runs the reset only after the lock and the question have let it through; leaving at either point
// writes nothing and logs nothing. Once the reset has run, the message, the refill and the log
// entry follow whether or not the store reported an error.
void AnzeigeReset::Zuruecksetzen(eParameterTabelle sperre, const std::function<void()> &reset, eMeldungIndex ereignis)
{
    if (ParameterGesperrt(sperre, true))
        return;
    // Only the answer 1 goes on to the reset; any other result counts as a refusal.
    if (CreateFrage(T1196_DIALOG_ZaehlerZuruecksetzen, T115_DIALOG_ABBRUCH, T114_DIALOG_OK, false, QString()) != 1)
        return;
    // Taken before the reset runs, because a failing write may change err8 and the failure
    // handling below needs the earlier value.
    const T_UNSIGNED8 frueher = err8.load();
    const bool ok = bFkt_OhneSpeicherFehler(reset);
    // The failure's message names the parameter memory: no second box.
    if (!ok)
        vFkt_SpeicherFehlerGemeldet(frueher);
    vFkt_Meldung(ok ? T1197_DIALOG_ZaehlerZurueckgesetzt : T826_DIALOG_ZuruecksetzenFehlgeschlagen);
    LadeWerte();
    SetzeLogbuchEintragAusListe(ereignis);
}

void AnzeigeReset::OnPushButton_ResetWartung_clicked()
{
    if (ParameterGesperrt(SPRACHE_WAHL, true))
        return;
    // Tested before the question, so that with the interval off (-1) the user is not asked to
    // confirm a reset that will not take place.
    if (para(BETRIEBSSTUNDEN_SERVICE) == -1) {
        vFkt_Meldung(T362_DIALOG_WartungIntervallAus);
        return;
    }
    if (CreateFrage(T325_DIALOG_WartungDurchfuehren, T115_DIALOG_ABBRUCH, T114_DIALOG_OK, false, QString()) != 1)
        return;
    const T_UNSIGNED8 frueher = err8.load();
    const bool ok = bFkt_OhneSpeicherFehler([] { WartungIntervallZaehlerZuruecksetzen(); });
    // The event is entered straight after the reset, also when it failed, and so does not wait for
    // the message below.
    SetzeLogbuchEintragAusListe(ME_RESET_WARTUNG);
    if (!ok)
        vFkt_SpeicherFehlerGemeldet(frueher);
    vFkt_Meldung(ok ? T353_DIALOG_WartungsZaehlerZurueckgesetzt : T826_DIALOG_ZuruecksetzenFehlgeschlagen);
    LadeWerte();
}

void AnzeigeReset::OnPushButton_ResetBetriebsstdPumpe_clicked()
{
    Zuruecksetzen(
        SPRACHE_WAHL,
        [] {
            // The pump hours are not reset by writing zeros: the pump's pair takes over the
            // present state of the running timer. Both words are needed, as LOW and HIGH together
            // form one timer value.
            put_parameter(PUMPE_TIMER_LOW, 0, T_INTEGER16(para(TIMER_LOW)), SPEICHERN, FALSE);
            put_parameter(PUMPE_TIMER_HIGH, 0, T_INTEGER16(para(TIMER_HIGH)), SPEICHERN, FALSE);
        },
        ME_RESET_COUNTER_PUMP);
}

void AnzeigeReset::OnPushButton_ResetZyklenSicherheitsventil_clicked()
{
    // The one counter whose lock is tested on its own parameter instead of SPRACHE_WAHL, so it can
    // be locked separately from the others.
    Zuruecksetzen(NEXT_SERVICE_SAFETYVALVE, [] { WartungZaehlerSicherheitsventilZuruecksetzen(); },
                  ME_RESET_COUNTER_SAFETYVALVE);
}

void AnzeigeReset::OnPushButton_ResetZyklenKuehlen_clicked()
{
    Zuruecksetzen(
        SPRACHE_WAHL,
        [] {
            ZyklenNull(u16ZaehlerZyklusKuehlen, u32_anz_ZaehlerZyklusKuehlen, COUNTER_VALVECOOLING_LOW,
                       COUNTER_VALVECOOLING_HIGH);
        },
        ME_RESET_COUNTER_VALVECOOLING);
}

void AnzeigeReset::OnPushButton_ResetZyklenVentFuellen_clicked()
{
    Zuruecksetzen(
        SPRACHE_WAHL,
        [] {
            ZyklenNull(u16ZaehlerZyklusFuellen, u32_anz_ZaehlerZyklusFuellen, COUNTER_VALVEFILLING_LOW,
                       COUNTER_VALVEFILLING_HIGH);
        },
        ME_RESET_COUNTER_VALVEFILLING);
}

void AnzeigeReset::OnPushButton_ResetZyklenDavOzer_clicked()
{
    Zuruecksetzen(
        SPRACHE_WAHL,
        [] {
            ZyklenNull(u16ZaehlerZyklusDavozer, u32_anz_ZaehlerZyklusDavozer, COUNTER_VALVEDAVOZER_LOW,
                       COUNTER_VALVEDAVOZER_HIGH);
        },
        ME_RESET_COUNTER_VALVEDAVOZER);
}
