#pragma once
// Stands in until the EUROMAP 66 profile is built: the object callbacks the
// CANopen thread registers and the profile's start-up. Each callback
// accepts every access and changes nothing; E66Init does nothing.

#include "Application/Regler/CANopen/CO_SDO.h"

void E66Init();

uint32_t USR_Fkt_2001(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_2003(CO_ODF_arg_t *arg);
uint32_t USR_IndFkt(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6420(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6422(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6424(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6425(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6F00(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_7400(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6611(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_6612(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_65XE(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_65X8(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_75XA(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_75XB(CO_ODF_arg_t *arg);
uint32_t USR_Fkt_Pumpe(CO_ODF_arg_t *arg);
