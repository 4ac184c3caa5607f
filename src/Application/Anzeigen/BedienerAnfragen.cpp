/*
 * Carries notices and questions from other threads to the operator, and picks the one status text
 * a screen shows. A lasting condition travels as an atomic flag, a single request as an Anfrage in
 * a queue under anfragenMutex. CheckForDialogBox drains both in the GUI thread, flags first, and
 * its boxes decide what is cleared and what is asked again. CheckForMeldung is independent of
 * this: it opens no box and only searches three constant tables against the alarm states.
 */
#include "Application/Anzeigen/BedienerAnfragen.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/NodeProcess.h"

#include <QApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <deque>

std::atomic<T_BOOL> emo_DisplayFlag{0};
std::atomic<T_BOOL> remote_flag{0};
std::atomic<T_BOOL> bExtKontFlag{0};
std::atomic<T_BOOL> verriegelt_flag{0};
std::atomic<T_BOOL> stb_flag{0};
std::atomic<T_BOOL> opt_fertig_flag{0};

namespace {

constexpr T_UNSIGNED8 OPTIMIERUNGSFEHLER = 0x08;

// GUI thread only.
T_UNSIGNED8 EinmalFlag = 0;   // the next self-optimisation error may be shown
T_INTEGER32 DelayError8 = 0;  // calls until a new store-error message may be shown
// A value other than 0 holds back the message for later err0 values too; only
// vAnfragenAufStartZustand sets it back.
T_INTEGER32 err0_Alt = 0;     // the IO-board error the operator acknowledged
bool boxOffen = false;

// OK is the right-hand key, whose answer is 1. Another result gives false, and callers that test
// it leave their condition pending.
bool meldung(eDFTexte text) { return CreateFrage(text, T001_Leertext, T114_DIALOG_OK, false, QString()) == 1; }

// Without an application object this is false, so a message is queued instead of opening a box.
bool imGuiThread() { return qApp && QThread::currentThread() == qApp->thread(); }

// A message or question from another thread, waiting for the GUI thread.
struct Anfrage {
    eDFTexte text, links, rechts;
    bool frage;                   // false: a message
    // They run after the requesting thread has gone on, so they must not refer to its local
    // variables.
    std::function<void()> ja, nein; // answers of a question (either may be empty)
};
constexpr size_t MAX_WARTENDE_ANFRAGEN = 8;
QMutex anfragenMutex;
std::deque<Anfrage> wartendeAnfragen; // guarded by anfragenMutex

void anfordern(Anfrage a)
{
    QMutexLocker lock(&anfragenMutex);
    // Messages are compared by text alone. Questions are never merged, since each carries its own
    // answers.
    if (!a.frage) {
        for (const Anfrage &w : wartendeAnfragen) {
            if (!w.frage && w.text == a.text)
                return;
        }
    }
    // Messages and questions share the limit. A question dropped here runs neither ja nor nein.
    if (wartendeAnfragen.size() >= MAX_WARTENDE_ANFRAGEN) {
        LogS(QStringLiteral("Anfrage an den Bediener verworfen, Text %1").arg(int(a.text)));
        return;
    }
    wartendeAnfragen.push_back(std::move(a));
}

// Shows what waited when the call began; messages not acknowledged wait on,
// ahead of what came meanwhile.
void zeigeWartendeAnfragen()
{
    std::deque<Anfrage> jetzt;
    {
        QMutexLocker lock(&anfragenMutex);
        // Taking the queue out whole frees the mutex before a box opens; otherwise other threads
        // would block in anfordern until the operator answers.
        jetzt.swap(wartendeAnfragen);
    }
    std::deque<Anfrage> bleiben;
    for (Anfrage &a : jetzt) {
        const bool rechts = CreateFrage(a.text, a.links, a.rechts, false, QString()) == 1;
        if (a.frage) {
            if (rechts && a.ja)
                a.ja();
            else if (!rechts && a.nein)
                a.nein();
        } else if (!rechts) {
            bleiben.push_back(std::move(a));
        }
    }
    QMutexLocker lock(&anfragenMutex);
    // Going backwards keeps the order: with A, B left over and C new, B then A go to the front,
    // giving A, B, C. The limit is not applied here, so the queue may exceed it for a while.
    for (auto it = bleiben.rbegin(); it != bleiben.rend(); ++it)
        wartendeAnfragen.push_front(std::move(*it));
}

bool aktiv(eAlarmIndex a) { return AlVar[a].AlarmGesetzt.load(std::memory_order_relaxed) != 0; }

} // namespace

void vAnfragenAufStartZustand()
{
    // The public request flags, err0 and err8 are not touched; a test must set those itself.
    EinmalFlag = 0;
    DelayError8 = 0;
    err0_Alt = 0;
    boxOffen = false;
    QMutexLocker lock(&anfragenMutex);
    wartendeAnfragen.clear();
}

void vFkt_Meldung(eDFTexte text)
{
    // The direct box is shown once and its result ignored; only a queued message is repeated until
    // acknowledged.
    if (imGuiThread())
        meldung(text);
    else
        anfordern({text, T001_Leertext, T114_DIALOG_OK, false, {}, {}});
}

void vFkt_Frage(eDFTexte text, eDFTexte links, eDFTexte rechts, const std::function<void()> &ja,
                const std::function<void()> &nein)
{
    if (!imGuiThread()) {
        anfordern({text, links, rechts, true, ja, nein});
        return;
    }
    if (CreateFrage(text, links, rechts, false, QString()) == 1) {
        if (ja)
            ja();
    } else if (nein) {
        nein();
    }
}

namespace {

// The store error counts as seen by the operator.
void speicherFehlerQuittiert()
{
    // Acknowledged inside CheckForDialogBox, the count drops to 19 at the end of that same call,
    // so the next 19 completed calls stay silent and the 20th may show the message again.
    DelayError8 = 20;
    err8 = 0;
    QuittiereAlarmLogbuchEintrag(AL_EAROM, 1);
}

} // namespace

void vFkt_SpeicherFehlerGemeldet(T_UNSIGNED8 frueher)
{
    if (frueher == 0)
        speicherFehlerQuittiert();
}

void CheckForDialogBox()
{
    // The thread test comes first, so boxOffen is touched by the GUI thread alone and needs no
    // lock.
    if (!imGuiThread() || boxOffen)
        return;
    boxOffen = true;

    std::atomic<T_UNSIGNED8> &statusErr = rz[0].status_err;
    if (statusErr.load() & OPTIMIERUNGSFEHLER) {
        SetzeAlarmLogbuchEintrag(AL_OPTIMIERUNG, 0);
        // One box per appearance of the bit: a call that finds it clear arms EinmalFlag, the next
        // that finds it set shows the box and disarms. Unacknowledged, the bit stays set and no
        // further box comes until it has been seen clear.
        if (EinmalFlag) {
            EinmalFlag = 0;
            if (meldung(T121_DIALOG_Optimierungsfehler)) {
                // The atomic AND removes this bit alone; a separate load and store could lose bits
                // another thread sets in between.
                statusErr.fetch_and(T_UNSIGNED8(~OPTIMIERUNGSFEHLER));
                QuittiereAlarmLogbuchEintrag(AL_OPTIMIERUNG, 1);
            }
        }
    } else {
        EinmalFlag = 1;
    }

    if (emo_DisplayFlag.load()) {
        meldung(T363_DIALOG_EMO_Ausgeloest);
        emo_DisplayFlag = 0;
    }
    if (err8.load() != 0 && DelayError8 == 0 && meldung(T122_DIALOG_Err8Fehlermeldung))
        speicherFehlerQuittiert();
    if (err0.load() != 0 && err0_Alt == 0 && meldung(T123_DIALOG_err0Fehlermeldung))
        err0_Alt = err0.load();
    if (remote_flag.load() && meldung(T111_ParameterRemote))
        remote_flag = 0;
    if (bExtKontFlag.load() && meldung(T360_DIALOG_ExtKontaktLOC))
        bExtKontFlag = 0;
    if (verriegelt_flag.load()) {
        // Cleared before the box opens, so a request raised while it is open survives for the next
        // call. The flags cleared after their box take such a request as answered.
        verriegelt_flag = 0;
        meldung(T1169_ParameterVerriegelt);
    }
    if (stb_flag.load() && meldung(T828_MELDUNG_STB_ausgeloest))
        stb_flag = 0;
    if (opt_fertig_flag.load()) {
        opt_fertig_flag = 0;
        meldung(T380_DIALOG_OptBeendet);
    }

    // Runs while boxOffen is still set, so a refresh during these boxes cannot start a second
    // round.
    zeigeWartendeAnfragen();

    // Calls turned away at the top do not count, so the delay stands still while a box is open.
    if (DelayError8 > 0)
        --DelayError8;
    boxOffen = false;
}

namespace {

// The status messages by priority: the unit's boards first, then the
// conditions that count only while the unit is on, then the rest.
struct sMeldungsRegel {
    // Two single alarms, not a range: indices between a and b are not tested.
    eAlarmIndex a, b; // b == a when only one alarm leads to the message
    eDFTexte text;
};

const sMeldungsRegel MeldungenImmer[] = {
    {AL_IO_BOARD, AL_IO_BOARD, T265_MeldungFehlerIOBoard},
    {AL_DIAGNOSE_BOARD, AL_DIAGNOSE_BOARD, T981_MeldungFehlerDiagnoseBoard},
    {AL_HYBRID_HOT, AL_HYBRID_HOT, T1087_MeldungHybridZuHeiss},
};

// The first matching row wins, so a row's position is its priority: with AL_NIVEAU_MIN and
// AL_LIMIT_LOW both set, the text is T256.
const sMeldungsRegel MeldungenWennEin[] = {
    {AL_REGEL_SENSOR_DEFEKT_MIN, AL_REGEL_SENSOR_DEFEKT_MAX, T266_MeldungRegelfuehlerDefekt},
    {AL_FILM_SENSOR_DEFEKT_MIN, AL_FILM_SENSOR_DEFEKT_MAX, T267_MeldungFilmFuehlerDefekt},
    {AL_EXTERNER_SENSOR_DEFEKT_MIN, AL_EXTERNER_SENSOR_DEFEKT_MAX, T277_MeldungExternFuehlerDefekt},
    {AL_RUECKLAUF_SENSOR_DEFEKT_MIN, AL_RUECKLAUF_SENSOR_DEFEKT_MAX, T268_MeldungRuecklaufFuehlerDefekt},
    {AL_FUELLDAUER_UEBERSCHR, AL_FUELLDAUER_UEBERSCHR, T259_MeldungFuelldauerUeberschritten},
    {AL_MOTORSCHUTZ, AL_MOTORSCHUTZ, T260_MeldungMotorschutz},
    {AL_SCHWIMMERSCHALTER_DEFEKT, AL_SCHWIMMERSCHALTER_DEFEKT, T261_MeldungSchwimmerschalter},
    {AL_NIVEAU_MIN, AL_NIVEAU_MIN, T256_MeldungTankLeer},
    {AL_NIVEAU_MAX, AL_NIVEAU_MAX, T262_MeldungNiveauMax},
    {AL_LIMIT_LOW, AL_LIMIT_HIGH, T269_MeldungAlarmLimit},
    {AL_FILM, AL_FILM, T271_MeldungAlarmFilm},
    {AL_RUECK, AL_RUECK, T270_MeldungAlarmRuecklauf},
    {AL_EXT_SOLLWERT_ERR_MIN, AL_SOLLWERTBEGRENZUNG, T408_MeldungFehlerSollwert},
    {AL_DELTAT, AL_DELTAT, T407_MeldungAlarmDeltaT},
    {AL_DURCHFLUSS_MIN, AL_DURCHFLUSS_WARNUNG, T264_MeldungDurchflussZuKlein},
    {AL_FLOW_STROEMUNGSWAECHTER, AL_FLOW_STROEMUNGSWAECHTER, T274_MeldungStroemungswaechter},
    {AL_PHASE_FEHLT, AL_PHASE_FEHLT, T659_H0100_PhaseFehlt},
    {AL_FALSCHE_DREHR, AL_FALSCHE_DREHR, T660_H0101_FehlerDrehfeld},
    {AL_WARTUNGSINTERVALL, AL_WARTUNGSINTERVALL, T273_MeldungWartungsintervall},
};

const sMeldungsRegel MeldungenZuletzt[] = {
    {AL_LECKAGE, AL_LECKAGE, T263_MeldungLeckage},
    {AL_EXT_GER_FREIGABE_FEHLT, AL_EXT_GER_FREIGABE_FEHLT, T272_MeldungExtEingabeFehlt},
};

template <size_t N>
const sMeldungsRegel *Erste(const sMeldungsRegel (&regeln)[N])
{
    for (const sMeldungsRegel &r : regeln)
        if (aktiv(r.a) || aktiv(r.b))
            return &r;
    return nullptr;
}

} // namespace

eDFTexte CheckForMeldung()
{
    const sMeldungsRegel *r = Erste(MeldungenImmer);
    // With AL_NIVEAU_MIN and AL_LECKAGE set, a running unit gives T256, a switched-off one T263.
    if (!r && ses_ein_flag.load())
        r = Erste(MeldungenWennEin);
    if (!r)
        r = Erste(MeldungenZuletzt);
    return r ? r->text : T001_Leertext;
}

std::vector<eDFTexte> MeldungsTexte()
{
    // A further table searched by CheckForMeldung needs its loop here too, or its texts are
    // missing from the list.
    std::vector<eDFTexte> texte;
    for (const sMeldungsRegel &r : MeldungenImmer)
        texte.push_back(r.text);
    for (const sMeldungsRegel &r : MeldungenWennEin)
        texte.push_back(r.text);
    for (const sMeldungsRegel &r : MeldungenZuletzt)
        texte.push_back(r.text);
    return texte;
}
