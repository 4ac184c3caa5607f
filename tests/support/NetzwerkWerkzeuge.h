#pragma once
// The device's network tools for one test: "ip addr" and "ip route" answer
// with the listings set here, every other command is taken as done with no
// output; every call of ip, ifconfig and route is kept as one line
// "program arg1 arg2 ..." in the order of the calls. Installed as the
// command responder while the object lives.
#include <QByteArray>
#include <QStringList>

class NetzwerkWerkzeuge {
public:
    NetzwerkWerkzeuge();
    ~NetzwerkWerkzeuge();
    NetzwerkWerkzeuge(const NetzwerkWerkzeuge &) = delete;
    NetzwerkWerkzeuge &operator=(const NetzwerkWerkzeuge &) = delete;

    QByteArray ipAddr;  // output of "ip addr"
    QByteArray ipRoute; // output of "ip route"
    QStringList aufrufe;
};

// A listing of "ip addr" as the device prints it: loopback, then eth0 with
// the given address lines (each a full line such as
// "    inet 192.168.1.50/24 brd 192.168.1.255 scope global dynamic eth0").
QByteArray IpAddrListe(const QByteArrayList &eth0Zeilen);
