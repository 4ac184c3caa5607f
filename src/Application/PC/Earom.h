#pragma once
// Parameter store in the two EEPROMs: the device files, the RAM mirror of
// each device, the store of one value as three words, the check and repair
// of such a triple, and the cyclic range check. The write-behind queue in
// front of it is in EaStack.h; the start-up load in Regler/ParameterLaden.h.
//
// Devices (sysfs files, resolved under the host root by platform::devicePath):
//
//   device     file                                           bytes   words
//   main       /sys/class/i2c-dev/i2c-0/device/0-0052/eeprom   4096    2048
//   external   /sys/class/i2c-dev/i2c-0/device/0-0050/eeprom  14400    7200
//
// Word n is bytes 2n (low byte) and 2n+1 (high byte) of the file; a word is
// a signed 16-bit value.
//
// Word index W (16-bit signed) names the first of the three words of a
// stored value on either device:
//   W <= 3000   main EEPROM word W
//   W >  3000   external EEPROM word W-3000
// A general parameter with address A lies at W = 3A; a per-zone parameter
// (A above 1000) of zone z at W = 3000 + 1200 + 375z + 3(A-1000). Main
// words 3 to 5 hold the mark of the set being stored (EaStack.h).
//
// The three words of a value:
//   W    value v
//   W+1  copy c
//   W+2  bitwise complement k of the value
// They are written in the order value, complement, copy. A power cut
// inside one word write (its two bytes half old, half new) leaves a triple
// that the table below decides to the old or the new value:
//   cut inside   words left (v, c, k)        decided
//   value        half new, old, ~old         old  (c = ~k)
//   complement   new, old, half ~new         new  (its bytes: last row)
//   copy         new, half new, ~new         new  (v = ~k)
// A cut between two words leaves new, old, ~old (old) or new, old, ~new
// (new), also when the new value is the complement of the old one; with
// the complement written first or last, that case would leave v = c = k.
// Whichever word is written second, a cut inside it leaves no two words
// agreeing: only its bytes tell old and new apart.
//
// Decision over the words found:
//   v = c and v = ~k          sound, nothing to do
//   v = c = k                 fallback value
//   v = c, k fits neither     v
//   v != c, v = ~k            v
//   v != c, c = ~k            c
//   v != c, one byte of k     v  (the complement cut inside its write)
//     from ~v, the other
//     from ~c
//   v != c, nothing fits      fallback value
//
// AL_EAROM extra numbers: parameter + 1000 stored triple repaired, + 2000
// backup-set triple repaired, + 3000 RAM value out of its limits reloaded;
// word index + 10000 queued store failed; 5 x slot + 20000 alarm-log file;
// 30000 main, 30001 external EEPROM found new and given the initial
// values; 30002 main, 30003 external EEPROM cannot be written; 31000 + n
// the start-up load changed n values (each named in the service log book,
// ParameterLaden.h), where one change keeps its own number.
//
// Threads: any. Every file access (open, seek, transfer, close) runs under
// the device's mutex. Mirror words are read without a lock (each one an
// aligned atomic 16-bit value).

#include "Application/PC/EaStack.h"
#include "Application/Regler/Def.h"

#include <QMutex>
#include <QString>

#include <atomic>

constexpr int EAROM_WORTE = 2048;     // main EEPROM, words
constexpr int EXT_EAROM_WORTE = 7200; // external EEPROM, words in use
constexpr int EXT_EAROM_SPIEGEL = 32768; // external mirror, words
constexpr T_INTEGER16 EXT_EAROM_INDEX = 3000; // word indexes above this are external

// Distributor marker in external word 0: the distributor parameters have
// been given their initial values.
constexpr T_INTEGER16 VERTEILER_MARKE = 23125; // 0x5A55

extern QMutex MutexEEPROM;    // main EEPROM file
extern QMutex MutexExtEEPROM; // external EEPROM file

// Set at start-up when the external EEPROM file neither exists nor can be
// created; its stores are then skipped.
extern std::atomic<bool> ExtEEPROM_NichtVorhanden;

// While set (after a software change, up to the end of the start-up load),
// triple repairs are made silently: no err8, no alarm, no repair count.
extern std::atomic<bool> IgnoriereFehler;

// ---- device files ----

// Open the two EEPROM files and read their mirrors (start-up thread, before
// the alarm-log file). A new device gets its exact size, erased (every byte
// 0xFF), and every parameter it holds its initial value stored at once
// (main: addresses up to 1000 and the backup set; external: addresses
// above 1000, per-zone rows in every zone, and the distributor backup
// entries); then the mirror is read. New
// is a missing file (created; logged), and a file that exists but is
// empty or erased: that one is logged with its reason and reported once by
// vFkt_NeueEepromsMelden, instead of hundreds of repairs to fallback
// values. A file shorter than the device keeps what it holds: it is filled
// up with erased words (logged), so the triples it holds load and the
// start-up load repairs and reports the missing ones. An external file
// that cannot be created marks the device absent.
void InitEaromFile();
void InitExtEaromFile();

// Reports each device the last Init found existing but empty or erased:
// err8 := 1 and AL_EAROM with 30000 (main) or 30001 (external), once. Called by the start-up load when the alarm log can take it.
void vFkt_NeueEepromsMelden();

// A device the store knows it cannot write: its file could not be written
// at Init (write-protected, immutable), or it refused a word and then word
// 0 written back in place as well (disk full, file gone, ...); a later word
// write that succeeds, or a trial of the storage thread
// (vFkt_SchreibbarkeitPruefen), makes it writable again. A word the store
// knows it cannot write: a store of it failed while the device took word 0
// (a file that cannot grow, a bad cell), and has not been made since; the
// failed value is kept for it (EaStack.h). Peers' writes that would be
// stored on a device or a word known not writable are refused meanwhile
// (SPEICHERN_ODER_ABLEHNEN, Parameter.h), instead of taking a value that
// lives in RAM only; the device's other words are written as ever.
//
// bFkt_EaromSchreibbar: false while the device of word index INDEX (<= 3000
// main, above external) or the word itself is known not writable;
// bFkt_EaromGeraetSchreibbar: the device alone. Any thread (the first not
// under mutexPusPopStack).
bool bFkt_EaromSchreibbar(T_INTEGER16 index);
bool bFkt_EaromGeraetSchreibbar(T_INTEGER16 index);
// bFkt_EaromSchreibbar, the device file asked first whether it takes a
// write as it stands now (access, no write: the device's cells do not
// wear): a file made immutable or write-protected since its last write
// becomes known not writable here (logged, reported as above), before a
// peer is answered, not only at the store that fails after the answer.
// For peers' writes (SPEICHERN_ODER_ABLEHNEN). Any thread, not under the
// device's mutex.
bool bFkt_EaromSchreibbarGeprueft(T_INTEGER16 index);
// Reports each device that has become not writable since the last call:
// err8 := 1 and AL_EAROM with 30002 (main) or 30003 (external), once per
// such change (the change itself is logged at once). Called by the storage
// thread's tick and at the end of the start-up load; never under the
// store's writer lock.
void vFkt_SchreibsperreMelden();
// Tries each device known not writable (word 0 read and written back in
// place; a success makes it writable again, logged), then makes again each
// store kept for a word of a device that takes writes: one that succeeds
// is kept no longer and its word is writable again (logged); one that
// fails stays kept, for as many trials as it takes, unreported. Under the
// store's writer lock, which the caller must not hold. Storage thread (its
// tick, every 500 ms) and a bulk drain.
void vFkt_SchreibbarkeitPruefen();

// Host path of each file; empty before its Init function ran.
QString EaromDateiName();
QString ExtEaromDateiName();

bool IstExtEEPROM_Vorhanden();

// Read the device file into its mirror (4096 or 14400 bytes from offset 0).
// A short or failed read leaves the rest of the mirror as it was.
void LeseEaromToRAM();
void LeseExtEaromToRAM();

// ---- words ----

// One mirror word (ADRESSE in words). Outside the device: 0. No file access.
T_INTEGER16 earom_read(T_INTEGER16 Adresse);
T_INTEGER16 ext_earom_read(T_INTEGER16 Adresse);

// Writes one word to the device file and to the mirror (the mirror takes
// the value also when the file write failed). True when the open, the seek
// or the write of both bytes failed, or the word lies outside the device.
T_BOOL earom_write(T_INTEGER16 adresse, T_INTEGER16 wert);
T_BOOL ext_earom_write(T_INTEGER16 adresse, T_INTEGER16 wert);

// Stores WERT as three words at word index INDEX at once. True = failed.
// Without the external EEPROM an external store writes nothing and fails
// only when distributor 1 is configured (one log line then). Queued stores
// of the same word that are still waiting take this value too, so that the
// queue cannot later put back an older one. A store the device file
// refused is kept and made again once the word can be written (EaStack.h);
// the first failure of a word is logged with one line that shows the words
// now in the mirror and the reason ("earom_store EAIndex:%3d Wert=%d
// Werte= %d | %d | %d: nicht beschreibbar (...), wartet"), later failures
// of the word are not (the caller reports each, put_parameter with err8).
// A store that succeeds on a word known not writable makes it writable
// again (logged). In a thread making a set (cEaSatz, EaStack.h) the store
// joins the set instead and is made with it (false).
T_BOOL earom_store(T_INTEGER16 index, T_INTEGER16 wert);

// The three word writes of earom_store alone, with its log line, for the
// queue writer, which holds the writer lock itself and keeps the value.
// NACHHOLBAR (may be null): set when the device file refused a word, so
// that the store is to be made again once the word can be written; a
// store that can never be made (no external EEPROM, a word outside the
// device) is not. Under the writer lock.
T_BOOL earom_store_tripel(T_INTEGER16 index, T_INTEGER16 wert, bool *nachholbar = nullptr);

// For benchmarks: KOSTEN, when set, is called after each word written to
// a device file, in the writing thread: it stands in for the device's own
// write cycle (an I2C EEPROM's milliseconds), which a host file lacks.
// Null (the unit): nothing.
void vFkt_EaromWortKostenSetzen(void (*kosten)());

// ---- the triple ----

enum eTripelBefund : T_UNSIGNED8 {
    TRIPEL_GESUND = 0, // value, copy and complement agree
    TRIPEL_WERT,       // the value word was kept
    TRIPEL_KOPIE,      // the copy word was taken
    TRIPEL_ERSATZ,     // nothing could be trusted: the fallback value
};

struct sTripelEntscheid {
    eTripelBefund befund;
    T_INTEGER16 wert; // the value the triple stands for
};

// The decision over value word V, copy C and complement word K, with
// fallback value ERSATZ.
sTripelEntscheid stFkt_EntscheideTripel(T_INTEGER16 v, T_INTEGER16 c, T_INTEGER16 k, T_INTEGER16 ersatz);

// Triple check and repair of parameter INDEX in ZONE. A repaired value runs
// the recipe check, goes to RAM and is stored at once; unless
// IgnoriereFehler is set, err8 := 1, AL_EAROM with INDEX + 1000 and EA_ERR
// counted up (stored at once). Rows without address are skipped.
void e2_dat_kontrolle(T_INTEGER16 index, T_INTEGER16 zone);

// The same for the backup-set entry of parameter INDEX at backup address
// EAROM_ADRESSE: main word 3A (not WV_PARAMETER), external word 3(A-1000)
// (distributor, general) or 1200 + 375 x AKTZONE + 3(A-1000) (distributor,
// per zone). A repaired value is queued; the report carries INDEX + 2000.
void e2_dat_kontrolle_Parametersatz2(T_INTEGER16 index, T_INTEGER16 earom_adresse, bool WV_Parameter,
                                     T_INTEGER16 AktZone);

// One step of the cyclic range check (storage thread, once a second): the
// next parameter (1, 2, ... 470, 0, 1, ...) is tested in zone 0 and, when
// its RAM value lies outside its limits, reloaded from its stored value
// word with AL_EAROM and index + 3000 (err8 stays). Skipped: rows that are
// not stored, distributor rows without distributor 1, and the live values
// SYSTEM_DATE, DEVICE_NR_LO, SOLLWERT_EXT, SOLLWERT_AKT, SOLLWERT_DYNAMISCH,
// SOLLWERT_SIO, ISTWERT_OPC_UA. Returns the parameter tested, -1 when the
// position was skipped.
T_INTEGER16 daten_kontrolle();

// RAM value of parameter INDEX in ZONE := its stored value word (its
// initial value when it is not stored); its unsaved flag is cleared. The
// triple is not tested. Always returns false.
T_BOOL earom_to_ram(T_INTEGER16 index, T_INTEGER16 zone);

// Stores every RAM value marked unsaved (storage mode 1: queued when it
// differs), then remembers the unit settings GRAD_C_F, DRUCK_EINHEITEN and
// DURCHFLUSS_EINHEITEN as those in force. After a parameter set, a service
// set or a recipe was loaded into RAM.
void ram_to_earom();
