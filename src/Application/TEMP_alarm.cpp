// TEMPORARY stand-ins for what the alarm code uses of modules built
// elsewhere. Removed when those modules are merged.
#include "Application/Regler/AlarmNachbarn.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex tempMutex;
} // namespace

void e2_dat_kontrolle(T_INTEGER16, T_INTEGER16) {}
