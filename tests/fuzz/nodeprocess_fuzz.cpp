// The companion bridge's reading, in two modes chosen by byte 0 (bit 4):
//   - arbitrary bytes as the companion's standard output would deliver
//     them, one read at a time, and now and then the time bound of a held
//     start passing: every request kind (the two lists and the four
//     writes) and every notice carried out on the real parameter table and
//     the real companion lists. Nothing from the companion may take the
//     bridge outside its buffers or tables, every reply must be one
//     well-formed message, and no write may be carried out with a value
//     that is not a whole field: a write carried out holds, from its name
//     on, whole fields of one part of a read or of all reads together
//     (between end marks and NULs);
//   - the random companion of the tests (support/NodeStrom.h) with the
//     fuzzer's bytes as its random source: messages glued and split at any
//     byte, with end marks (bit 5) or without, marks left off, NULs in ids
//     and marks, waits past the time bound, starts near the size bound,
//     remote mode and the store changing, and the unit must do exactly
//     what the messages sent say: no value stored that was not sent whole,
//     no answer to an id not sent, every request sent whole answered once.
//
// Byte 0 also chooses remote mode (bit 0), distributors 1 and 2 (bits 1
// and 2) and a full write-behind queue (bit 3) at the start. Arbitrary
// bytes then come as reads: a length byte L and the next L + 1 bytes; L
// 255 is no read but the time bound passing.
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

bool IstSchreiben(const QByteArray &nachricht)
{
    const int von = nachricht.indexOf(kSplit) + kSplit.size();
    if (von < kSplit.size())
        return false;
    const int bis = nachricht.indexOf(kSplit, von);
    const QByteArray name = nachricht.mid(von, bis < 0 ? -1 : bis - von);
    return name == "set_param" || name == "set_pumpmode" || name == "set_thermocouple_type" || name == "set_mode";
}

// The parts of BYTES between end marks and NULs (a NUL kept with the part
// it ends).
void TeileVon(const QByteArray &bytes, std::vector<QByteArray> &teile)
{
    for (int von = 0;;) {
        const int eom = bytes.indexOf(kEom, von);
        const int nul = bytes.indexOf('\0', von);
        const bool amNul = nul >= 0 && (eom < 0 || nul < eom);
        const int ende = amNul ? nul + 1 : eom < 0 ? bytes.size() : eom;
        teile.push_back(bytes.mid(von, ende - von));
        if (!amNul && eom < 0)
            return;
        von = amNul ? ende : eom + kEom.size();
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
    qint64 jetzt = 0;
    bruecke.SetzeUhr([&] { return jetzt; });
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
        e.speicher = [](bool nimmt) { bFuzzSpeicherVoll = !nimmt; };
        nodestrom::Strom strom(bruecke, zufall, e);
        const std::string fehler = strom.Lauf([&] { return i < groesse; });
        if (!fehler.empty()) {
            std::fprintf(stderr, "%s\n", fehler.c_str());
            std::abort();
        }
        return 0;
    }
    bruecke.SetzeSender(Pruefe);
    // Every write carried out is made of whole fields of one part of a
    // read, or of the reads together (a message put together by its marks).
    QByteArray alles;
    std::vector<QByteArray> teile; // of every read so far, then of all reads together
    size_t teileDerLesungen = 0;
    bruecke.SetzeBeobachter([&](const NodeProcess::Nachricht &n) {
        if (n.umgang == NodeProcess::Umgang::Ausfuehren && IstSchreiben(n.bytes) && !AusGanzenFeldern(n.bytes, teile)) {
            std::fprintf(stderr, "a write carried out that is no whole fields: %s\n", n.bytes.left(200).constData());
            std::abort();
        }
    });
    size_t i = 1;
    while (i < groesse) {
        if (daten[i] == 255) {
            ++i;
            jetzt += NodeProcess::MAX_WARTEZEIT_MS;
            bruecke.AngefangeneNachrichtVerfallen();
            continue;
        }
        const size_t n = std::min<size_t>(size_t(daten[i]) + 1, groesse - i - 1);
        ++i;
        const QByteArray lesung(reinterpret_cast<const char *>(daten + i), int(n));
        i += n;
        // A read held for the beginning of a mark is taken at the next.
        alles += lesung;
        teile.resize(teileDerLesungen);
        TeileVon(lesung, teile);
        teileDerLesungen = teile.size();
        TeileVon(alles, teile);
        bruecke.NimmAusgabe(lesung);
    }
    return 0;
}
