#pragma once
// The bridge to the companion program: a Node.js server script
// ("/home/root/zid_node/zid.server.js") that runs beside the unit as a child
// process, serves OPC UA, talks to the gateway (the Linkdock), records
// process data and keeps an alarm history. The bridge starts it, starts it
// again when it ends, and exchanges text messages with it over the child's
// standard input and output.
//
// Messages, both directions: fields joined by "::%%::", none before the
// first or after the last field, each message ended by "::%EOM%::", UTF-8.
//
//   unit -> companion            field 1                field 2 (payload)
//   every 3000 ms                "isLinkdockAvailable"  "1"
//   raised alarm                 "alarm"                code;priority;text id;help id
//                                                       ":ALARM_SEPARATOR:" text
//   cleared alarm                "disableAlarm"         code
//   process-data export          "excelExport"          "processdata;/media/usb-drive/process.csv;2419200000"
//   gateway adoption             "resetAndAllowAdoption" "1800000"
//   reply to a request           the request's id       the reply payload
//
//   companion -> unit            field 1    field 2                        further fields
//   notice                       "noreply"  "readyToReceive"               -
//                                "noreply"  "outputProcessData"            -
//                                "noreply"  "outputChangeLog"              -
//                                "noreply"  "isLinkdockAvailableResponse"  "1" present / "0" absent (base 2)
//   request                      its id     "get_param_data", "get_param_metadata", "set_param",
//                                           "set_pumpmode", "set_thermocouple_type", "set_mode"
//
// What the companion writes reaches the unit in reads, and a read need not
// hold one message: the companion may have split a message over writes,
// or the unit read late and finds several. The boundaries the unit goes by:
//   - End marks frame the messages once the companion has ended one
//     message with "::%EOM%::" (from then until it is started again; a
//     mark split over two reads counts, the first one too): what comes
//     before a mark ends a message, and the bytes after the last mark of a
//     read are the start of the next message, held until its mark comes
//     and never carried out on their own. A start held for 1000 ms
//     (MAX_WARTEZEIT_MS, measured on the monotonic clock from its first
//     byte, however many reads added to it) or grown past 16384 bytes
//     (MAX_ANGEFANGEN) is dropped with a log line and, where its id is
//     certain, that id is answered "1".
//   - A NUL is a boundary like an end mark (also without end marks): what
//     follows it is the next message. It belongs to the field it ends,
//     which is then no number and no name: the message before a NUL is
//     never carried out as sent (a write in it is answered "1").
//   - After a dropped start or a NUL, the bytes up to the next boundary
//     may be the rest of the message cut there, or a message of their
//     own. After a NUL they are a message when they are a whole message
//     of its form (a known name with exactly its fields, an id without
//     ':' or '%', which could begin inside a cut separator) and the cut
//     bytes with them are not: so the rest of an id that a NUL cut ("q00"
//     NUL "143::%%::set_param::...") never becomes an id, nor do the bytes
//     after cut bytes that end with a name without fields and the
//     beginning of an id glued to it ("...readyToReceiveno" NUL
//     "reply::%%::readyToReceive"). A bound cuts anywhere in a field:
//     the last field held may end with the beginning of the next id
//     ("...::47w" | "9::%%::...": value 47 and id "w9", or 47w and "9"),
//     so after a drop they are a message of their own only where the
//     bytes held end with a name that takes no further fields
//     ("noreply::%%::readyToReceive" | "g1::%%::get_param_data") and the
//     rule above holds. Anything else there is dropped (logged) and
//     answered by nobody: its id is not certain; the next certain
//     boundary is an end mark.
//     The pieces cut since the last certain boundary are one run: where
//     it ends with the beginning of an end mark and the rest of the mark
//     follows (a NUL or a bound inside a mark, however many), the mark is
//     whole after all and what follows it is the next message.
//     What cannot be told: a NUL in the id of a message glued without end
//     mark behind another (it reads as a NUL that ends the other's last
//     field).
//   - Without end marks (before the first one) each read is taken as it
//     stands: its end is a message's end; only a read that ends with the
//     beginning of an end mark waits (up to the same 1000 ms) for the
//     next read to show whether the mark goes on. A companion that splits
//     a message over writes then has each piece refused or dropped (and
//     logged), and a piece that reads as a whole request is carried out
//     as such: only end marks let the unit tell. One that writes quickly
//     has writes glued in one read (see the next point): without end
//     marks a companion loses nothing only when it writes each message
//     with one write and writes nothing more until the unit has answered
//     it; a notice gets no answer, so after one it must leave the unit
//     time to read it.
//   - Between two boundaries several messages may be glued (a companion
//     that leaves marks off). They are cut only where the cut is certain:
//     after a name that takes no further fields ("readyToReceive",
//     "outputProcessData", "outputChangeLog", "get_param_data",
//     "get_param_metadata"), when the rest of that field is an id (visible
//     ASCII only: a line end after a name is no id) and the field after
//     it is a name again ("noreply::%%::readyToReceive12::%%::set_param::..."
//     is two messages). Where the bytes could be cut in more than one way
//     (a name follows in a later field of a message that takes further
//     fields: its last field may end anywhere in the next id), nothing of
//     them that writes is carried out: a write whose id is certain is
//     answered "1", the rest is logged and dropped.
//   - Every message must fit its form: a request or notice with more or
//     fewer fields than its name takes is refused ("1" to a request) and
//     changes nothing, so a glued remainder never passes as extra fields.
//     "set_param" is id, name, parameter, value and at most the OPC UA mark
//     "0" or "1".
// A value is taken only when its field holds exactly the number (or
// "NULL" where allowed). Any id but "noreply" is a request id, digits
// included. An id is answered for a request not carried out (a dropped
// start, bytes that could be cut more than one way) only when it is at
// most MAX_ID bytes of printable ASCII.
//
// Threads: the bridge lives in the companion-process thread (lowest
// priority), where its slots, timers and the child's notifications run.
// SetAlarm, ReSetAlarm, StartExportProcessData, StartResetAndAllowAdoption,
// NodeSchreibtNoch and LinkdockAvailable are for any thread. Lock order:
// alarm lock, then a queue mutex, then the language-file mutex; no code
// holds both queue mutexes.

#include "platform/PiMutex.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NodeNet;
class QProcess;
class QTimer;

// The unit's start: the companion is started only once BEREIT holds
// (asked every 100 ms by the bridge), so that no peer reads or writes a
// parameter before the start-up load has brought them into RAM: a set
// stored again from its journal there takes seconds on the device, and a
// value read meanwhile would be 0, a value written be overwritten by the
// load after it was answered "0". Not set (the bridge alone, in tests):
// started at once. GUI thread, before the bridge's thread starts.
void vFkt_BegleiterStartErst(std::function<bool()> bereit);

// The orderly end of the unit: the companion is asked to end (SIGTERM)
// rather than left to answer its console for a unit that is gone, until it
// notices its closed input. Any thread; nothing when none runs.
void vFkt_BegleiterZumEnde();

class NodeProcess : public QObject {
    Q_OBJECT
public:
    static const QByteArray MESSAGE_SPLIT; // "::%%::"
    static const QByteArray EOM;           // "::%EOM%::"

    // Places used of each alarm queue; a full queue drops further indices
    // until the next send tick has emptied it.
    static constexpr int ALARM_PLAETZE = 19;

    explicit NodeProcess(QObject *parent = nullptr);
    ~NodeProcess() override;

    // OPC UA is the remote interface (SIO_PROTOKOLL 8) and has control.
    static bool bFkt_IstOpcUaAktiv();
    // Actual value set over OPC UA (ISTWERT_OPC_UA), display units, while
    // OPC UA is active; 5000 (none) otherwise.
    static int16_t i16Fkt_GetIstwertVonOPCUA();

    // --- any thread ---

    // Queue an alarm (row of AlarmListe) for an "alarm" or a "disableAlarm"
    // message. Called by the alarm logic inside the alarm lock. An index
    // outside the table is ignored.
    void SetAlarm(int AlarmIndex);
    void ReSetAlarm(int AlarmIndex);
    // Request flags: the next send tick sends "excelExport" or
    // "resetAndAllowAdoption" once, however often they were set.
    void StartExportProcessData();
    void StartResetAndAllowAdoption();

    // Set by the requester of a process-data export before it calls
    // StartExportProcessData, cleared by the companion's notice that the
    // export is written.
    std::atomic<bool> NodeSchreibtNoch{false};
    // Gateway presence: 3 on a positive answer, 0 on a negative one, one
    // less with each query; the gateway counts as present while above 0.
    std::atomic<int32_t> LinkdockAvailable{0};

    // The queued alarm indices, oldest first (for inspection).
    std::vector<int> WartendeAlarme() const;
    std::vector<int> WartendeAlarmResets() const;

    // --- companion thread ---

    // Takes the answer to the gateway query.
    void LinkdockAvailableResponse(bool vorhanden);
    // "readyToReceive": starts the 500 ms send tick, or restarts it.
    void NodeReadyToReceiveEvent();
    // Build and write one message each.
    void SendAlarm(int AlarmIndex);
    void DisableAlarm(int AlarmIndex);
    void SendExportProcessData();
    void ResetAndAllowAdoption();

    // Takes one block the companion wrote to its standard output (one read)
    // and handles the messages it completes (GebeAus calls it). A held start
    // whose time bound has run out is dropped first.
    void NimmAusgabe(const QByteArray &block);
    // The bridge's timer of a held start: when the start has been held for
    // MAX_WARTEZEIT_MS by the clock (see SetzeUhr) it is dropped (see
    // above); a timer that fires early is set again for the time left. A
    // test may call it in the timer's place.
    void AngefangeneNachrichtVerfallen();
    // Bounds of a held message start (see above), and of an id answered
    // for a request that was not carried out.
    static constexpr int MAX_WARTEZEIT_MS = 1000;
    static constexpr int MAX_ANGEFANGEN = 16384;
    static constexpr int MAX_ID = 64;
    // The clock of the time bound, in ms: platform::monotonicMs unless a
    // test steps its own.
    using Uhr = std::function<qint64()>;
    void SetzeUhr(Uhr uhr);

    // How a message cut out of the companion's output is handled: carried
    // out; refused with "1" (a write whose id is certain, in bytes that
    // could be cut in more than one way); or dropped and logged.
    enum class Umgang { Ausfuehren, Ablehnen, Verwerfen };
    struct Nachricht {
        QByteArray bytes; // from its id to its end (a NUL that ends it kept), without end mark
        Umgang umgang;
    };
    // The messages between two boundaries (end marks, NULs, the end of a
    // read without end marks), in order, as NimmAusgabe handles them; bytes
    // without a field separator are no message and are dropped. Any
    // thread: it only reads its argument.
    static std::vector<Nachricht> ZerlegeTeil(const QByteArray &teil);

    // The companion's writes (NodeAnfragen.cpp). Result false: taken and
    // written (reply "0"); true: refused, nothing changed (reply "1").
    // Values are in the parameter's own scaling. A write is
    // put_parameter_pre (stored, recipe check, as an interface, so no
    // question is asked) followed by check_mb_grenzen; one that the
    // parameter layer does not take (the store's write-behind queue is
    // full) or that the unit refuses (an interlock, a refused switch-on:
    // vFkt_Verweigert, Verweigerung.h) is refused. VIAOPC_UA: the request
    // carries the OPC UA mark; it is refused outside remote mode.
    //
    // "set_param" PARAMETER: an id of the companion lists; a distributor
    // circuit row takes "_00" .. "_15" for its circuit.
    bool WriteParameter(int16_t i16Value, const QByteArray &parameter, bool ViaOPC_UA);
    // "set_param" CONTROL_ON: 1 ends a self-optimisation and a mould
    // emptying and switches on as the remote interface; 0 switches off.
    bool WriteParameterOffOn(int16_t i16Value, bool ViaOPC_UA);
    // "set_param" CTRL_COOL_EVACUATE_OFF, bits: 0x4 start the mould
    // emptying, else 0x2 cool down and switch off, else 0x1 switch on; 0
    // switches off and stops the set-point program.
    bool WriteParameterReduceToStandby(int16_t i16Value, bool ViaOPC_UA);
    // "set_pumpmode", "set_thermocouple_type", "set_mode": in remote mode
    // only; every flagged value within its limits, or nothing is written.
    bool WriteOPCUAPumpMode(int16_t valueModusPumpe, int16_t valuePumpeStellwert, int16_t valuePumpePressDiff,
                            bool writeModusPumpe, bool writePumpeStellwert, bool writePumpePressDiff);
    bool WriteOPCUAThermocoupleType(int16_t valueSensorStatus, int16_t valueTypeExtSensor, bool writeSensorStatus,
                                    bool writeTypeExtSensor);
    bool WriteOPCUAMode(int16_t valueGeraeteStatus, int16_t valueLeckstoppBetrieb, bool writeGeraeteStatus,
                        bool writeLeckstoppBetrieb);

    // Where the unit's messages go: by default to the companion's standard
    // input (lost while none runs); a test may take them instead.
    using Sender = std::function<void(const QByteArray &nachricht)>;
    void SetzeSender(Sender sender);
    // Shown every message cut out of the companion's output before it is
    // handled (for checks; none by default).
    using Beobachter = std::function<void(const Nachricht &nachricht)>;
    void SetzeBeobachter(Beobachter beobachter);

    // Restart delay after the companion ended (or failed to start) having
    // run LAUFZEITMS: the first restart is at once; a companion that ends
    // again within 10 s of its start waits 1 s, then 2, 4, ... up to 60 s;
    // a run of 60 s or more starts the count afresh. Advances the count.
    int NeustartVerzoegerung(qint64 LaufzeitMs);

    // The running child, null before the first start (for inspection).
    const QProcess *Kindprozess() const { return nodeProcess; }

public slots:
    // Thread start: the gateway query every 3000 ms and the companion's
    // start 100 ms later.
    void process();
    // Ends the companion for good: nothing is started after it.
    void Stop();
    // Starts the companion: "nice" "-n" "10", the runtime
    // ("/home/root/zid_node/node" when present, else "node" from the search
    // path), the script, "--paramDir=/home/root/zid_node/assets" and
    // "--cacheDir=/home/root/zid_node/assets" (device paths, mapped under
    // the host root). Blocks this thread up to 1000 ms for the start.
    void StartProcess();
    // Reads what the companion wrote to its standard output and error.
    void GebeAus();
    // The send tick: one kind of message per tick, the first that applies:
    // adoption request, export request, all queued raised alarms (newest
    // first), all queued cleared alarms (newest first).
    void CheckAlarmsAndOthers();
    // The companion ended: started again (see NeustartVerzoegerung) unless
    // stopped.
    void ProcessFinished();
    // Every 3000 ms: the gateway query; the presence counter drops by one.
    void QueryIsLinkdockAvailable();

private:
    // Handles the bytes between two boundaries.
    void NimmTeil(const QByteArray &teil);
    // A part that ends at a boundary (AM_NUL: the NUL, kept in TEIL);
    // checks it against the bytes a NUL or a drop cut before it.
    void NimmGrenzTeil(const QByteArray &teil, bool amNul);
    // The held start's time bound has run out (drop, or without end marks
    // the held read taken as it stands).
    void FristAbgelaufen();
    // Drops the held message start (WARUM says why in the log).
    void VerwirfAngefangenes(const QString &warum);
    // BYTES were cut off (by a NUL or a drop) and what follows may be their
    // rest; LAUF: they go on the run of cut bytes before them.
    void Abgeschnitten(const QByteArray &bytes, bool lauf);
    // The last boundary is certain: nothing cut is pending.
    void VergissSchnitt();
    // Holds REST as the start of a message (FORTSETZUNG: it goes on the
    // start held before, whose bound runs on).
    void HalteAn(const QByteArray &rest, bool fortsetzung);
    // Without end marks: the read held for a mark's beginning is taken as
    // the message it was.
    void NimmGehalteneLesung();
    void Sende(const QByteArray &nachricht);
    void VerarbeiteNachricht(const Nachricht &nachricht);
    void Notiz(const QList<QByteArray> &felder);
    // Carries out a request (fields as received, id first) and returns the
    // reply payload; no value: no reply.
    std::optional<QByteArray> BearbeiteAnfrage(const QList<QByteArray> &felder);
    void PlaneNeustart(qint64 LaufzeitMs);
    // Appends to a queue under its mutex; a full queue drops the index.
    void ReiheEin(platform::PiMutex &mutex, int *liste, int &anzahl, int AlarmIndex);

    QProcess *nodeProcess = nullptr;
    std::unique_ptr<NodeNet> NodeDataConnector; // builds the parameter lists
    // What the companion last wrote to its standard error; never interpreted.
    QByteArray errorOutput;
    // The block last read from the companion's standard output.
    QByteArray nodeOutput;
    // Framing of the companion's output (see above), reset at each start:
    // end marks seen; the start of the next message, held (without end
    // marks: a read that ends with the beginning of a mark), since when;
    // the bytes a NUL, a drop or the time bound cut last (empty: the last
    // boundary was certain), and whether what follows them may be their
    // rest; the end of the run of bytes cut since the last certain boundary
    // (NULs left out), where a mark begun in one piece and ended in a later
    // one is found; whether a bound cut the last of them inside a field.
    bool endeMarkenGesehen = false;
    QByteArray angefangen;
    qint64 angefangenSeitMs = 0;
    int gehalteneLesung = 0; // without end marks: the length of the read held
    QByteArray abgeschnitten;
    bool restMoeglich = false;
    QByteArray markenLauf;
    bool imFeldAbgebrochen = false;
    Uhr uhr;
    QTimer *nodeTimer;  // 500 ms send tick
    QTimer *nodeTimer2; // 3000 ms gateway query
    QTimer *nodeTimer3; // one-shot start (100 ms after the thread's start, and delayed restarts)
    QTimer *nodeTimerAngefangen; // one-shot: time bound of a held message start
    // Priority-inheriting: alarms are queued from the real-time CANopen
    // thread too (through the alarm log).
    mutable platform::PiMutex AlarmLogMutex;
    mutable platform::PiMutex AlarmReSetLogMutex;
    uint16_t alarmTranslationString[200] = {};
    int ListeAlarmeNode[20] = {};
    int ListeAlarmeResetNode[20] = {};
    int ALarmListenIindex = 0;
    int ALarmListenResetIndex = 0;
    std::atomic<bool> killed{false};
    std::atomic<bool> DoExportProcessData{false};
    std::atomic<bool> DoResetAndAllowAdoption{false};

    QElapsedTimer laufzeit;        // since the last start
    int neustartWartezeitMs = 0;   // last back-off delay, 0: none yet
    bool naechsterNeustartSofort = true;
    Sender sender;
    Beobachter beobachter;
};

// Null until the main window's load creates it.
extern std::atomic<NodeProcess *> proc;

// Age of the last actual value received over OPC UA: reset to 0 by every
// write of ISTWERT_OPC_UA, counted up by the control-sensor selection.
extern std::atomic<int> WatchdogCounterIstwertOpcUa;
