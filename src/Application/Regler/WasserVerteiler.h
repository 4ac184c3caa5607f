#pragma once
// Distributor boards: the unit's images of their EEPROMs, the image file,
// the write stacks the IO bus drains, the read buffers it fills, pairing
// and comparison of a read board with the unit, and the copies both ways.
// (Measurement, valve control and alarms: WasserVerteilerMessung.h,
// WasserVerteilerRegelung.h, WasserVerteilerAlarme.h; the start-up check
// of the navigation bar: WasserVerteilerAbgleich.h.)
//
// Board EEPROM: 60 words are read, words 0 to 56 are used (word tables:
// WasserVerteilerTabelle.cpp). Words 0 and 1 pair the board with a unit,
// 4 to 36 belong to the board, 37 to 56 are the service part both boards
// share, 55 packs the six enables (bit 0 EN_TEMP_IN, 1 EN_PRESS_IN,
// 2 EN_PRESS_OUT, 3 EN_TEMP_CIR, 4 EN_MAGNETIC_VALVE, 5 EN_MOTOR_VALVE; on
// reading only its low byte counts).
//
// A word holds its parameter in fixed board units whatever the unit shows,
// chosen by the parameter's unit text (v the value in the unit's units, w
// the word; written for v, w >= 0, a negative value converts like its
// positive counterpart: the magnitude is rounded and the sign put back, as
// in a unit change; 64-bit intermediates, the word saturated to 16 bits):
//
//   | Kind | Unit text   | Board unit | Parameter -> word                   |
//   |------|-------------|------------|-------------------------------------|
//   | T    | degC        | 0.1 degC   | 0.1 degC: v; OFF: -1; degC: 10v;    |
//   |      |             |            | degF: ((v-32)*100+9)/18             |
//   | D    | K           | 0.1 K      | 0.1 degC: v; degC: 10v;             |
//   |      |             |            | degF: (100v+9)/18                   |
//   | P    | bar         | 0.1 bar    | psi: (100v+62)/145, else v          |
//   | F    | l/min       | 0.1 l/min  | l/min: v; else c=(50000v+k/2)/k,    |
//   |      |             |            | w=(600c+25000)/50000; k 36 m3/h,    |
//   |      |             |            | 158 gal/min, 600 otherwise          |
//
// A parameter with an OFF value at its lower limit keeps that limit
// unconverted in P and F words (T words: -1). Every other word holds the
// parameter unchanged. Where the value still holds a unit change's
// conversion (or a board's word it was taken over as), the word is
// converted from the exact value it stands for, in that value's unit
// (TqbEinh.h): a unit change leaves the words as they were.

// Pairing: the board belongs to this unit when word 0 is DEVICE_NR_LO and
// word 1 DEVICE_NR_HI + 0x2000 (board 1) or + 0x4000 (board 2), compared as
// signed 16-bit numbers. Both are computed when they are sent.
//
// Image file "WV1_WV2_EEPROM.dat" in "public" of the application folder,
// 57 lines of 25 bytes, one per word n = 0..56:
//
//   | Bytes | Field                                             |
//   |-------|---------------------------------------------------|
//   | 0-4   | "%04d:" word n                                    |
//   | 5-11  | "%06d:" image word of board 1                     |
//   | 12-18 | "%06d:" image word of board 2                     |
//   | 19-22 | check field of bytes 0-18 (Crc16.h)               |
//   | 23-24 | CR LF                                             |
//
// e.g. "0004:000800:000800:0003". Line n feeds word n; the check field is
// written for other readers and not required on loading.
//
// Threads: the IO bus (10 ms tick, start-up thread) pops the stacks and
// fills the read buffers; Schreibe_EEPROM_WV1/2 run in whichever thread
// stores a parameter; the copies and comparisons in the GUI thread; the
// load in the start-up thread or in the writer of GER_KONF_QVM_WQX. Every
// push and pop of a stack is made under that board's lock; the file is
// written by one thread at a time; images and buffers are atomic words.

#include "Application/Regler/Def.h"
#include "platform/PiMutex.h"

#include <atomic>
#include <mutex>

// Words of a board's EEPROM image and read buffer.
constexpr int WV_EEPROM_WORTE = 60;
// Places of a write stack: entries live at places 1 to the fill level
// (place 0 is never used), so at most 59 words are pending.
constexpr int WV_EEPROM_STACK_PLAETZE = 60;
constexpr int WV_EEPROM_STACK_VOLL = WV_EEPROM_STACK_PLAETZE - 1;

// Board words of distributor 1.
enum eWV1_EEPROM_Index : T_INTEGER16 {
    WV_1_NO_PARAMETER = -1,
    WV_1_EA_DEVICE_NR_LO = 0,
    WV_1_EA_DEVICE_NR_HI,
    WV_1_EA_RESERVE_1,
    WV_1_EA_RESERVE_2,
    WV_1_EA_ALARM_TEMP_MIN_1,
    WV_1_EA_ALARM_TEMP_MAX_1,
    WV_1_EA_ALARM_PRESS_MIN_1,
    WV_1_EA_ALARM_PRESS_MAX_1,
    WV_1_EA_ALARM_FLOW_COM_1,
    WV_1_EA_OFFSET_TEMP_IN_1,
    WV_1_EA_OFFSET_PRESS_IN_1,
    WV_1_EA_OFFSET_PRESS_OUT_1,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_1,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_2,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_3,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_4,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_5,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_6,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_7,
    WV_1_EA_ALARM_FLOW_CIR_MIN_X_8,
    WV_1_EA_OFFSET_FLOW_X_1,
    WV_1_EA_OFFSET_FLOW_X_2,
    WV_1_EA_OFFSET_FLOW_X_3,
    WV_1_EA_OFFSET_FLOW_X_4,
    WV_1_EA_OFFSET_FLOW_X_5,
    WV_1_EA_OFFSET_FLOW_X_6,
    WV_1_EA_OFFSET_FLOW_X_7,
    WV_1_EA_OFFSET_FLOW_X_8,
    WV_1_EA_OFFSET_TEMP_X_1,
    WV_1_EA_OFFSET_TEMP_X_2,
    WV_1_EA_OFFSET_TEMP_X_3,
    WV_1_EA_OFFSET_TEMP_X_4,
    WV_1_EA_OFFSET_TEMP_X_5,
    WV_1_EA_OFFSET_TEMP_X_6,
    WV_1_EA_OFFSET_TEMP_X_7,
    WV_1_EA_OFFSET_TEMP_X_8,
    WV_1_EA_QUANT_CIRCUITS_1,
    WV_1_EA_FLOW_MAX,
    WV_1_EA_TEMP_MIN,
    WV_1_EA_TEMP_MAX,
    WV_1_EA_KONF_DF_V_LOW,
    WV_1_EA_KONF_DF_V_HIGH,
    WV_1_EA_KONF_DF_FLOW_LOW,
    WV_1_EA_KONF_DF_FLOW_HIGH,
    WV_1_EA_TEMP_CIR,
    WV_1_EA_KONF_TEMP_V_LOW_CIR,
    WV_1_EA_KONF_TEMP_V_HIGH_CIR,
    WV_1_EA_TEMP_IN,
    WV_1_EA_KONF_TEMP_V_LOW_IN,
    WV_1_EA_KONF_TEMP_V_HIGH_IN,
    WV_1_EA_PRESS_COM_INPUT,
    WV_1_EA_CAL_PRESS_MAX,
    WV_1_EA_KONF_PRESS_V_MIN,
    WV_1_EA_KONF_PRESS_V_MAX,
    WV_1_EA_CAL_MV,
    WV_1_EA_EN_WV_PARAMETER,
    WV_1_EA_FLOW_MIN,
    WV_1_ENDE,
};

// Board words of distributor 2: the same layout, its circuits numbered 9
// to 16.
enum eWV2_EEPROM_Index : T_INTEGER16 {
    WV_2_NO_PARAMETER = -1,
    WV_2_EA_DEVICE_NR_LO = 0,
    WV_2_EA_DEVICE_NR_HI,
    WV_2_EA_RESERVE_1,
    WV_2_EA_RESERVE_2,
    WV_2_EA_ALARM_TEMP_MIN_2,
    WV_2_EA_ALARM_TEMP_MAX_2,
    WV_2_EA_ALARM_PRESS_MIN_2,
    WV_2_EA_ALARM_PRESS_MAX_2,
    WV_2_EA_ALARM_FLOW_COM_2,
    WV_2_EA_OFFSET_TEMP_IN_2,
    WV_2_EA_OFFSET_PRESS_IN_2,
    WV_2_EA_OFFSET_PRESS_OUT_2,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_9,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_10,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_11,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_12,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_13,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_14,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_15,
    WV_2_EA_ALARM_FLOW_CIR_MIN_X_16,
    WV_2_EA_OFFSET_FLOW_X_9,
    WV_2_EA_OFFSET_FLOW_X_10,
    WV_2_EA_OFFSET_FLOW_X_11,
    WV_2_EA_OFFSET_FLOW_X_12,
    WV_2_EA_OFFSET_FLOW_X_13,
    WV_2_EA_OFFSET_FLOW_X_14,
    WV_2_EA_OFFSET_FLOW_X_15,
    WV_2_EA_OFFSET_FLOW_X_16,
    WV_2_EA_OFFSET_TEMP_X_9,
    WV_2_EA_OFFSET_TEMP_X_10,
    WV_2_EA_OFFSET_TEMP_X_11,
    WV_2_EA_OFFSET_TEMP_X_12,
    WV_2_EA_OFFSET_TEMP_X_13,
    WV_2_EA_OFFSET_TEMP_X_14,
    WV_2_EA_OFFSET_TEMP_X_15,
    WV_2_EA_OFFSET_TEMP_X_16,
    WV_2_EA_QUANT_CIRCUITS_2,
    WV_2_EA_FLOW_MAX,
    WV_2_EA_TEMP_MIN,
    WV_2_EA_TEMP_MAX,
    WV_2_EA_KONF_DF_V_LOW,
    WV_2_EA_KONF_DF_V_HIGH,
    WV_2_EA_KONF_DF_FLOW_LOW,
    WV_2_EA_KONF_DF_FLOW_HIGH,
    WV_2_EA_TEMP_CIR,
    WV_2_EA_KONF_TEMP_V_LOW_CIR,
    WV_2_EA_KONF_TEMP_V_HIGH_CIR,
    WV_2_EA_TEMP_IN,
    WV_2_EA_KONF_TEMP_V_LOW_IN,
    WV_2_EA_KONF_TEMP_V_HIGH_IN,
    WV_2_EA_PRESS_COM_INPUT,
    WV_2_EA_CAL_PRESS_MAX,
    WV_2_EA_KONF_PRESS_V_MIN,
    WV_2_EA_KONF_PRESS_V_MAX,
    WV_2_EA_CAL_MV,
    WV_2_EA_EN_WV_PARAMETER,
    WV_2_EA_FLOW_MIN,
    WV_2_ENDE,
};

// First and last word of the board's own part and of the shared service part.
constexpr int WV_EA_BOARD_ERSTES = WV_1_EA_ALARM_TEMP_MIN_1;  // 4
constexpr int WV_EA_BOARD_LETZTES = WV_1_EA_QUANT_CIRCUITS_1; // 36
constexpr int WV_EA_SERVICE_ERSTES = WV_1_EA_FLOW_MAX;        // 37
constexpr int WV_EA_SERVICE_LETZTES = WV_1_EA_FLOW_MIN;       // 56

// The parameter and zone a board word holds; ParaIndex -1 for the reserve
// words and for word 55, which packs the enables.
struct sWV_EEPROM_Parameter {
    T_INTEGER16 ParaIndex;
    T_UNSIGNED8 u8Zone;
};
extern const sWV_EEPROM_Parameter EEPROM_ParaWV1[WV_1_ENDE];
extern const sWV_EEPROM_Parameter EEPROM_ParaWV2[WV_2_ENDE];

// The board word of a parameter in a zone (per-circuit parameters: zones 0
// to 7 on board 1, 8 to 15 on board 2; each enable gives word 55), or -1.
T_INTEGER16 get_WV1_EA_Index(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);
T_INTEGER16 get_WV2_EA_Index(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);

// The board word (IndexEEPROM 4..56) of the parameter's current RAM value;
// word 55 the enable bits. 0 for any other index. Any thread.
T_INTEGER16 BerechneWertFuerWV1(T_INTEGER16 IndexEEPROM);
T_INTEGER16 BerechneWertFuerWV2(T_INTEGER16 IndexEEPROM);
// The inverse: the parameter value of a board WORD at IndexEEPROM, in the
// unit's present units (word 55 and other indexes: WORD unchanged).
T_INTEGER16 BerechneWertFuerQVM1(T_INTEGER16 Wort, T_INTEGER16 IndexEEPROM);
T_INTEGER16 BerechneWertFuerQVM2(T_INTEGER16 Wort, T_INTEGER16 IndexEEPROM);

// The unit's images of the two boards' EEPROMs (board units). Words 4 to 56
// are kept by the unit; words 0 to 3 stay as they were loaded.
class WV1_WV2_EEPROM {
public:
    // Writes the image file whole (a temporary file renamed over the old
    // one, then flushed to the medium); creates "public" when missing.
    // False, logged, when it could not be written: the old file stays. False
    // as well when the file of pending words before it could not be written
    // (the image is written all the same): the words on their way to a
    // board are then not kept across a stop.
    bool SchreibeWv1Wv2ArrayToFlash();

    // Loads both images from the file; without a readable file both images
    // are built from the parameters and the file is written. A line that
    // is not four ":" fields leaves its word, a field that is not a 16-bit
    // decimal number leaves its image word; both, a disagreeing check
    // field and missing lines are logged.
    void LadeWv1Wv2Array();

    std::atomic<T_INTEGER16> InternWV1EEPROMcopy[WV_EEPROM_WORTE]{};
    std::atomic<T_INTEGER16> InternWV2EEPROMcopy[WV_EEPROM_WORTE]{};

    // Set once LadeWv1Wv2Array has run. Until then a write-through leaves
    // the file alone: the images are not complete yet (the start-up load
    // repairs parameters before it loads them), and writing them would
    // replace the file with empty words.
    std::atomic<bool> bGeladen{false};
};
// The one instance, created by the start-up load (init_ram) before the
// parameters are loaded and never freed; null before that (the IO bus then
// writes 0, the write-through does nothing).
extern WV1_WV2_EEPROM *WV_ParameterSatz;

// A batch of distributor writes (the limits of all circuits at once):
// while an object lives, the write-throughs leave the image file alone;
// the last one to end rewrites it once when a write-through was held back.
// The board stacks take every word at once as before. Any thread.
class WVBildDateiSammler {
public:
    WVBildDateiSammler();
    ~WVBildDateiSammler();
    WVBildDateiSammler(const WVBildDateiSammler &) = delete;
    WVBildDateiSammler &operator=(const WVBildDateiSammler &) = delete;
};

// Image words 4..56 := BerechneWertFuerWV1/2.
void ErzeugeInternesWV1EEPROM();
void ErzeugeInternesWV2EEPROM();

// Write stacks of board words with their fill levels (0 empty, 59 full).
// The IO bus sends the top entry in each of the board's write slots (two
// per 600 ms) and removes it, so the last word pushed goes first. Every
// push and pop, with the change of the fill level, is made under
// WV_EEPROM_StackLock(board), board 0 or 1 (priority-inheriting: the
// real-time tick takes the words from the stacks).
extern std::atomic<T_INTEGER16> WV1_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
extern std::atomic<T_INTEGER16> WV2_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
extern std::atomic<T_INTEGER16> i16SchreibAdresseWV1;
extern std::atomic<T_INTEGER16> i16SchreibAdresseWV2;
platform::PiMutex &WV_EEPROM_StackLock(int board);

// EEPROM read of a board: while the flag is set the IO bus sends the read
// address in the board's read slot and stores five words per reply; the
// flag clears after word 59. The buffers keep what was read at start-up.
extern std::atomic<bool> bLeseStatusWV1;
extern std::atomic<bool> bLeseStatusWV2;
extern std::atomic<T_UNSIGNED8> u8LeseAdresseWV1;
extern std::atomic<T_UNSIGNED8> u8LeseAdresseWV2;
extern std::atomic<T_INTEGER16> rec_buffer_wv1[WV_EEPROM_WORTE];
extern std::atomic<T_INTEGER16> rec_buffer_wv2[WV_EEPROM_WORTE];

// Start reading a board's EEPROM from word 0 (controller initialisation).
void Lese_EEPROM_WV1();
void Lese_EEPROM_WV2();

// True while a board's contents are being adopted into the parameters:
// their stored writes are then not written back to that board.
extern std::atomic<bool> bDisableWritingWV1;
extern std::atomic<bool> bDisableWritingWV2;

// Write-through of one stored change of a distributor parameter (called by
// put_parameter): the image word is recomputed, pushed onto the board's
// stack and the file rewritten (once the images are loaded). Nothing while
// the board's adoption runs, for a zone above 7 (board 1), for a parameter
// without a word, or while the stack is full (that change is dropped for
// the board and logged); while a unit change is being made the word waits
// for its end (vFkt_VerteilerNachEinheitenWechsel).
void Schreibe_EEPROM_WV1(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);
void Schreibe_EEPROM_WV2(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);

// The end of a unit change (cEinheitenWechsel, in the changing thread, the
// change's lock still held, its count even again) or of a set (cEaSatz,
// once its journal is written), whichever is the outer: the write-throughs
// of board parameters that came while it was being made were held back (a
// word then would take a value in one unit against a limit in the other,
// or reach the board before the set's journal); each of their words is
// computed now, once, from the values and limits in the new units, into
// the image and onto the board's stack, and the image file is written once.
void vFkt_VerteilerNachEinheitenWechsel();

// Whether board words are held back for the end of a unit change or a set
// (a set's journal is kept until they are written: EaStack.h). Any thread.
bool bFkt_VerteilerWorteAufgeschoben();

// A start that stored a set from its journal (a stop after the set's
// journal, before its words and the boards' words it rewrote were all
// where they belong): each image word of a configured board is computed
// again from the values loaded, and one that differs goes into the image
// and onto the board's stack, as the set's own end would have put it (a
// unit change's OFF words in the new unit's form); the image file once.
// No question: no value moves. Start-up load, after the exact values are
// known (vFkt_HerkunftLaden).
void vFkt_VerteilerNachJournal();

// The image words of the configured boards (board 1's words 4 to 56, board
// 2's own part) as the exact values of their parameters, in the boards'
// fixed units, wherever the word gives the parameter's value as it stands
// (the word-to-parameter conversion), no exact value is kept for it and the
// value is not OFF: so a board's scaling and limits, held in l/min, tenths
// of degC and tenths of a bar, stay as they are through a restart or a new
// parameter image in other units. Called by vFkt_HerkunftLaden and
// vFkt_HerkunftVergessen (TqbEinh.h).
void vFkt_VerteilerWorteAlsHerkunft();

// Queue the whole image for the board: words 0, 1, then 4..56 pushed, so
// the board receives 56 first and the pairing word 0 last (55 write slots,
// 16.5 s). Ignored while more than 4 words are pending. The image is sent
// as it stands.
void CopyQVMtoWV1();
void CopyQVMtoWV2();

// The start-up check, before comparing board BOARD (0 or 1) with the
// image: each word the file of pending words lists for it whose value the
// image still holds and the read board does not goes onto its stack again
// (logged); a file with a line of another form changes nothing (logged).
// Takes the board's lines of the file as the start found them (the file's
// rewrites keep them until then), for a board the unit does not know too,
// which gets none of them. Then, whatever the file held, each word the read
// board holds as the OFF word of another unit (IstAusWortEinerEinheit in
// WasserVerteiler.cpp) where the unit's value is OFF and the image holds
// its OFF word goes onto the stack too (logged "... ist AUS einer anderen
// Einheit ..."): the same OFF in the unit's form, so the comparison does
// not ask about it. An adoption takes such a word as OFF, never as the live
// value it would read as in the unit in force. GUI thread.
void vFkt_VerteilerAusstehendeNachholen(int board);

// Whether the file of pending board words can be written now: with a
// distributor configured and its images loaded, the file is written anew as
// the stacks stand (an empty one written and removed), which tries every
// way it can fail (the folder not writable, a folder in its place, a full
// medium); logged "WV_Ausstehend.dat nicht geschrieben" when not. True
// without a distributor. A change that rewrites board words (a unit change:
// its OFF words follow the unit) asks before it changes anything and, where
// it may refuse, refuses on false as a write the store cannot keep. Any
// thread but the real-time ones (it writes a file).
bool bFkt_VerteilerAusstehendeSchreibbar();

// Pairing of the read board with this unit.
bool IstWV1Bekannt();
bool IstWV2Bekannt();
// The read words 4..56 equal the image, but for words waiting on the
// board's stack (they go to it as the image holds them); else false with
// the first differing word in IndexEE (board 1 logs it with the
// parameter's value).
bool IstInhaltWV1IdentischMitQVM(int &IndexEE);
bool IstInhaltWV2IdentischMitQVM(int &IndexEE);
// The read service parts (words 37..56) of both boards are equal; else
// false with the first differing word, logged.
bool IstServicInhaltWV2IdentischMitWV1(int &IndexEE);

// Adopt the read board into the stored parameters and the image (board 1:
// words 4..56 with the enables of word 55's low byte; board 2: its own
// words 4..36). Each word is converted and checked against the
// parameter's limits as they stand with the board's values: a value
// outside becomes the nearest limit, is logged with word and value and its
// corrected word goes back to the board. Then the file is written and, when
// at most 4 words are pending, the pairing words are pushed (word 1 goes
// first). Adopting board 1 writes its service part through to board 2.
// GUI thread.
void CopyWV1toQVM();
void CopyWV2toQVM();

// Back to the state of process start: stacks empty, nothing being read or
// adopted, read buffers cleared, images not loaded. For tests.
void vWasserVerteilerBilderZuruecksetzen();
