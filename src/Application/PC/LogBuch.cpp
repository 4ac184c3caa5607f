// Stand in until the data-logging subsystem is built.
#include "Application/PC/LogBuch.h"

void LogParaFileInit() {}
void InitLogBuch() {}
