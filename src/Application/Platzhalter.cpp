#include "Application/Platzhalter.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"

cIstwertEintrag::cIstwertEintrag() : ListIndex(0), Reset(true) {}
cIstwertEintrag *IstWertEintrag1Min10Min = nullptr;
cIstwertEintrag *IstWertEintrag1h = nullptr;
cIstwertEintrag *IstWertEintrag5h = nullptr;
cIstwertEintrag *IstWertEintrag24h = nullptr;
void AktuallisiereListe() {}

void HardwareInit()
{
    ReglerInitState = 2;
    init_EAStack();
    i32Fkt_SetupLanguageSystem();
    ParameterStartLaden();
    ReglerInitState = 1;
}
void MesswerteInit() { ReglerInitState = 0; }
void main_idle(TimingWindow *) {}
void timing(TimingWindow *) {}
void vFkt_MBIOIsrGetChar(T_UNSIGNED8) {}
QMutex msMutex;
void calc_parameter(T_INTEGER16) {}
void BetriebsstdRelais_zaehler() {}

s_mb_io_SioBuf SioMBIO{};

AnzeigeNaviLeiste::AnzeigeNaviLeiste(QWidget *parent) : QDialog(parent) {}
