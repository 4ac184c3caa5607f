#pragma once
// Profibus DP slave (DP-V0, cyclic data only) on the VPC3+S controller:
// start and stop of the chip, its interrupt service (parameters,
// configuration checked against the module table sRealKonfigTab, global
// control, baud rate, watchdog, diagnosis) and the cyclic exchange, which
// takes the master's newest output into user_sys.output_data, has it
// evaluated by the module's layout (Prozessabbild.h) and hands the image
// to the master to the chip.
//
// Chip memory (addresses as the chip maker publishes them; pointer
// registers hold address / 8):
//
//   | Addr     | Register                      | Use                            |
//   |----------|-------------------------------|--------------------------------|
//   | 0-1      | interrupt requests            | high 0x20: new output data     |
//   | 2-3      | interrupt register / ack      | events of the interrupt service|
//   | 4-5      | status / interrupt mask       | b4-5 DP state, b6-7 watchdog,  |
//   |          |                               | high b0-3 baud-rate code       |
//   | 6-7      | mode register 0               | 0xC0, 0x27                     |
//   | 8        | input buffer state / mode 1 set| 01 start, 02 end of interrupt,|
//   |          |                               | 04 go offline                  |
//   | 9        | new input buffer / mode 1 reset| 0xFF at start, 01 at stop     |
//   | 10, 11   | output buffer state, next     | wd_baud_ctrl 0x10, mintsdr 11  |
//   |          | output buffer / (write)       |                                |
//   | 12       | diagnosis buffer state / mode 2| 0x01                          |
//   | 14-17    | confirm prm ok/nok, cfg ok/nok|                                |
//   | 22       | station address               | SIO_ADRESSE, 1..125            |
//   | 26, 30   | output / input length         | of the accepted configuration  |
//   | 27-29    | output buffer pointers        | 8, 25, 42                      |
//   | 31-33    | input buffer pointers         | 59, 74, 89                     |
//   | 36-39    | diagnosis lengths, pointers   | 6, 6; 104, 108                 |
//   | 40-46    | aux lengths, aux_buf_sel, aux | 88, 40; 5; 139, 150; SSA none  |
//   |          | pointers, SSA length, pointer |                                |
//   | 47-52    | prm, cfg, read-cfg lengths and| 40/134, 83/112, 13/123         |
//   |          | pointers                      |                                |
//   | 57-59    | no address change, ident      | 0xFF, 0xA6, 0x06               |
//   | 64-2031  | buffer memory (1176 bytes used)|                               |
//   | 2032-33  | const_FFH, const_00H          | 0xFF, 0x00                     |
//
// Threads: vpc3_isr in the fieldbus interrupt thread, dp_user_main in the
// controller idle thread, the status update in the storage thread, start
// and stop in the thread of the life cycle; every caller holds
// ProfibusMutex, and none of these functions takes it itself.

#include "Application/Regler/Def.h"
#include "Application/Regler/Profibus/Vpc3Spi.h"

#include <atomic>

// ---- Module table ----

// One module configuration: the master's configuration bytes (Profibus DP
// identifier bytes) in the order it must send them.
constexpr int KONFIG_MAX = 20;
struct konfig_tab {
    T_UNSIGNED8 zonen;  // zone count of the unit the row is for, 0 any
    T_UNSIGNED8 modul;  // module number 1..7 (ucDpModul)
    T_UNSIGNED8 laenge; // configuration length; 0xFF ends the table
    T_UNSIGNED8 konfig[KONFIG_MAX];
};
// Rows in search order: module 2 first (the chip starts with it), then 1,
// 3..7, then the end row.
extern const konfig_tab sRealKonfigTab[];

// ---- Start-up values, driver state, user state ----

struct VPC3_INIT_STRUC {
    T_UNSIGNED8 address;
    T_UNSIGNED16 ident_nr;
    T_UNSIGNED8 real_no_addr_change;
    T_UNSIGNED8 min_Tsdr;
    T_UNSIGNED8 baud_control;
    T_UNSIGNED16 user_wd;
    T_UNSIGNED8 hw_mode_L, hw_mode_H;
    T_UNSIGNED8 mode_reg2;
    T_UNSIGNED8 sync_pw_reg;
    T_UNSIGNED8 ind_reasons_L, ind_reasons_H;
    T_UNSIGNED8 din_buf_len, dout_buf_len, diag_buf_len, prm_buf_len, cfg_buf_len, ssa_buf_len;
    T_UNSIGNED8 real_cfg_len;
    T_UNSIGNED8 real_cfg[KONFIG_MAX];
};

// Events of dp_sys.event, set by the interrupt service, consumed by the
// cyclic exchange.
enum : T_UNSIGNED16 {
    VPC3_EV_BAUDRATE_FOUND = 0x0001,
    VPC3_EV_GLOBAL_CONTROL = 0x0002,
    VPC3_EV_WD_DP_TIMEOUT = 0x0004,
    VPC3_EV_NEW_PRM = 0x0010,
    VPC3_EV_NEW_CFG = 0x0020,
    VPC3_EV_DIAG_CHANGED = 0x0080,
    VPC3_EV_DX_CHANGED = 0x0100,
    VPC3_EV_REFUSED = 0x8000,
};

struct VPC3_SYSTEM_STRUC {
    T_UNSIGNED8 outp_data_len; // of the accepted configuration; 255 none computed
    T_UNSIGNED8 inp_data_len;
    T_UNSIGNED16 vpc3_used_dp_buf_mem;
    T_UNSIGNED8 ind_high, ind_low;
    T_UNSIGNED16 event;
    T_UNSIGNED8 error;     // 0x10 parameters refused, 0x20 configuration refused
    T_UNSIGNED8 error_ext; // 36 configuration not in the table
    T_UNSIGNED8 vpc3_con;  // answer of the last confirm or buffer command
    T_UNSIGNED16 diag_buf_ptr; // chip address of the current diagnosis buffer, 0 none
};

constexpr int DP_OUTPUT_MAX = 132; // from the master
constexpr int DP_INPUT_MAX = 116;  // to the master
constexpr int DP_PRM_MAX = 40;
constexpr int DP_CFG_MAX = 83;

struct USER_STRUC {
    T_UNSIGNED8 state; // 1 clear the output data on the next pass, 2 running
    T_UNSIGNED16 output_buf_ptr, input_buf_ptr; // chip addresses of the user buffers
    T_UNSIGNED8 output_data[DP_OUTPUT_MAX];
    T_UNSIGNED8 input_data[DP_INPUT_MAX];
    T_UNSIGNED8 prm_data_len;
    T_UNSIGNED8 prm_data[DP_PRM_MAX];
    T_UNSIGNED8 cfg_data_len;
    T_UNSIGNED8 cfg_data[DP_CFG_MAX];
    T_UNSIGNED8 user_diag_active; // the unit sends only the standard diagnosis
};

extern VPC3_INIT_STRUC dp_ldb;
extern VPC3_SYSTEM_STRUC dp_sys;
extern USER_STRUC user_sys;

// Start error codes.
enum DP_ERROR_CODE : T_UNSIGNED8 {
    DP_OK = 1,
    DP_NOT_OFFLINE_ERROR = 16,
    DP_ADDRESS_ERROR = 17,
    DP_CALCULATE_IO_ERROR = 18,
    DP_DOUT_LEN_ERROR = 19,
    DP_DIN_LEN_ERROR = 20,
    DP_DIAG_LEN_ERROR = 21,
    DP_PRM_LEN_ERROR = 22,
    DP_SSA_LEN_ERROR = 23,
    DP_CFG_LEN_ERROR = 24,
    DP_LESS_MEM_ERROR = 25,
    DP_CFG_UPDATE_ERROR = 36,
    DP_VPC3_ERROR = 244,
};

// Error record of the chip's last start: a failed startup_vpc records the
// file number 16, the source line of the failing check and its error code;
// shutdown_vpc clears the file number; the life cycle clears all three
// before a start. Read by the status update without the lock.
extern std::atomic<T_UNSIGNED8> ucDpFatalErrorFile;
extern std::atomic<T_UNSIGNED8> ucDpFatalErrorNr;
extern std::atomic<T_UNSIGNED16> uiDpFatalErrorLine;

// ---- Operations ----

// Starts the chip as DP slave with station address SIO_ADRESSE, ident
// 0x06A6 and the configuration of module 2 (17 bytes to, 3 from the
// master): reset released, memory test, constants, buffers. A failed
// transfer during the start fails it (244). On failure the error record is
// set and the chip is not started.
void startup_vpc();

// Takes the chip offline, ends the interrupt, clears the start bit and
// holds the chip in reset; ucDpFatalErrorFile := 0.
void shutdown_vpc();

// Serves every pending interrupt event of the chip, then ends the
// interrupt. Every length and pointer read from the chip is checked before
// use: a parameter telegram over 40 bytes, a configuration over 83, or a
// buffer reaching past the chip's 2 KiB is refused.
void vpc3_isr();

// One cyclic exchange (every 10 ms while SIO_PROTOKOLL is 7): clears the
// output image after a start, new parameters or a watchdog timeout; takes
// new output data and, in data exchange with a module 1..7, evaluates it;
// builds and hands over the image to the master when something was
// evaluated or bDpUpdateFlag is set; consumes the events.
void dp_user_main();

// Lengths of configuration CFG of LEN identifier bytes: to the master
// (*inp) and from it (*outp). False (both 255) when the identifiers are
// malformed or the lengths exceed din_buf_len / dout_buf_len of dp_ldb. The
// walk never reads past LEN.
bool vpc3_calculate_inp_outp_len(const T_UNSIGNED8 *cfg, int len, T_UNSIGNED8 *inp, T_UNSIGNED8 *outp);

// Hands the chip's start, stop and register access to the remote
// interface's life cycle. Once at process start, before the first
// vInitFeldbusse (the main window does it).
void vProfibusAnmelden();
