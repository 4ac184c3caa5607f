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
// A message without end mark that ends in a number is taken once the
// companion has written nothing more for this long: the number may go on
// in its next write. Longer than any pause inside one message.
constexpr int kBlockRuheMs = 200;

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

// The names the companion sends (field 2) and the fields a whole message of
// each has at least, id and name included. No name is the beginning of
// another.
struct Name {
    QByteArray text;
    int felder;
};
const Name kNamen[] = {
    {QByteArrayLiteral("readyToReceive"), 2},
    {QByteArrayLiteral("outputProcessData"), 2},
    {QByteArrayLiteral("outputChangeLog"), 2},
    {QByteArrayLiteral("isLinkdockAvailableResponse"), 3},
    {QByteArrayLiteral("get_param_data"), 2},
    {QByteArrayLiteral("get_param_metadata"), 2},
    {QByteArrayLiteral("set_param"), 4},
    {QByteArrayLiteral("set_pumpmode"), 5},
    {QByteArrayLiteral("set_thermocouple_type"), 4},
    {QByteArrayLiteral("set_mode"), 4},
};

const Name *bekannterName(const QByteArray &feld)
{
    for (const Name &n : kNamen)
        if (feld == n.text)
            return &n;
    return nullptr;
}

// The name FELD begins with (or is), null when none.
const Name *nameAmAnfang(const QByteArray &feld)
{
    for (const Name &n : kNamen)
        if (feld.startsWith(n.text))
            return &n;
    return nullptr;
}

bool anfangEinesNamens(const QByteArray &feld)
{
    for (const Name &n : kNamen)
        if (n.text.size() > feld.size() && n.text.startsWith(feld))
            return true;
    return false;
}

// Length of the number ("-" or "+" and digits) or "NULL" FELD begins
// with; 0 when it begins with neither.
int zahlAmAnfang(const QByteArray &feld)
{
    if (feld.startsWith("NULL"))
        return 4;
    int i = !feld.isEmpty() && (feld[0] == '-' || feld[0] == '+') ? 1 : 0;
    const int ziffern = i;
    while (i < feld.size() && feld[i] >= '0' && feld[i] <= '9')
        ++i;
    return i > ziffern ? i : 0;
}

// FELD ends with the beginning of a separator or an end mark, or may still
// grow into a number or "NULL": the rest of it may follow.
bool endetOffen(const QByteArray &feld)
{
    if (feld.isEmpty() || feld == "-" || feld == "+" || (feld.size() < 4 && QByteArray("NULL").startsWith(feld)))
        return true;
    for (const QByteArray &zeichen : {NodeProcess::MESSAGE_SPLIT, NodeProcess::EOM})
        for (int n = 1; n < zeichen.size(); ++n)
            if (feld.endsWith(zeichen.left(n)))
                return true;
    return false;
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
    restOhneId = false;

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

NodeProcess::Zerlegung NodeProcess::Zerlege(const QByteArray &bereich, bool ersteOhneId)
{
    // Fields and where each begins.
    QList<QByteArray> felder;
    QList<int> anfang;
    for (int von = 0;;) {
        const int bei = bereich.indexOf(MESSAGE_SPLIT, von);
        anfang.append(von);
        felder.append(bereich.mid(von, (bei < 0 ? bereich.size() : bei) - von));
        if (bei < 0)
            break;
        von = bei + MESSAGE_SPLIT.size();
    }

    Zerlegung z;
    int von = 0;    // where the message being read begins
    int idFeld = 0; // the field holding its id
    bool ohneId = ersteOhneId;
    for (int j = 2; j < felder.size(); ++j) {
        if (j < idFeld + 2 || !bekannterName(felder[j]))
            continue;
        // A name after the message's own: a message begins here, its id at
        // the end of field G, glued to the end of the message before (its
        // name, or its last number or "NULL").
        const int g = j - 1;
        const QByteArray &geklebt = felder[g];
        int schnitt = 0;
        if (g == idFeld + 1) {
            if (const Name *n = nameAmAnfang(geklebt))
                schnitt = n->text.size();
        } else {
            schnitt = zahlAmAnfang(geklebt);
        }
        if (schnitt > 0 && schnitt < geklebt.size()) {
            z.nachrichten.push_back({bereich.mid(von, anfang[g] + schnitt - von), false, ohneId});
            von = anfang[g] + schnitt;
            ohneId = false;
        } else {
            // Where one ends and the next one's id begins cannot be told:
            // the one before is not carried out, the next one is dropped.
            z.nachrichten.push_back({bereich.mid(von, anfang[g] + geklebt.size() - von), true, ohneId});
            von = anfang[g];
            ohneId = true;
        }
        idFeld = g;
    }
    z.rest = von;
    z.restOhneId = ohneId;
    return z;
}

NodeProcess::Ende NodeProcess::WieEndet(const QByteArray &nachricht)
{
    const QList<QByteArray> felder = teile(nachricht);
    if (felder.size() < 2)
        return Ende::Offen;
    const Name *name = bekannterName(felder[1]);
    if (felder.size() == 2) {
        if (name)
            return name->felder == 2 ? Ende::Ganz : Ende::Offen;
        // Part of a name, or a name with the beginning of the next
        // message's id after it.
        if (anfangEinesNamens(felder[1]) || nameAmAnfang(felder[1]) || endetOffen(felder[1]))
            return Ende::Offen;
        return Ende::NachPause;
    }
    if (name && felder.size() < name->felder)
        return Ende::Offen;
    const QByteArray &letztes = felder.last();
    const int zahl = zahlAmAnfang(letztes);
    if (endetOffen(letztes) || (zahl > 0 && zahl < letztes.size()))
        return Ende::Offen;
    return Ende::NachPause;
}

void NodeProcess::NimmAusgabe(const QByteArray &bytes)
{
    nodeOutput.append(bytes);
    Zerteile(false);
}

void NodeProcess::NimmBlockGanz()
{
    Zerteile(true);
}

void NodeProcess::Zerteile(bool ruhe)
{
    std::vector<Stueck> fertig;
    bool nachPause = false;
    for (;;) {
        const int eom = nodeOutput.indexOf(EOM);
        const QByteArray bereich = eom >= 0 ? nodeOutput.left(eom) : nodeOutput;
        Zerlegung z = Zerlege(bereich, restOhneId);
        fertig.insert(fertig.end(), z.nachrichten.begin(), z.nachrichten.end());
        const QByteArray letzte = bereich.mid(z.rest);
        if (eom >= 0) {
            fertig.push_back({letzte, false, z.restOhneId});
            nodeOutput.remove(0, eom + EOM.size());
            restOhneId = false;
            continue;
        }
        const Ende ende = WieEndet(letzte);
        if (ende == Ende::Ganz || (ende == Ende::NachPause && ruhe)) {
            fertig.push_back({letzte, false, z.restOhneId});
            nodeOutput.clear();
            restOhneId = false;
        } else {
            nodeOutput.remove(0, z.rest);
            restOhneId = z.restOhneId;
            nachPause = ende == Ende::NachPause;
        }
        break;
    }
    if (nodeOutput.size() > MAX_REST_BYTES) {
        LogS(QStringLiteral("Companion output without end mark dropped: %1 bytes").arg(nodeOutput.size()));
        nodeOutput.clear();
        restOhneId = false;
        nachPause = false;
    }
    if (nachPause)
        blockTimer->start();
    else
        blockTimer->stop();
    // Carried out once the buffer is consistent: a handler may write to
    // the companion.
    for (const Stueck &s : fertig)
        VerarbeiteNachricht(s);
}

void NodeProcess::VerarbeiteNachricht(const Stueck &stueck)
{
    if (stueck.ohneId) {
        LogS(QStringLiteral("Companion message without a clear id dropped: %1")
                 .arg(QString::fromUtf8(stueck.bytes.left(100))));
        return;
    }
    QByteArray block = stueck.bytes;
    if (!block.contains(MESSAGE_SPLIT))
        return;
    const int nul = block.indexOf('\0');
    if (nul >= 0)
        block.truncate(nul);
    const QList<QByteArray> felder = teile(block);
    if (felder.size() < 2)
        return;
    if (stueck.verstuemmelt) {
        // Its end is not certain: nothing of it is carried out, and a
        // write learns that nothing was changed.
        LogS(QStringLiteral("Companion message without a clear end not carried out: %1")
                 .arg(QString::fromUtf8(block.left(100))));
        const QByteArray &name = felder[1];
        if (felder[0] != "noreply"
            && (name == "set_param" || name == "set_pumpmode" || name == "set_thermocouple_type" || name == "set_mode"))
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
