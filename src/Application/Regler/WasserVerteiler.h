#pragma once
// Distributor boards: the unit's images of their EEPROMs with the write
// stacks and the read buffers the IO bus fills. Stands in until the
// synchronisation of the board EEPROMs is built; it holds only what the
// parameter layer, the IO bus and the start-up load need. (Measurement,
// valve control and alarms: WasserVerteilerMessung.h,
// WasserVerteilerRegelung.h, WasserVerteilerAlarme.h.)

#include "Application/Regler/Def.h"

#include <atomic>
#include <mutex>

// Mirror one changed distributor parameter into the image of board 1 or 2
// and queue it for writing to the board.
void Schreibe_EEPROM_WV1(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);
void Schreibe_EEPROM_WV2(T_INTEGER16 ParameterIndex, T_INTEGER16 iZone);

// Words of a board's EEPROM image and read buffer.
constexpr int WV_EEPROM_WORTE = 60;
// Write stacks: entries live at positions 1 to the fill level (position 0
// is never sent), so a full stack of 60 pending writes needs 61 places.
constexpr int WV_EEPROM_STACK_PLAETZE = WV_EEPROM_WORTE + 1;

// The unit's images of the two boards' EEPROMs.
class WV1_WV2_EEPROM {
public:
    // Reads the image file into both images (the start-up load, with
    // distributor 1 configured, after every distributor parameter is loaded).
    void LadeWv1Wv2Array();

    std::atomic<T_INTEGER16> InternWV1EEPROMcopy[WV_EEPROM_WORTE]{};
    std::atomic<T_INTEGER16> InternWV2EEPROMcopy[WV_EEPROM_WORTE]{};
};
// Created by the start-up load before the parameters are loaded; null
// before that (the IO bus then writes 0).
extern WV1_WV2_EEPROM *WV_ParameterSatz;

// Write stacks of board-EEPROM indexes with their fill levels (0 empty).
// The IO bus takes one entry from the top per write slot; pushing and
// taking are done under WV_EEPROM_StackLock.
extern std::atomic<T_INTEGER16> WV1_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
extern std::atomic<T_INTEGER16> WV2_EEPROM_Stack[WV_EEPROM_STACK_PLAETZE];
extern std::atomic<T_INTEGER16> i16SchreibAdresseWV1;
extern std::atomic<T_INTEGER16> i16SchreibAdresseWV2;
std::mutex &WV_EEPROM_StackLock();

// EEPROM read of a board: while the flag is set the IO bus sends the read
// address in the board's read slot and stores five words per reply.
extern std::atomic<bool> bLeseStatusWV1;
extern std::atomic<bool> bLeseStatusWV2;
extern std::atomic<T_UNSIGNED8> u8LeseAdresseWV1;
extern std::atomic<T_UNSIGNED8> u8LeseAdresseWV2;
extern std::atomic<T_INTEGER16> rec_buffer_wv1[WV_EEPROM_WORTE];
extern std::atomic<T_INTEGER16> rec_buffer_wv2[WV_EEPROM_WORTE];

// Queue the unit's whole image of board 1 (2) for writing to the board:
// image positions 0, 1 and 4 to 56, when at most 4 writes are pending.
void CopyQVMtoWV1();
void CopyQVMtoWV2();

// Start reading a board's EEPROM from word 0.
void Lese_EEPROM_WV1();
void Lese_EEPROM_WV2();

// Pairing and comparison of the boards' read EEPROMs with the unit (the
// navigation bar's check 5 s after start).
// Paired with this unit: word 0 is DEVICE_NR_LO, word 1 DEVICE_NR_HI plus
// the board-slot marker (0x2000 board 1, 0x4000 board 2).
bool IstWV1Bekannt();
bool IstWV2Bekannt();
// Board words 4..56 (board 2: 4..36) equal the unit's image; otherwise false
// with the first differing index in INDEX.
bool IstInhaltWV1IdentischMitQVM(int &index);
bool IstInhaltWV2IdentischMitQVM(int &index);
// The shared service part (words 37..56) equal in both boards.
bool IstServicInhaltWV2IdentischMitWV1(int &index);
// Adopt a board's contents into the distributor parameters and the image.
void CopyWV1toQVM();
void CopyWV2toQVM();
