#include "Application/Tools/TaktGeber.h"

#include "Application/Tools/Log.h"

#include <QSocketNotifier>
#include <QTimer>

TaktGeber::TaktGeber(int64_t periodeNs, sTaktDiagnose &diagnose, std::function<void()> schlitz, QObject *parent)
    : QObject(parent), timer_(periodeNs), diagnose_(diagnose), schlitz_(std::move(schlitz))
{
}

bool TaktGeber::start()
{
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

void TaktGeber::Aufwachen()
{
    const platform::PeriodicTimer::Expiry e = timer_.take();
    for (uint32_t n = u32Fkt_TaktAufwachen(diagnose_, e.deadlines, e.lateNs); n > 0; --n)
        schlitz_();
}
