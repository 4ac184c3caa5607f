#include "support/UnitHarness.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/PidRegler.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/ReglerPlatzhalter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/Waermeleistung.h"
#include "Application/Regler/WasserVerteiler.h"
#include "Application/Regler/WasserVerteilerAlarme.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WasserVerteilerRegelung.h"
#include "Application/Regler/Zonenregelung.h"
#include "support/ParameterUmgebung.h"

#include <QMutexLocker>

namespace {
UnitHarness *aktiv = nullptr;
} // namespace

UnitHarness::UnitHarness(const sim::BoardSettings &boards, const sim::PlantParameters &plant)
    : sim_(std::make_unique<sim::Simulator>(boards, plant))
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
    ses_ein_flag = false;
    bOutHeatDavozerDelayed = false;
    diagnose_aktiv = false;
    bDiagnose_AK_Abkuehlen = false;
    HeizenGesperrt = false;
    vorschuetz_flag = false;
    direct_status = 0;
    AktuellerIstwert = 0;
    for (auto *f : {&fo_60_flag, &out01_flag, &out02_flag, &pid_stop_flag, &status_lock_heat,
                    &status_lock_cool_kaskade, &out_pumpe_flag, &m_OutHeatDavozer, &off_60_flag, &change_flag})
        *f = false;
    err1_2_ext_sen_flag = 0;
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
    if (!reply.empty())
        h->pendingReplies_.emplace_back(port, std::move(reply));
}

void UnitHarness::start(bool release)
{
    HardwareInit();
    if (release)
        MesswerteInit();
}

void UnitHarness::tick()
{
    {
        QMutexLocker lock(&msMutex);
        timing(nullptr);
    }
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
