/*
 * Prepares the water distributor's globals for tests and compares the distributor image file with
 * board 1. The first half writes parameters, alarm flags and display state straight into the
 * controller's globals in RAM, so later tests see what an earlier one left unless it is set again.
 * SchreibstapelGehalten holds a board's stack lock in a second thread while a timer measures how
 * long the event loop stalls. The last half works on a running unit from outside: it reads the
 * image file under the root, asks the simulator console for the board's words, and polls both
 * until they agree or a deadline passes.
 */
#include "support/VerteilerUmgebung.h"

#include "Application/Anzeigen/AnzeigeWasserVerteilerZonen.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/WasserVerteiler.h"
#include "support/SimKonsole.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <atomic>

// Starts from the state a completed start leaves, without running one.
void VerteilerTest::SetUp()
{
    ReglerInitState = 0;
    reset_verz = 0;
}

void KonfiguriereVerteiler(T_INTEGER16 geraet)
{
    SetzePara(GER_KONF_QVM_WQX, geraet);
    // Twice: the pressure and flow bits follow the distributor bits one
    // computation later.
    load_mb_konstanten(0);
    load_mb_konstanten(0);
}

void KonfiguriereVerteilerAnzeige(T_INTEGER16 geraet)
{
    KonfiguriereVerteiler(geraet);
    rz[0].mb_exp = 0;
    rz[0].durchfluss_mb_exp = 1;
    rz[0].druck_mb_exp = 1;
}

void VerteilerAnzeigeRuhe()
{
    LoescheWVAlarme();
    ses_ein_flag = true;
    blink_flag = false;
    for (auto &f : wv_df_blink_flag)
        f = false;
    TextTextfeld = T001_Leertext;
    GlobalToggle = false;
}

// Values differ by circuit, so a mix-up shows: circuit 3 gets temperature 43, flow 103 and output
// 503. The alarm limits are whatever get_scan_grenze gives for that index and circuit.
void SetzeKreiswerte()
{
    for (T_INTEGER16 k = 0; k < ANZ_ZONEN; ++k) {
        SetzePara(IST_TEMP_CIR_X, 40 + k, k);
        SetzePara(IST_FLOW_X, 100 + k, k);
        SetzePara(Y_AKT_X, 500 + k, k);
        for (T_INTEGER16 g : {ALARM_TEMP_CIR_MIN_X, ALARM_TEMP_CIR_MAX_X, ALARM_FLOW_CIR_MIN_X})
            SetzePara(g, get_scan_grenze(g, T_UNSIGNED8(k), false), k);
    }
}

void GeraetEin(bool ein)
{
    SetzePara(CONTROL_ON, ein ? 1 : 0);
    ses_ein_flag = ein;
}

// The value is narrowed to 16 bits, so it must lie within -32768 to 32767.
void SetzePara(T_INTEGER16 index, T_INTEGER32 wert, T_INTEGER16 zone)
{
    put_parameter(index, zone, T_INTEGER16(wert), NUR_RAM, FALSE);
}

T_INTEGER32 Para(T_INTEGER16 index, T_INTEGER16 zone) { return get_parameter(index, zone, LESE_RAM); }

// Circuit k sits in column k + 1 of AlVarWV; zone -1 reaches column 0.
bool WVAktiv(eAlarmWVIndex al, int zone) { return AlVarWV[al][zone + 1].AlarmGesetzt != 0; }

int WVZaehler(eAlarmWVIndex al, int zone) { return AlVarWV[al][zone + 1].i16TimeZaehler; }

void SetzeWVAlarm(eAlarmWVIndex al, int zone, bool aktiv) { AlVarWV[al][zone + 1].AlarmGesetzt = aktiv ? 1 : 0; }

// Clears the set flags alone; the time counters that WVZaehler reads keep their values.
void LoescheWVAlarme()
{
    for (auto &zeile : AlVarWV)
        for (auto &a : zeile)
            a.AlarmGesetzt = 0;
}

// The parameters mirror the board words, so both sides scale alike: word 40 and KONF_DF_FLOW_HIGH
// are both 400, word 41 and KONF_DF_V_HIGH both 2000. With a null SIM the board words are skipped
// and just the parameters are set.
void PasseVerteilerAnSimulatorAn(sim::Simulator *sim)
{
    // Board words: flow scale 4..20 mA for 0..40.0 l/min (40 to 43), sensor
    // kinds Pt100 (44, 47) and 4-20 mA pressures (50) up to 10.0 bar (51).
    const std::pair<int, int> woerter[] = {{40, 400}, {41, 2000}, {42, 0}, {43, 400}, {44, 2}, {47, 2}, {50, 1}, {51, 100}};
    for (int b = 0; sim && b < 2; ++b)
        for (const auto &w : woerter)
            sim->setEepromWord(b, w.first, uint16_t(w.second));
    const struct {
        T_INTEGER16 index;
        T_INTEGER32 wert;
    } werte[] = {
        {GRAD_C_F, 0},          {DURCHFLUSS_EINHEITEN, 1}, {DRUCK_EINHEITEN, 1},    {FILTER_PROCESS, 0},
        {EN_TEMP_CIR, 1},       {TEMP_CIR, 2},             {EN_TEMP_IN, 1},         {TEMP_IN, 2},
        {FLOW_INPUT, 1},        {KONF_DF_V_LOW, 400},      {KONF_DF_V_HIGH, 2000},  {KONF_DF_FLOW_LOW, 0},
        {KONF_DF_FLOW_HIGH, 400}, {EN_PRESS_IN, 1},        {EN_PRESS_OUT, 1},       {PRESS_COM_INPUT, 1},
        {CAL_PRESS_MAX, 100},   {OFFSET_TEMP_IN_1, 0},     {OFFSET_TEMP_IN_2, 0},   {OFFSET_PRESS_IN_1, 0},
        {OFFSET_PRESS_IN_2, 0}, {OFFSET_PRESS_OUT_1, 0},   {OFFSET_PRESS_OUT_2, 0},
    };
    for (const auto &w : werte)
        SetzePara(w.index, w.wert);
    for (T_INTEGER16 k = 0; k < ANZ_ZONEN; ++k) {
        SetzePara(OFFSET_TEMP_X, 0, k);
        SetzePara(OFFSET_FLOW_X, 0, k);
    }
    load_mb_konstanten(0);
}

void LadeVerteilerBilder()
{
    vWasserVerteilerBilderZuruecksetzen();
    // Allocated on the first call and kept for later ones; the loading below refills it.
    if (!WV_ParameterSatz)
        WV_ParameterSatz = new WV1_WV2_EEPROM();
    WV_ParameterSatz->LadeWv1Wv2Array();
}

SchreibstapelGehalten::SchreibstapelGehalten(int board, int ms) : board_(board), ms_(ms)
{
    // Runs in the owner's event loop, so a blocked loop shows as a long gap between two ticks. The
    // gap is recorded before frei_ is tested, so a stall that lasts until the lock is released
    // still counts: blocked for 500 ms, the next tick records about 500.
    QObject::connect(&takt_, &QTimer::timeout, [this] {
        if (!laeuft_)
            return;
        laengste_ = std::max(laengste_, uhr_.elapsed() - letzter_);
        letzter_ = uhr_.elapsed();
        if (frei_)
            laeuft_ = false;
        else if (wartet_())
            ++wartend_;
    });
    takt_.start(10);
}

// Returns once the other thread has the lock, so the caller's next access does meet it. That wait
// also keeps the local flag alive until the thread has finished with it. Call it once per object:
// assigning to a thread that is still joinable ends the program.
void SchreibstapelGehalten::Halte(const std::function<bool()> &wartet)
{
    std::atomic<bool> gehalten{false};
    t_ = std::thread([this, &gehalten] {
        platform::PiMutex &sperre = WV_EEPROM_StackLock(board_);
        sperre.lock();
        gehalten = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms_));
        frei_ = true;
        sperre.unlock();
    });
    while (!gehalten)
        std::this_thread::yield();
    wartet_ = wartet;
    uhr_.start();
    letzter_ = 0;
    laeuft_ = true;
}

// The thread uses members of this object, so it must end first; this may wait for the rest of the
// hold time.
SchreibstapelGehalten::~SchreibstapelGehalten()
{
    if (t_.joinable())
        t_.join();
}

std::vector<int> VerteilerBild1(const QString &root)
{
    std::vector<int> w;
    QFile f(root + QStringLiteral("/home/root/public/WV1_WV2_EEPROM.dat"));
    if (!f.open(QIODevice::ReadOnly))
        return w;
    // From "0007:-00012:000345:" the index 7 and the first value, -12, are taken; the second value
    // is matched but not used.
    const QRegularExpression zeile(QStringLiteral(R"(^(\d{4}):(-\d{5}|\d{6}):(-\d{5}|\d{6}):)"));
    for (const QByteArray &z : f.readAll().split('\n')) {
        const QRegularExpressionMatch m = zeile.match(QString::fromLatin1(z));
        if (m.hasMatch() && m.captured(1).toInt() == int(w.size()))
            w.push_back(m.captured(2).toInt());
    }
    // An image that stops short counts as none, so callers get either an empty vector or exactly
    // WV_EA_SERVICE_LETZTES + 1 words.
    if (w.size() <= size_t(WV_EA_SERVICE_LETZTES))
        w.clear();
    w.resize(w.empty() ? 0 : WV_EA_SERVICE_LETZTES + 1);
    return w;
}

std::vector<int> VerteilerBoard1(const QString &root)
{
    // The minimum marks words the console did not report; no six-character image value can equal
    // it.
    std::vector<int> w(WV_EA_SERVICE_LETZTES + 1, std::numeric_limits<int>::min());
    const QRegularExpression zeile(QStringLiteral(R"(word (\d+) (-?\d+))"));
    auto it = zeile.globalMatch(QString::fromLatin1(SimKonsolenBefehl(root, "eeprom 1")));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toInt() <= WV_EA_SERVICE_LETZTES)
            w[size_t(m.captured(1).toInt())] = m.captured(2).toInt();
    }
    return w;
}

// Refuses an image of the wrong size, an empty one included, before writing anything. A later
// command not answered with "ok" stops the copying and leaves the board partly written.
bool PaareVerteilerBoard1(const QString &root, const std::vector<int> &bild, T_INTEGER16 lo, T_INTEGER16 hi)
{
    const auto setze = [&](int n, int v) {
        return SimKonsolenBefehl(root, "eeprom 1 " + QByteArray::number(n) + " " + QByteArray::number(v)) == "ok\n";
    };
    if (bild.size() != size_t(WV_EA_SERVICE_LETZTES + 1) || !setze(0, lo) || !setze(1, hi + 0x2000))
        return false;
    for (int n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES; ++n)
        if (!setze(n, bild[size_t(n)]))
            return false;
    return true;
}

namespace {

// Words below WV_EA_BOARD_ERSTES are left out of the comparison, and an empty image never matches.
bool boardHaeltBild(const std::vector<int> &b, const std::vector<int> &w)
{
    return !w.empty() && std::equal(b.begin() + WV_EA_BOARD_ERSTES, b.end(), w.begin() + WV_EA_BOARD_ERSTES);
}

// Returns the image last read, also after a failure. If ENDE has already passed, nothing is read
// and the result is empty.
std::vector<int> boardHaeltBildBis(const QString &root, std::chrono::steady_clock::time_point ende,
                                   const std::string &wo)
{
    std::vector<int> b, w;
    while (std::chrono::steady_clock::now() < ende) {
        b = VerteilerBoard1(root);
        w = VerteilerBild1(root);
        if (boardHaeltBild(b, w))
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ADD_FAILURE() << wo << ": the board does not come to hold the image";
    for (int n = WV_EA_BOARD_ERSTES; n <= WV_EA_SERVICE_LETZTES && !w.empty(); ++n)
        EXPECT_EQ(b[size_t(n)], w[size_t(n)]) << wo << ": board word " << n;
    return w;
}

} // namespace

std::vector<int> VerteilerAbgeglichen(const QString &root, const std::function<QString()> &lebensLog,
                                      const std::string &wo)
{
    // One deadline covers both the wait for the log and the comparison after it, so a slow start
    // leaves less time for the boards.
    const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(Frist(40000));
    while (!lebensLog().contains(QStringLiteral("Verteiler-Abgleich beendet")) && std::chrono::steady_clock::now() < ende)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(lebensLog().contains(QStringLiteral("Verteiler-Abgleich beendet")))
        << wo << ": the start's comparison of the boards did not end\n"
        << lebensLog().right(3000).toStdString();
    EXPECT_FALSE(lebensLog().contains(QStringLiteral("Verteiler-Abgleich: Frage")))
        << wo << ": a question about the board at the start\n"
        << lebensLog().right(3000).toStdString();
    return boardHaeltBildBis(root, ende, wo);
}

std::vector<int> BoardWieBild(const QString &root, const std::string &wo)
{
    return boardHaeltBildBis(root, std::chrono::steady_clock::now() + std::chrono::milliseconds(Frist(40000)), wo);
}
