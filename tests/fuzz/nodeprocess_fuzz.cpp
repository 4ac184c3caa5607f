// The companion bridge's reading, in two modes chosen by byte 0 (bit 4):
//   - arbitrary bytes as the companion's standard output would deliver
//     them, one read at a time: every request kind (the two lists and the
//     four writes) and every notice carried out on the real parameter
//     table and the real companion lists. Nothing from the companion may
//     take the bridge outside its buffers or tables, and every reply must
//     be one well-formed message;
//   - the random companion of the tests (support/NodeStrom.h) with the
//     fuzzer's bytes as its random source: messages glued and split at any
//     byte, with end marks (bit 5) or without, and the unit must do exactly
//     what the messages sent say: no value stored that was not sent whole,
//     no answer to an id not sent, every request sent whole answered once.
//
// Byte 0 also chooses remote mode (bit 0), distributors 1 and 2 (bits 1
// and 2) and a full write-behind queue (bit 3). Arbitrary bytes then come
// as reads: a length byte L and the next L + 1 bytes.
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
#include "Application/Regler/WertText.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/MaschinenProtokoll.h"
#include "platform/CommandRunner.h"
#include "Application/Tools/NodeProcess.h"
#include "../support/NodeStrom.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The bridge's neighbours that these requests reach: the sequence control
// switches by writing CONTROL_ON, no set-point program runs, the texts are
// empty, the live values are the RAM values. The companion is never
// started and no serial protocol runs.
void InternSwitchOFF(T_INTEGER16) { put_parameter(CONTROL_ON, 0, 0, SPEICHERN, FALSE); }
ProgrammRegler *Programme = nullptr;
void ProgrammRegler::StoppeProgramm() {}
QString sFkt_DfText(T_INTEGER32, T_INTEGER32) { return QString(); }
// The texts are empty, the list's unit texts too.
QString sFkt_EinheitText(int) { return QString(); }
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
    if (wahl & 0x10) {
        size_t i = 1;
        const nodestrom::Zufall zufall = [&](uint32_t n) {
            uint32_t r = i < groesse ? daten[i++] : 0;
            if (n > 256 && i < groesse)
                r = r << 8 | daten[i++];
            return r % n;
        };
        nodestrom::Strom::Einstellung e;
        e.marken = (wahl & 0x20) != 0;
        e.schreibvorgaenge = 1 << 20;
        e.remote = sio_remote;
        e.speicherNimmt = !bFuzzSpeicherVoll;
        nodestrom::Strom strom(bruecke, zufall, e);
        const std::string fehler = strom.Lauf([&] { return i < groesse; });
        if (!fehler.empty()) {
            std::fprintf(stderr, "%s\n", fehler.c_str());
            std::abort();
        }
        return 0;
    }
    bruecke.SetzeSender(Pruefe);
    size_t i = 1;
    while (i < groesse) {
        const size_t n = std::min<size_t>(size_t(daten[i]) + 1, groesse - i - 1);
        ++i;
        bruecke.NimmAusgabe(QByteArray(reinterpret_cast<const char *>(daten + i), int(n)));
        i += n;
    }
    return 0;
}
