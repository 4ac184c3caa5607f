#pragma once
// A stand-in for the chip's channel mailbox in stepped tests of the
// EtherNet/IP packet layer, configuration and indications: packets put by
// the unit are recorded, and each request (even command) is confirmed at
// once like the firmware does (command + 1, same number, status 0 or the
// one set for that command). Packets queued in `eingang` are received
// first; an empty mailbox gives "no packet" at once. Also captures the
// debug lines written meanwhile.

#include "Application/Regler/EthernetIP/EipAppDaten.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <vector>

class NetxKanalAttrappe {
public:
    NetxKanalAttrappe();
    ~NetxKanalAttrappe();

    // Channel 0 of an application data record, open (handle not null).
    APP_DATA_T app;
    APP_COMM_CHANNEL_T kanal;

    std::deque<CIFX_PACKET> eingang;       // received before anything else
    std::vector<CIFX_PACKET> gesendet;     // every packet put, in order
    std::vector<uint32_t> getZeitlimits;   // time-out of every get
    std::map<uint32_t, uint32_t> status;   // request command -> confirmation status
    bool bestaetigen = true;               // confirm requests at once
    uint32_t putFehler = 0;                // result of every put when not 0
    std::deque<uint32_t> getFehler;        // results of the next gets (before eingang)
    // Called for every packet put, after it was recorded (and confirmed).
    std::function<void(const CIFX_PACKET &)> beimSenden;

    QStringList debug;                     // debug lines since the start

    // The commands put, in order.
    std::vector<uint32_t> befehle() const;
    // A packet with header COMMAND, number ID, status and data.
    static CIFX_PACKET paket(uint32_t cmd, uint32_t id = 0, std::vector<uint8_t> daten = {}, uint32_t status = 0);

private:
    static int32_t put(CIFXHANDLE, CIFX_PACKET *p, uint32_t timeout);
    static int32_t get(CIFXHANDLE, uint32_t groesse, CIFX_PACKET *p, uint32_t timeout);
};
