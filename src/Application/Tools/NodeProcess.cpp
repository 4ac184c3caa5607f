#include "Application/Tools/NodeProcess.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/nodenet.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "platform/RealTime.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>

#include <csignal>
#include <sys/types.h>

std::atomic<NodeProcess *> proc{nullptr};
std::atomic<int> WatchdogCounterIstwertOpcUa{0};

const QByteArray NodeProcess::MESSAGE_SPLIT = QByteArrayLiteral("::%%::");
const QByteArray NodeProcess::EOM = QByteArrayLiteral("::%EOM%::");

namespace {

const char kNodeOrdner[] = "/home/root/zid_node";
constexpr int kTickMs = 500;
constexpr int kGatewayAbfrageMs = 3000;
constexpr int kStartVerzoegerungMs = 100;
constexpr int kStartWarteMs = 1000;
constexpr qint64 kSchnellesEndeMs = 10000;
constexpr qint64 kGuterLaufMs = 60000;
constexpr int kMaxWartezeitMs = 60000;
constexpr int kAlarmTextEinheiten = 199;

// Splits at every separator, keeping empty fields; ANFANG, when given,
// takes where each field begins.
QList<QByteArray> teile(const QByteArray &block, QList<int> *anfang = nullptr)
{
    QList<QByteArray> felder;
    for (int von = 0;;) {
        const int bei = block.indexOf(NodeProcess::MESSAGE_SPLIT, von);
        if (anfang)
            anfang->append(von);
        felder.append(block.mid(von, (bei < 0 ? block.size() : bei) - von));
        if (bei < 0)
            return felder;
        von = bei + NodeProcess::MESSAGE_SPLIT.size();
    }
}

// A field that holds exactly a number in base 2 (an optional sign, then
// the digits 0 and 1 and nothing else).
std::optional<long long> zahlZurBasis2(const QByteArray &feld)
{
    int i = 0;
    bool negativ = false;
    if (!feld.isEmpty() && (feld[0] == '+' || feld[0] == '-')) {
        negativ = feld[0] == '-';
        i = 1;
    }
    if (i >= feld.size() || feld.size() - i > 62)
        return std::nullopt;
    long long wert = 0;
    for (; i < feld.size(); ++i) {
        if (feld[i] != '0' && feld[i] != '1')
            return std::nullopt;
        wert = wert * 2 + (feld[i] - '0');
    }
    return negativ ? -wert : wert;
}

// The names the companion sends (field 2), and whether a message of that
// name ends with it (takes no further fields). No name is the beginning of
// another.
struct Name {
    QByteArray text;
    bool ohneFelder;
};
const Name kNamen[] = {
    {QByteArrayLiteral("readyToReceive"), true},
    {QByteArrayLiteral("outputProcessData"), true},
    {QByteArrayLiteral("outputChangeLog"), true},
    {QByteArrayLiteral("isLinkdockAvailableResponse"), false},
    {QByteArrayLiteral("get_param_data"), true},
    {QByteArrayLiteral("get_param_metadata"), true},
    {QByteArrayLiteral("set_param"), false},
    {QByteArrayLiteral("set_pumpmode"), false},
    {QByteArrayLiteral("set_thermocouple_type"), false},
    {QByteArrayLiteral("set_mode"), false},
};

bool bekannterName(const QByteArray &feld)
{
    return std::any_of(std::begin(kNamen), std::end(kNamen), [&](const Name &n) { return feld == n.text; });
}

// The name without further fields that FELD begins with when more follows
// it in FELD (the next message's id, glued to it); null otherwise.
const Name *nameMitAnhang(const QByteArray &feld)
{
    for (const Name &n : kNamen)
        if (n.ohneFelder && feld.size() > n.text.size() && feld.startsWith(n.text)) {
            // An id is visible text: a line end or a NUL after the name is
            // no id but the name's own garbage.
            for (int i = n.text.size(); i < feld.size(); ++i)
                if (feld[i] <= ' ' || feld[i] > '~')
                    return nullptr;
            return &n;
        }
    return nullptr;
}

// FELD may be the name field of a message glued to the one before it.
bool kannNameSein(const QByteArray &feld) { return bekannterName(feld) || nameMitAnhang(feld); }

// FELD is exactly a name that takes no further fields: a message ends with
// it, and the next id can only begin right after it.
bool nameOhneFelder(const QByteArray &feld)
{
    return std::any_of(std::begin(kNamen), std::end(kNamen),
                       [&](const Name &n) { return n.ohneFelder && feld == n.text; });
}

bool istSchreiben(const QByteArray &name)
{
    return name == "set_param" || name == "set_pumpmode" || name == "set_thermocouple_type" || name == "set_mode";
}

// The fields a message of name FELDER[1] takes, counted with id and name;
// whether FELDER fits them exactly (set_param: the OPC UA mark, when
// present, "0" or "1"). False for an unknown name.
bool passtForm(const QList<QByteArray> &felder)
{
    if (felder.size() < 2)
        return false;
    const QByteArray &name = felder[1];
    const int n = felder.size();
    if (name == "set_param")
        return n == 4 || (n == 5 && (felder[4] == "0" || felder[4] == "1"));
    if (name == "set_pumpmode")
        return n == 5;
    if (name == "set_thermocouple_type" || name == "set_mode" || name == "isLinkdockAvailableResponse")
        return n == 4 - (name == "isLinkdockAvailableResponse");
    return bekannterName(name) && n == 2;
}

// Whether BYTES may be one message the companion sent: a known name with
// exactly its fields, or a name the unit does not know (any fields). A
// name that takes no fields with an id glued to it reads as two messages.
bool koennteEineSein(const QByteArray &bytes)
{
    const QList<QByteArray> felder = teile(bytes);
    if (felder.size() < 2)
        return false;
    if (bekannterName(felder[1]))
        return passtForm(felder);
    return !nameMitAnhang(felder[1]);
}

bool antwortbareId(const QByteArray &id);

// Whether TEIL, after the bytes VORHER that a NUL or a drop cut off, is a
// message of its own: a whole message of its form, which with VORHER in
// front could not be one message. IM_FELD: a bound cut VORHER inside a
// field other than a name that takes no further fields; that field may
// end with the beginning of the next id ("47" | "w9::...": value 47 and id
// "w9", or value 4 and id "7w9"), so TEIL's id may be its rest: never.
bool eigeneNachricht(const QByteArray &vorher, const QByteArray &teil, bool imFeld)
{
    if (imFeld)
        return false;
    // An id with a colon or a percent sign in it may begin inside a cut
    // separator.
    const QList<QByteArray> felder = teile(teil);
    // Cut bytes that end with a name without fields and more glued to it
    // (a message without its mark, and the beginning of the next one's id):
    // the id in TEIL may be the rest of that id.
    const QList<QByteArray> davor = teile(vorher);
    if (!davor.isEmpty() && nameMitAnhang(davor.last()))
        return false;
    const QByteArray &id = felder[0];
    return passtForm(felder) && (id == "noreply" || (antwortbareId(id) && !id.contains(':') && !id.contains('%')))
           && !koennteEineSein(vorher + teil);
}

// An id the unit may echo for a request it did not carry out: 1 to MAX_ID
// bytes of printable ASCII.
bool antwortbareId(const QByteArray &id)
{
    if (id.isEmpty() || id.size() > NodeProcess::MAX_ID || id == "noreply")
        return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Where in TEIL an end mark ends that began in the bytes VORHER (the cut
// bytes before TEIL, NULs left out); -1 when none does.
int markeUeberGrenze(const QByteArray &vorher, const QByteArray &teil)
{
    const QByteArray &eom = NodeProcess::EOM;
    for (int l = eom.size() - 1; l >= 1; --l)
        if (vorher.endsWith(eom.left(l)) && teil.startsWith(eom.mid(l)))
            return eom.size() - l;
    return -1;
}

// How many bytes of the beginning of an end mark BYTES end with (not all
// of it); 0: none.
int markenAnfang(const QByteArray &bytes)
{
    for (int l = NodeProcess::EOM.size() - 1; l >= 1; --l)
        if (bytes.endsWith(NodeProcess::EOM.left(l)))
            return l;
    return 0;
}

QByteArray nachricht(const QByteArray &name, const QByteArray &nutzlast)
{
    return name + NodeProcess::MESSAGE_SPLIT + nutzlast + NodeProcess::EOM;
}

bool gueltigerAlarm(int AlarmIndex)
{
    return AlarmIndex >= 0 && AlarmIndex < AL_MAX;
}

} // namespace

NodeProcess::NodeProcess(QObject *parent)
    : QObject(parent), NodeDataConnector(std::make_unique<NodeNet>()), nodeTimer(new QTimer(this)),
      nodeTimer2(new QTimer(this)), nodeTimer3(new QTimer(this)), nodeTimerAngefangen(new QTimer(this))
{
    uhr = [] { return qint64(platform::monotonicMs()); };
    // Children of the bridge, so that they move into its thread with it.
    connect(nodeTimer, &QTimer::timeout, this, &NodeProcess::CheckAlarmsAndOthers);
    connect(nodeTimer2, &QTimer::timeout, this, &NodeProcess::QueryIsLinkdockAvailable);
    nodeTimer3->setSingleShot(true);
    connect(nodeTimer3, &QTimer::timeout, this, &NodeProcess::StartProcess);
    nodeTimerAngefangen->setSingleShot(true);
    // The bound is checked against the clock when it fires; a precise timer
    // keeps the check from coming early and having to be set again.
    nodeTimerAngefangen->setTimerType(Qt::PreciseTimer);
    connect(nodeTimerAngefangen, &QTimer::timeout, this, &NodeProcess::AngefangeneNachrichtVerfallen);
}

NodeProcess::~NodeProcess()
{
    killed = true;
    if (nodeProcess) {
        disconnect(nodeProcess, nullptr, this, nullptr);
        if (nodeProcess->state() != QProcess::NotRunning) {
            nodeProcess->kill();
            nodeProcess->waitForFinished(kStartWarteMs);
        }
    }
}

bool NodeProcess::bFkt_IstOpcUaAktiv() { return sio_remote && para(SIO_PROTOKOLL) == 8; }

int16_t NodeProcess::i16Fkt_GetIstwertVonOPCUA()
{
    return bFkt_IstOpcUaAktiv() ? int16_t(para(ISTWERT_OPC_UA)) : int16_t(5000);
}

// --- any thread ---

void NodeProcess::ReiheEin(platform::PiMutex &mutex, int *liste, int &anzahl, int AlarmIndex)
{
    if (!gueltigerAlarm(AlarmIndex))
        return;
    std::lock_guard<platform::PiMutex> lock(mutex);
    if (anzahl < ALARM_PLAETZE)
        liste[anzahl++] = AlarmIndex;
}

void NodeProcess::SetAlarm(int AlarmIndex)
{
    ReiheEin(AlarmLogMutex, ListeAlarmeNode, ALarmListenIindex, AlarmIndex);
}

void NodeProcess::ReSetAlarm(int AlarmIndex)
{
    ReiheEin(AlarmReSetLogMutex, ListeAlarmeResetNode, ALarmListenResetIndex, AlarmIndex);
}

void NodeProcess::StartExportProcessData()
{
    DoExportProcessData = true;
}

void NodeProcess::StartResetAndAllowAdoption()
{
    DoResetAndAllowAdoption = true;
}

std::vector<int> NodeProcess::WartendeAlarme() const
{
    std::lock_guard<platform::PiMutex> lock(AlarmLogMutex);
    return std::vector<int>(ListeAlarmeNode, ListeAlarmeNode + ALarmListenIindex);
}

std::vector<int> NodeProcess::WartendeAlarmResets() const
{
    std::lock_guard<platform::PiMutex> lock(AlarmReSetLogMutex);
    return std::vector<int>(ListeAlarmeResetNode, ListeAlarmeResetNode + ALarmListenResetIndex);
}

// --- companion thread: start and end ---

void NodeProcess::process()
{
    LinkdockAvailable = 0;
    nodeTimer2->start(kGatewayAbfrageMs);
    nodeTimer3->start(kStartVerzoegerungMs);
}

namespace {
// The running companion's process id (0: none), for the orderly end, which
// runs in another thread than the bridge.
std::atomic<qint64> begleiterPid{0};
// Set once the unit ends: the companion is not started again.
std::atomic<bool> begleiterEnde{false};
// What the companion's start waits for (vFkt_BegleiterStartErst); set
// before the bridge's thread starts, read there only.
std::function<bool()> startBereit;
bool startWartetGemeldet = false;
} // namespace

void vFkt_BegleiterStartErst(std::function<bool()> bereit) { startBereit = std::move(bereit); }

void vFkt_BegleiterZumEnde()
{
    begleiterEnde = true;
    const qint64 pid = begleiterPid.exchange(0);
    if (pid > 0)
        ::kill(pid_t(pid), SIGTERM);
}

void NodeProcess::StartProcess()
{
    if (begleiterEnde)
        return;
    if (startBereit && !startBereit()) {
        if (!startWartetGemeldet)
            LogS(QStringLiteral("Companion start waits for the parameters to be loaded"));
        startWartetGemeldet = true;
        nodeTimer3->start(kStartVerzoegerungMs);
        return;
    }
    if (nodeProcess) {
        // The object of the ended run; it may still be delivering the end
        // notification that led here.
        disconnect(nodeProcess, nullptr, this, nullptr);
        nodeProcess->deleteLater();
    }
    nodeProcess = new QProcess(this);
    nodeProcess->setProcessChannelMode(QProcess::SeparateChannels);
    connect(nodeProcess, &QProcess::readyReadStandardOutput, this, &NodeProcess::GebeAus);
    connect(nodeProcess, &QProcess::readyReadStandardError, this, &NodeProcess::GebeAus);
    connect(nodeProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &NodeProcess::ProcessFinished);

    killed = false;
    LinkdockAvailable = 0;
    // A new run frames its output afresh; nothing of the last run is held.
    endeMarkenGesehen = false;
    angefangen.clear();
    VergissSchnitt();
    nodeTimerAngefangen->stop();

    const QString ordner = QString::fromLatin1(kNodeOrdner);
    const QString laufzeitDatei = platform::devicePath(ordner + QStringLiteral("/node"));
    const QString runtime = QFileInfo(laufzeitDatei).isFile() ? laufzeitDatei : QStringLiteral("node");
    const QString assets = platform::devicePath(ordner + QStringLiteral("/assets"));
    const QStringList args = {QStringLiteral("-n"),
                              QStringLiteral("10"),
                              runtime,
                              platform::devicePath(ordner + QStringLiteral("/zid.server.js")),
                              QStringLiteral("--paramDir=") + assets,
                              QStringLiteral("--cacheDir=") + assets};
    laufzeit.start();
    platform::startChild(*nodeProcess, QStringLiteral("nice"), args);
    if (!nodeProcess->waitForStarted(kStartWarteMs) && nodeProcess->state() == QProcess::NotRunning) {
        LogS(QStringLiteral("Companion not started: ") + nodeProcess->errorString());
        PlaneNeustart(0);
        return;
    }
    errorOutput = nodeProcess->readAllStandardError();
    begleiterPid = nodeProcess->processId();
}

void NodeProcess::ProcessFinished()
{
    begleiterPid = 0;
    if (killed || !nodeProcess || begleiterEnde)
        return;
    const qint64 lauf = laufzeit.elapsed();
    LogS(QStringLiteral("Companion ended after %1 ms (exit code %2)").arg(lauf).arg(nodeProcess->exitCode()));
    PlaneNeustart(lauf);
}

int NodeProcess::NeustartVerzoegerung(qint64 LaufzeitMs)
{
    if (LaufzeitMs >= kGuterLaufMs) {
        neustartWartezeitMs = 0;
        naechsterNeustartSofort = true;
    }
    if (naechsterNeustartSofort || LaufzeitMs >= kSchnellesEndeMs) {
        naechsterNeustartSofort = false;
        return 0;
    }
    neustartWartezeitMs = neustartWartezeitMs == 0 ? 1000 : std::min(2 * neustartWartezeitMs, kMaxWartezeitMs);
    return neustartWartezeitMs;
}

void NodeProcess::PlaneNeustart(qint64 LaufzeitMs)
{
    const int warte = NeustartVerzoegerung(LaufzeitMs);
    if (warte > 0)
        LogS(QStringLiteral("Companion restart in %1 ms").arg(warte));
    // Through the one-shot timer, also at once: the ended run's process
    // object is released on the next pass of the event loop.
    nodeTimer3->start(warte);
}

void NodeProcess::Stop()
{
    killed = true;
    nodeTimer3->stop();
    if (nodeProcess && nodeProcess->state() != QProcess::NotRunning) {
        nodeProcess->kill();
        nodeProcess->waitForFinished(kStartWarteMs);
    }
}

// --- companion thread: messages ---

void NodeProcess::SetzeSender(Sender s)
{
    sender = std::move(s);
}

void NodeProcess::Sende(const QByteArray &n)
{
    if (sender) {
        sender(n);
        return;
    }
    // One write per message; lost while no companion runs.
    if (nodeProcess && nodeProcess->state() == QProcess::Running)
        nodeProcess->write(n);
}

void NodeProcess::QueryIsLinkdockAvailable()
{
    Sende(nachricht(QByteArrayLiteral("isLinkdockAvailable"), QByteArrayLiteral("1")));
    const int32_t zaehler = LinkdockAvailable;
    if (zaehler > 0)
        LinkdockAvailable = zaehler - 1;
}

void NodeProcess::LinkdockAvailableResponse(bool vorhanden)
{
    LinkdockAvailable = vorhanden ? 3 : 0;
}

void NodeProcess::NodeReadyToReceiveEvent()
{
    // start() restarts a running timer: there is only ever one tick.
    nodeTimer->start(kTickMs);
}

void NodeProcess::CheckAlarmsAndOthers()
{
    if (DoResetAndAllowAdoption.exchange(false)) {
        ResetAndAllowAdoption();
        return;
    }
    if (DoExportProcessData.exchange(false)) {
        SendExportProcessData();
        return;
    }
    {
        std::lock_guard<platform::PiMutex> lock(AlarmLogMutex);
        if (ALarmListenIindex > 0) {
            while (ALarmListenIindex > 0)
                SendAlarm(ListeAlarmeNode[--ALarmListenIindex]);
            return;
        }
    }
    std::lock_guard<platform::PiMutex> lock(AlarmReSetLogMutex);
    while (ALarmListenResetIndex > 0)
        DisableAlarm(ListeAlarmeResetNode[--ALarmListenResetIndex]);
}

void NodeProcess::SendAlarm(int AlarmIndex)
{
    if (!gueltigerAlarm(AlarmIndex))
        return;
    const sAlarmListe &zeile = AlarmListe[AlarmIndex];
    // Any-thread fetch: the text goes into a buffer of this call, under the
    // language-file lock (taken inside the queue mutex).
    const QString text = sFkt_DfText(zeile.DataFlash_ParaTextIndex, DF_ERSTE_ZEILE);
    int laenge = std::min<int>(text.size(), kAlarmTextEinheiten);
    // A cut between the two halves of a surrogate pair would leave half a
    // character, which UTF-8 cannot carry.
    if (laenge > 0 && laenge < text.size() && text.at(laenge - 1).isHighSurrogate())
        --laenge;
    std::copy_n(text.utf16(), laenge, alarmTranslationString);
    alarmTranslationString[laenge] = 0;

    const QString alarmText = QString::fromUtf16(reinterpret_cast<const char16_t *>(alarmTranslationString), laenge);
    const QByteArray nutzlast = QByteArray::number(zeile.CodeNummer) + ';' + QByteArray::number(zeile.Prioritaet)
                                + ';' + QByteArray::number(int(zeile.DataFlash_ParaTextIndex)) + ';'
                                + QByteArray::number(int(zeile.DataFlash_HilfeTextIndex))
                                + QByteArrayLiteral(":ALARM_SEPARATOR:") + alarmText.toUtf8();
    Sende(nachricht(QByteArrayLiteral("alarm"), nutzlast));
}

void NodeProcess::DisableAlarm(int AlarmIndex)
{
    if (!gueltigerAlarm(AlarmIndex))
        return;
    Sende(nachricht(QByteArrayLiteral("disableAlarm"), QByteArray::number(AlarmListe[AlarmIndex].CodeNummer)));
}

void NodeProcess::SendExportProcessData()
{
    Sende(nachricht(QByteArrayLiteral("excelExport"),
                    QByteArrayLiteral("processdata;/media/usb-drive/process.csv;2419200000")));
}

void NodeProcess::ResetAndAllowAdoption()
{
    Sende(nachricht(QByteArrayLiteral("resetAndAllowAdoption"), QByteArrayLiteral("1800000")));
}

void NodeProcess::GebeAus()
{
    if (!nodeProcess)
        return;
    const QByteArray ausgabe = nodeProcess->readAllStandardOutput();
    if (!ausgabe.isEmpty())
        NimmAusgabe(ausgabe);
    // Read so that it does not pile up; nothing is made of it.
    const QByteArray fehler = nodeProcess->readAllStandardError();
    if (!fehler.isEmpty())
        errorOutput = fehler;
}

// Bytes between two boundaries: one message, or several glued together. A
// later message's name is a field (its id is the end of the field before);
// where that field ends a message that takes no further fields, its name
// tells where the id begins. Anywhere else the id could begin at any byte,
// and a value be cut short or run into the id.
std::vector<NodeProcess::Nachricht> NodeProcess::ZerlegeTeil(const QByteArray &text)
{
    std::vector<Nachricht> nachrichten;
    if (!text.contains(MESSAGE_SPLIT)) {
        nachrichten.push_back({text, Umgang::Verwerfen});
        return nachrichten;
    }
    QList<int> anfang;
    const QList<QByteArray> f = teile(text, &anfang);
    const int n = f.size();

    struct Stueck {
        QByteArray bytes;
        bool idSicher;   // it begins where it is cut
        bool endeSicher; // and ends there
    };
    std::vector<Stueck> stuecke;
    bool mehrdeutig = false;
    int s = 0;            // the field holding the message's id
    int idVon = 0;        // where in that field the id begins
    bool idSicher = true; // the first message's id begins the part
    for (;;) {
        const int von = anfang[s] + idVon;
        const Name *name = nameMitAnhang(f[s + 1]);
        if (name && s + 2 < n && kannNameSein(f[s + 2])) {
            const int ende = anfang[s + 1] + name->text.size();
            stuecke.push_back({text.mid(von, ende - von), idSicher, true});
            ++s;
            idVon = name->text.size();
            idSicher = true;
            continue;
        }
        int j = s + 2;
        while (j < n && !kannNameSein(f[j]))
            ++j;
        if (j == n) {
            stuecke.push_back({text.mid(von), idSicher, true});
            break;
        }
        // Field J may be the next message's name: where this message ends
        // in field J-1 and the next one's id begins cannot be told.
        mehrdeutig = true;
        stuecke.push_back({text.mid(von, anfang[j - 1] + f[j - 1].size() - von), idSicher, false});
        s = j - 1;
        idVon = 0;
        idSicher = false;
    }

    for (Stueck &st : stuecke) {
        const QList<QByteArray> felder = teile(st.bytes);
        const bool schreibt = felder.size() > 1 && istSchreiben(felder[1]);
        Umgang u = Umgang::Verwerfen;
        if (st.idSicher && st.endeSicher && !(mehrdeutig && schreibt))
            u = Umgang::Ausfuehren;
        else if (st.idSicher && schreibt && antwortbareId(felder[0]))
            u = Umgang::Ablehnen;
        nachrichten.push_back({std::move(st.bytes), u});
    }
    return nachrichten;
}

void NodeProcess::SetzeUhr(Uhr u)
{
    uhr = std::move(u);
}

void NodeProcess::NimmAusgabe(const QByteArray &block)
{
    nodeOutput = block;
    // Whether the timer came late or not at all: the bound is the clock's.
    if (!angefangen.isEmpty() && uhr() - angefangenSeitMs >= MAX_WARTEZEIT_MS)
        FristAbgelaufen();
    const bool gehalten = !angefangen.isEmpty();
    QByteArray daten = angefangen + block;
    if (!endeMarkenGesehen && gehalten) {
        // A read held without end marks: does an end mark begin in it?
        const int eom = daten.indexOf(EOM);
        if (eom < 0 && markenAnfang(daten) > block.size()) {
            // Still only the beginning of a mark, reaching into the read held.
            angefangen = daten;
            HalteAn(daten, true);
            return;
        }
        if (eom < 0 || eom >= angefangen.size()) {
            // It did not go on into a mark: the read held was a message as
            // it stood.
            NimmGehalteneLesung();
            daten = block;
        }
    }
    angefangen.clear();
    if (!endeMarkenGesehen && daten.contains(EOM)) {
        endeMarkenGesehen = true;
        LogS(QStringLiteral("Companion ends its messages with end marks: its output is framed by them"));
    }
    bool grenze = false;
    int von = 0;
    for (;;) {
        const int eom = daten.indexOf(EOM, von);
        const int nul = daten.indexOf('\0', von);
        if (eom < 0 && nul < 0)
            break;
        grenze = true;
        // A NUL stays with the field it ends: that field is no number and
        // no name.
        const bool amNul = nul >= 0 && (eom < 0 || nul < eom);
        const int ende = amNul ? nul + 1 : eom;
        const QByteArray teil = daten.mid(von, ende - von);
        von = amNul ? ende : eom + EOM.size();
        NimmGrenzTeil(teil, amNul);
    }
    const QByteArray rest = daten.mid(von);
    if (rest.isEmpty()) {
        nodeTimerAngefangen->stop();
        return;
    }
    if (!endeMarkenGesehen) {
        if (markenAnfang(rest) == 0 || rest.size() > MAX_ANGEFANGEN) {
            // Without end marks the end of a read is the end of a message.
            NimmGrenzTeil(rest, false);
            return;
        }
        // Unless it ends with the beginning of an end mark: the next read
        // shows whether the mark goes on.
        gehalteneLesung = rest.size();
        HalteAn(rest, false);
        return;
    }
    HalteAn(rest, gehalten && !grenze);
}

void NodeProcess::NimmGehalteneLesung()
{
    nodeTimerAngefangen->stop();
    const QByteArray gelesen = angefangen;
    angefangen.clear();
    // The read, then the pieces of a mark that came after it on their own.
    NimmGrenzTeil(gelesen.left(gehalteneLesung), false);
    if (gelesen.size() > gehalteneLesung)
        NimmGrenzTeil(gelesen.mid(gehalteneLesung), false);
    // A late rest of the mark it ended with is still found.
    abgeschnitten = gelesen;
    markenLauf = gelesen.right(EOM.size() - 1);
}

void NodeProcess::HalteAn(const QByteArray &rest, bool fortsetzung)
{
    angefangen = rest;
    // The bound runs from the first byte of the message held, not from the
    // latest read that added to it.
    if (!fortsetzung)
        angefangenSeitMs = uhr();
    const qint64 uebrig = angefangenSeitMs + MAX_WARTEZEIT_MS - uhr();
    nodeTimerAngefangen->start(int(std::max<qint64>(1, uebrig)));
    if (endeMarkenGesehen && angefangen.size() > MAX_ANGEFANGEN)
        VerwirfAngefangenes(QStringLiteral("longer than %1 bytes").arg(MAX_ANGEFANGEN));
}

void NodeProcess::AngefangeneNachrichtVerfallen()
{
    if (angefangen.isEmpty())
        return;
    const qint64 alter = uhr() - angefangenSeitMs;
    if (alter < MAX_WARTEZEIT_MS) {
        nodeTimerAngefangen->start(int(MAX_WARTEZEIT_MS - alter));
        return;
    }
    FristAbgelaufen();
}

void NodeProcess::FristAbgelaufen()
{
    if (endeMarkenGesehen) {
        VerwirfAngefangenes(QStringLiteral("its end mark did not come within %1 ms").arg(MAX_WARTEZEIT_MS));
        return;
    }
    // Without end marks the held read is a message as it stands.
    NimmGehalteneLesung();
}

// The one log line for bytes dropped as no message of their own.
static void logVerworfen(const QString &warum, const QByteArray &bytes)
{
    LogS(QStringLiteral("Companion output dropped, ") + warum + QStringLiteral(": ")
         + QString::fromUtf8(bytes.left(100)));
}

void NodeProcess::VergissSchnitt()
{
    abgeschnitten.clear();
    markenLauf.clear();
    restMoeglich = false;
    imFeldAbgebrochen = false;
}

void NodeProcess::Abgeschnitten(const QByteArray &bytes, bool lauf)
{
    abgeschnitten = bytes;
    markenLauf = ((lauf ? markenLauf : QByteArray()) + bytes).right(EOM.size() - 1);
    restMoeglich = true;
}

void NodeProcess::NimmGrenzTeil(const QByteArray &teil, bool amNul)
{
    QByteArray bytes = teil;
    QByteArray inhalt = amNul ? teil.left(teil.size() - 1) : teil;
    if (!abgeschnitten.isEmpty() && !inhalt.isEmpty()) {
        const int nachMarke = markeUeberGrenze(markenLauf, inhalt);
        if (nachMarke >= 0) {
            // A mark the cuts went through: what follows it is certain.
            bytes = bytes.mid(nachMarke);
            inhalt = inhalt.mid(nachMarke);
        } else if (restMoeglich && !eigeneNachricht(abgeschnitten, inhalt, imFeldAbgebrochen)) {
            logVerworfen(QStringLiteral("it may be the rest of a cut message"), teil);
            if (amNul) {
                // The run of cut bytes goes on; the NUL ended the field.
                Abgeschnitten(inhalt, true);
                imFeldAbgebrochen = false;
            } else {
                VergissSchnitt();
            }
            return;
        }
    }
    if (inhalt.isEmpty()) {
        // Nothing between the boundaries (a NUL right before a mark): an end
        // mark is certain, another NUL leaves the cut as it was.
        if (!amNul)
            VergissSchnitt();
        if (!bytes.isEmpty())
            NimmTeil(bytes);
        return;
    }
    VergissSchnitt();
    NimmTeil(bytes);
    // What follows may be the rest of what the NUL cut.
    if (amNul)
        Abgeschnitten(inhalt, false);
}

void NodeProcess::VerwirfAngefangenes(const QString &warum)
{
    nodeTimerAngefangen->stop();
    QByteArray start = angefangen;
    angefangen.clear();
    logVerworfen(QStringLiteral("message dropped, ") + warum, start);
    // Its id is certain where the start begins a message: after a certain
    // boundary, or as a whole message of its own after a cut.
    bool sicher = true;
    if (!abgeschnitten.isEmpty()) {
        const int nachMarke = markeUeberGrenze(markenLauf, start);
        if (nachMarke >= 0)
            start = start.mid(nachMarke);
        else if (restMoeglich)
            sicher = eigeneNachricht(abgeschnitten, start, imFeldAbgebrochen);
    }
    const int trenner = start.indexOf(MESSAGE_SPLIT);
    if (sicher && trenner >= 0 && antwortbareId(start.left(trenner)))
        Sende(nachricht(start.left(trenner), QByteArrayLiteral("1")));
    if (start.isEmpty()) {
        // It was the rest of a mark: what follows is certain.
        VergissSchnitt();
        return;
    }
    // What comes up to the next boundary may be its rest (a run of cut
    // bytes, unless it began a message of its own), and where the bound cut
    // a field, the rest of an id.
    Abgeschnitten(start, !sicher);
    imFeldAbgebrochen = !nameOhneFelder(teile(start).last());
}

void NodeProcess::NimmTeil(const QByteArray &teil)
{
    for (const Nachricht &n : ZerlegeTeil(teil))
        VerarbeiteNachricht(n);
}

void NodeProcess::SetzeBeobachter(Beobachter b)
{
    beobachter = std::move(b);
}

void NodeProcess::VerarbeiteNachricht(const Nachricht &n)
{
    if (beobachter)
        beobachter(n);
    const QString text = QString::fromUtf8(n.bytes.left(100));
    if (n.umgang == Umgang::Verwerfen) {
        LogS(QStringLiteral("Companion output dropped, no message or its bounds cannot be told: ") + text);
        return;
    }
    const QList<QByteArray> felder = teile(n.bytes);
    if (n.umgang == Umgang::Ablehnen) {
        // Where it ends is not certain: nothing of it is carried out, and
        // the companion learns that nothing was changed.
        LogS(QStringLiteral("Companion write not carried out, its bounds cannot be told: ") + text);
        Sende(nachricht(felder[0], QByteArrayLiteral("1")));
        return;
    }
    if (felder[0] == "noreply") {
        Notiz(felder);
        return;
    }
    if (const auto antwort = BearbeiteAnfrage(felder))
        Sende(nachricht(felder[0], *antwort));
}

void NodeProcess::Notiz(const QList<QByteArray> &felder)
{
    const QByteArray &name = felder[1];
    // A notice with fields its form does not have changes nothing.
    const int form = name == "isLinkdockAvailableResponse" ? 3 : 2;
    if (felder.size() != form) {
        LogS(QStringLiteral("Companion notice ignored, its fields do not fit its name: ")
             + QString::fromUtf8(felder.join(MESSAGE_SPLIT).left(100)));
        return;
    }
    if (name == "readyToReceive") {
        NodeReadyToReceiveEvent();
    } else if (name == "outputProcessData" || name == "outputChangeLog") {
        NodeSchreibtNoch = false;
    } else if (name == "isLinkdockAvailableResponse") {
        if (const auto wert = zahlZurBasis2(felder[2]))
            LinkdockAvailableResponse(*wert != 0);
    }
}
