#pragma once
// Host abstraction layer the EtherNet/IP application framework asks for:
// device status and callbacks. On this board the status lives nowhere and
// only a timer callback can be registered (it is kept, never called).
// Thread: the EtherNet/IP thread.

#include <cstdint>

enum HOSTAL_RESULT_E {
    HOSTAL_OK = 0,
    HOSTAL_ERROR = 1,
    HOSTAL_UNKNOWN_DEVICE_STATUS = 2,
    HOSTAL_UNKNOWN_CALLBACK_TYPE = 3,
};

enum HOSTAL_CALLBACK_TYPE_E {
    HOSTAL_CB_INPUT = 0,
    HOSTAL_CB_DIAG = 1,
    HOSTAL_CB_ROTARY = 2,
    HOSTAL_CB_TIMER = 3,
};

using HOSTAL_CALLBACK_FN = void (*)(void *pvPrm);

HOSTAL_RESULT_E HOSTAL_Init();
HOSTAL_RESULT_E HOSTAL_Device_SetStatus(uint16_t usStatus);
HOSTAL_RESULT_E HOSTAL_Device_ClearStatus(uint16_t usStatus);
HOSTAL_RESULT_E HOSTAL_Device_GetStatus(uint16_t *pusStatus);
// HOSTAL_CB_TIMER: keeps FN and PRM (g_pfTimerCallback, g_pTimerPrm);
// any other type: HOSTAL_UNKNOWN_CALLBACK_TYPE, nothing kept.
HOSTAL_RESULT_E HOSTAL_Callback_Register(HOSTAL_CALLBACK_TYPE_E eType, HOSTAL_CALLBACK_FN fn, void *pvPrm);
HOSTAL_RESULT_E HOSTAL_Callbacks_Enable();
HOSTAL_RESULT_E HOSTAL_Callbacks_Disable();

extern HOSTAL_CALLBACK_FN g_pfTimerCallback;
extern void *g_pTimerPrm;
