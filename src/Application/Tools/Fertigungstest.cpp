// Stands in until the service subsystem is built.
#include "Application/Tools/Fertigungstest.h"

fertigungstest *FertigungsTestWindow = nullptr;

fertigungstest::fertigungstest(QWidget *parent) : QWidget(parent) {}
void fertigungstest::fertigungstest_init() {}
std::atomic<bool> can_ok{false};
