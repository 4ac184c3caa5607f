#pragma once
// The serial side of the production test's factory bench
// (support/pruefstand_seriell.py) as a process of its own on a host root:
// it holds <root>/dev/ttymxc4 and ttymxc5 and prints every string it
// received, one a line ("ttymxc5 gpio8=0 RS485UU"). Ended by the
// destructor, which removes its links.

#include <QProcess>
#include <QString>
#include <QStringList>

class SeriellerPruefstand {
public:
    // ROOT: the host root; OPTIONEN: the bench's modes (--stumm, ...).
    SeriellerPruefstand(const QString &root, const QStringList &optionen);
    ~SeriellerPruefstand();

    // Both links are there.
    bool bereit() const { return bereit_; }
    // Everything it printed so far, one entry a line.
    QStringList Zeilen();
    // The strings received, without the ready line.
    QStringList Empfangen();

private:
    QProcess p_;
    QString ausgabe_;
    bool bereit_ = false;
};
