// The Profibus modules a master may configure. The configuration bytes are
// DP identifier bytes (0x10 one input byte, 0x50 one input word, 0x20 one
// output byte, 0x60 one output word, 0xB7 eight bytes each way for the
// parameter channel; the low nibble counts units minus one).
//
//   | Module | To the master | From the master | Content                      |
//   |--------|---------------|-----------------|------------------------------|
//   | 1      | 8             | 8               | parameter channel only       |
//   | 2      | 17            | 3               | standard block               |
//   | 3      | 25            | 11              | 2 plus the channel           |
//   | 4      | 23            | 7               | 2 plus an external value     |
//   | 5      | 31            | 15              | 4 plus the channel           |
//   | 6      | 107           | 122             | 2 plus the distributor block |
//   | 7      | 115           | 130             | 6 plus the channel           |
#include "Application/Regler/Profibus/Profibus.h"

#define MODUL_2 0x10, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x10, 0x10, 0x10, 0x10, 0x60, 0x20
#define MODUL_4 0x10, 0x50, 0x50, 0x50, 0x50, 0x50, 0x50, 0x10, 0x10, 0x10, 0x10, 0x50, 0x50, 0x50, 0x60, 0x20, 0x60, 0x60
#define MODUL_6 0x10, 0x55, 0x13, 0x11, 0x59, 0x5F, 0x5F, 0x51, 0x60, 0x20, 0x20, 0x6A, 0x6F, 0x6F, 0x6F
#define KANAL 0xB7

const konfig_tab sRealKonfigTab[] = {
    {0, 2, 13, {MODUL_2}},
    {0, 1, 1, {KANAL}},
    {0, 3, 14, {MODUL_2, KANAL}},
    {0, 4, 18, {MODUL_4}},
    {0, 5, 19, {MODUL_4, KANAL}},
    {0, 6, 15, {MODUL_6}},
    {0, 7, 16, {MODUL_6, KANAL}},
    {0xFF, 0xFF, 0xFF, {0}},
};
