#include "Application/Platzhalter.h"

#include "Application/PC/EaStack.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/Sprachen.h"
#include "platform/Gpio.h"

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

Treiber_HW *HW_Device = nullptr;
void Treiber_HW::gpio_init()
{
    // The Profibus interrupt lines, so that the fieldbus interrupt thread
    // finds its value file.
    platform::gpioExport(1);
    platform::gpioExport(137);
}
void Treiber_HW::setVendorClass() {}
void Treiber_HW::uart5_tty_switch_gpio1_8() {}

void InitIPAddress() {}
void InitGateway() {}
void InitNetMask() {}

AnzeigeNaviLeiste::AnzeigeNaviLeiste(QWidget *parent) : QDialog(parent) {}
