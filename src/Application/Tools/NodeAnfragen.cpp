// The companion's requests: the parameter lists and the writes of OPC UA
// clients and the gateway (see NodeProcess.h). Companion thread.
//
//   request                 fields after the name            reply
//   get_param_data          -                                value lists (unit, distributors)
//   get_param_metadata      -                                metadata lists (unit, distributors)
//   set_param               id, value[, OPC UA mark "0"/"1"] "0" taken, "1" refused
//   set_pumpmode            MODUS_PUMPE, PUMPE_STELLWERT,    "0" / "1"
//                           PUMPE_DRUCK_WERT
//   set_thermocouple_type   SENSOR_STATUS, TYPE_EXT_SENSOR   "0" / "1"
//   set_mode                GERAETE_STATUS, LECKSTOP_BETRIEB "0" / "1"
//   any other name          -                                "1"
//
// A request with more or fewer fields than its row says is refused "1"
// and changes nothing (a list request too).
//
// A value is a decimal integer of the signed 16-bit range (digits, with
// "-" in front when negative); the last three requests also take "NULL" for "leave it
// alone". A missing or malformed value is refused before anything else,
// so nothing is written and the interface state does not count it.
//
// The unit does not enforce the rows' SCOPE: every listed parameter can be
// written (the OPC UA actual value is written that way), and only writes
// with the OPC UA mark are bound to remote mode. Which of its parties may
// write what is the companion's business.

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Verweigerung.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/nodenet.h"

#include <cstring>
#include <vector>

namespace {

constexpr int ANZ_KREISE = 16;

// A value field: a decimal integer within the signed 16-bit range.
std::optional<int16_t> zahl(const QByteArray &feld)
{
    const bool negativ = !feld.isEmpty() && feld[0] == '-';
    int i = negativ ? 1 : 0;
    if (i >= feld.size())
        return std::nullopt;
    int32_t wert = 0;
    for (; i < feld.size(); ++i) {
        const char c = feld[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        wert = wert * 10 + (c - '0');
        if (wert > 32768)
            return std::nullopt;
    }
    if (negativ)
        wert = -wert;
    if (wert > 32767)
        return std::nullopt;
    return int16_t(wert);
}

// A value field of the three setting requests: "NULL" (not written) or a
// number.
struct Feld {
    int16_t wert = 0;
    bool schreiben = false;
};
std::optional<Feld> feldOderNull(const QList<QByteArray> &felder, int n)
{
    if (n >= felder.size())
        return std::nullopt;
    if (felder[n] == "NULL")
        return Feld{};
    const auto w = zahl(felder[n]);
    if (!w)
        return std::nullopt;
    return Feld{*w, true};
}

QByteArray antwort(bool abgelehnt) { return abgelehnt ? QByteArrayLiteral("1") : QByteArrayLiteral("0"); }

const node_parameter_satz *suche(const node_parameter_satz *tabelle, int anzahl, const char *id, int laenge)
{
    for (int i = 0; i < anzahl; ++i)
        if (int(std::strlen(tabelle[i].id)) == laenge && std::memcmp(tabelle[i].id, id, size_t(laenge)) == 0)
            return &tabelle[i];
    return nullptr;
}

// Whether ID has the form of a circuit id ("<id>_NN", NN 00..15); then
// ZEILE is the distributors' circuit row of that id (null when there is
// none) and KREIS the circuit.
bool istKreisId(const QByteArray &id, const node_parameter_satz *&zeile, int &kreis)
{
    const int n = id.size();
    if (n < 4 || id[n - 3] != '_' || id[n - 2] < '0' || id[n - 2] > '9' || id[n - 1] < '0' || id[n - 1] > '9')
        return false;
    kreis = (id[n - 2] - '0') * 10 + (id[n - 1] - '0');
    if (kreis >= ANZ_KREISE)
        return false;
    zeile = suche(dr_node_parameter_wqx_fix, LengthNodeParameterList_wqx_Fix, id.constData(), n - 3);
    if (!zeile)
        zeile = suche(dr_node_parameter_wqx_process, LengthNodeParameterList_wqx_Process, id.constData(), n - 3);
    // A suffix on a row with one value for all circuits would write it
    // without the follow-ups of a zone-0 write; the lists never offer one.
    if (zeile && zeile->ZoneType != zone_para)
        zeile = nullptr;
    return true;
}

const node_parameter_satz *sucheGanz(const QByteArray &id)
{
    for (const NodeParameterListe &t : NodeParameterListen)
        if (const node_parameter_satz *z = suche(t.zeilen, t.anzahl, id.constData(), id.size()))
            return z;
    return nullptr;
}

bool ausserhalb(T_INTEGER16 index, int zone, int16_t wert)
{
    return check_scan_grenzen(index, T_UNSIGNED8(zone), wert) != 0;
}

// Switching the unit on or off is refused while the store cannot keep
// CONTROL_ON (VALUE): a restart would bring the other state back.
bool controlOnNichtSpeicherbar(int16_t wert) { return !bFkt_SpeicherNimmt({{CONTROL_ON, 0, wert}}); }

void beendeSelbstoptimierung()
{
    if (rz[0].optphase != 0) {
        rz[0].optphase = 0;
        put_parameter(OPTIMIERUNG, 0, 0, NUR_RAM, FALSE);
    }
}

// The values of one request whose write flag is set, taken whole or not
// at all (bFkt_SchreibeGemeinsam); only in remote mode.
bool schreibeGemeinsam(std::initializer_list<std::pair<T_INTEGER16, Feld>> werte)
{
    if (!sio_remote)
        return true;
    std::vector<sParameterWert> gewuenscht;
    for (const auto &[index, f] : werte) {
        if (f.schreiben)
            gewuenscht.push_back({index, 0, f.wert});
    }
    return !gewuenscht.empty() && bFkt_SchreibeGemeinsam(gewuenscht);
}

} // namespace

std::optional<QByteArray> NodeProcess::BearbeiteAnfrage(const QList<QByteArray> &felder)
{
    // Every request must fit its form, fields counted with id and name: a
    // field more or less (a message glued behind it, or cut short) is
    // refused before anything is read or written.
    const QByteArray &name = felder[1];
    const int n = felder.size();
    if (name == "get_param_data" || name == "get_param_metadata") {
        if (n != 2)
            return antwort(true);
        if (name == "get_param_data")
            return NodeDataConnector->ExportListe().toUtf8() + NodeDataConnector->ExportListeWqx().toUtf8();
        return NodeDataConnector->ExportMetaDataList().toUtf8() + NodeDataConnector->ExportMetaDataListWqx().toUtf8();
    }

    if (name == "set_param") {
        // The OPC UA mark, when present, is "0" or "1" exactly.
        if ((n != 4 && n != 5) || (n == 5 && felder[4] != "0" && felder[4] != "1"))
            return antwort(true);
        const auto wert = zahl(felder[3]);
        if (!wert)
            return antwort(true);
        const bool opcUa = n == 5 && felder[4] == "1";
        ucSioTaktFlag = 1;
        const QByteArray &id = felder[2];
        if (id == "CTRL_COOL_EVACUATE_OFF")
            return antwort(WriteParameterReduceToStandby(*wert, opcUa));
        if (id == "CONTROL_ON")
            return antwort(WriteParameterOffOn(*wert, opcUa));
        return antwort(WriteParameter(*wert, id, opcUa));
    }

    const bool pumpe = name == "set_pumpmode";
    if (pumpe || name == "set_thermocouple_type" || name == "set_mode") {
        const int anzahl = pumpe ? 3 : 2;
        if (n != 2 + anzahl)
            return antwort(true);
        Feld f[3];
        for (int i = 0; i < anzahl; ++i) {
            const auto feld = feldOderNull(felder, 2 + i);
            if (!feld)
                return antwort(true);
            f[i] = *feld;
        }
        ucSioTaktFlag = 1;
        if (pumpe)
            return antwort(WriteOPCUAPumpMode(f[0].wert, f[1].wert, f[2].wert, f[0].schreiben, f[1].schreiben,
                                              f[2].schreiben));
        if (name == "set_thermocouple_type")
            return antwort(WriteOPCUAThermocoupleType(f[0].wert, f[1].wert, f[0].schreiben, f[1].schreiben));
        return antwort(WriteOPCUAMode(f[0].wert, f[1].wert, f[0].schreiben, f[1].schreiben));
    }
    // An unknown request is refused, so that the companion is not left
    // waiting for a reply.
    return antwort(true);
}

bool NodeProcess::WriteParameter(int16_t i16Value, const QByteArray &parameter, bool ViaOPC_UA)
{
    if (ViaOPC_UA && !sio_remote)
        return true;
    // An id in circuit form is looked up in the distributors' circuit rows
    // alone; any other id in all four tables, for zone 0.
    const node_parameter_satz *z = nullptr;
    int zone = 0;
    if (!istKreisId(parameter, z, zone))
        z = sucheGanz(parameter);
    if (!z || z->ParamIndex < 0)
        return true;
    if (ausserhalb(z->ParamIndex, zone, i16Value))
        return true;
    return bFkt_SchreibeVonAussen({z->ParamIndex, T_INTEGER16(zone), i16Value});
}

bool NodeProcess::WriteParameterOffOn(int16_t i16Value, bool ViaOPC_UA)
{
    if ((ViaOPC_UA && !sio_remote) || ausserhalb(CONTROL_ON, 0, i16Value) || controlOnNichtSpeicherbar(i16Value))
        return true;
    // A switch-on the unit refuses (a lock-out, a missing release) is
    // answered "1" and ends neither an emptying nor the self-optimisation:
    // the operator learns why from its flag or alarm.
    if (i16Value == 1)
        return bFkt_EinschaltenMit(QUELLE_SCHNITTSTELLE, SPEICHERN_ODER_ABLEHNEN, [] {
            arburg_change_start = 0;
            arburg_change_stop = 1;
            beendeSelbstoptimierung();
        });
    const cVerweigerungen verweigerungen;
    if (para(CONTROL_ON) == 1)
        InternSwitchOFF(4);
    return verweigerungen.bVerweigert();
}

bool NodeProcess::WriteParameterReduceToStandby(int16_t i16Value, bool ViaOPC_UA)
{
    if ((ViaOPC_UA && !sio_remote) || ausserhalb(CTRL_COOL_EVACUATE_OFF, 0, i16Value))
        return true;
    // Bit 0x1 switches on, no bit off; the other two only start a sequence.
    if ((i16Value & 0x6) == 0 && controlOnNichtSpeicherbar(i16Value & 0x1 ? 1 : 0))
        return true;
    const cVerweigerungen verweigerungen;
    if ((i16Value & 0x7) == 0x1) {
        // A refused switch-on ends neither an emptying nor the
        // self-optimisation.
        if (bFkt_EinschaltenMit(QUELLE_SCHNITTSTELLE, SPEICHERN_ODER_ABLEHNEN, [] {
                beendeSelbstoptimierung();
                arburg_change_start = 0;
                arburg_change_stop = 1;
            }))
            return true;
    } else {
        beendeSelbstoptimierung();
        if (i16Value & 0x4) {
            arburg_change_start = 1;
            arburg_change_stop = 0;
        } else if (i16Value & 0x2) {
            arburg_off_60_start = 1;
        } else if (para(CONTROL_ON) == 1) {
            put_parameter(CONTROL_ON, 0, 0, SPEICHERN, FALSE);
            if (Programme)
                Programme->StoppeProgramm();
        }
    }
    update_status(0);
    return verweigerungen.bVerweigert();
}

bool NodeProcess::WriteOPCUAPumpMode(int16_t valueModusPumpe, int16_t valuePumpeStellwert,
                                     int16_t valuePumpePressDiff, bool writeModusPumpe, bool writePumpeStellwert,
                                     bool writePumpePressDiff)
{
    return schreibeGemeinsam({{MODUS_PUMPE, {valueModusPumpe, writeModusPumpe}},
                              {PUMPE_STELLWERT, {valuePumpeStellwert, writePumpeStellwert}},
                              {PUMPE_DRUCK_WERT, {valuePumpePressDiff, writePumpePressDiff}}});
}

bool NodeProcess::WriteOPCUAThermocoupleType(int16_t valueSensorStatus, int16_t valueTypeExtSensor,
                                             bool writeSensorStatus, bool writeTypeExtSensor)
{
    return schreibeGemeinsam(
        {{SENSOR_STATUS, {valueSensorStatus, writeSensorStatus}}, {TYPE_EXT_SENSOR, {valueTypeExtSensor, writeTypeExtSensor}}});
}

bool NodeProcess::WriteOPCUAMode(int16_t valueGeraeteStatus, int16_t valueLeckstoppBetrieb, bool writeGeraeteStatus,
                                 bool writeLeckstoppBetrieb)
{
    return schreibeGemeinsam({{GERAETE_STATUS, {valueGeraeteStatus, writeGeraeteStatus}},
                              {LECKSTOP_BETRIEB, {valueLeckstoppBetrieb, writeLeckstoppBetrieb}}});
}
