#include "Application/Tools/TaktGeber.h"

#include "Application/Tools/Log.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace {

// Turns in a row that wait for the input's read handler. The descriptors
// stay readable, so the event loop comes back at once; the handler of a
// descriptor that was readable in the same pass has run by then.
constexpr int kHoechstensAufschieben = 2;

} // namespace

TaktGeber::TaktGeber(int64_t periodeNs, sTaktDiagnose &diagnose, std::function<void()> schlitz, QObject *parent)
    : QObject(parent), timer_(periodeNs), diagnose_(diagnose), schlitz_(std::move(schlitz))
{
}

void TaktGeber::SetzeEingang(Eingang eingang)
{
    eingang_ = std::move(eingang);
}

bool TaktGeber::start()
{
    zuletztNs_ = platform::monotonicNs();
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
    if (eingang_.wartet && aufgeschoben_ < kHoechstensAufschieben && eingang_.wartet()) {
        ++aufgeschoben_;
        return;
    }
    aufgeschoben_ = 0;
    const QByteArray bytes = gehalten_;
    gehalten_.clear();
    Laufen(bytes);
}

void TaktGeber::Laufen(const QByteArray &bytes)
{
    const platform::PeriodicTimer::Expiry e = timer_.take();
    const uint32_t n = u32Fkt_TaktAufwachen(diagnose_, e.deadlines, e.lateNs);
    const int64_t jetzt = platform::monotonicNs();
    const int64_t periode = timer_.periodNs();
    const int64_t zeichen = eingang_.zeichenNs ? eingang_.zeichenNs() : 0;
    const uint32_t sendungen = eingang_.sendungen ? eingang_.sendungen() : 0;
    const int anzahl = bytes.size();
    const int64_t halt = std::max<int64_t>(jetzt - zuletztNs_, 0);
    const bool imRahmen = zuletztNs_ - bytesNs_ < periode && sendungen == sendungenBeiBytes_;
    const bool gleichmaessig = imRahmen || int64_t(anzahl) * zeichen >= halt;
    // How long ago byte I came (see the header).
    auto vorBytes = [&](int i) {
        return gleichmaessig ? halt * (anzahl - i) / anzahl : std::min(int64_t(anzahl - 1 - i) * zeichen, halt);
    };
    int gegeben = 0;
    for (uint32_t k = 0; k < n; ++k) {
        // The deadline this slot stands for (of those that passed, the
        // oldest 0), and how long ago it passed.
        const uint64_t d = e.deadlines;
        const uint64_t frist = n == d ? k : n == 1 ? d - 1 : (uint64_t(k) * (d - 1) + (n - 1) / 2) / (n - 1);
        const int64_t vorNs = e.lateNs - int64_t(frist) * periode;
        int bis = gegeben;
        while (bis < anzahl && vorBytes(bis) >= vorNs)
            ++bis;
        if (bis > gegeben)
            eingang_.geben(bytes.mid(gegeben, bis - gegeben));
        gegeben = bis;
        schlitz_();
    }
    if (gegeben < anzahl)
        eingang_.geben(bytes.mid(gegeben));
    zuletztNs_ = jetzt;
    if (anzahl > 0) {
        bytesNs_ = jetzt;
        sendungenBeiBytes_ = sendungen;
    }
}
