// SDO writes of any length and value to every object of the dictionary,
// RPDOs of any length, SDO reads and refresh calls, into the EUROMAP 66
// profile on the stepped CANopen bench with the real parameter table. No
// frame may crash the device; a parameter the callbacks write stays within
// its limits, and without remote release no parameter changes at all.
//
// Input: byte 0 chooses remote release (bit 0), flow and pressure
// measurement (bits 1, 2), operational state (bit 3) and the temperature
// unit (bits 4-5, 0 to 2); then records, by the low 2 bits of their first
// byte:
//   0  SDO write: entry (2 bytes, modulo the dictionary), sub-index byte
//      (modulo highest + 2), length byte (modulo 72), the value's bytes
//      (expedited for 1 to 4 bytes unless bit 2 of the record byte)
//   1  RPDO (record byte bits 2-3: 1 to 4): length byte (0 to 8), data
//   2  refresh calls: 1 + (record byte >> 2) % 8
//   3  SDO read: entry (2 bytes), sub-index byte
#include "ParameterNachbarn.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Callbacks.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/InitThread.h"
#include "support/CanopenPruefstand.h"

#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <vector>

// ---- Neighbours of the profile and the parameter layer, reduced to what
// they rely on: nothing is stored, no alarm is active, the sequence control
// does not exist.

sAlarmVariablen AlVar[AL_MAX];
std::atomic<bool> bSammelAlarm{false};
std::atomic<bool> ati_alarm_flag{false};
std::atomic<bool> change_flag{false};
std::atomic<bool> off_60_flag{false};
std::atomic<bool> sio_remote{false};
std::atomic<T_UNSIGNED8> ucSioTaktFlag{0};
std::atomic<T_UNSIGNED8> arburg_change_start{0};
std::atomic<T_UNSIGNED8> arburg_change_stop{0};
std::atomic<T_UNSIGNED8> arburg_off_60_start{0};
std::atomic<bool> can_ok{false};
std::atomic<bool> fertigungstest_aktiv{false};

void QuittiereAlarmLogbuchEintrag(eAlarmIndex Eintrag, T_UNSIGNED8) { AlVar[Eintrag].AlarmGesetzt = 0; }

namespace {

void registriere() { E66CallbacksRegistrieren(CO->SDO[0]); }

// Parameters the callbacks write, with a limit check where they have one.
// (ALARM_LIMIT is not among them: its limits follow ALARM_LIMIT_KONF, which
// a type write may change after the limit was written.)
constexpr T_INTEGER16 GEPRUEFT[] = {SOLLWERT1, SOLLWERT2, STELL_MAX_HEIZEN, STELL_MAX_KUEHLEN, PUMPE_STELLWERT,
                                    PUMPE_DURCHFLUSS_WERT, PUMPE_ABWEICHUNG_DT, PUMPE_DRUCK_WERT,
                                    ALARM_VL, DELTA_T, ALARM_FLOW, PRESSURE_LOW};

const CO_OD_entry_t &eintrag(const uint8_t *d) { return CO_OD[(d[0] << 8 | d[1]) % CO_OD_NoOfElements]; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ruhig = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)ruhig;
    if (size == 0)
        return 0;
    ParameterAufAnfangswerte();
    rz[0].status_betriebsart = KONF_TEMPERIERGERAET | KONF_DREIPUNKT | (data[0] & 0x02 ? KONF_DURCHFLUSS_ANZEIGE : 0)
                               | (data[0] & 0x04 ? KONF_DRUCK_ANZEIGE : 0);
    put_parameter(GRAD_C_F, 0, T_INTEGER16(((data[0] >> 4) & 3) % 3), NUR_RAM, FALSE);
    put_parameter(EN_LEAKSTOP, 0, 1, NUR_RAM, FALSE);
    put_parameter(EN_DRAINING, 0, 1, NUR_RAM, FALSE);
    vFkt_E66ObjekteZuruecksetzen();
    vFkt_E66AlarmbloeckeZuruecksetzen();
    vFkt_E66AktualisierungZuruecksetzen();
    const bool remote = data[0] & 0x01;
    sio_remote = remote;
    can_bereit_flag = 1;
    CanopenPruefstand p(1, registriere);
    E66Init();
    if (data[0] & 0x08) {
        p.nmt(1, 1);
        p.schritt(2);
    }
    std::vector<T_INTEGER16> vorher(PARAMETER_MAX_2);
    for (int i = 0; i < PARAMETER_MAX_2; ++i)
        vorher[i] = rz[0].anz_parameter[i];

    size_t i = 1;
    while (i < size) {
        const uint8_t art = data[i++];
        switch (art & 3) {
        case 0: {
            if (i + 4 > size)
                return 0;
            const CO_OD_entry_t &e = eintrag(data + i);
            const uint8_t sub = uint8_t(data[i + 2] % (e.maxSubIndex + 2));
            size_t n = data[i + 3] % 72;
            i += 4;
            if (n > size - i)
                n = size - i;
            const std::vector<uint8_t> wert(data + i, data + i + n);
            i += n;
            p.sdoSchreiben(e.index, sub, wert, (art & 4) != 0);
            break;
        }
        case 1: {
            if (i >= size)
                return 0;
            const uint8_t n = data[i++] % 9;
            std::vector<uint8_t> d;
            for (uint8_t k = 0; k < n && i < size; ++k)
                d.push_back(data[i++]);
            p.senden(uint32_t(0x200 + 0x100 * ((art >> 2) & 3) + 1), d);
            p.schritt(2);
            break;
        }
        case 2:
            for (int k = 0; k < 1 + (art >> 2) % 8; ++k) {
                p.schritt(100);
                sio_idle_9(nullptr);
            }
            break;
        case 3: {
            if (i + 3 > size)
                return 0;
            const CO_OD_entry_t &e = eintrag(data + i);
            std::vector<uint8_t> w;
            p.sdoLesen(e.index, data[i + 2], w);
            i += 3;
            break;
        }
        }
        for (T_INTEGER16 index : GEPRUEFT) {
            if (remote && check_scan_grenzen(index, 0, para(index)) != 0 && para(index) != vorher[index])
                std::abort();
        }
        if (para(MODUS_PUMPE) < 0 || para(MODUS_PUMPE) > 4 || para(SENSOR_STATUS) < 0 || para(SENSOR_STATUS) > 2)
            std::abort();
        if (!remote) {
            for (int k = 0; k < PARAMETER_MAX_2; ++k) {
                if (rz[0].anz_parameter[k] != vorher[k])
                    std::abort();
            }
        }
    }
    return 0;
}
