/*
 * Runs a VPC3 chip as a Profibus DP slave, through register reads and writes and block copies.
 * startup_vpc fills dp_ldb, and vpc3_init tests the chip memory, writes the constants, lays out
 * the buffers and stores the first configuration before the start bit is set. After that vpc3_isr
 * answers parameter and configuration telegrams and leaves event bits in dp_sys, while
 * dp_user_main polls for new output, has it evaluated, hands back the input image and consumes
 * events. The two sides meet in dp_sys, user_sys and ucDpModul, which is why callers must hold the
 * same lock. Several chip registers act when read, so the order of accesses is part of the logic.
 */
#include "Application/Regler/Profibus/Profibus.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Profibus/Prozessabbild.h"

#include <algorithm>
#include <cstring>

// Filled by startup_vpc before vpc3_init reads it. din_buf_len and dout_buf_len keep their effect
// after the start: every later configuration is measured against them in
// vpc3_calculate_inp_outp_len.
VPC3_INIT_STRUC dp_ldb;
VPC3_SYSTEM_STRUC dp_sys;
USER_STRUC user_sys;
std::atomic<T_UNSIGNED8> ucDpFatalErrorFile{0};
std::atomic<T_UNSIGNED8> ucDpFatalErrorNr{0};
std::atomic<T_UNSIGNED16> uiDpFatalErrorLine{0};

namespace {

constexpr T_UNSIGNED8 DATEI_NR = 16; // file number of the error record
constexpr int SPEICHER = 2048;       // chip memory
constexpr int SEGMENT = 8;
constexpr int ERSTES_SEGMENT = 8;    // buffers from address 64 on
// Usable space ends at 2032 because the two constant cells sit there: 1968 bytes, or 246 segments.
constexpr int PUFFER_SPEICHER = 2032 - 64;

// Registers (byte addresses in the chip).
enum : T_UNSIGNED16 {
    // Several addresses mean one thing on reading and another on writing. Reading 9, 11 and 14 to
    // 17 is itself a command to the chip, so these registers must not be read just to look at
    // them.
    R_INT_REQ_L = 0,
    R_INT_REQ_H = 1,
    R_INT_L = 2, // read: interrupt register; write: acknowledge
    R_INT_H = 3,
    R_STATUS_L = 4, // read: status; write: interrupt mask
    R_STATUS_H = 5,
    R_MODE_REG0_L = 6,
    R_MODE_REG0_H = 7,
    R_MODE_REG1_S = 8, // read: din_buffer_sm
    R_MODE_REG1_R = 9, // read: new_din_buf_cmd
    R_WD_BAUD_CTRL = 10, // read: dout_buffer_sm
    R_MINTSDR = 11,      // read: next_dout_buf_cmd
    R_MODE_REG2 = 12,    // read: diag_buffer_sm
    R_SYNC_PW = 13,
    R_USER_PRM_OK = 14,
    R_USER_PRM_NOK = 15,
    R_USER_CFG_OK = 16,
    R_USER_CFG_NOK = 17,
    R_SLAVE_ADDR = 22,
    R_FDL_SAP_LIST_PTR = 23,
    R_USER_WD_L = 24,
    R_USER_WD_H = 25,
    R_LEN_DOUT_BUF = 26,
    R_DOUT_BUF_PTR = 27, // 27..29
    R_LEN_DIN_BUF = 30,
    R_DIN_BUF_PTR = 31, // 31..33
    R_LEN_DIAG_BUF = 36, // 36, 37
    R_DIAG_BUF_PTR = 38, // 38, 39
    R_LEN_CTRL_BUF = 40, // 40, 41
    R_AUX_BUF_SEL = 42,
    R_AUX_BUF_PTR = 43, // 43, 44
    R_LEN_SSA_BUF = 45,
    R_SSA_BUF_PTR = 46,
    R_LEN_PRM_DATA = 47,
    R_PRM_BUF_PTR = 48,
    R_LEN_CFG_DATA = 49,
    R_CFG_BUF_PTR = 50,
    R_LEN_READ_CFG_DATA = 51,
    R_READ_CFG_BUF_PTR = 52,
    R_REAL_NO_ADD_CHANGE = 57,
    R_IDENT_LOW = 58,
    R_IDENT_HIGH = 59,
    R_LEN_SPEC_PRM_BUF = 61,
    R_CONST_FFH = 2032,
    R_CONST_00H = 2033,
};

// Events of the interrupt register, low and high byte.
enum : T_UNSIGNED8 {
    INT_L_DX_CHANGED = 0x02,
    INT_L_BAUDRATE = 0x04,
    INT_L_WD_TIMEOUT = 0x08,
    INT_H_GLOBAL_CONTROL = 0x01,
    INT_H_NEW_CFG = 0x04,
    INT_H_NEW_PRM = 0x08,
    INT_H_DIAG_CHANGED = 0x10,
    INT_H_NEW_OUTPUT = 0x20,
};

// Mode register 1 is changed through two addresses: a bit written to R_MODE_REG1_S is set, the
// same bit written to R_MODE_REG1_R is cleared. No read-modify-write is needed.
enum : T_UNSIGNED8 { MODE1_START = 0x01, MODE1_EOI = 0x02, MODE1_GO_OFFLINE = 0x04 };

// A confirm that keeps answering "a newer telegram waits" is followed at
// most this often, so that a faulty chip cannot hold the service.
constexpr int MAX_WIEDERHOLUNGEN = 8;

// Rounds up to whole segments, since pointer registers can only address multiples of 8: 83 becomes
// 88, 132 becomes 136, and 0 stays 0.
int rund8(int n) { return (n + 7) & ~7; }

// Whether [adresse, adresse + laenge) lies inside the chip.
bool imChip(int adresse, int laenge) { return adresse >= 0 && laenge >= 0 && adresse + laenge <= SPEICHER; }

T_UNSIGNED8 fatal(int zeile, T_UNSIGNED8 code)
{
    // The code is stored last, so a reader without the lock that sees the new code finds the
    // matching file and line already in place.
    ucDpFatalErrorFile = DATEI_NR;
    uiDpFatalErrorLine = T_UNSIGNED16(zeile);
    ucDpFatalErrorNr = code;
    return code;
}

void Fuellen(T_UNSIGNED16 von, int anzahl, const T_UNSIGNED8 *muster)
{
    vFkt_CopyBytesFromRamToController(von, muster, T_UNSIGNED16(anzahl));
}

// The chip address of the current diagnosis buffer, 0 when none.
T_UNSIGNED16 vpc3_get_diagbufptr()
{
    // The state register holds two bits for each of the two diagnosis buffers; the value 1 marks
    // the one the user may fill. The pointer register holds a segment number, hence the factor 8.
    const T_UNSIGNED8 sm = u8fkt_BusRdBuf(R_MODE_REG2);
    if ((sm & 0x03) == 0x01)
        return T_UNSIGNED16(u8fkt_BusRdBuf(R_DIAG_BUF_PTR) * SEGMENT);
    if ((sm & 0x0C) == 0x04)
        return T_UNSIGNED16(u8fkt_BusRdBuf(R_DIAG_BUF_PTR + 1) * SEGMENT);
    return 0;
}

// Memory test over 22..2047: the 16-bit counter n at 22 + 2n (low byte)
// and 23 + 2n, read back; then the chip is sent offline.
bool Speichertest()
{
    // Static because two 2 KiB arrays would be heavy on a thread's stack; the callers' lock keeps
    // them from being shared. Each 16-bit word gets a different value, so a cell that mirrors
    // another address shows up too: n = 300 puts 0x2C at 622 and 0x01 at 623.
    static T_UNSIGNED8 muster[SPEICHER];
    static T_UNSIGNED8 gelesen[SPEICHER];
    const int anzahl = SPEICHER - R_SLAVE_ADDR;
    for (int n = 0; 2 * n < anzahl; ++n) {
        muster[2 * n] = T_UNSIGNED8(n & 0xFF);
        muster[2 * n + 1] = T_UNSIGNED8(n >> 8);
    }
    vFkt_CopyBytesFromRamToController(R_SLAVE_ADDR, muster, T_UNSIGNED16(anzahl));
    vFkt_CopyBytesFromControllerToRAM(gelesen, R_SLAVE_ADDR, T_UNSIGNED16(anzahl));
    vFkt_BusWrBuf(R_MODE_REG1_S, MODE1_GO_OFFLINE);
    return std::memcmp(muster, gelesen, size_t(anzahl)) == 0;
}

T_UNSIGNED8 vpc3_set_constants()
{
    // Requests and pending events are cleared and the mode 1 bits reset before the modes and the
    // interrupt mask are written, so that nothing left from an earlier run is reported under the
    // new settings.
    vFkt_BusWrBuf(R_INT_REQ_L, 0x00);
    vFkt_BusWrBuf(R_INT_REQ_H, 0x00);
    vFkt_BusWrBuf(R_INT_L, 0xFF);
    vFkt_BusWrBuf(R_INT_H, 0xFF);
    vFkt_BusWrBuf(R_MODE_REG1_R, 0xFF);
    vFkt_BusWrBuf(R_MODE_REG0_H, dp_ldb.hw_mode_H);
    vFkt_BusWrBuf(R_MODE_REG0_L, dp_ldb.hw_mode_L);
    vFkt_BusWrBuf(R_MODE_REG2, dp_ldb.mode_reg2);
    vFkt_BusWrBuf(R_SYNC_PW, dp_ldb.sync_pw_reg);
    dp_sys.ind_high = dp_ldb.ind_reasons_H;
    dp_sys.ind_low = dp_ldb.ind_reasons_L;
    vFkt_BusWrBuf(R_STATUS_H, dp_sys.ind_high);
    vFkt_BusWrBuf(R_STATUS_L, dp_sys.ind_low);
    vFkt_BusWrBuf(R_WD_BAUD_CTRL, dp_ldb.baud_control);
    vFkt_BusWrBuf(R_MINTSDR, dp_ldb.min_Tsdr);
    vFkt_BusWrBuf(R_USER_WD_H, T_UNSIGNED8(dp_ldb.user_wd >> 8));
    vFkt_BusWrBuf(R_USER_WD_L, T_UNSIGNED8(dp_ldb.user_wd & 0xFF));
    vFkt_BusWrBuf(R_CONST_FFH, 0xFF);
    vFkt_BusWrBuf(R_CONST_00H, 0x00);
    vFkt_BusWrBuf(R_FDL_SAP_LIST_PTR, 0xFE);
    if (dp_ldb.real_no_addr_change) {
        vFkt_BusWrBuf(R_REAL_NO_ADD_CHANGE, 0xFF);
        // Must happen before vpc3_buf_init: the length 0 makes the buffer layout leave out the SSA
        // telegram altogether, although startup_vpc asked for 4 bytes.
        dp_ldb.ssa_buf_len = 0;
    }
    vFkt_BusWrBuf(R_IDENT_HIGH, T_UNSIGNED8(dp_ldb.ident_nr >> 8));
    vFkt_BusWrBuf(R_IDENT_LOW, T_UNSIGNED8(dp_ldb.ident_nr & 0xFF));
    // 0 and everything from 126 up are refused, as 126 and 127 are reserved on Profibus. The
    // address register is then left unwritten and the start fails.
    if (dp_ldb.address < 1 || dp_ldb.address > 125)
        return DP_ADDRESS_ERROR;
    vFkt_BusWrBuf(R_SLAVE_ADDR, dp_ldb.address);
    return DP_OK;
}

// Auxiliary buffers of the parameter, configuration and SSA telegrams.
struct sHilfsPuffer {
    T_UNSIGNED8 sel;     // aux_buf_sel: bit set = auxiliary buffer 2
    int laenge[2];       // auxiliary buffers 1 and 2
    int prm, cfg, ssa;   // each telegram kind's buffer length
    int kosten;          // bytes of the parameter, read-configuration and auxiliary buffers
};

sHilfsPuffer assign_aux_buf(int prm, int cfg, int ssa)
{
    struct Art {
        int bit, laenge;
    } arten[3] = {{0x01, rund8(prm)}, {0x02, rund8(cfg)}, {0x04, rund8(ssa)}};
    // Largest first, so that a split after the first s entries puts the s longest telegram kinds
    // on one auxiliary buffer and the rest on the other. Kinds of length 0 end up last and are not
    // counted in k.
    std::stable_sort(arten, arten + 3, [](const Art &a, const Art &b) { return a.laenge > b.laenge; });
    int k = 0;
    while (k < 3 && arten[k].laenge > 0)
        ++k;
    sHilfsPuffer h{};
    int besterSchnitt = 0;
    h.kosten = -1;
    // Tries every split. The s longest kinds need s buffers plus an auxiliary one, all as long as
    // the longest; the other k - s need the same at the length of entry s. With 88 (configuration)
    // and 40 (parameters), s = 0 costs 88 * 3 = 264 and s = 1 costs 88 * 2 + 40 * 2 = 256, so s =
    // 1 wins.
    for (int s = 0; s < k; ++s) {
        const int vorne = s > 0 ? arten[0].laenge * (s + 1) : 0;
        const int kosten = vorne + arten[s].laenge * (k + 1 - s);
        if (h.kosten < 0 || kosten < h.kosten) {
            h.kosten = kosten;
            besterSchnitt = s;
        }
    }
    if (h.kosten < 0)
        h.kosten = 0;
    for (int j = 0; j < besterSchnitt; ++j)
        h.sel = T_UNSIGNED8(h.sel | arten[j].bit);
    h.laenge[0] = k > 0 ? arten[besterSchnitt].laenge : 0;
    h.laenge[1] = besterSchnitt > 0 ? arten[0].laenge : 0;
    // The configuration always uses auxiliary buffer 1.
    if (h.sel & 0x02) {
        // Flipping all three selection bits and swapping the two lengths keeps each kind paired
        // with the same size. In the example sel goes from 2 to 5 and the lengths from 40, 88 to
        // 88, 40.
        h.sel ^= 0x07;
        std::swap(h.laenge[0], h.laenge[1]);
    }
    // A telegram buffer takes the full length of its auxiliary buffer, not its own. A kind of
    // length 0 gets no buffer, even if its selection bit is set after the flip.
    auto puffer = [&](int bit, int laenge) { return laenge == 0 ? 0 : h.laenge[(h.sel & bit) ? 1 : 0]; };
    h.prm = puffer(0x01, prm);
    h.cfg = puffer(0x02, cfg);
    h.ssa = puffer(0x04, ssa);
    return h;
}

T_UNSIGNED8 vpc3_buf_init()
{
    if (dp_ldb.dout_buf_len > 244)
        return DP_DOUT_LEN_ERROR;
    if (dp_ldb.din_buf_len > 244)
        return DP_DIN_LEN_ERROR;
    if (dp_ldb.diag_buf_len < 6 || dp_ldb.diag_buf_len > 244)
        return DP_DIAG_LEN_ERROR;
    if (dp_ldb.prm_buf_len < 7 || dp_ldb.prm_buf_len > 244)
        return DP_PRM_LEN_ERROR;
    if (dp_ldb.cfg_buf_len < 1 || dp_ldb.cfg_buf_len > 244)
        return DP_CFG_LEN_ERROR;
    if (dp_ldb.ssa_buf_len != 0 && (dp_ldb.ssa_buf_len < 4 || dp_ldb.ssa_buf_len > 244))
        return DP_SSA_LEN_ERROR;

    const sHilfsPuffer h = assign_aux_buf(dp_ldb.prm_buf_len, dp_ldb.cfg_buf_len, dp_ldb.ssa_buf_len);
    const int aus = rund8(dp_ldb.dout_buf_len);
    const int ein = rund8(dp_ldb.din_buf_len);
    const int diag = rund8(dp_ldb.diag_buf_len);
    // The configuration needs two buffers, one received and one to be read back; kosten holds only
    // one of them, so h.cfg is added here. With the start values: 3 * (136 + 120) + 88 + 2 * 32 +
    // 256 = 1176.
    const int belegt = 3 * (aus + ein) + h.cfg + 2 * diag + h.kosten;
    if (belegt > PUFFER_SPEICHER)
        return DP_LESS_MEM_ERROR;

    int seg = ERSTES_SEGMENT;
    // Hands out segments in call order, so the sequence of calls below is the memory map. An
    // unused buffer gets pointer 0 and takes no space. Lengths must be multiples of 8; the memory
    // check above keeps the segment number at 254 or below, so it fits the byte register.
    auto zeiger = [&seg](T_UNSIGNED16 reg, int laenge) {
        vFkt_BusWrBuf(reg, laenge ? T_UNSIGNED8(seg) : 0);
        seg += laenge / SEGMENT;
    };
    for (int i = 0; i < 3; ++i)
        zeiger(T_UNSIGNED16(R_DOUT_BUF_PTR + i), aus);
    for (int i = 0; i < 3; ++i)
        zeiger(T_UNSIGNED16(R_DIN_BUF_PTR + i), ein);
    zeiger(R_DIAG_BUF_PTR, diag);
    zeiger(R_DIAG_BUF_PTR + 1, diag);
    zeiger(R_CFG_BUF_PTR, h.cfg);
    zeiger(R_READ_CFG_BUF_PTR, h.cfg);
    zeiger(R_PRM_BUF_PTR, h.prm);
    zeiger(R_AUX_BUF_PTR, h.laenge[0]);
    zeiger(R_AUX_BUF_PTR + 1, h.laenge[1]);
    zeiger(R_SSA_BUF_PTR, h.ssa);
    vFkt_BusWrBuf(R_AUX_BUF_SEL, h.sel);

    vFkt_BusWrBuf(R_LEN_DOUT_BUF, dp_sys.outp_data_len);
    vFkt_BusWrBuf(R_LEN_DIN_BUF, dp_sys.inp_data_len);
    vFkt_BusWrBuf(R_LEN_DIAG_BUF, 6);
    vFkt_BusWrBuf(R_LEN_DIAG_BUF + 1, 6);
    // Rounding can turn 244 into 248, more than a DP telegram may carry, so the reported length is
    // capped.
    vFkt_BusWrBuf(R_LEN_CTRL_BUF, T_UNSIGNED8(std::min(h.laenge[0], 244)));
    vFkt_BusWrBuf(R_LEN_CTRL_BUF + 1, T_UNSIGNED8(std::min(h.laenge[1], 244)));
    vFkt_BusWrBuf(R_LEN_CFG_DATA, dp_ldb.cfg_buf_len);
    vFkt_BusWrBuf(R_LEN_PRM_DATA, dp_ldb.prm_buf_len);
    vFkt_BusWrBuf(R_LEN_SSA_BUF, 0);
    for (int r : {34, 35, 53, 54, 55, 56, 62, 63}) // data-exchange broadcast
        vFkt_BusWrBuf(T_UNSIGNED16(r), 0);
    vFkt_BusWrBuf(R_LEN_SPEC_PRM_BUF, 0);
    // The buffer memory in use starts cleared.
    static const T_UNSIGNED8 nullen[PUFFER_SPEICHER] = {};
    // Clears exactly the bytes handed out. The configuration to be read back must therefore be
    // copied in after this function, as vpc3_init does.
    Fuellen(ERSTES_SEGMENT * SEGMENT, belegt, nullen);
    dp_sys.vpc3_used_dp_buf_mem = T_UNSIGNED16(belegt);
    return DP_OK;
}

void vpc3_set_io_data_len()
{
    vFkt_BusWrBuf(R_LEN_DOUT_BUF, dp_sys.outp_data_len);
    vFkt_BusWrBuf(R_LEN_DIN_BUF, dp_sys.inp_data_len);
}

// The chip initialisation; DP_OK or the code of the failing check, which
// is recorded with its line.
T_UNSIGNED8 vpc3_init()
{
    std::memset(&dp_sys, 0, sizeof dp_sys);
    // Taken before the first transfer, so that the comparison at the end covers the whole start
    // without checking each access.
    const T_UNSIGNED32 fehlerVorher = u32Vpc3Fehler;
    if (!Speichertest())
        return fatal(__LINE__, DP_VPC3_ERROR);
    static const T_UNSIGNED8 nullen[SPEICHER] = {};
    // Wipes the test counter, registers from 22 up included. The constants and buffer pointers can
    // therefore only be written after this.
    Fuellen(R_SLAVE_ADDR, SPEICHER - R_SLAVE_ADDR, nullen);
    if (u8fkt_BusRdBuf(R_STATUS_L) & 0x01)
        return fatal(__LINE__, DP_NOT_OFFLINE_ERROR);
    T_UNSIGNED8 r = vpc3_set_constants();
    if (r != DP_OK)
        return fatal(__LINE__, r);
    // Must precede vpc3_buf_init, which writes these lengths to the chip.
    if (!vpc3_calculate_inp_outp_len(dp_ldb.real_cfg, dp_ldb.real_cfg_len, &dp_sys.inp_data_len,
                                     &dp_sys.outp_data_len))
        return fatal(__LINE__, DP_CALCULATE_IO_ERROR);
    r = vpc3_buf_init();
    if (r != DP_OK)
        return fatal(__LINE__, r);
    const T_UNSIGNED16 lesen = T_UNSIGNED16(u8fkt_BusRdBuf(R_READ_CFG_BUF_PTR) * SEGMENT);
    vFkt_BusWrBuf(R_LEN_READ_CFG_DATA, dp_ldb.real_cfg_len);
    vFkt_CopyBytesFromRamToController(lesen, dp_ldb.real_cfg, dp_ldb.real_cfg_len);
    vpc3_set_io_data_len();
    // A transfer that failed anywhere in the start leaves the chip in an
    // unknown state.
    if (u32Vpc3Fehler != fehlerVorher)
        return fatal(__LINE__, DP_VPC3_ERROR);
    return DP_OK;
}

// Copies LAENGE chip bytes from the buffer behind pointer register REG into
// ZIEL; false (nothing copied) when the buffer would reach past the chip.
bool PufferLesen(T_UNSIGNED8 *ziel, T_UNSIGNED16 reg, int laenge, T_UNSIGNED16 *adresse = nullptr)
{
    // The pointer is one byte, so the address can reach 2040; there 8 bytes still fit and 9 are
    // refused.
    const int a = u8fkt_BusRdBuf(reg) * SEGMENT;
    if (!imChip(a, laenge))
        return false;
    vFkt_CopyBytesFromControllerToRAM(ziel, T_UNSIGNED16(a), T_UNSIGNED16(laenge));
    if (adresse)
        *adresse = T_UNSIGNED16(a);
    return true;
}

// Reads the telegram behind length register LAENGEREG and pointer register
// ZEIGERREG into ZIEL (room for MAX bytes): *N the length the chip reports,
// *LAENGE the length taken. False (nothing taken) when the telegram does not
// fit ZIEL or lies outside the chip.
bool TelegrammLesen(T_UNSIGNED8 *ziel, int max, T_UNSIGNED16 laengeReg, T_UNSIGNED16 zeigerReg, T_UNSIGNED8 *laenge,
                    int *n)
{
    *n = u8fkt_BusRdBuf(laengeReg);
    // The length is compared with the room in ZIEL first; a telegram that is too long is never
    // copied, and its stored length becomes 0.
    const bool gelesen = *n <= max && PufferLesen(ziel, zeigerReg, *n);
    *laenge = gelesen ? T_UNSIGNED8(*n) : 0;
    return gelesen;
}

void NeueParameter()
{
    dp_sys.vpc3_con = 0;
    // Makes dp_user_main clear the output image on its next pass, whether the new parameters are
    // accepted or refused.
    user_sys.state = 1;
    int runde = 0;
    do {
        int laenge = 0;
        const bool gelesen =
            TelegrammLesen(user_sys.prm_data, DP_PRM_MAX, R_LEN_PRM_DATA, R_PRM_BUF_PTR, &user_sys.prm_data_len, &laenge);
        // Standard parameters without user data only.
        if (gelesen && laenge == 7) {
            dp_sys.event |= VPC3_EV_NEW_PRM;
            // Reading the confirm register is the answer to the master, so it comes after the
            // telegram has been copied and judged. A result of 1 means another telegram arrived
            // meanwhile, and the loop judges that one as well.
            dp_sys.vpc3_con = u8fkt_BusRdBuf(R_USER_PRM_OK);
        } else {
            dp_sys.error_ext = 0;
            // Error bits accumulate; in this code only the next vpc3_init clears them.
            dp_sys.error |= 0x10;
            dp_sys.event |= VPC3_EV_REFUSED;
            dp_sys.vpc3_con = u8fkt_BusRdBuf(R_USER_PRM_NOK);
        }
    } while (dp_sys.vpc3_con == 1 && ++runde < MAX_WIEDERHOLUNGEN);
}

const konfig_tab *KonfigSuchen(const T_UNSIGNED8 *cfg, int laenge)
{
    // The first matching row wins, so the table order decides between equal rows. The lengths are
    // compared before the bytes, and a row for a fixed zone count only matches a unit with that
    // many zones.
    for (const konfig_tab *z = sRealKonfigTab; z->laenge != 0xFF; ++z) {
        if ((z->zonen == 0 || z->zonen == zone_max_display) && z->laenge == laenge
            && std::memcmp(z->konfig, cfg, size_t(laenge)) == 0)
            return z;
    }
    return nullptr;
}

void NeueKonfiguration()
{
    dp_sys.vpc3_con = 0;
    int runde = 0;
    do {
        int laenge = 0;
        const bool gelesen =
            TelegrammLesen(user_sys.cfg_data, DP_CFG_MAX, R_LEN_CFG_DATA, R_CFG_BUF_PTR, &user_sys.cfg_data_len, &laenge);
        const konfig_tab *zeile = gelesen ? KonfigSuchen(user_sys.cfg_data, laenge) : nullptr;
        // Computed into locals: dp_sys, ucDpModul and the chip's lengths change only once every
        // check has passed, so a refused configuration leaves the previous one in force.
        T_UNSIGNED8 ein = 0, aus = 0;
        bool passt = zeile && vpc3_calculate_inp_outp_len(zeile->konfig, zeile->laenge, &ein, &aus);
        const int lesen = passt ? u8fkt_BusRdBuf(R_READ_CFG_BUF_PTR) * SEGMENT : 0;
        passt = passt && imChip(lesen, laenge);
        if (passt) {
            dp_sys.inp_data_len = ein;
            dp_sys.outp_data_len = aus;
            // The new lengths and the configuration to be read back must be on the chip before the
            // OK confirm below, because that releases them for use.
            vpc3_set_io_data_len();
            ucDpModul = zeile->modul;
            dp_sys.event |= VPC3_EV_NEW_CFG;
            vFkt_BusWrBuf(R_LEN_READ_CFG_DATA, T_UNSIGNED8(laenge));
            for (int i = 0; i < laenge; ++i)
                vFkt_BusWrBuf(T_UNSIGNED16(lesen + i), user_sys.cfg_data[i]);
            dp_sys.vpc3_con = u8fkt_BusRdBuf(R_USER_CFG_OK);
        } else {
            dp_sys.error_ext = DP_CFG_UPDATE_ERROR;
            dp_sys.error |= 0x20;
            dp_sys.event |= VPC3_EV_REFUSED;
            dp_sys.vpc3_con = u8fkt_BusRdBuf(R_USER_CFG_NOK);
        }
    } while (dp_sys.vpc3_con == 1 && ++runde < MAX_WIEDERHOLUNGEN);
}

} // namespace

bool vpc3_calculate_inp_outp_len(const T_UNSIGNED8 *cfg, int len, T_UNSIGNED8 *inp, T_UNSIGNED8 *outp)
{
    int ein = 0, aus = 0;
    bool ok = true;
    // Length of one identifier or length byte: the masked bits plus 1, doubled when 0x40 says
    // words. 0x51 gives (1 + 1) * 2 = 4 bytes.
    auto einheiten = [](T_UNSIGNED8 b, int maske) { return ((b & maske) + 1) * ((b & 0x40) ? 2 : 1); };
    for (int i = 0; ok && i < len;) {
        const T_UNSIGNED8 b = cfg[i++];
        // Bits 0x10 and 0x20 mark the compact format, input and output; with both set the same
        // length counts in each direction, so 0x70 adds 2 bytes to both.
        if (b & 0x30) {
            const int n = einheiten(b, 0x0F);
            if (b & 0x20)
                aus += n;
            if (b & 0x10)
                ein += n;
            continue;
        }
        // Special format: the low four bits count the manufacturer bytes that follow, after an
        // optional output length byte (0x80) and input length byte (0x40). C2 41 03 plus two bytes
        // gives 4 out and 4 in. An empty slot, 0x00, adds nothing.
        const int hersteller = b & 0x0F;
        if (hersteller == 15) {
            ok = false;
            break;
        }
        if (b & 0x80) {
            if (i >= len) {
                ok = false;
                break;
            }
            aus += einheiten(cfg[i++], 0x3F);
        }
        if (b & 0x40) {
            if (i >= len) {
                ok = false;
                break;
            }
            ein += einheiten(cfg[i++], 0x3F);
        }
        // Manufacturer bytes are skipped unread; a count running past the end makes the whole
        // configuration malformed.
        i += hersteller;
        if (i > len)
            ok = false;
    }
    // The sums are kept as int, so a long configuration cannot wrap to a small length before this
    // check.
    ok = ok && ein <= dp_ldb.din_buf_len && aus <= dp_ldb.dout_buf_len;
    *inp = ok ? T_UNSIGNED8(ein) : 255;
    *outp = ok ? T_UNSIGNED8(aus) : 255;
    return ok;
}

void startup_vpc()
{
    // Reset must be released before any register access.
    dp_reset(0);
    vFkt_BusWrBuf(R_MODE_REG2, 0x01);

    std::memset(&user_sys, 0, sizeof user_sys);
    user_sys.state = 1;
    std::memset(&dp_ldb, 0, sizeof dp_ldb);
    dp_ldb.address = T_UNSIGNED8(para(SIO_ADRESSE) & 0xFF);
    dp_ldb.ident_nr = 0x06A6;
    dp_ldb.real_no_addr_change = 1;
    dp_ldb.min_Tsdr = 11;
    dp_ldb.baud_control = 0x10;
    dp_ldb.user_wd = 511;
    dp_ldb.hw_mode_L = 0xC0;
    dp_ldb.hw_mode_H = 0x27;
    dp_ldb.mode_reg2 = 0x01;
    dp_ldb.sync_pw_reg = 0xFF;
    // The high mask includes 0x20, new output data. vpc3_isr does not serve that event;
    // dp_user_main polls the request register for it instead.
    dp_ldb.ind_reasons_L = 0xF1;
    dp_ldb.ind_reasons_H = 0x22;
    // The chip's buffer sizes come from the same constants as the arrays in user_sys, which keeps
    // accepted telegrams and images within them.
    dp_ldb.din_buf_len = DP_INPUT_MAX;
    dp_ldb.dout_buf_len = DP_OUTPUT_MAX;
    dp_ldb.diag_buf_len = 32;
    dp_ldb.prm_buf_len = DP_PRM_MAX;
    dp_ldb.cfg_buf_len = DP_CFG_MAX;
    dp_ldb.ssa_buf_len = 4;
    dp_ldb.real_cfg_len = sRealKonfigTab[0].laenge;
    std::memcpy(dp_ldb.real_cfg, sRealKonfigTab[0].konfig, sizeof dp_ldb.real_cfg);

    if (vpc3_init() != DP_OK)
        return;
    vFkt_BusWrBuf(R_MODE_REG1_S, MODE1_START);
    dp_sys.diag_buf_ptr = vpc3_get_diagbufptr();
}

void shutdown_vpc()
{
    vFkt_BusWrBuf(R_MODE_REG1_S, MODE1_GO_OFFLINE);
    vFkt_BusWrBuf(R_MODE_REG1_S, MODE1_EOI);
    vFkt_BusWrBuf(R_MODE_REG1_R, MODE1_START);
    ucDpFatalErrorFile = 0;
    dp_reset(1);
}

void vpc3_isr()
{
    // Both registers are read once. Each event is acknowledged by writing only its own bit, so one
    // that arrives during the service stays pending; parameters and configuration are answered by
    // their confirm reads instead.
    const T_UNSIGNED8 l = u8fkt_BusRdBuf(R_INT_L);
    const T_UNSIGNED8 h = u8fkt_BusRdBuf(R_INT_H);
    if (l & INT_L_WD_TIMEOUT) {
        vFkt_BusWrBuf(R_INT_L, INT_L_WD_TIMEOUT);
        dp_sys.event |= VPC3_EV_WD_DP_TIMEOUT;
    }
    if (h & INT_H_GLOBAL_CONTROL) {
        vFkt_BusWrBuf(R_INT_H, INT_H_GLOBAL_CONTROL);
        dp_sys.event |= VPC3_EV_GLOBAL_CONTROL;
    }
    // Parameters are handled before the configuration, the order in which a DP master sends them.
    if (h & INT_H_NEW_PRM)
        NeueParameter();
    if (h & INT_H_NEW_CFG)
        NeueKonfiguration();
    if (h & INT_H_DIAG_CHANGED) {
        vFkt_BusWrBuf(R_INT_H, INT_H_DIAG_CHANGED);
        dp_sys.event |= VPC3_EV_DIAG_CHANGED;
    }
    if (l & INT_L_BAUDRATE) {
        vFkt_BusWrBuf(R_INT_L, INT_L_BAUDRATE);
        dp_sys.event |= VPC3_EV_BAUDRATE_FOUND;
    }
    if (l & INT_L_DX_CHANGED) {
        vFkt_BusWrBuf(R_INT_L, INT_L_DX_CHANGED);
        dp_sys.event |= VPC3_EV_DX_CHANGED;
    }
    vFkt_BusWrBuf(R_MODE_REG1_S, MODE1_EOI);
}

void dp_user_main()
{
    // The lengths can be 255 when none could be computed, so they are cut to the array sizes
    // before any copy.
    const int aus = std::min<int>(dp_sys.outp_data_len, DP_OUTPUT_MAX);
    const int ein = std::min<int>(dp_sys.inp_data_len, DP_INPUT_MAX);
    if (user_sys.state == 1) {
        std::memset(user_sys.output_data, 0, size_t(aus));
        user_sys.state = 2;
    }

    bool ausgewertet = false;
    if (u8fkt_BusRdBuf(R_INT_REQ_H) & INT_H_NEW_OUTPUT) {
        // Read for its effect only; the state must be read after it to find the buffer now owned
        // by the user. That number is 1 to 3, or 0 for none: 2 selects pointer register 28.
        u8fkt_BusRdBuf(R_MINTSDR); // next_dout_buf_cmd: the newest buffer becomes the user's
        const int puffer = (u8fkt_BusRdBuf(R_WD_BAUD_CTRL) >> 4) & 0x03;
        if (puffer)
            PufferLesen(user_sys.output_data, T_UNSIGNED16(R_DOUT_BUF_PTR + puffer - 1), aus, &user_sys.output_buf_ptr);
        vFkt_BusWrBuf(R_INT_H, INT_H_NEW_OUTPUT);
        // One copy, so that the range check and the evaluation use the same module number.
        const T_UNSIGNED8 modul = ucDpModul;
        // DP state 2 is data exchange. In any other state the output is taken and acknowledged but
        // not evaluated.
        if (((u8fkt_BusRdBuf(R_STATUS_L) >> 4) & 0x03) == 2 && modul >= 1 && modul <= 7) {
            vFkt_DpModulAuswerten(modul);
            ausgewertet = true;
        }
    }

    if (bDpUpdateFlag || ausgewertet) {
        // Cleared before the image is built, so an update requested meanwhile sets it again and
        // leads to another pass.
        bDpUpdateFlag = false;
        vFkt_DpModulZusammenstellen(ucDpModul);
        const int puffer = (u8fkt_BusRdBuf(R_MODE_REG1_S) >> 4) & 0x03;
        if (puffer) {
            const T_UNSIGNED16 reg = T_UNSIGNED16(R_DIN_BUF_PTR + puffer - 1);
            const int a = u8fkt_BusRdBuf(reg) * SEGMENT;
            if (imChip(a, ein)) {
                user_sys.input_buf_ptr = T_UNSIGNED16(a);
                vFkt_CopyBytesFromRamToController(T_UNSIGNED16(a), user_sys.input_data, T_UNSIGNED16(ein));
                // Only after the copy: this read gives the buffer to the chip, which may then send
                // it at any time.
                dp_sys.vpc3_con = u8fkt_BusRdBuf(R_MODE_REG1_R); // new_din_buf_cmd: hand it to the chip
            }
        }
    }

    dp_sys.event &= T_UNSIGNED16(~(VPC3_EV_REFUSED | VPC3_EV_NEW_PRM | VPC3_EV_NEW_CFG | VPC3_EV_BAUDRATE_FOUND));
    if (dp_sys.event & VPC3_EV_WD_DP_TIMEOUT) {
        dp_sys.event &= T_UNSIGNED16(~VPC3_EV_WD_DP_TIMEOUT);
        // The watchdog has expired, so the master's last output must not stand; the next pass
        // clears it.
        user_sys.state = 1;
    }
    if (dp_sys.event & VPC3_EV_DIAG_CHANGED) {
        user_sys.user_diag_active = 0;
        dp_sys.diag_buf_ptr = vpc3_get_diagbufptr();
        dp_sys.event &= T_UNSIGNED16(~VPC3_EV_DIAG_CHANGED);
    }
}

void vProfibusAnmelden()
{
    sProfibusHooks h;
    h.shutdown_vpc = shutdown_vpc;
    h.startup_vpc = startup_vpc;
    h.u8fkt_BusRdBuf = u8fkt_BusRdBuf;
    h.vFkt_BusWrBuf = vFkt_BusWrBuf;
    vProfibusHooksSetzen(h);
}
