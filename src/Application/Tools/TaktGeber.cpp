#include "Application/Tools/TaktGeber.h"

#include "Application/Tools/Log.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace {

// Turns in a row that wait for the input's read handler. The descriptors
// stay readable, so the event loop comes back at once; the handler of a
// descriptor that was readable in the same pass has run by then. Turns
// further apart than kAufschubAbstandNs had the thread held (or the process
// stopped) between them, when the handler had no chance to come: the count
// starts again, else a hold right after a turn that waited would leave the
// slots made up for it without the bytes that came meanwhile.
constexpr int kHoechstensAufschieben = 2;
constexpr int64_t kAufschubAbstandNs = 1000000;

} // namespace

void EingangsPlan::Beginn(int64_t jetztNs)
{
    zuletztNs_ = jetztNs;
    bytesNs_ = INT64_MIN / 2;
    gelesenNs_ = INT64_MIN / 2;
}

void EingangsPlan::Verteilen(int64_t jetztNs, uint64_t fristen, int64_t verspaetungNs, uint32_t schlitze, int anzahl,
                             int64_t zeichenNs, uint32_t sendungen, std::vector<int> &vor)
{
    vor.assign(size_t(schlitze) + 1, 0);
    const int64_t zeichen = std::max<int64_t>(zeichenNs, 0);
    const int64_t seit = std::min(zuletztNs_, jetztNs);
    // The first and the last byte's arrival (see the header); nothing of
    // them waited at the last run.
    int64_t erstes = jetztNs, letztes = jetztNs;
    if (anzahl > 0) {
        const int64_t spanne = int64_t(anzahl - 1) * zeichen;
        // Judged by when bytes were last read, not by the estimate of their
        // arrival, which may lie well before it where the line was slower
        // than its pace.
        const bool imRahmen = zuletztNs_ - gelesenNs_ < periodeNs_ && sendungen == sendungenBeiBytes_;
        if (imRahmen) {
            erstes = std::clamp(bytesNs_ + zeichen, seit, jetztNs);
            letztes = std::min(erstes + spanne, jetztNs);
        } else if (jetztNs - spanne >= seit) {
            erstes = jetztNs - spanne;
        }
    }
    // Byte I at erstes + I x (letztes - erstes) / (anzahl - 1): the line's
    // pace, or faster where more came than it carries.
    auto zeit = [&](int i) { return anzahl > 1 ? erstes + (letztes - erstes) * i / (anzahl - 1) : erstes; };
    int gegeben = 0;
    const int64_t ersteFrist = jetztNs - verspaetungNs;
    for (uint32_t k = 0; k < schlitze; ++k) {
        // The deadline this slot stands for (of those that passed, the
        // oldest 0): all of them in turn, or when slots were lost, spread
        // evenly from the first to the last.
        const uint64_t frist = schlitze == fristen ? k
                               : schlitze == 1      ? fristen - 1
                                                    : (uint64_t(k) * (fristen - 1) + (schlitze - 1) / 2) / (schlitze - 1);
        const int64_t fristNs = ersteFrist + int64_t(frist) * periodeNs_;
        int bis = gegeben;
        while (bis < anzahl && zeit(bis) <= fristNs)
            ++bis;
        vor[k] = bis - gegeben;
        gegeben = bis;
    }
    vor[schlitze] = anzahl - gegeben;
    zuletztNs_ = jetztNs;
    if (anzahl > 0) {
        bytesNs_ = letztes;
        gelesenNs_ = jetztNs;
        sendungenBeiBytes_ = sendungen;
    }
}

TaktGeber::TaktGeber(int64_t periodeNs, sTaktDiagnose &diagnose, std::function<void()> schlitz, QObject *parent)
    : QObject(parent), timer_(periodeNs), diagnose_(diagnose), schlitz_(std::move(schlitz)), plan_(periodeNs)
{
}

void TaktGeber::SetzeEingang(Eingang eingang)
{
    eingang_ = std::move(eingang);
}

bool TaktGeber::start()
{
    plan_.Beginn(platform::monotonicNs());
    if (timer_.start()) {
        notifier_ = new QSocketNotifier(timer_.descriptor(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TaktGeber::Aufwachen);
        return true;
    }
    LogS(QStringLiteral("Takt ohne timerfd: QTimer"));
    ersatz_ = new QTimer(this);
    ersatz_->setTimerType(Qt::PreciseTimer);
    connect(ersatz_, &QTimer::timeout, this, [this] {
        u32Fkt_TaktAufwachen(diagnose_, 1, 0);
        schlitz_();
    });
    ersatz_->start(int(timer_.periodNs() / 1000000));
    return false;
}

void TaktGeber::NimmEingang(const QByteArray &bytes)
{
    if (!notifier_) {
        if (eingang_.geben)
            eingang_.geben(bytes);
        return;
    }
    gehalten_ += bytes;
    Weiter();
}

void TaktGeber::Aufwachen()
{
    Weiter();
}

void TaktGeber::Weiter()
{
    // More bytes wait (the thread may have been held after a read as well
    // as before it): the read handler comes first, with them.
    if (eingang_.wartet && eingang_.wartet()) {
        const int64_t jetzt = platform::monotonicNs();
        if (jetzt - aufgeschobenNs_ > kAufschubAbstandNs)
            aufgeschoben_ = 0;
        if (aufgeschoben_ < kHoechstensAufschieben) {
            ++aufgeschoben_;
            aufgeschobenNs_ = jetzt;
            return;
        }
    }
    aufgeschoben_ = 0;
    const QByteArray bytes = gehalten_;
    gehalten_.clear();
    Laufen(bytes);
}

void TaktGeber::Laufen(const QByteArray &bytes)
{
    const platform::PeriodicTimer::Expiry e = timer_.take();
    Wecken(e.deadlines, e.lateNs, platform::monotonicNs(), bytes);
}

void TaktGeber::Wecken(uint64_t fristen, int64_t verspaetungNs, int64_t jetztNs, const QByteArray &bytes)
{
    const uint32_t n = u32Fkt_TaktAufwachen(diagnose_, fristen, verspaetungNs);
    plan_.Verteilen(jetztNs, fristen, verspaetungNs, n, bytes.size(), eingang_.zeichenNs ? eingang_.zeichenNs() : 0,
                    eingang_.sendungen ? eingang_.sendungen() : 0, vor_);
    int gegeben = 0;
    for (uint32_t k = 0; k <= n; ++k) {
        if (vor_[k] > 0)
            eingang_.geben(bytes.mid(gegeben, vor_[k]));
        gegeben += vor_[k];
        if (k < n) {
            bTaktSchlitzFolgtSofort.store(k + 1 < n, std::memory_order_relaxed);
            schlitz_();
        }
    }
    bTaktSchlitzFolgtSofort.store(false, std::memory_order_relaxed);
}
