// Stands in until the companion subsystem is built.
#include "Application/Tools/NodeProcess.h"

std::atomic<NodeProcess *> proc{nullptr};

void NodeProcess::SetAlarm(int) {}
void NodeProcess::ReSetAlarm(int) {}
void NodeProcess::process() {}
void NodeProcess::Stop() { gestoppt = true; }
