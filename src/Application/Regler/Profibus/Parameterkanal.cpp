/*
 * Serves eight-byte parameter requests from a fieldbus master. DpBlockAuswerten decodes the block
 * and holds it, then passes a read to Lesen and a write through Schreiben to DpPutData, which
 * hands the controller status on to DpPutStatus. The outcome lands in ucDpKonfigKanalAntwort and
 * iDpKanalErgebnis. A held read or write is carried out again when its bytes change or blink_flag
 * flips, not on each call. storemode has to be set before the write, because DpPutData takes the
 * storage mode from it.
 */
#include "Application/Regler/Profibus/Parameterkanal.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"

#include <cstdint>
#include <cstring>

T_UNSIGNED8 ucDpKonfigKanalAntwort[8] = {};
// -1 after a successful read, otherwise the code last given to DpSIOError, with 0 for a successful
// write and at the start.
T_INTEGER16 iDpKanalErgebnis = 0;

namespace {

enum : T_UNSIGNED8 { BEFEHL_LESEN = 0x10, BEFEHL_RAM = 0x20, BEFEHL_EEPROM = 0x21 };

enum : T_UNSIGNED8 {
    KANAL_OK = 0,
    KANAL_BEFEHL = 3,
    KANAL_WERT = 4,
    KANAL_ZONE = 5,
    KANAL_NUR_LESEN = 6,
    KANAL_LOKAL = 7,
    KANAL_GESPERRT = 8,
    KANAL_VERWEIGERT = 9, // refused in the present state (a self-optimisation, a switch-on, a language)
    KANAL_SPEICHERFEHLER = 254,
};

// The last request held; from start an all-zero request (zone byte 0).
struct sGehalten {
    T_UNSIGNED8 roh[8];
    bool ucZyklus;
    T_UNSIGNED8 ucCount, ucZone, ucBefehl;
    T_UNSIGNED16 uiParacode;
    T_INTEGER16 iWert;
    T_INTEGER8 cExp;
    T_INTEGER16 iIndex;
};
// The zone 0xFF is what a zone byte of 0 decodes to, so this state agrees with the all-zero raw
// bytes.
const sGehalten ANFANG = {{}, false, 0, 0xFF, 0, 0, 0, 0, -1};
sGehalten gehalten = ANFANG;

// The code list row of the held code, or null when it grants no fieldbus
// access.
const sSioParaCodeZuordnung *Zeile()
{
    const T_INTEGER16 i = SearchParaCodeListenIndex(0, gehalten.uiParacode, 0);
    const sSioParaCodeZuordnung &z = SioParaCodeListe[i];
    if (!(z.u8SioStatus & (SIO_LESEN_FELDBUS | SIO_SCHREIBEN_FELDBUS)))
        return nullptr;
    gehalten.iIndex = z.i16ParaIndex;
    return &z;
}

void Lesen()
{
    const sSioParaCodeZuordnung *z = Zeile();
    if (!z || !(z->u8SioStatus & SIO_LESEN_FELDBUS)) {
        DpSIOError(KANAL_GESPERRT);
        return;
    }
    const T_INTEGER16 wert = T_INTEGER16(get_parameter(gehalten.iIndex, gehalten.ucZone, LESE_RAM));
    ucDpKonfigKanalAntwort[3] = T_UNSIGNED8(gehalten.uiParacode >> 8);
    ucDpKonfigKanalAntwort[4] = T_UNSIGNED8(gehalten.uiParacode & 0xFF);
    ucDpKonfigKanalAntwort[5] = T_UNSIGNED8(T_UNSIGNED16(wert) >> 8);
    ucDpKonfigKanalAntwort[6] = T_UNSIGNED8(wert & 0xFF);
    ucDpKonfigKanalAntwort[7] = T_UNSIGNED8(i8Fkt_GetScanExp(gehalten.iIndex));
    iDpKanalErgebnis = -1;
}

void Schreiben(bool neuNachBytes)
{
    // Local operation is reported before the code is looked up, so the master gets KANAL_LOKAL
    // even for a code it may not write.
    if (!sio_remote) {
        DpSIOError(KANAL_LOKAL);
        return;
    }
    const sSioParaCodeZuordnung *z = Zeile();
    if (!z) {
        DpSIOError(KANAL_GESPERRT);
        return;
    }
    if (!(z->u8SioStatus & SIO_SCHREIBEN_FELDBUS)) {
        DpSIOError(KANAL_NUR_LESEN);
        return;
    }
    // Success takes this path too: KANAL_OK leaves bytes 3 to 7 of the answer at 0.
    DpSIOError(DpPutData(gehalten.iIndex, T_INTEGER8(gehalten.ucZone), gehalten.iWert, gehalten.cExp, neuNachBytes));
}

} // namespace

void DpSIOError(T_UNSIGNED8 code)
{
    ucDpKonfigKanalAntwort[3] = 0;
    ucDpKonfigKanalAntwort[4] = code;
    ucDpKonfigKanalAntwort[5] = 0;
    ucDpKonfigKanalAntwort[6] = 0;
    ucDpKonfigKanalAntwort[7] = 0;
    iDpKanalErgebnis = code;
}

void DpBlockAuswerten(const T_UNSIGNED8 *p)
{
    const bool phase = blink_flag;
    // Compared before the copy below overwrites the held bytes. Kept apart from neu because a
    // repeat caused by blink_flag alone leaves ucDpOptSio as it is, while an accepted write with
    // changed bytes clears it.
    const bool neuNachBytes = std::memcmp(p, gehalten.roh, 8) != 0;
    const bool neu = neuNachBytes || phase != gehalten.ucZyklus;
    if (neu) {
        std::memcpy(gehalten.roh, p, 8);
        gehalten.ucZyklus = phase;
        gehalten.ucCount = p[0];
        // The master counts zones from 1; a byte of 0 wraps to 255 and meets the bound test below.
        gehalten.ucZone = T_UNSIGNED8(p[1] - 1);
        gehalten.ucBefehl = p[2];
        gehalten.uiParacode = T_UNSIGNED16((p[3] << 8) | p[4]);
        gehalten.iWert = T_INTEGER16(T_UNSIGNED16((p[5] << 8) | p[6]));
        gehalten.cExp = T_INTEGER8(p[7]);
        std::memcpy(ucDpKonfigKanalAntwort, p, 3);
    }
    if (gehalten.ucZone >= zone_max_display) {
        DpSIOError(KANAL_ZONE);
        return;
    }
    storemode = 0;
    switch (gehalten.ucBefehl) {
    case BEFEHL_LESEN:
        if (neu)
            Lesen();
        break;
    case BEFEHL_EEPROM:
        storemode = 1;
        [[fallthrough]];
    case BEFEHL_RAM:
        if (neu)
            Schreiben(neuNachBytes);
        break;
    default:
        DpSIOError(KANAL_BEFEHL);
        break;
    }
}

T_UNSIGNED8 DpPutData(T_INTEGER16 index, T_INTEGER8 zone, T_INTEGER16 wert, T_INTEGER16 exponent, bool optLatch)
{
    if (index == CONTROLLER_STATUS)
        return exponent != 0 ? T_UNSIGNED8(KANAL_WERT) : DpPutStatus(zone, wert);
    if (exponent < 0 || exponent > 5)
        return KANAL_WERT;
    // Checked and written in the unit in force, after a unit change another
    // thread is making.
    const cEinheitenWarten warten(index);
    // In 64 bits: five steps up from 32767 do not fit 32.
    const int dezimalen = i8Fkt_GetScanExp(index);
    // Brings the value to the parameter's number of decimals: 12 with exponent 0 becomes 120 for
    // one decimal, and 1234 with exponent 2 becomes 123, the rest being cut off.
    int64_t v = wert;
    int e = exponent;
    for (int n = 0; e > dezimalen && n < 5; ++n, --e)
        v /= 10;
    for (int n = 0; e < dezimalen && n < 5; ++n, ++e)
        v *= 10;
    // -32768 is refused as well, and the casts to T_INTEGER16 below lose nothing.
    if (v < -32767 || v > 32767)
        return KANAL_WERT;
    if (index == SP_MAX && v < get_parameter(SOLLWERT_AKT, zone, LESE_RAM))
        return KANAL_WERT;
    if (index == OPTIMIERUNG)
        return KANAL_GESPERRT;
    if (check_scan_grenzen(index, T_UNSIGNED8(zone), T_INTEGER32(v)) != 0)
        return KANAL_WERT;
    // A changed value with its own rule first (a switch-on through the
    // unit's switch-on, a language loaded), then with its follow-ups (a
    // unit parameter with its conversion as one step); the same value
    // again only to the store.
    const T_UNSIGNED8 modus = u8Fkt_Ablehnbar(storemode);
    const bool neu = get_parameter(index, zone, LESE_RAM) != v;
    const eEigeneRegel regel = neu ? eFkt_NachEigenerRegel(index, T_INTEGER16(v), modus) : eEigeneRegel::SCHREIBEN;
    if (regel == eEigeneRegel::ABGELEHNT)
        return KANAL_VERWEIGERT;
    if (regel == eEigeneRegel::NICHT_GESPEICHERT)
        return KANAL_SPEICHERFEHLER; // nothing written
    // The result of put_parameter is negated because 0 counts as success there, while
    // bFkt_PutParameterStandard returns true for it.
    const bool genommen = regel == eEigeneRegel::GETAN
                          || (neu ? bFkt_PutParameterStandard(index, zone, T_INTEGER32(v), modus)
                                  : !put_parameter(index, zone, T_INTEGER16(v), modus, FALSE));
    if (!genommen)
        return KANAL_SPEICHERFEHLER; // the store cannot take it now: nothing written
    if (optLatch)
        ucDpOptSio = 0;
    return err8 ? KANAL_SPEICHERFEHLER : KANAL_OK;
}

T_UNSIGNED8 DpPutStatus(T_INTEGER8 zone, T_INTEGER16 wert)
{
    regel_zone *z = get_rzp(zone);
    if (!z)
        return KANAL_WERT;
    const T_UNSIGNED8 b = T_UNSIGNED8(wert & 0xFF);
    // Bits 0x02 and 0x08 are taken as levels, so a write that leaves them clear ends the
    // optimisation and resets SP_SWITCH; 0x10 and 0x80 act just when set. Writing 0x0A asks for
    // both levels at once.
    if (b & 0x02) {
        if (z->optphase == 0 && z->opt_sio == 0) {
            // Refusal leaves before any bit is applied, so SP_SWITCH and the error flags keep
            // their values.
            if ((rz[0].status_regler & 0x40) || !OptErlaubt(zone))
                return KANAL_VERWEIGERT;
            z->opt_sio = 1;
            z->optphase = 1;
            z->anz_parameter[OPTIMIERUNG] = 1;
        }
    } else {
        z->opt_sio = 0;
        z->optphase = 0;
        z->anz_parameter[OPTIMIERUNG] = 0;
    }
    z->anz_parameter[SP_SWITCH] = (b & 0x08) ? 1 : 0;
    if (b & 0x10)
        rz[0].status_err &= T_UNSIGNED8(~0x08);
    if (b & 0x80)
        err8 = 0;
    return KANAL_OK;
}

void vDpKanalZuruecksetzen()
{
    // ucZyklus returns to false, so the next block counts as new if blink_flag is set, even when
    // its bytes are all zero.
    gehalten = ANFANG;
    iDpKanalErgebnis = 0;
    std::memset(ucDpKonfigKanalAntwort, 0, sizeof ucDpKonfigKanalAntwort);
}
