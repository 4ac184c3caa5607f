/*
 * Satisfies the framework's calls by reporting success without any action, except that a timer
 * callback is stored.
 */
#include "Application/Regler/netX51/Hostal.h"

HOSTAL_CALLBACK_FN g_pfTimerCallback = nullptr;
void *g_pTimerPrm = nullptr;

HOSTAL_RESULT_E HOSTAL_Init()
{
    return HOSTAL_OK;
}

HOSTAL_RESULT_E HOSTAL_Device_SetStatus(uint16_t)
{
    return HOSTAL_OK;
}

HOSTAL_RESULT_E HOSTAL_Device_ClearStatus(uint16_t)
{
    return HOSTAL_OK;
}

HOSTAL_RESULT_E HOSTAL_Device_GetStatus(uint16_t *)
{
    // Nothing is written through the pointer, so the caller's variable keeps its old value.
    return HOSTAL_OK;
}

HOSTAL_RESULT_E HOSTAL_Callback_Register(HOSTAL_CALLBACK_TYPE_E eType, HOSTAL_CALLBACK_FN fn, void *pvPrm)
{
    if (eType != HOSTAL_CB_TIMER)
        return HOSTAL_UNKNOWN_CALLBACK_TYPE;
    // A later registration replaces the earlier one.
    g_pfTimerCallback = fn;
    g_pTimerPrm = pvPrm;
    return HOSTAL_OK;
}

HOSTAL_RESULT_E HOSTAL_Callbacks_Enable()
{
    return HOSTAL_OK;
}

HOSTAL_RESULT_E HOSTAL_Callbacks_Disable()
{
    return HOSTAL_OK;
}
