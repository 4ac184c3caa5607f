#pragma once
// The search for the serial ports' devices, on a thread of its own.
//
// A port's device may be missing at the start (a peer linked later), go
// away (a line unplugged) or be replaced (another pseudo-terminal linked at
// its path). Resolving a device path, opening and closing a device are calls
// into the file system (the path, its links, the port's lock file); a slow
// file system there must not hold the thread that owns the ports, the
// start-up thread with its 10 ms tick. So every PORT_SUCHE_MS the search
// thread resolves each place's device path and
// - for a place without a port whose device is there: creates a port, sets
//   it up (Platz::einrichten), opens it, moves it to the owner's thread and
//   hands it over (Platz::uebergeben, which queues it to the owner);
// - for a place whose port was opened on another file than its path leads
//   to now (gone, or replaced): asks the owner to give that port back
//   (Platz::verwerfen), once.
// A port given back (Zurueckgeben) is closed and deleted in the search
// thread; its place is searched again from the next round on.
//
// Threads: Starten and Zurueckgeben are called by the owner's thread; the
// callbacks of a place run in the search thread. The search ends with the
// owner's thread.

#include <QString>

#include <functional>
#include <vector>

class QSerialPort;
class QThread;

constexpr int PORT_SUCHE_MS = 1000;

class PortSuche {
public:
    struct Platz {
        QString pfad;  // the device path
        QString offen; // the file the owner's port was opened on at the start (empty: none)
        const char *meldung; // logged with the port name when a port was opened
        std::function<void(QSerialPort &)> einrichten;  // settings of a new port, before it opens
        std::function<void(QSerialPort *)> uebergeben;  // the opened port, already in the owner's thread
        std::function<void()> verwerfen;                // asks the owner to give its port back
    };

    // Starts the search thread for PLAETZE, owned by the calling thread; the
    // first round runs PORT_SUCHE_MS from now. PAUSE: no round while it is
    // true (may be empty).
    static PortSuche *Starten(std::vector<Platz> plaetze, std::function<bool()> pause);

    // The owner gives the port of place I back, with the reason for the
    // log (closed and deleted in the search thread). Owner's thread.
    void Zurueckgeben(int i, QSerialPort *port, const QString &grund);

    // Resolves a device path to the file it leads to, empty when there is
    // none (QFileInfo::canonicalFilePath). Tests put a stand-in here (any
    // thread; nullptr: the file system).
    using Aufloesung = QString (*)(const QString &pfad);
    static void SetzeAufloesung(Aufloesung aufloesung);

private:
    PortSuche() = default;
    void Runde();

    enum class eZustand { Zu, Offen, Verworfen };
    struct Stand {
        Platz platz;
        eZustand zustand = eZustand::Zu;
        QString offenAuf; // the file the port in the owner's hands was opened on
    };
    std::vector<Stand> staende_; // search thread only (after the start)
    std::function<bool()> pause_;
    QThread *eigner_ = nullptr;
    QThread *thread_ = nullptr;
    class QObject *kontext_ = nullptr; // lives in the search thread
};
