#pragma once
// The unit's serial ports in tests: the start-up thread as far as the ports
// go, the master side of a pseudo-terminal that stands in for a line, and
// a port's settings as the driver holds them.

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>

// Opens the ports (OeffneSerielleSchnittstellen) in a thread of its own and
// serves their events there, as the unit's start-up thread does.
class PortThread : public QThread {
public:
    // Starts the thread and waits until it has opened the ports (this
    // thread's ports, not an earlier one's); false after MS milliseconds.
    bool Starten(int ms = 10000);

protected:
    void run() override;

private:
    std::atomic<bool> offen_{false};
};

// The master side of a raw pseudo-terminal, as the moulding machine or a
// board holds its line; closed with the object. master is -1 when the
// terminal could not be had.
struct Leitung {
    int master = -1;
    Leitung();
    ~Leitung();
    Leitung(const Leitung &) = delete;
    Leitung &operator=(const Leitung &) = delete;
    // The slave side's device path (/dev/pts/N).
    QString Slave() const;
    // Links PFAD (a device path under the host root) to the slave side.
    bool Verbinden(const QString &pfad) const;
    // Reads until N bytes came or MS milliseconds have passed; what came.
    QByteArray Lies(int n, int ms = 10000) const;
};

// The settings of the terminal at PFAD as "stty -a" prints them.
QString Stty(const QString &pfad);
