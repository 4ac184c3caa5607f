// Start-up of the text store: checks the language file and loads the
// selected language before the parameters are loaded.
#include "Application/PC/DataFlash.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/Log.h"

#include <cstdio>

T_INTEGER32 i32Fkt_SetupLanguageSystem()
{
    if (AT91F_InitDataflash() != 0) {
        Log("Init DF error!");
        g_b_Err9.store(TRUE, std::memory_order_relaxed);
    } else {
        Log("Init DataFlash OK!");
    }

    // The selection as stored: the parameter load comes after the text
    // store, so RAM still holds the initial value here. The triple is
    // checked (a repair is reported like any other) before it is taken.
    e2_dat_kontrolle(SPRACHE_WAHL, 0);
    earom_to_ram(SPRACHE_WAHL, 0);
    const T_INTEGER32 wahl = get_parameter(SPRACHE_WAHL, 0, LESE_RAM);
    bool zuVieleTexte = false;
    const T_INTEGER32 geladen = i32Fkt_InitSprachen(wahl);
    if (geladen == -2) {
        zuVieleTexte = true;
    } else if (geladen == -1) {
        Log(" !!!!!!!!!!!!!!!!!!!!!!!!!!!!   Init Language error!");
        g_b_Err9.store(TRUE, std::memory_order_relaxed);
    } else if (geladen != wahl) {
        // An invalid selection falls back to language 0 in RAM; the stored
        // value is left as it is.
        put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(geladen), 0, FALSE);
    }

    const T_UNSIGNED32 basis = u32Fkt_GetSpInfVersionQzm();
    const T_UNSIGNED32 kunde = u32Fkt_GetSpInfVersionKunde();
    char zeile[128];
    if (basis != DF_VERSION_QZM) {
        std::snprintf(zeile, sizeof zeile, "Language base Version incompatible: %4u / %4u", unsigned(basis),
                      unsigned(kunde));
        Log(zeile);
        g_b_Err9.store(TRUE, std::memory_order_relaxed);
    }
    if (kunde < DF_VERSION_KUNDE_MIN) {
        std::snprintf(zeile, sizeof zeile, "Language old version. \nTexts may be wrong: %4u", unsigned(kunde));
        Log(zeile);
    }

    if (basis == DF_VERSION_QZM && kunde >= DF_VERSION_KUNDE_MIN && !zuVieleTexte &&
        !g_b_Err9.load(std::memory_order_relaxed)) {
        ErrorDataFlash.store(0, std::memory_order_relaxed);
        return 0;
    }
    ErrorDataFlash.store(zuVieleTexte ? 1 : (g_b_Err9.load(std::memory_order_relaxed) ? 2 : 3),
                         std::memory_order_relaxed);
    return 1;
}
