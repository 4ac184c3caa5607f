#include "Application/Platzhalter.h"

#include "Application/Regler/Drproto.h"
#include "Application/Regler/Sprachen.h"
#include "platform/Gpio.h"

void InitEaromFile() {}
void InitExtEaromFile() {}
T_BOOL main_EAStack() { return FALSE; }
void daten_kontrolle() {}

cIstwertEintrag::cIstwertEintrag() : ListIndex(0), Reset(true) {}
cIstwertEintrag *IstWertEintrag1Min10Min = nullptr;
cIstwertEintrag *IstWertEintrag1h = nullptr;
cIstwertEintrag *IstWertEintrag5h = nullptr;
cIstwertEintrag *IstWertEintrag24h = nullptr;
void AktuallisiereListe() {}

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
