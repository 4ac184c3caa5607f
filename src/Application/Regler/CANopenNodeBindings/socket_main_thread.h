#pragma once
// The CANopen thread: with SIO_PROTOKOLL 10 the unit is a CANopen device on
// the CAN interface "can0" (node id SIO_ADRESSE, bit rate CAN_BAUDRATE).
//
// Start: profile start-up, link set up at the bit rate (CO_set_bitrate),
// node id, interface index, start line, dictionary markers, power-on
// counter. Then communication-reset passes: stack initialisation, the
// profile's object callbacks, wake-up functions and time object, on the
// first pass the epoll set with the main task and the 1 ms receive and
// timer task, normal mode, and the event loop until an NMT reset, the end
// request, or a bus-off. A reset node or reset communication command
// re-initialises the stack in the same thread. On a bus-off the thread
// stops the CAN service and hands the interface to vInitFeldbusse, which
// restarts it; this thread then ends.
//
// Threads: the interface life cycle starts and ends the thread with
// vFkt_CanopenStarten and vFkt_CanopenBeenden (any thread, serialised
// here). At most one CANopen thread works on the stack: a new one waits
// until its predecessor has finished. The thread is named "canopend"; in
// its loop it runs at real-time priority where the process may, waiting on
// its descriptors with a time limit (Echtzeit.h).

#include <QThread>

#include <atomic>
#include <climits>
#include <memory>

class socket_main_thread : public QThread {
    Q_OBJECT
public:
    explicit socket_main_thread(std::shared_ptr<socket_main_thread> vorgaenger = nullptr);
    ~socket_main_thread() override;

    // "systemctl start|stop <DEVICE>.service" through the life cycle's CAN
    // commands (waited for, with their time limit).
    static void CO_StartCanService(const char *device);
    static void CO_StopCanService(const char *device);
    // Stops the CAN service; with SIO_PROTOKOLL 10 then also
    // "ip link set DEVICE up type can bitrate R" (R by CAN_BAUDRATE: 0 20000,
    // 1 50000, 2 100000, 3 125000, 4 250000, 6 800000, 7 1000000, otherwise
    // 500000) and starts the service again. Blocks its caller until the
    // commands have ended.
    static void CO_set_bitrate(const char *device);

    // The thread's work (run calls it).
    void socket_main();

    // Asks the loop to end (it ends within a millisecond).
    void requestEnd();
    // Waits up to MS (or for ever) until the thread has finished; whatever
    // it did is then visible to the caller.
    bool warteBisFertig(unsigned long ms = ULONG_MAX);

protected:
    void run() override;

private:
    bool endRequested() const;

    std::shared_ptr<socket_main_thread> vorgaenger_; // finishes before this one starts its work
    std::atomic<bool> ende_{false};
    std::atomic<bool> fertig_{false}; // set last by the thread (release)
};

// Starts a CANopen thread with the caller's priority; a running one is
// asked to end and the new one waits for it.
void vFkt_CanopenStarten();
// Ends the running CANopen thread: from another thread it waits (at most
// 5 s) until it has finished; from the CANopen thread itself (a bus-off
// restart) it only asks, and the next start waits.
void vFkt_CanopenBeenden();
// A CANopen thread has been started and not yet finished.
bool bFkt_CanopenLaeuft();
// The caller is the running CANopen thread.
bool bFkt_CanopenImThread();
// Hands the four functions above to the remote interface's life cycle;
// once at process start, before the first vInitFeldbusse.
void vFkt_CanopenAnmelden();

// Raw CAN test responder (not called by the unit): answers one SDO upload
// request of node 1 (identifier 0x601) with the 6 bytes 0x4B 0x00 0x74 0x01
// ERRORCODE 0x00 on 0x581, or 0x4B 0x00 0x74 0x01 0xE7 0x03 when ERRORCODE
// is 0. Waits for the request; 0 when answered, -1 when the interface
// failed.
int can_main(int errorCode);
