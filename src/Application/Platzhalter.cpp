#include "Application/Platzhalter.h"

#include "Application/Regler/Parameter.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"

AnzeigeNaviLeiste::AnzeigeNaviLeiste(QWidget *parent) : QDialog(parent) {}

namespace {
std::atomic<int> AktZone{0};
}
void SetAktZone(int zone) { AktZone = zone; }
int GetAktZone() { return AktZone; }
