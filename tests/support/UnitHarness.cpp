#include "support/UnitHarness.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/Betriebsstunden.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/NiveauPumpe.h"
#include "Application/Regler/PidRegler.h"
#include "Application/Regler/ProzessAlarme.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/Waermeleistung.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerAlarme.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/Echtzeit.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/TaktGeber.h"
#include "Application/Tools/Systemdienste.h"
#include "support/ParameterUmgebung.h"

#include <algorithm>
#include <mutex>

namespace {
UnitHarness *aktiv = nullptr;
constexpr int64_t TAKT_NS = 10000000;
} // namespace

// The start-up thread's tick: its slot is timing() under msMutex, as in the
// unit; the slots run are counted.
struct UnitHarness::Takt {
    sTaktDiagnose diagnose;
    long gelaufen = 0;
    int64_t jetztNs = 0; // the stepped clock: a tick per period, a hold its deadlines
    TaktGeber geber{TAKT_NS, diagnose, [this] {
                        ++gelaufen;
                        std::lock_guard<platform::PiMutex> lock(msMutex);
                        timing(nullptr);
                    }};
};

UnitHarness::UnitHarness(const sim::BoardSettings &boards, const sim::PlantParameters &plant)
    : sim_(std::make_unique<sim::Simulator>(boards, plant)), takt_(std::make_unique<Takt>())
{
    aktiv = this;
    SetzeParameterZurueck();
    vAlarmeAufStartZustand();
    vFkt_MBIO_Zuruecksetzen();
    vTimingZuruecksetzen();
    vIstwerteZuruecksetzen();
    vMainIdleZuruecksetzen();
    vWasserVerteilerMessungZuruecksetzen();
    vWasserVerteilerRegelungZuruecksetzen();
    vWasserVerteilerAlarmeZuruecksetzen();
    vZonenregelungZuruecksetzen();
    vPidZuruecksetzen();
    vPumpenausgangZuruecksetzen();
    vWaermeleistungZuruecksetzen();
    vSioZuruecksetzen();
    vFeldbusseZuruecksetzen();
    vFeldbusPauseSetzen([](int) {}); // stepped time: the pause after an interface stop takes none
    u16_OutWord = 0;
    u16_OutWord_Erw = 0;
    u16_OutWord_Diagnose = 0;
    u16ExtStatus = 0;
    u16ExtKontakte = 0;
    u16ExtKonDia = 0;
    u16SonderBefehl[0] = 0;
    u16SonderBefehlWV[0] = 0;
    u16SonderBefehlWV[1] = 0;
    err0 = 0;
    err8 = 0;
    ses_ein_flag = false;
    status_lock_stb = false;
    vAblaufsteuerungZuruecksetzen();
    vNiveauPumpeZuruecksetzen();
    vSollwertAuswahlZuruecksetzen();
    vAlarmRelaisZuruecksetzen();
    vProzessAlarmeZuruecksetzen();
    vFormentleerungZuruecksetzen();
    vBetriebsstundenZuruecksetzen();
    vDavozerChillerZuruecksetzen();
    vSetzeSchaltuhrZeitquelle(nullptr);
    diagnose_aktiv = false;
    bDiagnoseAusgaenge = false;
    bDiagnose_AK_Abkuehlen = false;
    SPI_Status.u8_Machine2 = 0;
    SPI_Status.u8_Common = 0;
    SPI_Status.u8_ProcessMachine1 = 0;
    SPI_Status.u16_Process = 0;
    WatchdogCounterIstwertOpcUa = 0;
    vWasserVerteilerBilderZuruecksetzen();
    vFkt_MBIO_SetzeSender(&UnitHarness::send);
}

UnitHarness::~UnitHarness()
{
    vFkt_MBIO_SetzeSender(nullptr);
    vFeldbusPauseSetzen(nullptr);
    aktiv = nullptr;
}

void UnitHarness::send(TimingWindow *, const uint8_t *data, uint32_t n, bool uart6)
{
    UnitHarness *h = aktiv;
    if (!h)
        return;
    const int port = uart6 ? 1 : 0;
    h->frames_.push_back({port, std::vector<uint8_t>(data, data + n), h->ticks_});
    std::vector<uint8_t> reply = h->responder_ ? h->responder_(port, data, n) : h->sim_->handleRequest(port, data, n);
    if (!reply.empty()) {
        ++h->replies_;
        h->pendingReplies_.emplace_back(port, std::move(reply));
    }
}

void UnitHarness::start(bool release)
{
    HardwareInit();
    // What the main window presets 150 ms after the start, until the idle
    // loop reads the inputs.
    SimuWerteLaden();
    if (!release)
        return;
    // Polling before the start completes, as in the unit (about 2 s there):
    // the card images hold the boards' readings when the idle loop starts.
    // 3.6 s here, one whole round of the boards' sensor configuration (six
    // 600 ms passes), so the bus is where it would be without it.
    for (int i = 0; i < 360; ++i)
        tick();
    MesswerteInit();
}

void UnitHarness::tick()
{
    takt_->jetztNs += TAKT_NS;
    takt_->geber.Wecken(1, 0, takt_->jetztNs);
    // The replies arrive between the ticks, on their own port.
    auto replies = std::move(pendingReplies_);
    pendingReplies_.clear();
    for (const auto &r : replies)
        for (uint8_t b : r.second)
            (r.first == 0 ? vFkt_MBIOIsrGetChar : vFkt_MBIOIsrGetCharWV)(b);
    sim_->step(0.01);
    ++ticks_;
}

void UnitHarness::idle()
{
    main_idle(nullptr);
}

void UnitHarness::step(long n)
{
    for (long i = 0; i < n; ++i) {
        tick();
        idle();
    }
}

void UnitHarness::run(double seconds)
{
    step(static_cast<long>(seconds * 100.0 + 0.5));
}

void UnitHarness::hold(long missed)
{
    // The tick wakes once with every deadline of the hold passed, the first
    // of them MISSED - 1 periods ago, and decides itself which slots it runs.
    const long vorher = takt_->gelaufen;
    if (missed > 0) {
        takt_->jetztNs += missed * TAKT_NS;
        takt_->geber.Wecken(uint64_t(missed), (missed - 1) * TAKT_NS, takt_->jetztNs);
    }
    const long made = takt_->gelaufen - vorher;
    QByteArray batch[2];
    for (const auto &r : pendingReplies_)
        batch[r.first].append(reinterpret_cast<const char *>(r.second.data()), int(r.second.size()));
    pendingReplies_.clear();
    if (!batch[0].isEmpty())
        SerialEingang(eSerialPort::Uart2, batch[0]);
    if (!batch[1].isEmpty())
        SerialEingang(eSerialPort::Uart6, batch[1]);
    sim_->step(0.01 * double(missed));
    ticks_ += made;
}
