// TEMPORARY stand-ins for what the alarm code uses of modules built
// elsewhere. Removed when those modules are merged.
#include "Application/Regler/AlarmNachbarn.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex tempMutex;
std::atomic<T_UNSIGNED8> statusErr[16];
} // namespace

void e2_dat_kontrolle(T_INTEGER16, T_INTEGER16) {}
T_BOOL earom_to_ram(T_INTEGER16, T_INTEGER16) { return FALSE; }


std::atomic<T_UNSIGNED8> &rz_status_err(int zone)
{
    return statusErr[(zone >= 0 && zone < 16) ? zone : 0];
}

