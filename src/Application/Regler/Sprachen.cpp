/*
 * Loads the header and text index of one language from the language file and hands out texts and
 * language names as UTF-16 units or QString. A load verifies both checksums in a scratch header
 * and index, then swaps them into the shared store under mutexTextSpeicher. A fetch by id first
 * looks in the built-in tables, then finds offset and length in the index and reads the text
 * itself from the file on each call. The index stays in memory, the texts do not. The public fetch
 * functions differ mainly in whose buffer they work in, and the 16-bit and QString variants share
 * the same helpers for cutting or joining lines.
 */
#include "Application/Regler/Sprachen.h"

#include "Application/PC/DataFlash.h"
#include "Application/Tools/Log.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstring>

// No byte swapping happens after a read: the bytes 64 00 00 00 must already mean 100 in memory,
// and text units are used as they lie in the file too.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the language file is read into structs as it lies on disk");

T_UNSIGNED16 gw_AusgabeString[DF_PUFFER_ZEICHEN];
// Atomic because fetches test this flag before they take the text lock. Loading a language here
// does not clear it; vFkt_ResetSprachen does.
std::atomic<T_BOOL> g_b_Err9{FALSE};
std::atomic<int> ErrorDataFlash{0};

namespace {

// German service and production-test texts, ids 2000 to 2058.
constexpr int ERSTE_INTERNE_ID = 2000;
// The position is the id minus 2000, so "Log" at position 6 is id 2006. Inserting or removing an
// entry in the middle shifts the ids after it. Characters must fit one or two UTF-8 bytes, which
// is all the conversion handles.
const char *const p_InterneTextTabelle[] = {
    "-",
    "Init EEPROM",
    "EEPROM Korrekturen",
    "Quandor Service Ebene",
    "Demo Sollwerte",
    "Process",
    "Log",
    "Info\nIO-Karten",
    "Hyb-Rel-Schaltspiele IO-Karte",
    "Relais/Logik-Test",
    "Ausgangsnummer",
    "IO HW-Test",
    "Schnittstellentest",
    "Existiert noch\nnicht",
    "Prüfe IO-Board",
    "IO-Board ERROR",
    "IO-Board OK!",
    "Prüfe RS485 ...",
    "RS485 ERROR",
    "RS485 OK!",
    "Prüfe RS232 ...",
    "RS232 ERROR",
    "RS232 OK!",
    "Prüfe TTY ...",
    "TTY ERROR",
    "TTY OK!",
    "Prüfe PROFIBUS ...",
    "PROFIBUS OK!",
    "PROFIBUS ERROR",
    "Prüfe CAN ...",
    "CAN OK!",
    "CAN ERROR",
    "Prüfe USB 1/2 ...",
    "USB 1/2 OK!",
    "USB 1 ERROR",
    "Prüfe USB 2/2 ...",
    "USB 2/2 OK!",
    "USB 2 ERROR",
    "USB1 und USB2 ERROR",
    "Prüfe externes EEPROM",
    "Externes EEPROM OK!",
    "Externes EEPROM ERROR",
    "EEPROM 10 Initialisierung...",
    "Lösche Alarmlog...",
    "Prüfung erfolgreich beendet",
    "Prüfung (teilweise) fehlgeschlagen",
    "Fertigungstest",
    "Prüfung Status",
    "Funktion nicht möglich!",
    "Kein ext. EEPROM vorhanden!\n Trotzdem weiter testen?",
    "Not enough disk space for Node.js update. Delete process data records?",
    "Start Erstprüfung",
    "Start Rep.-Prüfung",
    "SD-Karte vorhanden",
    "SD-Karte nicht vorhanden",
    "SD-Karte",
    "Prüfe SD-Karte ...",
    "SD-Card ERROR",
    "SD-Card OK",
};
constexpr int ANZ_INTERNE_TEXTE = int(sizeof(p_InterneTextTabelle) / sizeof(p_InterneTextTabelle[0]));
// Checks only the number of entries (2000 + 59 - 1 = 2058); a changed order still compiles.
static_assert(ANZ_INTERNE_TEXTE == 59, "ids 2000 to 2058");

// The same texts for every other language of the file (English).
const char *const p_InterneTextTabelleEnglisch[] = {
    "-",
    "Init EEPROM",
    "EEPROM corrections",
    "Quandor service level",
    "Demo set points",
    "Process",
    "Log",
    "Info\nIO boards",
    "Hybrid relay switching cycles IO board",
    "Relay/logic test",
    "Output number",
    "IO HW test",
    "Interface test",
    "Does not exist\nyet",
    "Checking IO board",
    "IO board ERROR",
    "IO board OK!",
    "Checking RS485 ...",
    "RS485 ERROR",
    "RS485 OK!",
    "Checking RS232 ...",
    "RS232 ERROR",
    "RS232 OK!",
    "Checking TTY ...",
    "TTY ERROR",
    "TTY OK!",
    "Checking PROFIBUS ...",
    "PROFIBUS OK!",
    "PROFIBUS ERROR",
    "Checking CAN ...",
    "CAN OK!",
    "CAN ERROR",
    "Checking USB 1/2 ...",
    "USB 1/2 OK!",
    "USB 1 ERROR",
    "Checking USB 2/2 ...",
    "USB 2/2 OK!",
    "USB 2 ERROR",
    "USB1 and USB2 ERROR",
    "Checking external EEPROM",
    "External EEPROM OK!",
    "External EEPROM ERROR",
    "EEPROM 10 initialisation...",
    "Clearing alarm log...",
    "Test completed successfully",
    "Test (partly) failed",
    "Production test",
    "Test status",
    "Function not possible!",
    "No ext. EEPROM present!\n Continue testing anyway?",
    "Not enough disk space for Node.js update. Delete process data records?",
    "Start first test",
    "Start repair test",
    "SD card present",
    "SD card not present",
    "SD card",
    "Checking SD card ...",
    "SD-Card ERROR",
    "SD-Card OK",
};
// The lookup checks the id against the German table's size for both tables, so a shorter English
// table would be read past its end.
static_assert(sizeof(p_InterneTextTabelleEnglisch) / sizeof(p_InterneTextTabelleEnglisch[0]) == ANZ_INTERNE_TEXTE,
              "one English text per built-in id");

// The language loaded last (0 German); the built-in texts follow it.
std::atomic<T_INTEGER32> geladeneSprache{0};

// Header and index each get this many attempts, and each attempt reads from the file again.
constexpr int VERSUCHE = 3;
// Nine 32-bit fields of 4 bytes each.
constexpr T_UNSIGNED32 KOPF_FEST = 36; // header bytes before the language list
constexpr T_UNSIGNED32 SATZ_GROESSE = 8;

// The text store: header and index of the selected language. Guarded by
// mutexTextSpeicher, which every fetch and every reload take (file reads
// nest mutexDataFlash inside it).
std::mutex mutexTextSpeicher;
S_SPRACHINFO s_Sprachinfo;
S_SPRACHINDEX s_SprachIndex;
// Both pointers stay null until the first load attempt and then point at the two structs above,
// even if that attempt failed.
S_SPRACHINFO *pSpInf = nullptr;
S_SPRACHINDEX *pSpIdx = nullptr;
bool bSpracheGeladen = false; // a language passed its checks
S_SPRACHINDEX s_IndexNeu;     // index being read by a reload

// A file read with offset and length as the file gives them (unsigned);
// anything beyond the signed range lies outside every file we can read.
bool liesDatei(void *pZiel, T_UNSIGNED32 u32_Adresse, T_UNSIGNED32 u32_Laenge)
{
    // An offset such as 0x80000000 would turn negative in the signed parameters of the read
    // function.
    if (u32_Adresse > T_UNSIGNED32(INT32_MAX) || u32_Laenge > T_UNSIGNED32(INT32_MAX))
        return false;
    return PC_ReadDataFlash(pZiel, T_INTEGER32(u32_Adresse), T_INTEGER32(u32_Laenge)) == 0;
}

void kopiereFehlerwort(T_UNSIGNED16 *pWcStr, const char *wort)
{
    vFkt_CopyStrUnicode8toStr16(pWcStr, reinterpret_cast<const T_UNSIGNED8 *>(wort));
}

// Reads header and index of language i into hdr and idx.
// Returns i (or 0 for an invalid i), -1 or -2.
T_INTEGER32 ladeSprache(T_INTEGER32 i, S_SPRACHINFO &hdr, S_SPRACHINDEX &idx)
{
    // The header is read in two steps, since its length depends on the language count inside it.
    // Only after its checksum matches are the offset and checksum of the index taken from the
    // language list.
    std::memset(&hdr, 0, sizeof hdr);
    std::memset(&idx, 0, sizeof idx);
    bool kopfOk = false;
    for (int versuch = 0; versuch < VERSUCHE && !kopfOk; ++versuch) {
        if (!liesDatei(&hdr, 0, KOPF_FEST))
            continue;
        // Checked before anything is sized by this number: 1500 entries of 8 bytes are exactly the
        // 12000 bytes idx can hold. This ends the load at once, without a further attempt.
        if (hdr.u32_SpInfAnzahlTexte > T_UNSIGNED32(DF_MAX_TEXTE))
            return -2;
        // The cap keeps the second read inside s_SpInfListe. With more than 15 languages declared,
        // the checksum is taken over the first 15 entries only.
        const T_UNSIGNED32 n = std::min<T_UNSIGNED32>(hdr.u32_SpInfAnzahlSprachen, DF_MAX_SPRACHEN);
        if (n == 0)
            continue; // a file without languages has nothing to load
        // Language 7 of a three-language file becomes 0, and 0 is also what the function returns,
        // so the caller learns which language was really loaded.
        if (i < 0 || T_UNSIGNED32(i) >= n)
            i = 0;
        const T_UNSIGNED32 kopfLaenge = KOPF_FEST + sizeof(S_SPRACHLISTE) * n;
        if (!liesDatei(&hdr, 0, kopfLaenge))
            continue;
        const T_UNSIGNED8 *p = reinterpret_cast<const T_UNSIGNED8 *>(&hdr);
        // The checksum leaves out its own 4 bytes: with three languages 96 bytes are read and 92
        // are summed. The stored field is compared at full width, so its upper 16 bits must be 0.
        kopfOk = u16Fkt_Crc16Arc(p + 4, kopfLaenge - 4) == hdr.u32_SpInfCRC;
    }
    if (!kopfOk)
        return -1;

    const S_SPRACHLISTE &eintrag = hdr.s_SpInfListe[i];
    const T_UNSIGNED32 indexLaenge = hdr.u32_SpInfAnzahlTexte * SATZ_GROESSE;
    for (int versuch = 0; versuch < VERSUCHE; ++versuch) {
        // A file with no texts skips the read; the checksum over zero bytes must still match the
        // entry.
        if (indexLaenge > 0 && !liesDatei(&idx, eintrag.u32_SpLiIndex, indexLaenge))
            continue;
        if (u16Fkt_Crc16Arc(&idx, indexLaenge) == eintrag.u32_SpLiCRC)
            return i;
    }
    // Removes entries that failed the checksum, because a first load stores idx even on failure.
    // The header has passed its check and is kept for the version queries.
    std::memset(&idx, 0, sizeof idx);
    return -1;
}

// Copies up to n units from src to dst by mode and terminates dst.
// stopAnNull: a 0 unit ends the text (texts); names copy 0 units too.
void kopiereMitModus(T_UNSIGNED16 *dst, const T_UNSIGNED16 *src, int n, T_INTEGER32 modus, bool stopAnNull)
{
    // dst may be the same buffer as src, since j never runs ahead of k. It needs room for n + 1
    // units. "Info\nIO boards" becomes "Info" with DF_ERSTE_ZEILE and "Info IO boards" with
    // DF_ZEILEN_BLANK; DF_GANZ leaves the line feed in.
    int j = 0;
    for (int k = 0; k < n; ++k) {
        T_UNSIGNED16 c = src[k];
        if (stopAnNull && c == 0)
            break;
        if (c == '\n') {
            if (modus == DF_ERSTE_ZEILE)
                break;
            if (modus == DF_ZEILEN_BLANK)
                c = ' ';
        }
        dst[j++] = c;
    }
    dst[j] = 0;
}

void holeText16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 modus, T_UNSIGNED16 *puffer)
{
    // The whole text is fetched first, fault words included, so the mode applies to whatever came
    // back. The limit of 700 units leaves the last place in the buffer for the terminator.
    vFkt_GetDfString(puffer, i32_Index);
    kopiereMitModus(pStr, puffer, DF_PUFFER_ZEICHEN - 1, modus, true);
}

void holeSprachName16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 modus, T_UNSIGNED16 *puffer)
{
    const T_UNSIGNED16 fragezeichen[] = {'?', 0};
    // The count must be asked before the lock below is taken: i16Fkt_GetAnzahlSprachen locks the
    // same non-recursive mutex. Its result is at most 15, which keeps the index inside the
    // language list.
    if (g_b_Err9.load(std::memory_order_relaxed) || i32_Index < 0 || i32_Index >= i16Fkt_GetAnzahlSprachen()) {
        kopiereMitModus(pStr, fragezeichen, 1, modus, true);
        return;
    }
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    const S_SPRACHLISTE &e = s_Sprachinfo.s_SpInfListe[i32_Index];
    // The name's length comes from the file: read and copy at most 100 bytes.
    const T_UNSIGNED32 n = std::min<T_UNSIGNED32>(e.u32_SpLiLength, DF_MAX_NAMENLAENGE);
    if (!liesDatei(puffer, e.u32_SpLiString, n)) {
        kopiereMitModus(pStr, fragezeichen, 1, modus, true);
        return;
    }
    // The name carries no terminator in the file, so its length decides: 100 bytes give at most 50
    // units.
    kopiereMitModus(pStr, puffer, int(n / 2), modus, false);
}

} // namespace

void vFkt_CopyStrUnicode8toStr16(T_UNSIGNED16 *pWcStr, const T_UNSIGNED8 *pu8_Str)
{
    for (;;) {
        const T_UNSIGNED8 b = *pu8_Str++;
        // Two top bits set mark the first byte of a two-byte sequence. "ü" is C3 BC: 0x03 shifted
        // left by 6, combined with 0x3C, gives 0x00FC.
        if ((b & 0xC0) == 0xC0) {
            const T_UNSIGNED8 b2 = *pu8_Str;
            if (b2 == 0) { // cut-off sequence: end here, never read past the terminator
                *pWcStr = 0;
                return;
            }
            ++pu8_Str;
            *pWcStr++ = T_UNSIGNED16(((b & 0x3F) << 6) | (b2 & 0x3F));
            continue;
        }
        *pWcStr++ = b;
        // Tested after the store, so the terminator has already been copied.
        if (b == 0)
            return;
    }
}

T_INTEGER32 i32Fkt_InitSprachen(T_INTEGER32 i32_SprachWahlIndex)
{
    // Held during the file reads as well, because s_IndexNeu is shared scratch space; fetches from
    // the file wait until the load is finished.
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    S_SPRACHINFO hdr;
    const T_INTEGER32 ergebnis = ladeSprache(i32_SprachWahlIndex, hdr, s_IndexNeu);
    // A failed reload keeps the language in use; only the first load takes
    // what it found (the start-up checks read the versions from it).
    if (ergebnis >= 0)
        geladeneSprache = ergebnis;
    // After a failed first load bSpracheGeladen stays false, so the next call replaces the store
    // again whatever its result.
    if (ergebnis >= 0 || !bSpracheGeladen) {
        s_Sprachinfo = hdr;
        s_SprachIndex = s_IndexNeu;
        pSpInf = &s_Sprachinfo;
        pSpIdx = &s_SprachIndex;
        bSpracheGeladen = ergebnis >= 0;
    }
    return ergebnis;
}

T_INTEGER32 i32Fkt_SpracheWechseln(T_INTEGER32 i32_Neu, T_INTEGER32 i32_Alt)
{
    // An invalid i32_Neu is no failure here: language 0 is loaded and 0 is returned.
    const T_INTEGER32 ergebnis = i32Fkt_InitSprachen(i32_Neu);
    if (ergebnis >= 0)
        return ergebnis;
    LogS(QStringLiteral("Sprachwechsel auf %1 fehlgeschlagen (%2), Sprache %3 bleibt")
             .arg(i32_Neu)
             .arg(ergebnis)
             .arg(i32_Alt));
    return i32_Alt;
}

void vFkt_GetDfString(T_UNSIGNED16 *pWcStr, T_INTEGER32 i32_Index)
{
    // Built-in ids come first and need neither file nor lock, so they can still be shown while the
    // text store is faulty. geladeneSprache is atomic for this unlocked read; it stays 0, German,
    // until a load succeeds.
    if (i32_Index >= ERSTE_INTERNE_ID && i32_Index < ERSTE_INTERNE_ID + ANZ_INTERNE_TEXTE) {
        const char *const *tabelle = geladeneSprache == 0 ? p_InterneTextTabelle : p_InterneTextTabelleEnglisch;
        kopiereFehlerwort(pWcStr, tabelle[i32_Index - ERSTE_INTERNE_ID]);
        return;
    }
    if (g_b_Err9.load(std::memory_order_relaxed)) {
        kopiereFehlerwort(pWcStr, "DfErr");
        return;
    }
    if (i32_Index < 0) {
        kopiereFehlerwort(pWcStr, "IdxNeg");
        return;
    }
    // Held until the text has been read, so that a reload cannot exchange the index between
    // looking up the offset and using it.
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    // The second limit matters after a first load that returned -2: the store then holds a header
    // declaring more than 1500 texts, while the index has only 1500 places.
    if (!pSpInf || T_UNSIGNED32(i32_Index) >= pSpInf->u32_SpInfAnzahlTexte || i32_Index >= DF_MAX_TEXTE) {
        kopiereFehlerwort(pWcStr, "IdxErr");
        return;
    }
    const S_SPRACHSATZ &satz = pSpIdx->s_Satz[i32_Index];
    // Keeps the read inside the caller's 701 units: 1400 bytes fill 700 of them.
    if (satz.u32_SpIdxLaenge > T_UNSIGNED32(DF_MAX_TEXTLAENGE)) {
        kopiereFehlerwort(pWcStr, "LenErr");
        return;
    }
    // A text the index places outside the file is a fault of the store.
    if (!liesDatei(pWcStr, satz.u32_SpIdxPointer, satz.u32_SpIdxLaenge)) {
        kopiereFehlerwort(pWcStr, "DfErr");
        return;
    }
    // For the longest text this writes unit 700, the last of the buffer. An odd byte length is
    // rounded down, and the terminator overwrites the stray byte.
    pWcStr[satz.u32_SpIdxLaenge / 2] = 0;
}

void vFkt_GetDfString16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig)
{
    holeText16(pStr, i32_Index, EinZeilig, gw_AusgabeString);
}

void vFkt_GetDfSprachString16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig)
{
    holeSprachName16(pStr, i32_Index, EinZeilig, gw_AusgabeString);
}

void vFkt_GetDfString16Lokal(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig)
{
    T_UNSIGNED16 puffer[DF_PUFFER_ZEICHEN];
    holeText16(pStr, i32_Index, EinZeilig, puffer);
}

void vFkt_GetDfSprachString16Lokal(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig)
{
    T_UNSIGNED16 puffer[DF_PUFFER_ZEICHEN];
    holeSprachName16(pStr, i32_Index, EinZeilig, puffer);
}

QString sFkt_DfText(T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig)
{
    // The text passes through two stack buffers of 701 units, this one and the one inside the
    // Lokal function.
    T_UNSIGNED16 text[DF_PUFFER_ZEICHEN];
    vFkt_GetDfString16Lokal(text, i32_Index, EinZeilig);
    return QString::fromUtf16(text);
}

QString sFkt_DfSprachText(T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig)
{
    T_UNSIGNED16 text[DF_PUFFER_ZEICHEN];
    vFkt_GetDfSprachString16Lokal(text, i32_Index, EinZeilig);
    // The conversion stops at the first 0 unit, so a name containing one is shortened here,
    // although the copy before it kept the rest.
    return QString::fromUtf16(text);
}

T_INTEGER16 i16Fkt_GetAnzahlSprachen()
{
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    const T_UNSIGNED32 n = s_Sprachinfo.u32_SpInfAnzahlSprachen;
    // 15 languages give 15, but 16 give 1, and then only language 0 has a name that can be
    // fetched. Before the first load the count is 0.
    return n < 16 ? T_INTEGER16(n) : T_INTEGER16(1);
}

bool bFkt_IstTextId(qint64 i64_Index)
{
    if (i64_Index >= ERSTE_INTERNE_ID && i64_Index < ERSTE_INTERNE_ID + ANZ_INTERNE_TEXTE)
        return true;
    // The range is checked at 64 bits before the cast below; otherwise 4294967301 would wrap to 5
    // and pass as a text id. While the store is marked faulty, only built-in ids count as texts.
    if (i64_Index < 0 || i64_Index >= DF_MAX_TEXTE || g_b_Err9.load(std::memory_order_relaxed))
        return false;
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    return pSpInf && T_UNSIGNED32(i64_Index) < pSpInf->u32_SpInfAnzahlTexte;
}

T_UNSIGNED32 u32Fkt_GetSpInfVersionQzm()
{
    // Gives 0 before the first load. After a failed first load it gives what was read from that
    // header, even if its checksum did not match.
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    return s_Sprachinfo.u32_SpInfVersionQzm;
}

T_UNSIGNED32 u32Fkt_GetSpInfVersionKunde()
{
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    return s_Sprachinfo.u32_SpInfVersionKunde;
}

void vFkt_ResetSprachen()
{
    std::lock_guard<std::mutex> lock(mutexTextSpeicher);
    // s_IndexNeu needs no clearing, since each load zeroes it first. With bSpracheGeladen false,
    // the next load behaves like the first one and stores its result even when it fails.
    std::memset(&s_Sprachinfo, 0, sizeof s_Sprachinfo);
    std::memset(&s_SprachIndex, 0, sizeof s_SprachIndex);
    pSpInf = nullptr;
    pSpIdx = nullptr;
    bSpracheGeladen = false;
    geladeneSprache = 0;
    g_b_Err9.store(FALSE, std::memory_order_relaxed);
    ErrorDataFlash.store(0, std::memory_order_relaxed);
}
