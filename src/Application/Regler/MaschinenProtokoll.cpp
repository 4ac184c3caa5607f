#include "Application/Regler/MaschinenProtokoll.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/TqbEinh.h"
#include "global.h"

#include <algorithm>
#include <cstdio>

std::atomic<T_UNSIGNED8> u8_ArburgReceiveState{ARBURG_RECEIVE_DEVICE_ADR};
std::atomic<T_UNSIGNED16> u16_ArburgBlockLength{0};
std::atomic<T_UNSIGNED8> u8_RxIndex{0};
std::atomic<T_UNSIGNED8> u8_ArburgPruefsumme{0};
std::atomic<T_INTEGER16> iArburgSioZone{0};
std::atomic<bool> b_ArburgReceiveEnable{false};
std::atomic<bool> b_ArburgTimeoutOff{false};
std::atomic<T_UNSIGNED8> u8_ArburgBlockStatus{0};
T_INTEGER8 u8_ArburgCharTimeout = 0;

namespace {

constexpr T_UNSIGNED16 MIN_LAENGE = 6;         // address, three length characters, checksum
constexpr T_UNSIGNED16 MAX_LAENGE = 167;
constexpr T_UNSIGNED16 ANFRAGE_LAENGE = 14;    // the shortest request
constexpr T_UNSIGNED16 ANFRAGE_LAENGE_FLUSS = 18; // with the flow set point
constexpr int KREISE = 16;

// General status byte.
enum : T_UNSIGNED8 {
    ST_GRUND = 0x60,
    ST_NICHT_REMOTE = 0x01,
    ST_NICHT_EXTERN = 0x02, // kept by the sensor selection
    ST_SOLLWERT_GRENZE = 0x04,
    ST_ALARM = 0x10,
};
constexpr T_UNSIGNED8 AL1_BITS = 0x39; // sensor, level, flow, temperature
constexpr T_UNSIGNED8 AL2_BITS = 0x3F;
constexpr T_UNSIGNED8 AL2_NACHFUELLEN = 0x20;
constexpr T_UNSIGNED8 AL_GRUND = 0x40;

bool istZiffer(T_UNSIGNED8 c) { return c >= '0' && c <= '9'; }

bool einheitGefuehrt() { return konf(KONF_TEMPERIERGERAET); }

// The distributor circuit zone Z of the window stands for, or -1 for the
// unit itself.
int Kreis(T_INTEGER16 z)
{
    return einheitGefuehrt() ? z - 1 : z;
}

bool istEinheit(T_INTEGER16 z) { return Kreis(z) < 0; }

// The checksum's two characters for SUMME.
void PruefsummeSchreiben(T_UNSIGNED8 *p, T_UNSIGNED8 summe)
{
    p[0] = static_cast<T_UNSIGNED8>(0x30 + (summe >> 4));
    p[1] = static_cast<T_UNSIGNED8>(0x30 + (summe & 0x0F));
}

T_UNSIGNED8 Summe(const T_UNSIGNED8 *p, int n)
{
    T_UNSIGNED8 s = 0;
    for (int i = 0; i < n; ++i)
        s = static_cast<T_UNSIGNED8>(s + p[i]);
    return s;
}

// A value field: exactly four characters; what "%04d" cannot show in four
// is clamped, so that the reply keeps its layout.
void Feld(T_UNSIGNED8 *p, T_INTEGER32 wert)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04d", static_cast<int>(std::clamp<T_INTEGER32>(wert, -999, 9999)));
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<T_UNSIGNED8>(text[i]);
}

// Set point field: four digits, or "-" and three digits.
bool SollwertFeldGueltig(const T_UNSIGNED8 *p)
{
    if (!istZiffer(p[1]) || !istZiffer(p[2]) || !istZiffer(p[3]))
        return false;
    return istZiffer(p[0]) || p[0] == '-';
}

bool VierZiffern(const T_UNSIGNED8 *p)
{
    return istZiffer(p[0]) && istZiffer(p[1]) && istZiffer(p[2]) && istZiffer(p[3]);
}

bool BuchstabeGueltig(T_UNSIGNED8 c, bool einheit)
{
    switch (c) {
    case 'p': case 'r':
        return true;
    case 'a': case 's': case 'k': case 'o':
        return einheit;
    default:
        return false;
    }
}

// Whether the block's content may be taken; every check is made before
// anything of it acts.
bool BlockGueltig(const T_UNSIGNED8 *rx, T_UNSIGNED16 laenge, T_INTEGER16 z)
{
    if (laenge < ANFRAGE_LAENGE)
        return false;
    if (rx[4] != 'A' && rx[4] != 'q')
        return false;
    if (!SollwertFeldGueltig(rx + 5))
        return false;
    if (rx[9] < 0x60 || rx[9] > 0x6A)
        return false;
    if (!BuchstabeGueltig(rx[10], istEinheit(z)))
        return false;
    if (rx[11] != '!' && rx[11] != ' ')
        return false;
    if (rx[11] == '!' && para(SIO_PROTOKOLL) == 4)
        return laenge >= ANFRAGE_LAENGE_FLUSS && VierZiffern(rx + 12);
    return true;
}

// Set point of the unit zone, 0.1 degC: its limit check is reported in the
// general byte whatever the release; it is written while remote. True when
// the store could not take it (nothing changed).
bool Sollwert(T_INTEGER16 zehntel)
{
    // Converted into the unit in force and written as one step.
    const cEinheitenWarten warten(SOLLWERT1);
    const T_INTEGER16 wert = celsius_to_akt(zehntel, TRUE, para(GRAD_C_F) == 2, FALSE);
    const T_INTEGER16 grenze = check_scan_grenzen(SOLLWERT1, 0, wert);
    i16ErrHiLoSollwertSchnittstelle = grenze;
    if (grenze != 0) {
        arburg_st_allgemein.fetch_or(ST_SOLLWERT_GRENZE);
        return false;
    }
    arburg_st_allgemein.fetch_and(static_cast<T_UNSIGNED8>(~ST_SOLLWERT_GRENZE));
    return sio_remote && put_parameter(SOLLWERT1, 0, wert, SPEICHERN_ODER_ABLEHNEN, FALSE);
}

void OptimierungBeenden()
{
    if (rz[0].optphase != 0) {
        rz[0].optphase = 0;
        put_parameter(OPTIMIERUNG, 0, 0, NUR_RAM, FALSE);
    }
}

// The command letter of the unit zone, while remote.
void Befehl(T_UNSIGNED8 c)
{
    if (!sio_remote)
        return;
    regel_zone &r0 = rz[0];
    switch (c) {
    case 'a':
    case 's':
        arburg_change_start = 1;
        arburg_change_stop = 0;
        break;
    case 'k':
        arburg_off_60_start = 1;
        break;
    case 'o':
        if (!(r0.status_betriebsart & KONF_ZWEIPUNKT) && !off_60_flag && !change_flag && r0.optphase == 0) {
            put_parameter(OPTIMIERUNG, 0, 1, NUR_RAM, FALSE);
            r0.optphase = 1;
            r0.status_err.fetch_and(static_cast<T_UNSIGNED8>(~0x08));
        }
        break;
    case 'p':
        put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN, false, true);
        update_status(0);
        break;
    case 'r':
        // A refused switch-on ends neither an emptying nor the
        // self-optimisation.
        bFkt_EinschaltenMit(QUELLE_SCHNITTSTELLE, SPEICHERN, [] {
            arburg_change_start = 0;
            arburg_change_stop = 1;
            OptimierungBeenden();
        });
        update_status(0);
        break;
    default:
        break;
    }
}

// Flow set point (SIO_PROTOKOLL 4, unit zone), as akt_to_l_min gives flows.
// True when the store could not take it.
bool FlussSollwert(T_INTEGER16 wert)
{
    const cEinheitenWarten warten(PUMPE_DURCHFLUSS_WERT);
    const T_INTEGER16 v = l_min_to_akt(wert);
    if (check_scan_grenzen(PUMPE_DURCHFLUSS_WERT, 0, v) != 0 || !sio_remote)
        return false;
    return put_parameter(MODUS_PUMPE, 0, 1, SPEICHERN_ODER_ABLEHNEN, FALSE)
           || put_parameter(PUMPE_DURCHFLUSS_WERT, 0, v, SPEICHERN_ODER_ABLEHNEN, FALSE);
}

// The output of zone Z in percent.
T_INTEGER16 Ausgang(T_INTEGER16 z)
{
    const int k = Kreis(z);
    if (k < 0)
        return static_cast<T_INTEGER16>(para(Y_AKT));
    return static_cast<T_INTEGER16>((get_parameter(Y_AKT_X, static_cast<T_INTEGER16>(k), LESE_RAM) + 5) / 10);
}

// The three status bytes of zone Z, each stored back into its global.
void StatusBytes(T_UNSIGNED8 *p, T_INTEGER16 z)
{
    const T_UNSIGNED8 al1 = static_cast<T_UNSIGNED8>(AL_GRUND | (arburg_st_al1[z] & AL1_BITS));
    const T_UNSIGNED8 al2 = static_cast<T_UNSIGNED8>(AL_GRUND | (arburg_st_al2 & AL2_BITS));
    T_UNSIGNED8 allgemein = static_cast<T_UNSIGNED8>(ST_GRUND | (arburg_st_allgemein & (ST_NICHT_EXTERN | ST_SOLLWERT_GRENZE)));
    if (!sio_remote)
        allgemein |= ST_NICHT_REMOTE;
    if ((al1 & AL1_BITS) || (al2 & AL2_BITS & ~AL2_NACHFUELLEN))
        allgemein |= ST_ALARM;
    arburg_st_allgemein = allgemein;
    arburg_st_al1[z] = al1;
    arburg_st_al2 = al2;
    p[0] = allgemein;
    p[1] = al1;
    p[2] = al2;
}

void Senden(TimingWindow *AktWindow, T_UNSIGNED32 n)
{
    vFkt_SioSenden(AktWindow, n, &SioStd);
}

// Claims the NAK of a faulty block; true for the one caller that sends it.
bool NakBeanspruchen()
{
    T_UNSIGNED8 s = u8_ArburgBlockStatus;
    do {
        if (!(s & ARBURG_RX_ERROR) || (s & ARBURG_NAK_VERGEBEN))
            return false;
    } while (!u8_ArburgBlockStatus.compare_exchange_weak(s, static_cast<T_UNSIGNED8>(s | ARBURG_NAK_VERGEBEN)));
    return true;
}

void Abbrechen()
{
    b_ArburgReceiveEnable = false;
    u8_ArburgReceiveState = ARBURG_RECEIVE_WAIT;
}

void Fehler()
{
    u8_ArburgBlockStatus.fetch_or(ARBURG_RX_ERROR);
    Abbrechen();
}

// The block has reached its length: checksum over bytes 0..L-3.
void BlockKomplett(T_UNSIGNED16 laenge)
{
    const T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    const T_UNSIGNED8 summe =
        static_cast<T_UNSIGNED8>(u8_ArburgPruefsumme - rx[laenge - 2] - rx[laenge - 1]);
    const T_UNSIGNED8 erwartet = static_cast<T_UNSIGNED8>((rx[laenge - 2] << 4) + (rx[laenge - 1] & 0x0F));
    T_UNSIGNED8 status = ARBURG_BLOCK_READY;
    if (summe == erwartet)
        b_ArburgTimeoutOff = true;
    else
        status |= ARBURG_RX_ERROR;
    Abbrechen();
    u8_ArburgBlockStatus.fetch_or(status);
}

// The window of address characters [first, second) from int_geraete_adr;
// a zone the unit cannot stand for is not answered.
bool ImFenster(T_UNSIGNED8 c, T_INTEGER16 *zone)
{
    const T_UNSIGNED8 erstes = int_geraete_adr[0];
    const T_UNSIGNED8 zweites = int_geraete_adr[1];
    if (c < erstes || c >= zweites)
        return false;
    const T_INTEGER16 z = static_cast<T_INTEGER16>(c - erstes);
    if (z >= ARBURG_ST_AL1_EINTRAEGE || Kreis(z) >= KREISE)
        return false;
    *zone = z;
    return true;
}

} // namespace

void SioGetChar_ArburgProtokoll(T_UNSIGNED8 c)
{
    T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    if (b_ArburgReceiveEnable) {
        if (c < 0x20 || c > 0x7F) {
            Abbrechen(); // silently: the time-out resets the receiver
            return;
        }
        // An 8-bit index cannot leave the 261-byte buffer; a block ends at
        // its length of at most 167.
        const T_UNSIGNED8 i = u8_RxIndex;
        rx[i] = c;
        u8_RxIndex = static_cast<T_UNSIGNED8>(i + 1);
        u8_ArburgPruefsumme = static_cast<T_UNSIGNED8>(u8_ArburgPruefsumme + c);
    }
    switch (u8_ArburgReceiveState) {
    case ARBURG_RECEIVE_DEVICE_ADR: {
        const T_INTEGER32 P = para(SIO_PROTOKOLL);
        T_INTEGER16 z = 0;
        if (P < 1 || P > 5 || !ImFenster(c, &z))
            return;
        rx[0] = c;
        u8_RxIndex = 1;
        u8_ArburgPruefsumme = c;
        iArburgSioZone = z;
        u16_ArburgBlockLength = 0;
        b_ArburgReceiveEnable = true;
        u8_ArburgReceiveState = ARBURG_RECEIVE_BLOCKLENGTH_0;
        return;
    }
    case ARBURG_RECEIVE_BLOCKLENGTH_0:
    case ARBURG_RECEIVE_BLOCKLENGTH_1:
    case ARBURG_RECEIVE_BLOCKLENGTH_2: {
        if (c < 0x30 || c > 0x3F) {
            Fehler();
            return;
        }
        const T_UNSIGNED16 l = static_cast<T_UNSIGNED16>((u16_ArburgBlockLength << 4) | (c & 0x0F));
        u16_ArburgBlockLength = l;
        if (u8_ArburgReceiveState != ARBURG_RECEIVE_BLOCKLENGTH_2) {
            u8_ArburgReceiveState = static_cast<T_UNSIGNED8>(u8_ArburgReceiveState + 1);
            return;
        }
        if (l < 1 || l > MAX_LAENGE) {
            Abbrechen(); // dropped without a NAK
            return;
        }
        if (l < MIN_LAENGE) {
            // Too short to hold its own checksum: refused once the line is quiet.
            Fehler();
            return;
        }
        u8_ArburgReceiveState = ARBURG_RECEIVE_DATA;
        return;
    }
    case ARBURG_RECEIVE_DATA: {
        const T_UNSIGNED16 l = u16_ArburgBlockLength;
        if (u8_RxIndex >= l)
            BlockKomplett(l);
        return;
    }
    default:
        Abbrechen();
        return;
    }
}

void vFkt_ArburgMSInterrupt()
{
    if (b_ArburgTimeoutOff.exchange(false)) {
        u8_ArburgCharTimeout = 0;
        return;
    }
    const T_INTEGER8 t = u8_ArburgCharTimeout;
    if (t == 1) {
        const T_UNSIGNED8 s = u8_ArburgBlockStatus;
        if (s & ARBURG_RX_ERROR) {
            if (NakBeanspruchen())
                arburg_nak_message(TimeWindow);
        } else if (!(s & (ARBURG_BLOCK_READY | ARBURG_IN_AUSWERTUNG))) {
            // A good block waiting or being answered is left to its reply,
            // which resets the receiver.
            vFkt_ArburgReset();
        }
    }
    if (t > 0)
        u8_ArburgCharTimeout = static_cast<T_INTEGER8>(t - 1);
}

void sio_arburg(TimingWindow *AktWindow)
{
    T_UNSIGNED8 s = u8_ArburgBlockStatus;
    T_UNSIGNED8 neu;
    do {
        if (!(s & ARBURG_BLOCK_READY))
            return;
        neu = static_cast<T_UNSIGNED8>(s & ~ARBURG_BLOCK_READY);
        if (!(s & ARBURG_RX_ERROR))
            neu |= ARBURG_IN_AUSWERTUNG;
    } while (!u8_ArburgBlockStatus.compare_exchange_weak(s, neu));
    if (s & ARBURG_RX_ERROR) {
        if (NakBeanspruchen())
            arburg_nak_message(AktWindow);
        return;
    }
    const T_INTEGER32 P = para(SIO_PROTOKOLL);
    if (P >= 1 && P <= 5)
        arburg_blockauswerten_temperiergeraet(AktWindow);
    else
        vFkt_ArburgReset();
}

void arburg_blockauswerten_temperiergeraet(TimingWindow *AktWindow)
{
    const T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    const T_UNSIGNED16 laenge = std::min<T_UNSIGNED16>(u16_ArburgBlockLength, MAX_LAENGE);
    const T_INTEGER16 z = iArburgSioZone;
    if (z < 0 || z >= ARBURG_ST_AL1_EINTRAEGE || Kreis(z) >= KREISE || !BlockGueltig(rx, laenge, z)) {
        arburg_nak_message(AktWindow);
        return;
    }
    const bool einheit = istEinheit(z);
    const T_UNSIGNED8 typ = rx[4];
    const T_UNSIGNED8 buchstabe = rx[10];
    const bool fluss = rx[11] == '!';

    if (einheit) {
        // A value the store cannot take now ends the block with a NAK (what
        // was taken before it stays); the machine repeats it.
        if (Sollwert(atoi51(rx + 5, 4)) || (fluss && para(SIO_PROTOKOLL) == 4 && FlussSollwert(atoi51(rx + 12, 4)))) {
            arburg_nak_message(AktWindow);
            return;
        }
        Befehl(buchstabe);
    } else {
        // A circuit takes no set point; "p" and "r" are accepted and do nothing.
        arburg_st_allgemein.fetch_and(static_cast<T_UNSIGNED8>(~ST_SOLLWERT_GRENZE));
    }
    const char regler = ArburgReglerBuchstabe(static_cast<char>(buchstabe));

    T_UNSIGNED8 *tx = SioStd.sio_sndbuf;
    const bool aus = buchstabe == 'p' || !ses_ein_flag;
    const T_UNSIGNED16 l = static_cast<T_UNSIGNED16>(19 + (fluss ? 4 : 0) + (typ == 'q' ? 4 : 0));
    tx[0] = static_cast<T_UNSIGNED8>(rx[0] & 0x7F);
    tx[1] = static_cast<T_UNSIGNED8>(0x30 + (l >> 8));
    tx[2] = static_cast<T_UNSIGNED8>(0x30 + ((l >> 4) & 0x0F));
    tx[3] = static_cast<T_UNSIGNED8>(0x30 + (l & 0x0F));
    tx[4] = typ;
    Feld(tx + 5, i16GetTemperatur(z));
    Feld(tx + 9, aus ? 0 : Ausgang(z));
    int i = 13;
    if (fluss) {
        Feld(tx + i, aus ? 0 : i16GetDurchFluss(z));
        i += 4;
    }
    StatusBytes(tx + i, z);
    i += 3;
    tx[i++] = static_cast<T_UNSIGNED8>(regler);
    if (typ == 'q') {
        Feld(tx + i, i16GetDurchFluss(z));
        i += 4;
    }
    PruefsummeSchreiben(tx + i, Summe(tx, i));
    Senden(AktWindow, l);
}

void arburg_nak_message(TimingWindow *AktWindow)
{
    T_UNSIGNED8 *tx = SioStd.sio_sndbuf;
    tx[0] = static_cast<T_UNSIGNED8>(0x30 + para(SIO_ADRESSE));
    tx[1] = '0';
    tx[2] = '0';
    tx[3] = '7';
    tx[4] = 0x7F;
    PruefsummeSchreiben(tx + 5, Summe(tx, 5));
    Senden(AktWindow, 7);
}

void vFkt_ArburgReset()
{
    u8_ArburgReceiveState = ARBURG_RECEIVE_DEVICE_ADR;
    u16_ArburgBlockLength = 0;
    u8_RxIndex = 0;
    b_ArburgReceiveEnable = false;
    u8_ArburgBlockStatus = 0;
    b_PinTxdIntern = true;
}

void vFkt_InitSioArburg()
{
    vFkt_ArburgReset();
}

T_INTEGER16 atoi51(const T_UNSIGNED8 *text, T_UNSIGNED8 length)
{
    int i = 0;
    while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negativ = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negativ = text[i] == '-';
        ++i;
    }
    T_INTEGER32 wert = 0;
    for (; i < length && istZiffer(text[i]); ++i)
        wert = std::min<T_INTEGER32>(wert * 10 + (text[i] - '0'), 32767);
    return static_cast<T_INTEGER16>(negativ ? -wert : wert);
}

T_INTEGER16 i16GetTemperatur(T_INTEGER16 zone)
{
    const int k = Kreis(zone);
    const T_INTEGER32 wert = k < 0 ? para(ISTWERT) : get_parameter(IST_TEMP_CIR_X, static_cast<T_INTEGER16>(k), LESE_RAM);
    return akt_to_celsius(static_cast<T_INTEGER16>(wert), para(GRAD_C_F) == 2, TRUE, FALSE);
}

T_INTEGER16 i16GetDurchFluss(T_INTEGER16 zone)
{
    const int k = Kreis(zone);
    const T_INTEGER32 wert =
        k < 0 ? para(ISTWERT_DURCHFLUSS) : get_parameter(IST_FLOW_X, static_cast<T_INTEGER16>(k), LESE_RAM);
    return akt_to_l_min(static_cast<T_INTEGER16>(wert));
}

char ArburgReglerBuchstabe(char anfrage)
{
    char b;
    if (para(CONTROL_ON) == 0) {
        b = 'p';
        arburg_change_start = 0;
        arburg_change_stop = 0;
        arburg_off_60_start = 0;
    } else if (change_aktiv) {
        b = anfrage == 's' ? 's' : (change_flag ? 'a' : 'p');
    } else if (off_60_flag || fo_60_flag) {
        b = 'k';
    } else if (rz[0].optphase != 0) {
        b = 'o';
    } else {
        b = 'r';
    }
    arburg_st_regler = static_cast<T_UNSIGNED8>(b);
    return b;
}

void vArburgZuruecksetzen()
{
    vFkt_ArburgReset();
    u8_ArburgPruefsumme = 0;
    iArburgSioZone = 0;
    b_ArburgTimeoutOff = false;
    u8_ArburgCharTimeout = 0;
}
