/*
 * Puts the process-wide state of the unit into a known start position and then drives the node
 * through the bench with SDO, NMT and PDO traffic. The constructor does the reset while the first
 * argument for the base class is evaluated, and hands over registriere for the base class to
 * register the callbacks. schreiben and lesen turn signed values into SDO bytes and back.
 * operational, refresh and rpdo also step the bench, so that the stack has had time to run when
 * they return.
 */
#include "support/E66Pruefstand.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Aktualisierung.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Alarmbloecke.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Callbacks.h"
#include "Application/Regler/CANopenNodeBindings/CAN_E66/E66Objekte.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/SioProtokolle.h"
#include "support/ParameterUmgebung.h"

namespace {

// Runs before the bench's first stack initialisation.
bool Ausgangszustand(bool remote)
{
    vFkt_E66ObjekteZuruecksetzen(); // first: the parameter reset mirrors the stored values
    SetzeParameterZurueck();
    vAlarmeAufStartZustand();
    vFkt_E66AlarmbloeckeZuruecksetzen();
    vFkt_E66AktualisierungZuruecksetzen();
    E66Init();
    sio_remote = remote;
    ses_ein_flag = false;
    off_60_flag = false;
    change_flag = false;
    bSammelAlarm = false;
    ati_alarm_flag = false;
    arburg_change_start = 0;
    arburg_change_stop = 0;
    arburg_off_60_start = 0;
    ucSioTaktFlag = 0;
    err8 = 0;
    can_bereit_flag = 1;
    // A unit ready to be switched on: the machine's release closed, the
    // mains and the limiter sound.
    u16ExtKontakte = 0x0001;
    status_power_good = true;
    status_lock_stb = false;
    return remote;
}

void registriere() { E66CallbacksRegistrieren(CO->SDO[0]); }

} // namespace

// The state is set before the base class initialises the stack.
E66Pruefstand::E66Pruefstand(bool remote) : CanopenPruefstand((Ausgangszustand(remote), 1), registriere) {}

uint32_t E66Pruefstand::schreiben(uint16_t index, uint8_t sub, int32_t wert, int bytes)
{
    return schreibenU32(index, sub, uint32_t(wert), bytes);
}

int32_t E66Pruefstand::lesen(uint16_t index, uint8_t sub, uint32_t *abbruch)
{
    std::vector<uint8_t> w;
    const uint32_t r = sdoLesen(index, sub, w);
    if (abbruch)
        *abbruch = r;
    // INT32_MIN stands for an abort as well as for an answer without data; a caller that must tell
    // the two apart passes ABBRUCH.
    if (r != 0 || w.empty())
        return INT32_MIN;
    switch (w.size()) {
    case 1: return w[0];
    // Low byte first with the sign kept: FE FF becomes 0xFFFE, so -2, while a single byte FE stays
    // 254.
    case 2: return int16_t(w[0] | w[1] << 8);
    default: return int32_t(CO_getUint32(w.data()));
    }
}

void E66Pruefstand::operational()
{
    nmt(1, uint8_t(nodeId()));
    schritt(2);
}

void E66Pruefstand::refresh(int n)
{
    for (int i = 0; i < n; ++i) {
        schritt(100);
        sio_idle_9(nullptr);
    }
}

void E66Pruefstand::rpdo(int n, std::vector<uint8_t> daten)
{
    // The identifier rises by 0x100 per RPDO: for node 5, RPDO 1 goes out as 0x205 and RPDO 4 as
    // 0x505.
    senden(uint32_t(0x100 + 0x100 * n + nodeId()), std::move(daten));
    schritt(2);
}
