#include "global.h"

QFont *DejaVuSans = nullptr;
QFont *DejaVuSansFett = nullptr;
QtMenue *MenuWorker = nullptr;
TimingWindow *TimeWindow = nullptr;
