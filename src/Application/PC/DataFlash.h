#pragma once
// Reading the language file "DataFlash.bin" of the application directory.
// The file is read-only for the unit; it is opened anew for every read, so
// that a file replaced by a software update is read whole from then on.
//
// Threads: any; mutexDataFlash serialises open, seek, read and close.

#include "Application/Regler/Def.h"

#include <mutex>

extern std::mutex mutexDataFlash;

// Start-up thread, before the controller initialisation: locates the file.
// When it cannot be opened every later read fails (a debug line says where
// it was looked for).
void PC_InitDataFlash();

// Reads i32_Laenge bytes at file offset i32_Adresse into pReadData.
// 0 when all bytes were read; -1 otherwise: no file, a negative offset or
// length, or a range that does not lie wholly inside the file (the buffer
// is then left untouched).
T_INTEGER32 PC_ReadDataFlash(void *pReadData, T_INTEGER32 i32_Adresse, T_INTEGER32 i32_Laenge);

// The same read under the controller's name.
T_INTEGER32 AT91F_DataFlashReadData(void *pReadData, T_INTEGER32 i32_Adresse, T_INTEGER32 i32_Laenge);
// Reads one byte at offset 0: 0 when the file is there and readable.
T_INTEGER32 AT91F_InitDataflash();
