#pragma once
// The device's network tool "ip" for one test: "ip -4 -o addr show dev eth0"
// and "ip -4 route show default dev eth0" answer with the listings set here,
// every other ip command is taken as done with no output; every call is
// kept as one line "ip arg1 arg2 ..." in the order of the calls, and calls
// made in the GUI thread are counted. Installed as the command responder
// while the object lives.
#include <QByteArray>
#include <QStringList>

#include <atomic>

class NetzwerkWerkzeuge {
public:
    NetzwerkWerkzeuge();
    ~NetzwerkWerkzeuge();
    NetzwerkWerkzeuge(const NetzwerkWerkzeuge &) = delete;
    NetzwerkWerkzeuge &operator=(const NetzwerkWerkzeuge &) = delete;

    QByteArray ipAddr;  // output of the address listing
    QByteArray ipRoute; // output of the default-route listing
    QStringList aufrufe;
    std::atomic<int> imGuiThread{0};
};

// The address listing as the device prints it for eth0, one line per
// address, from lines in the multi-line form
// ("    inet 192.168.1.50/24 brd 192.168.1.255 scope global dynamic eth0").
QByteArray IpAddrListe(const QByteArrayList &eth0Zeilen);
