#pragma once
// Texts: every user-visible text has an id of eDFTexte. Ids 0 to 1498 come,
// in the selected language, from the language file "DataFlash.bin" in the
// application directory; ids 2000 to 2058 are built into the program, in
// German for language 0 and in English for every other language.
//
// Language file (all numbers little-endian, offsets from the file start):
//
//   Offset   Size    Field                    Meaning
//   0        4       u32_SpInfCRC             CRC-16/ARC of bytes 4 .. end of the language list
//                                             (low 16 bits; high 16 bits 0)
//   4        4       u32_SpInfVersionQzm      base version of the layout, must be 100
//   8        4       u32_SpInfVersionKunde    text version, at least 104 expected
//   12       16      u32_Dummy1..4            reserved
//   28       4       u32_SpInfAnzahlTexte     texts per language (ids 0 .. count-1), at most 1500
//   32       4       u32_SpInfAnzahlSprachen  number of languages n (at most 15 are read)
//   36       20 x n  s_SpInfListe             language list
//
// Language-list entry (20 bytes):
//   0  u32_SpLiStatus  reserved
//   4  u32_SpLiLength  byte length of the language's own name
//   8  u32_SpLiString  file offset of the name (UTF-16LE)
//   12 u32_SpLiIndex   file offset of the text index
//   16 u32_SpLiCRC     CRC-16/ARC of the text index bytes (low 16 bits)
//
// Text index: count entries of 8 bytes: u32_SpIdxLaenge (byte length, at most
// 1400) and u32_SpIdxPointer (file offset). Texts are UTF-16LE code units
// without terminator; a line feed (10) separates lines. Only the header has a
// fixed place; names, indexes and texts may lie anywhere in the file.
//
// Threads: the text store (header and index) is shared; a language reload
// and every fetch take the same lock. gw_AusgabeString belongs to the GUI
// thread: a fetch into it and the use of its contents form one unit there.
// Other threads fetch into buffers of their own (the ...Lokal functions and
// sFkt_DfText).

#include "Application/Regler/Crc16.h"
#include "Application/Regler/Def.h"
#include "eDFTexte.h"

#include <QString>

#include <atomic>
#include <mutex>

constexpr int DF_MAX_TEXTE = 1500;       // text ids the index can hold
constexpr int DF_MAX_SPRACHEN = 15;      // languages read from the list
constexpr int DF_MAX_TEXTLAENGE = 1400;  // bytes of one text
constexpr int DF_MAX_NAMENLAENGE = 100;  // bytes of a language's own name read at most
constexpr int DF_PUFFER_ZEICHEN = 701;   // UTF-16 units of a text buffer (700 + terminator)
constexpr T_UNSIGNED32 DF_VERSION_QZM = 100;
constexpr T_UNSIGNED32 DF_VERSION_KUNDE_MIN = 104;

struct S_SPRACHLISTE {
    T_UNSIGNED32 u32_SpLiStatus;
    T_UNSIGNED32 u32_SpLiLength;
    T_UNSIGNED32 u32_SpLiString;
    T_UNSIGNED32 u32_SpLiIndex;
    T_UNSIGNED32 u32_SpLiCRC;
};

struct S_SPRACHINFO {
    T_UNSIGNED32 u32_SpInfCRC;
    T_UNSIGNED32 u32_SpInfVersionQzm;
    T_UNSIGNED32 u32_SpInfVersionKunde;
    T_UNSIGNED32 u32_Dummy1;
    T_UNSIGNED32 u32_Dummy2;
    T_UNSIGNED32 u32_Dummy3;
    T_UNSIGNED32 u32_Dummy4;
    T_UNSIGNED32 u32_SpInfAnzahlTexte;
    T_UNSIGNED32 u32_SpInfAnzahlSprachen;
    S_SPRACHLISTE s_SpInfListe[DF_MAX_SPRACHEN];
};

struct S_SPRACHSATZ {
    T_UNSIGNED32 u32_SpIdxLaenge;
    T_UNSIGNED32 u32_SpIdxPointer;
};

struct S_SPRACHINDEX {
    S_SPRACHSATZ s_Satz[DF_MAX_TEXTE];
};

static_assert(sizeof(S_SPRACHLISTE) == 20, "language-list entry is 20 bytes in the file");
static_assert(sizeof(S_SPRACHINFO) == 36 + 20 * DF_MAX_SPRACHEN, "header layout");
static_assert(sizeof(S_SPRACHSATZ) == 8, "index entry is 8 bytes in the file");

// The last fetched text of the GUI thread (700 UTF-16 units + terminator).
extern T_UNSIGNED16 gw_AusgabeString[DF_PUFFER_ZEICHEN];

// The text store is faulty: every text from the file reads "DfErr".
extern std::atomic<T_BOOL> g_b_Err9;
// Result of the start-up check for the main window's message box:
// 0 fine, 1 too many texts, 2 file or base-version error, 3 text version too old.
extern std::atomic<int> ErrorDataFlash;


// Reads the header and the index of language i32_SprachWahlIndex (an
// invalid index selects language 0). Returns the language index loaded, -1
// when the header or index CRC failed three times (or the file is missing),
// -2 when the file declares more than 1500 texts.
// Once a language has been loaded, a failed call changes nothing: the
// previous language stays in use, and the caller keeps its selection.
// Any thread; called at start-up and when SPRACHE_WAHL changes.
T_INTEGER32 i32Fkt_InitSprachen(T_INTEGER32 i32_SprachWahlIndex);

// Start-up of the text store (controller initialisation, start-up thread,
// before the parameter load): checks the file, takes SPRACHE_WAHL from the
// EEPROM into RAM (its triple checked and repaired first), loads the
// language it selects (an invalid selection becomes 0 in RAM, the stored
// value stays) and sets ErrorDataFlash. 0 fine, 1 fault.
T_INTEGER32 i32Fkt_SetupLanguageSystem();

// Side effect of a change of SPRACHE_WAHL: loads language i32_Neu and
// returns the value the parameter is to hold: the language loaded, or, when
// the change failed, i32_Alt (the previous language stays in use).
T_INTEGER32 i32Fkt_SpracheWechseln(T_INTEGER32 i32_Neu, T_INTEGER32 i32_Alt);

// Fetches text i32_Index into pWcStr (at least 701 units), terminated.
// Built-in ids give their text; otherwise the file text or one of the
// fault words "DfErr", "IdxNeg", "IdxErr", "LenErr". Any thread.
void vFkt_GetDfString(T_UNSIGNED16 *pWcStr, T_INTEGER32 i32_Index);

// Modes of the ...16 functions (EinZeilig).
constexpr T_INTEGER32 DF_GANZ = 0;          // the whole text
constexpr T_INTEGER32 DF_ERSTE_ZEILE = 1;   // up to the first line feed
constexpr T_INTEGER32 DF_ZEILEN_BLANK = 2;  // line feeds turned into blanks

// GUI thread: fetches text i32_Index into gw_AusgabeString and copies it
// into pStr (701 units; usually gw_AusgabeString itself) by mode.
void vFkt_GetDfString16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig);
// GUI thread: the own name of language i32_Index by mode, "?" when there is
// no such language or the store is faulty.
void vFkt_GetDfSprachString16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig);

// The same for any thread: uses a buffer of the caller's stack, not
// gw_AusgabeString.
void vFkt_GetDfString16Lokal(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig);
void vFkt_GetDfSprachString16Lokal(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig);
// Text i32_Index (or the name of language i32_Index) as a QString; any thread.
QString sFkt_DfText(T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig = DF_GANZ);
QString sFkt_DfSprachText(T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig = DF_GANZ);

// The language count of the header when below 16, else 1.
T_INTEGER16 i16Fkt_GetAnzahlSprachen();
// True when I64_INDEX names a text: a built-in one, or one of the loaded
// language file (0 up to its text count). For ids read from files. Any thread.
bool bFkt_IstTextId(qint64 i64_Index);
T_UNSIGNED32 u32Fkt_GetSpInfVersionQzm();
T_UNSIGNED32 u32Fkt_GetSpInfVersionKunde();

// NUL-terminated UTF-8 (one- and two-byte sequences) to UTF-16 units,
// terminator included.
void vFkt_CopyStrUnicode8toStr16(T_UNSIGNED16 *pWcStr, const T_UNSIGNED8 *pu8_Str);

// Forgets the loaded language (header, index, fault states). Tests only.
void vFkt_ResetSprachen();
