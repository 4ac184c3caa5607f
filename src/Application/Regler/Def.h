#pragma once
// Basic types of the controller and the parameter interface.

#include <cstdint>

typedef int T_BOOL;
typedef int8_t T_INTEGER8;
typedef int16_t T_INTEGER16;
typedef int32_t T_INTEGER32;
typedef uint8_t T_UNSIGNED8;
typedef uint16_t T_UNSIGNED16;
typedef uint32_t T_UNSIGNED32;
typedef float T_FLOAT32;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
