#include "Application/Regler/ModbusRtu.h"

#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Tools/Log.h"

std::atomic<T_INTEGER16> iMBOperationalMode{'p'};
std::atomic<T_INTEGER16> iMBStatusOperationalFeedback{0x01};
std::atomic<T_INTEGER16> iMBAlarm1Alarm2Feedback{0};
std::atomic<T_INTEGER16> i16MB_IstwertRuecklauf{0};
std::atomic<T_INTEGER16> i16MB_IstwertExtern{0};
std::atomic<T_UNSIGNED8> u8_MB_SteuerWortError{0};
std::atomic<T_UNSIGNED8> u8_MB_TSOLL1Error{0};

std::atomic<T_INTEGER16> MB_blocklaenge{8};
std::atomic<T_UNSIGNED8> MB_rx_receive_flag{0};
std::atomic<T_UNSIGNED8> MB_rx_stille_zaehler{0};
std::atomic<T_UNSIGNED8> u8_RxTimeOutLadeWert{2};
std::atomic<T_UNSIGNED8> u8_TxStilleZeitWert{1};

namespace {

// Idle-thread state of MB_SioIdle.
T_UNSIGNED8 idleSchritt = 0;
std::atomic<void (*)()> statusHaken{nullptr};
T_UNSIGNED8 alarmByte1 = 0;
T_UNSIGNED8 alarmByte2 = 0;

constexpr int MB_MAX_LESEN = 125;    // registers of one FC 3 read
constexpr int MB_MAX_SCHREIBEN = 123; // registers of one FC 16 write
constexpr int MB_MAX_RAHMEN = 256;    // the longest RTU frame
constexpr int MB_MIN_RAHMEN = 4;      // address, function code, CRC
// MB_blocklaenge of a frame that ends when the line goes quiet.
constexpr T_INTEGER16 MB_LAENGE_BIS_STILLE = 0;
const char *const MB_PORT = "ttymxc4";

bool aktiv(eAlarmIndex a) { return AlVar[a].AlarmGesetzt.load(std::memory_order_relaxed) != 0; }

T_UNSIGNED16 wort(const T_UNSIGNED8 *p) { return static_cast<T_UNSIGNED16>(p[0] << 8 | p[1]); }

// The last two of the N bytes are the CRC of the ones before, low byte first.
bool CrcStimmt(const T_UNSIGNED8 *rx, T_UNSIGNED16 n)
{
    return n >= 2 && u16Fkt_MB_Crc16(rx, static_cast<T_UNSIGNED16>(n - 2)) == (rx[n - 2] | rx[n - 1] << 8);
}

void setzeWort(T_UNSIGNED8 *p, T_UNSIGNED16 w)
{
    p[0] = static_cast<T_UNSIGNED8>(w >> 8);
    p[1] = static_cast<T_UNSIGNED8>(w & 0xFF);
}

T_UNSIGNED8 eigeneAdresse() { return static_cast<T_UNSIGNED8>(para(SIO_ADRESSE) & 0xFF); }

bool zehntelGradC(T_INTEGER16 index)
{
    return index == SOLLWERT1 || index == SOLLWERT_SIO || index == ISTWERT_VORLAUF || index == ISTWERT;
}

// A temperature of the unit's unit in 0.1 degC.
T_INTEGER16 inZehntelC(T_INTEGER32 wert)
{
    return akt_to_celsius(static_cast<T_INTEGER16>(wert), para(GRAD_C_F) == 2, TRUE, FALSE);
}

char Betriebsart()
{
    if (para(CONTROL_ON) == 0)
        return 'p';
    if (change_aktiv)
        return 'a';
    if (off_60_flag)
        return 'k';
    if (rz[0].optphase != 0)
        return 'o';
    return 'r';
}

T_UNSIGNED8 AlarmByte1()
{
    T_UNSIGNED8 b = 0;
    if (arburg_st_al1[0] & 0x01)
        b |= 0x01;
    if (aktiv(AL_NIVEAU_MIN))
        b |= 0x08;
    if (aktiv(AL_DURCHFLUSS_MIN) || aktiv(AL_FLOW_STROEMUNGSWAECHTER) || aktiv(AL_DURCHFLUSS_DEFEKT))
        b |= 0x10;
    if (aktiv(AL_LIMIT_LOW) || aktiv(AL_LIMIT_HIGH))
        b |= 0x20;
    return b;
}

T_UNSIGNED8 AlarmByte2()
{
    T_UNSIGNED8 b = 0;
    if (aktiv(AL_MOTORSCHUTZ))
        b |= 0x01;
    if (aktiv(AL_PHASE_FEHLT) || aktiv(AL_FALSCHE_DREHR))
        b |= 0x02;
    if (err8 || AlarmErrorIO_BoardAktiv)
        b |= 0x04;
    return b;
}

// The value a read reports for row ZEILE.
T_INTEGER16 RegisterWert(const MBParameterObd &zeile)
{
    T_INTEGER16 wert;
    if (zeile.PMIndex == INV_PARA_INDEX) {
        wert = zeile.i16_MB_Wert ? zeile.i16_MB_Wert->load() : 0;
    } else {
        const T_INTEGER32 roh = get_parameter(zeile.PMIndex, zeile.iModZone, LESE_RAM);
        wert = zehntelGradC(zeile.PMIndex) ? inZehntelC(roh) : static_cast<T_INTEGER16>(roh);
    }
    if (zeile.MBUsrFkt)
        wert = zeile.MBUsrFkt(3, wert);
    return wert;
}

bool existiert(T_INTEGER32 adresse)
{
    return adresse >= 0 && adresse <= 0xFFFF && MB_GetTabellenIndex(static_cast<T_UNSIGNED16>(adresse)) != MB_OBD_ENDE;
}

// CRC and send of a reply of N bytes built in pBuf's send buffer (N + 2
// with the CRC).
void Antworten(sSioBuf *pBuf, T_UNSIGNED16 n, TimingWindow *AktWindow)
{
    const T_UNSIGNED16 crc = u16Fkt_MB_Crc16(pBuf->sio_sndbuf, n);
    pBuf->sio_sndbuf[n] = static_cast<T_UNSIGNED8>(crc & 0xFF);
    pBuf->sio_sndbuf[n + 1] = static_cast<T_UNSIGNED8>(crc >> 8);
    vFkt_SioSenden(AktWindow, n + 2u, pBuf);
}

void Lesen(sSioBuf *pBuf, TimingWindow *AktWindow)
{
    const T_UNSIGNED8 *rx = pBuf->sio_recbuf;
    const T_UNSIGNED8 a = rx[0];
    if (a == 0) { // a read has nobody to answer to
        ResetBuffer(pBuf);
        return;
    }
    const T_INTEGER32 s = wort(rx + 2);
    const T_INTEGER32 n = wort(rx + 4);
    if (n < 1 || n > MB_MAX_LESEN) {
        vFkt_MB_SendErrorCode(3, MB_EX_WERT, a, pBuf, AktWindow);
        return;
    }
    if (!existiert(s) || !existiert(s + n - 1)) {
        vFkt_MB_SendErrorCode(3, MB_EX_ADRESSE, a, pBuf, AktWindow);
        return;
    }
    for (T_INTEGER32 i = 0; i < n; ++i) {
        if (MB_GetTabellenIndex(static_cast<T_UNSIGNED16>(s + i)) == MB_OBD_ENDE) {
            vFkt_MB_SendErrorCode(3, MB_EX_ADRESSE, a, pBuf, AktWindow);
            return;
        }
    }
    // The registers with the unit registers they are in: wholly before or
    // after a unit change.
    T_UNSIGNED8 *tx = pBuf->sio_sndbuf;
    vFkt_InEinerEinheit([&] {
        for (T_INTEGER32 i = 0; i < n; ++i) {
            const T_UNSIGNED16 zeile = MB_GetTabellenIndex(static_cast<T_UNSIGNED16>(s + i));
            setzeWort(tx + 3 + 2 * i, static_cast<T_UNSIGNED16>(RegisterWert(stMBParameterObd[zeile])));
        }
    });
    tx[0] = a;
    tx[1] = 3;
    tx[2] = static_cast<T_UNSIGNED8>(2 * n);
    Antworten(pBuf, static_cast<T_UNSIGNED16>(3 + 2 * n), AktWindow);
}

void EinRegisterSchreiben(sSioBuf *pBuf, TimingWindow *AktWindow)
{
    const T_UNSIGNED8 *rx = pBuf->sio_recbuf;
    const T_UNSIGNED8 a = rx[0];
    const T_UNSIGNED16 zeile = MB_GetTabellenIndex(wort(rx + 2));
    if (zeile == MB_OBD_ENDE) {
        vFkt_MB_SendErrorCode(6, MB_EX_ADRESSE, a, pBuf, AktWindow);
        return;
    }
    const T_UNSIGNED8 r = MB_WriteOneWord(zeile, 6, wort(rx + 4));
    if (r != 0) {
        vFkt_MB_SendErrorCode(6, r, a, pBuf, AktWindow);
        return;
    }
    if (a == 0) {
        ResetBuffer(pBuf);
        return;
    }
    for (int i = 0; i < 6; ++i)
        pBuf->sio_sndbuf[i] = rx[i];
    Antworten(pBuf, 6, AktWindow);
}

void Diagnose(sSioBuf *pBuf, TimingWindow *AktWindow)
{
    const T_UNSIGNED8 *rx = pBuf->sio_recbuf;
    if (rx[0] == 0 || wort(rx + 2) != 0) { // only "return query data", never broadcast
        ResetBuffer(pBuf);
        return;
    }
    T_UNSIGNED8 *tx = pBuf->sio_sndbuf;
    tx[0] = rx[0];
    tx[1] = 8;
    tx[2] = 0;
    tx[3] = 0;
    tx[4] = rx[4];
    tx[5] = rx[5];
    Antworten(pBuf, 6, AktWindow);
}

void MehrereRegisterSchreiben(sSioBuf *pBuf, TimingWindow *AktWindow)
{
    const T_UNSIGNED8 *rx = pBuf->sio_recbuf;
    const T_UNSIGNED8 a = rx[0];
    const T_INTEGER32 s = wort(rx + 2);
    const T_INTEGER32 n = wort(rx + 4);
    // The frame was collected to 9 + 2N bytes, so the values lie within it.
    if (n < 1 || n > MB_MAX_SCHREIBEN || rx[6] != 2 * n || pBuf->recptr != 9 + 2 * n) {
        vFkt_MB_SendErrorCode(16, MB_EX_WERT, a, pBuf, AktWindow);
        return;
    }
    if (!existiert(s) || !existiert(s + n - 1)) {
        vFkt_MB_SendErrorCode(16, MB_EX_ADRESSE, a, pBuf, AktWindow);
        return;
    }
    for (T_INTEGER32 i = 0; i < n; ++i) {
        const T_UNSIGNED16 zeile = MB_GetTabellenIndex(static_cast<T_UNSIGNED16>(s + i));
        if (zeile == MB_OBD_ENDE) {
            vFkt_MB_SendErrorCode(16, MB_EX_ADRESSE, a, pBuf, AktWindow);
            return;
        }
        // Registers before a refused one stay written.
        const T_UNSIGNED8 r = MB_WriteOneWord(zeile, 16, wort(rx + 7 + 2 * i));
        if (r != 0) {
            vFkt_MB_SendErrorCode(16, r, a, pBuf, AktWindow);
            return;
        }
    }
    if (a == 0) {
        ResetBuffer(pBuf);
        return;
    }
    T_UNSIGNED8 *tx = pBuf->sio_sndbuf;
    tx[0] = a;
    tx[1] = 16;
    setzeWort(tx + 2, static_cast<T_UNSIGNED16>(s));
    setzeWort(tx + 4, static_cast<T_UNSIGNED16>(n));
    Antworten(pBuf, 6, AktWindow);
}

// Replaces the bits MASKE of the status register by those of WERT in one
// atomic step. The register has two writers: the feedback refresh (idle
// thread) and the interface's start, which sets bit 0 from the thread that
// restarts the interface; a load and a later store would wipe a bit set in
// between.
void StatusSetzen(T_UNSIGNED16 maske, T_UNSIGNED16 wert)
{
    T_INTEGER16 alt = iMBStatusOperationalFeedback.load();
    T_INTEGER16 neu;
    do {
        neu = static_cast<T_INTEGER16>((alt & ~maske) | (wert & maske));
    } while (!iMBStatusOperationalFeedback.compare_exchange_weak(alt, neu));
}

// Tests: what another thread does between the refresh's reading of the
// unit's state and its write of the register.
void zwischenLesenUndSchreiben()
{
    if (void (*haken)() = statusHaken.load(std::memory_order_relaxed))
        haken();
}

} // namespace

void vFkt_MB_SetzeStatusHaken(void (*haken)())
{
    statusHaken = haken;
}

void vFkt_MB_InitSio()
{
    // The interface starts without remote control, and its status register
    // says so (bit 0) until a status pass has seen the release: a master
    // that reads the release writes at once, and would be refused. The
    // release goes first: a status pass that takes the bit back meanwhile
    // then finds the release gone and sets the bit again.
    sio_remote = false;
    iMBStatusOperationalFeedback.fetch_or(0x01);
    u8_RxTimeOutLadeWert = 2;
    u8_TxStilleZeitWert = 1;
    MB_blocklaenge = 8;
    MB_rx_receive_flag = 0;
    MB_rx_stille_zaehler = 0;
}

void vFkt_MBIsrGetChar(T_UNSIGNED8 c)
{
    // Off after every reset until the line was quiet; nothing is taken
    // while a complete block waits or is being evaluated. Only bytes that
    // are not taken into a frame mark the line busy: a request's own bytes
    // must not hold off the next one.
    if (!rx_enable || SioStd.u8Blockready != 0) {
        MB_rx_receive_flag = 1;
        return;
    }
    rx_timeout = static_cast<T_INTEGER8>(u8_RxTimeOutLadeWert.load());
    T_UNSIGNED16 n = SioStd.recptr;
    if (n >= SIO_PUFFER_GROESSE) {
        MB_rx_receive_flag = 1;
        return;
    }
    T_UNSIGNED8 *rx = SioStd.sio_recbuf;
    rx[n++] = c;
    SioStd.recptr = n;

    T_INTEGER32 laenge = MB_blocklaenge;
    if (n == 1) {
        MB_blocklaenge = 8;
        if (c != eigeneAdresse() && c != 0) {
            // Another slave's frame: its bytes keep reception off.
            MB_rx_receive_flag = 1;
            ResetBuffer(&SioStd);
        }
        return;
    }
    if (n == 2) {
        // The served codes and those whose length the frame tells are
        // collected to their predicted length; any other frame ends when
        // the line goes quiet (10 ms step).
        switch (c) {
        case 3: case 6: case 8: case 16: case 23: case 105: laenge = 8; break;
        default: laenge = MB_LAENGE_BIS_STILLE; break;
        }
    } else if (n == 6 && laenge != MB_LAENGE_BIS_STILLE) {
        switch (rx[1]) {
        case 16: laenge = 9 + 2 * T_INTEGER32(wort(rx + 4)); break;
        case 23: laenge = 13; break;
        case 105: laenge = 16; break;
        default: laenge = 8; break;
        }
    } else if (n == 10 && rx[1] == 23) {
        laenge = 13 + 2 * T_INTEGER32(wort(rx + 8));
    }
    if (laenge > MB_MAX_RAHMEN || n > MB_MAX_RAHMEN) {
        // Longer than any Modbus frame: dropped, its rest keeps the line busy.
        LogS(QStringLiteral("Modbus: frame of %1 bytes on %2 dropped (at most %3)")
                 .arg(laenge == MB_LAENGE_BIS_STILLE ? n : laenge)
                 .arg(QLatin1String(MB_PORT))
                 .arg(MB_MAX_RAHMEN));
        MB_rx_receive_flag = 1;
        ResetBuffer(&SioStd);
        return;
    }
    MB_blocklaenge = static_cast<T_INTEGER16>(laenge);
    if (laenge != MB_LAENGE_BIS_STILLE && n != 6 && n >= laenge) {
        rx_timeout = 0;
        SioStd.u8Blockready = 1;
    }
}

void vFkt_MB_SioMsInterrupt()
{
    const T_INTEGER8 t = rx_timeout;
    if (t > 0) {
        if (t == 1) {
            // A gap of 10 to 20 ms: the end of a frame whose length only the
            // line's silence tells, when its CRC holds; inside any other
            // frame it discards it.
            if (MB_blocklaenge == MB_LAENGE_BIS_STILLE && SioStd.recptr >= MB_MIN_RAHMEN &&
                CrcStimmt(SioStd.sio_recbuf, SioStd.recptr)) {
                rx_timeout = 0;
                SioStd.u8Blockready = 1;
                return;
            }
            ResetBuffer(&SioStd);
        }
        rx_timeout = static_cast<T_INTEGER8>(t - 1);
    }
    if (rx_enable)
        return;
    // The count of quiet steps stands at its end value once reception was
    // on; only bytes from others restart it, so the step after our own
    // reply has left switches reception on again.
    if (MB_rx_receive_flag) {
        MB_rx_receive_flag = 0;
        MB_rx_stille_zaehler = 0;
    } else if (MB_rx_stille_zaehler < u8_TxStilleZeitWert) {
        ++MB_rx_stille_zaehler;
    } else {
        rx_enable = true;
    }
}

void MB_BlockAuswertenTemperiergeraet(sSioBuf *pBuf, TimingWindow *AktWindow)
{
    const T_UNSIGNED16 n = pBuf->recptr;
    const T_UNSIGNED8 *rx = pBuf->sio_recbuf;
    // The receiver completes a block at its predicted length, or (codes
    // it does not serve) when the line goes quiet; the CRC covers exactly
    // the bytes received.
    if (n < MB_MIN_RAHMEN || n > MB_MAX_RAHMEN || !CrcStimmt(rx, n)) {
        ResetBuffer(pBuf);
        return;
    }
    switch (rx[1]) {
    case 3: Lesen(pBuf, AktWindow); break;
    case 6: EinRegisterSchreiben(pBuf, AktWindow); break;
    case 8: Diagnose(pBuf, AktWindow); break;
    case 16: MehrereRegisterSchreiben(pBuf, AktWindow); break;
    default: vFkt_MB_SendErrorCode(rx[1], MB_EX_FUNKTION, rx[0], pBuf, AktWindow); break;
    }
}

void vFkt_MB_SendErrorCode(T_UNSIGNED8 u8_FunctionCode, T_UNSIGNED8 u8_ErrorNr, T_UNSIGNED8 u8_Adresse, sSioBuf *pBuf,
                           TimingWindow *AktWindow)
{
    if (u8_ErrorNr == 0 || u8_ErrorNr == 255 || u8_Adresse == 0) {
        ResetBuffer(pBuf);
        return;
    }
    T_UNSIGNED8 *tx = pBuf->sio_sndbuf;
    tx[0] = u8_Adresse;
    tx[1] = static_cast<T_UNSIGNED8>(u8_FunctionCode | 0x80);
    tx[2] = u8_ErrorNr;
    Antworten(pBuf, 3, AktWindow);
}

T_UNSIGNED16 MB_GetTabellenIndex(T_UNSIGNED16 adresse)
{
    if (adresse == MB_OBD_ENDE)
        return MB_OBD_ENDE;
    const T_UNSIGNED32 konfiguration = rz[0].status_betriebsart;
    for (T_UNSIGNED16 i = 0; stMBParameterObd[i].ModbusAddr != MB_OBD_ENDE; ++i) {
        const MBParameterObd &zeile = stMBParameterObd[i];
        if (zeile.ModbusAddr == adresse)
            return (zeile.i16StatusFreigabe & konfiguration) ? i : MB_OBD_ENDE;
    }
    return MB_OBD_ENDE;
}

namespace {

// Set by MBSteuerung when the store cannot keep the CONTROL_ON a command
// would write, or the unit refused the switch-on (a lock-out, a missing
// release: vFkt_Verweigert); MB_WriteOneWord answers exception 4 for it.
// Idle thread.
bool steuerungAbgelehnt = false;

} // namespace

T_UNSIGNED8 MB_WriteOneWord(T_UNSIGNED16 zeile, T_UNSIGNED8 u8FunctionCode, T_UNSIGNED16 wert)
{
    const MBParameterObd &z = stMBParameterObd[zeile];
    T_UNSIGNED8 ergebnis = 0;
    if (!(z.u8_MB_Attribute & MB_LESEN_SCHREIBEN) || !sio_remote) {
        ergebnis = MB_EX_FUNKTION;
    } else if (z.PMIndex == INV_PARA_INDEX) {
        T_INTEGER16 v = static_cast<T_INTEGER16>(wert);
        if (z.MBUsrFkt)
            v = z.MBUsrFkt(u8FunctionCode, v);
        if (z.i16_MB_Wert)
            *z.i16_MB_Wert = v;
    } else {
        // Converted into the unit in force and written as one step, after a
        // unit change another thread is making.
        const cEinheitenWarten warten(z.PMIndex);
        const bool sollwert = z.PMIndex == SOLLWERT1;
        T_INTEGER16 v = static_cast<T_INTEGER16>(wert);
        if (sollwert) // from 0.1 degC to the unit's temperature unit
            v = celsius_to_akt(v, TRUE, para(GRAD_C_F) == 2, FALSE);
        if (v == get_parameter(z.PMIndex, 0, LESE_RAM)) {
            // Equal to RAM is not yet kept: RAM may hold a value whose
            // store failed. The store is asked (it queues nothing when it
            // holds the value already).
            if (put_parameter(z.PMIndex, 0, v, SPEICHERN_ODER_ABLEHNEN, FALSE))
                ergebnis = MB_EX_GERAET;
            else if (sollwert)
                u8_MB_TSOLL1Error = 0;
        } else if (const T_INTEGER16 grenze = check_scan_grenzen(z.PMIndex, 0, v); grenze != 0) {
            ergebnis = MB_EX_WERT;
            if (sollwert) {
                i16ErrHiLoSollwertSchnittstelle = grenze;
                u8_MB_TSOLL1Error = 1;
            }
        } else if (put_parameter(z.PMIndex, 0, v, SPEICHERN_ODER_ABLEHNEN, FALSE)) {
            ergebnis = MB_EX_GERAET; // the store cannot take it now; nothing changed
        } else {
            if (sollwert) {
                i16ErrHiLoSollwertSchnittstelle = 0;
                u8_MB_TSOLL1Error = 0;
            }
        }
    }
    if (u8_MB_SteuerWortError) {
        u8_MB_SteuerWortError = 0;
        ergebnis = MB_EX_WERT;
    }
    if (steuerungAbgelehnt) {
        steuerungAbgelehnt = false;
        ergebnis = MB_EX_GERAET;
    }
    return ergebnis;
}

T_INTEGER16 MBSteuerung(T_UNSIGNED8 u8FunctionCode, T_INTEGER16 wert)
{
    u8_MB_SteuerWortError = 0;
    if (u8FunctionCode != 6 && u8FunctionCode != 16)
        return wert;
    const bool remote = sio_remote;
    switch (wert) {
    case 'a':
        if (remote) {
            arburg_change_start = 1;
            arburg_change_stop = 0;
        }
        return wert;
    case 'k':
        if (remote)
            arburg_off_60_start = 1;
        return wert;
    // Switching the unit off or on is refused, register 2 unchanged, while
    // the store cannot keep CONTROL_ON: a restart would bring the other
    // state back.
    case 'p':
        if (remote && !put_parameter_pre(CONTROL_ON, 0, 0, SPEICHERN_ODER_ABLEHNEN, false, true)) {
            steuerungAbgelehnt = true;
            return Betriebsart();
        }
        return wert;
    case 'r':
        // A refused switch-on (the store among its interlocks) ends neither
        // an emptying nor the self-optimisation.
        if (remote && bFkt_EinschaltenMit(QUELLE_SCHNITTSTELLE, SPEICHERN_ODER_ABLEHNEN, [] {
                arburg_change_start = 0;
                arburg_change_stop = 1;
                if (rz[0].optphase != 0) {
                    rz[0].optphase = 0;
                    put_parameter(OPTIMIERUNG, 0, 0, NUR_RAM, FALSE);
                }
            })) {
            steuerungAbgelehnt = true;
            return Betriebsart();
        }
        return wert;
    case 's':
        return wert;
    default:
        u8_MB_SteuerWortError = 1;
        return Betriebsart();
    }
}

void MB_SioIdle()
{
    switch (idleSchritt) {
    case 0: {
        const char letter = Betriebsart();
        iMBOperationalMode = letter;
        zwischenLesenUndSchreiben();
        StatusSetzen(0xFF00, static_cast<T_UNSIGNED16>(letter << 8));
        i16MB_IstwertRuecklauf = inZehntelC(para(ISTWERT_RUECKLAUF));
        i16MB_IstwertExtern = inZehntelC(para(ISTWERT_EXT));
        break;
    }
    case 1:
        alarmByte1 = AlarmByte1();
        break;
    case 2:
        alarmByte2 = AlarmByte2();
        break;
    default: {
        T_UNSIGNED8 status = 0;
        if (!sio_remote)
            status |= 0x01;
        if (para(SENSOR_STATUS) != 1)
            status |= 0x02;
        if (u8_MB_TSOLL1Error == 1)
            status |= 0x04;
        if (alarmByte1 || alarmByte2)
            status |= 0x10;
        zwischenLesenUndSchreiben();
        StatusSetzen(0x00FF, status);
        // The release was read before the register was written: an
        // interface start in between (sio_remote := 0, then bit 0 set) may
        // have found bit 0 set already, and had it taken back by this pass.
        if (!(status & 0x01) && !sio_remote)
            iMBStatusOperationalFeedback.fetch_or(0x01);
        iMBAlarm1Alarm2Feedback = static_cast<T_INTEGER16>(alarmByte2 << 8 | alarmByte1);
        break;
    }
    }
    idleSchritt = static_cast<T_UNSIGNED8>((idleSchritt + 1) & 3);
}

void vFkt_MB_Zuruecksetzen()
{
    iMBOperationalMode = 'p';
    // Not under remote control (bit 0) until a status pass has seen the
    // release: a master must not read a release the unit does not take yet.
    iMBStatusOperationalFeedback = 0x01;
    iMBAlarm1Alarm2Feedback = 0;
    i16MB_IstwertRuecklauf = 0;
    i16MB_IstwertExtern = 0;
    u8_MB_SteuerWortError = 0;
    u8_MB_TSOLL1Error = 0;
    MB_blocklaenge = 8;
    MB_rx_receive_flag = 0;
    MB_rx_stille_zaehler = 0;
    u8_RxTimeOutLadeWert = 2;
    u8_TxStilleZeitWert = 1;
    idleSchritt = 0;
    alarmByte1 = 0;
    alarmByte2 = 0;
}
