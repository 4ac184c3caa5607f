/*
 * Defines the shared controller flags and words with their start values; constant initialisation
 * sets them before any dynamic initialiser or thread can read them.
 */
#include "Application/Regler/Drproto.h"

std::atomic<T_UNSIGNED8> ReglerInitState{3};
std::atomic<T_UNSIGNED8> err0{0};
std::atomic<T_UNSIGNED8> err8{0};

std::atomic<T_UNSIGNED16> u16ExtKontakte{0};
std::atomic<T_UNSIGNED16> u16ExtKonDia{0};
std::atomic<T_UNSIGNED16> u16ExtStatus{0};
std::atomic<T_UNSIGNED16> u16_OutWord{0};
std::atomic<T_UNSIGNED16> u16_OutWord_Erw{0};
std::atomic<T_UNSIGNED16> u16_OutWord_Diagnose{0};

std::atomic<bool> bBlockEEPROMwrite{false};
std::atomic<bool> bInitSerialPort{false};
std::atomic<T_UNSIGNED8> u8FeldbusInitFlag{0};

std::atomic<bool> ses_ein_flag{false};
std::atomic<bool> bResetSTB{false};
std::atomic<bool> status_lock_stb{false};
// Without an initialiser, static storage still starts these elements at zero, not at command 1.
std::atomic<T_UNSIGNED16> u16SonderBefehl[1];
std::atomic<T_UNSIGNED16> u16SonderBefehlWV[2];
