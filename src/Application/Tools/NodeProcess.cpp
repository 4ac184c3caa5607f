#include "Application/Tools/NodeProcess.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/nodenet.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <mutex>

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
// Output of a companion without end marks is one message once it has
// paused this long.
constexpr int kBlockRuheMs = 50;

// Splits at every separator, keeping empty fields.
QList<QByteArray> teile(const QByteArray &block)
{
    QList<QByteArray> felder;
    int von = 0;
    for (;;) {
        const int bei = block.indexOf(NodeProcess::MESSAGE_SPLIT, von);
        if (bei < 0)
            break;
        felder.append(block.mid(von, bei - von));
        von = bei + NodeProcess::MESSAGE_SPLIT.size();
    }
    felder.append(block.mid(von));
    return felder;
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
      nodeTimer2(new QTimer(this)), nodeTimer3(new QTimer(this)), blockTimer(new QTimer(this))
{
    // Children of the bridge, so that they move into its thread with it.
    connect(nodeTimer, &QTimer::timeout, this, &NodeProcess::CheckAlarmsAndOthers);
    connect(nodeTimer2, &QTimer::timeout, this, &NodeProcess::QueryIsLinkdockAvailable);
    nodeTimer3->setSingleShot(true);
    connect(nodeTimer3, &QTimer::timeout, this, &NodeProcess::StartProcess);
    blockTimer->setSingleShot(true);
    blockTimer->setInterval(kBlockRuheMs);
    connect(blockTimer, &QTimer::timeout, this, [this] { NimmBlockGanz(); });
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

void NodeProcess::StartProcess()
{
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
    // A new companion starts with a clean slate: nothing of the last run's
    // output is glued to its first message.
    nodeOutput.clear();
    blockTimer->stop();
    endeMarkeGesehen = false;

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
}

void NodeProcess::ProcessFinished()
{
    if (killed || !nodeProcess)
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

void NodeProcess::NimmAusgabe(const QByteArray &bytes)
{
    nodeOutput.append(bytes);
    if (!endeMarkeGesehen && nodeOutput.contains(EOM)) {
        endeMarkeGesehen = true;
        blockTimer->stop();
    }
    if (endeMarkeGesehen) {
        for (int ende = nodeOutput.indexOf(EOM); ende >= 0; ende = nodeOutput.indexOf(EOM)) {
            const QByteArray block = nodeOutput.left(ende);
            nodeOutput.remove(0, ende + EOM.size());
            VerarbeiteNachricht(block);
        }
    } else {
        // No end mark from this companion yet: what it wrote is taken whole
        // when it pauses.
        blockTimer->start();
    }
    if (nodeOutput.size() > MAX_REST_BYTES) {
        LogS(QStringLiteral("Companion output without end mark dropped: %1 bytes").arg(nodeOutput.size()));
        nodeOutput.clear();
        blockTimer->stop();
    }
}

void NodeProcess::NimmBlockGanz()
{
    if (endeMarkeGesehen || nodeOutput.isEmpty())
        return;
    const QByteArray block = nodeOutput;
    nodeOutput.clear();
    VerarbeiteNachricht(block);
}

void NodeProcess::VerarbeiteNachricht(QByteArray block)
{
    if (!block.contains(MESSAGE_SPLIT))
        return;
    const int nul = block.indexOf('\0');
    if (nul >= 0)
        block.truncate(nul);
    const QList<QByteArray> felder = teile(block);
    if (felder.size() < 2)
        return;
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
    if (name == "readyToReceive") {
        NodeReadyToReceiveEvent();
    } else if (name == "outputProcessData" || name == "outputChangeLog") {
        NodeSchreibtNoch = false;
    } else if (name == "isLinkdockAvailableResponse") {
        if (felder.size() < 3)
            return;
        if (const auto wert = zahlZurBasis2(felder[2]))
            LinkdockAvailableResponse(*wert != 0);
    }
}
