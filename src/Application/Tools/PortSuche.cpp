#include "Application/Tools/PortSuche.h"

#include "Application/Tools/Log.h"

#include <QDebug>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

std::atomic<PortSuche::Aufloesung> aufloesung{nullptr};

QString Aufloesen(const QString &pfad)
{
    if (PortSuche::Aufloesung a = aufloesung)
        return a(pfad);
    return QFileInfo(pfad).canonicalFilePath();
}

} // namespace

void PortSuche::SetzeAufloesung(Aufloesung a)
{
    aufloesung = a;
}

PortSuche *PortSuche::Starten(std::vector<Platz> plaetze, std::function<bool()> pause)
{
    auto *suche = new PortSuche();
    for (Platz &p : plaetze) {
        Stand s;
        s.platz = std::move(p);
        if (!s.platz.offen.isEmpty()) {
            s.zustand = eZustand::Offen;
            s.offenAuf = s.platz.offen;
        }
        suche->staende_.push_back(std::move(s));
    }
    suche->pause_ = std::move(pause);
    suche->eigner_ = QThread::currentThread();
    suche->thread_ = new QThread();
    suche->thread_->setObjectName(QStringLiteral("Portsuche"));
    suche->kontext_ = new QObject();
    suche->kontext_->moveToThread(suche->thread_);
    // The timer is made in the search thread, so its rounds run there.
    QObject::connect(suche->thread_, &QThread::started, suche->kontext_, [suche] {
        auto *timer = new QTimer(suche->kontext_);
        QObject::connect(timer, &QTimer::timeout, suche->kontext_, [suche] { suche->Runde(); });
        timer->start(PORT_SUCHE_MS);
    });
    // Ports handed over after the owner's end would find no one to take
    // them: the search ends with it (the unit's start-up thread never ends).
    QObject::connect(
        suche->eigner_, &QThread::finished, suche->thread_,
        [suche] {
            suche->thread_->quit();
            suche->thread_->wait();
        },
        Qt::DirectConnection);
    suche->thread_->start(QThread::LowPriority);
    return suche;
}

void PortSuche::Runde()
{
    if (pause_ && pause_())
        return;
    for (size_t i = 0; i < staende_.size(); ++i) {
        Stand &s = staende_[i];
        const QString ziel = Aufloesen(s.platz.pfad);
        if (s.zustand == eZustand::Offen) {
            // Not the device it was opened on any more: gone, or another
            // pseudo-terminal linked in its place.
            if (ziel != s.offenAuf) {
                s.zustand = eZustand::Verworfen;
                s.platz.verwerfen();
            }
            continue;
        }
        if (s.zustand == eZustand::Verworfen || ziel.isEmpty())
            continue;
        auto *port = new QSerialPort();
        port->setPortName(s.platz.pfad);
        if (s.platz.einrichten)
            s.platz.einrichten(*port);
        if (!port->open(QIODevice::ReadWrite)) {
            delete port;
            continue;
        }
        qDebug() << s.platz.meldung << port->portName();
        s.zustand = eZustand::Offen;
        s.offenAuf = ziel;
        // Its notifiers follow it; they had no turn here, so nothing was
        // read before the owner takes it.
        port->moveToThread(eigner_);
        s.platz.uebergeben(port);
    }
}

void PortSuche::Zurueckgeben(int i, QSerialPort *port, const QString &grund)
{
    port->moveToThread(thread_);
    QMetaObject::invokeMethod(
        kontext_,
        [this, i, port, grund] {
            // In the unit's log: a port given up is what the service looks
            // for when a peer stops being answered.
            LogS(QStringLiteral("%1 %2: %3").arg(grund, port->portName(), port->errorString()));
            port->close();
            delete port;
            Stand &s = staende_[size_t(i)];
            s.zustand = eZustand::Zu;
            s.offenAuf.clear();
        },
        Qt::QueuedConnection);
}
