// Feeds arbitrary bytes to the companion bridge as the companion's standard
// output would deliver them, one read at a time, each cut at its end marks
// and where names tell glued messages apart; every request kind (the two
// lists and the four writes) and every notice carried out on the real
// parameter table and the real companion lists. Nothing from the companion
// may take the bridge outside its buffers or tables, every reply must be one
// well-formed message, and no write may be carried out with a value that is
// not a whole field of the read: a write carried out holds, from its name
// on, whole fields of one part of the read (between end marks, up to a NUL)
// that end where a field ends.
//
// Input: byte 0 chooses remote mode (bit 0), distributors 1 and 2 (bits 1
// and 2) and a full write-behind queue (bit 3). Then reads: a length byte L
// and the next L + 1 bytes.
#include "ParameterNachbarn.h"
#include "SioNachbarn.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ModbusRtu.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SpiProtokoll.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/MaschinenProtokoll.h"
#include "platform/CommandRunner.h"
#include "Application/Tools/NodeProcess.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The bridge's neighbours that these requests reach: the sequence control
// switches by writing CONTROL_ON, no set-point program runs, the texts are
// empty, the live values are the RAM values. The companion is never
// started and no serial protocol runs.
void InternSwitchOFF(T_INTEGER16) { put_parameter(CONTROL_ON, 0, 0, SPEICHERN, FALSE); }
ProgrammRegler *Programme = nullptr;
void ProgrammRegler::StoppeProgramm() {}
QString sFkt_DfText(T_INTEGER32, T_INTEGER32) { return QString(); }
T_INTEGER32 get_parameter_pre(T_INTEGER16 index, T_UNSIGNED8 zone, T_UNSIGNED8 ram_earom, bool)
{
    return get_parameter(index, istParameterAllg(index) ? 0 : zone, ram_earom);
}
namespace platform {
void startChild(QProcess &, const QString &, const QStringList &) { std::abort(); }
} // namespace platform
void SPI_ResetCommunication() {}
void vFkt_MB_InitSio() {}
void vFkt_MB_Zuruecksetzen() {}
void vFkt_InitSioArburg() {}
void sio_st(TimingWindow *) {}
void SioSPI(TimingWindow *) {}
void sio_arburg(TimingWindow *) {}
void MB_BlockAuswertenTemperiergeraet(sSioBuf *, TimingWindow *) {}
void SioFensterSenden(TimingWindow *, T_UNSIGNED32, const sSioBuf *) {}
const sSioProtokoll &SioProtokoll(T_INTEGER32)
{
    static const sSioProtokoll keins{};
    return keins;
}

namespace {

const QByteArray kEom = QByteArrayLiteral("::%EOM%::");
const QByteArray kSplit = QByteArrayLiteral("::%%::");

// Every message the bridge sends is one field list with its end mark.
void Pruefe(const QByteArray &nachricht)
{
    if (!nachricht.endsWith(kEom) || !nachricht.contains(kSplit))
        std::abort();
    // A write's reply is "0" or "1".
    const QByteArray nutzlast = nachricht.mid(nachricht.indexOf(kSplit) + kSplit.size());
    if (nutzlast.size() == 1 + kEom.size() && nutzlast[0] != '0' && nutzlast[0] != '1')
        std::abort();
}

// The parts of BLOCK between end marks, each up to its first NUL.
std::vector<QByteArray> TeileVon(const QByteArray &block)
{
    std::vector<QByteArray> teile;
    for (int von = 0;;) {
        const int eom = block.indexOf(kEom, von);
        QByteArray teil = block.mid(von, (eom < 0 ? block.size() : eom) - von);
        const int nul = teil.indexOf('\0');
        if (nul >= 0)
            teil.truncate(nul);
        teile.push_back(teil);
        if (eom < 0)
            return teile;
        von = eom + kEom.size();
    }
}

// NACHRICHT from its name on is a run of whole fields of one of TEILE.
bool AusGanzenFeldern(const QByteArray &nachricht, const std::vector<QByteArray> &teile)
{
    const int name = nachricht.indexOf(kSplit);
    if (name < 0)
        return false;
    const QByteArray felder = nachricht.mid(name + kSplit.size());
    for (const QByteArray &teil : teile)
        for (int bei = teil.indexOf(felder); bei >= 0; bei = teil.indexOf(felder, bei + 1)) {
            const int ende = bei + felder.size();
            if (bei >= kSplit.size() && teil.mid(bei - kSplit.size(), kSplit.size()) == kSplit
                && (ende == teil.size() || teil.mid(ende, kSplit.size()) == kSplit))
                return true;
        }
    return false;
}

// The name (field 2) of NACHRICHT is one of the four writes.
bool IstSchreiben(const QByteArray &nachricht)
{
    const int von = nachricht.indexOf(kSplit) + kSplit.size();
    if (von < kSplit.size())
        return false;
    const int bis = nachricht.indexOf(kSplit, von);
    const QByteArray name = nachricht.mid(von, bis < 0 ? -1 : bis - von);
    return name == "set_param" || name == "set_pumpmode" || name == "set_thermocouple_type" || name == "set_mode";
}

// Hands BLOCK to the bridge as one read, after checking what it carries out.
void Lies(NodeProcess &bruecke, const QByteArray &block)
{
    const std::vector<QByteArray> teile = TeileVon(block);
    for (const NodeProcess::Nachricht &n : NodeProcess::Zerlege(block))
        if (n.umgang == NodeProcess::Umgang::Ausfuehren && IstSchreiben(n.bytes) && !AusGanzenFeldern(n.bytes, teile))
            std::abort();
    bruecke.NimmAusgabe(block);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *daten, size_t groesse)
{
    if (groesse < 1)
        return 0;
    const uint8_t wahl = daten[0];
    SioAnfang(wahl, 8, 1);
    sio_remote = (wahl & 0x01) != 0;
    bFuzzSpeicherVoll = (wahl & 0x08) != 0;

    NodeProcess bruecke;
    bruecke.SetzeSender(Pruefe);
    size_t i = 1;
    while (i < groesse) {
        const size_t n = std::min<size_t>(size_t(daten[i]) + 1, groesse - i - 1);
        ++i;
        Lies(bruecke, QByteArray(reinterpret_cast<const char *>(daten + i), int(n)));
        i += n;
    }
    return 0;
}
