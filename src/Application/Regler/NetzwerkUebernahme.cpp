#include "Application/Regler/NetzwerkUebernahme.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/WertEingabe.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/Treiber_HW.h"

namespace {

bool dhcpAktiv() { return get_parameter(DHCP_STATUS, 0, LESE_RAM) == 1; }

// Dotted text of the pair whose low half is LO_INDEX, as it stands in RAM.
QString adressText(T_INTEGER16 loIndex)
{
    QString text;
    CreateZahlenString(static_cast<T_INTEGER32>(u32Fkt_GetParameterPaar(loIndex, 0)), 0, text, loIndex, false, FALSE);
    return text;
}

// TEXT (dotted, or empty for none) into the pair LO_INDEX / LO_INDEX + 1,
// RAM only, as a write of the system's state (under DHCP the write applies
// nothing).
void uebernehme(T_INTEGER16 loIndex, const QString &text)
{
    const T_UNSIGNED32 wert = iErstelleWertAusAnzeigeIPAdresse(text);
    put_parameter_pre(loIndex, 0, static_cast<T_INTEGER32>(wert), NUR_RAM, false, true);
}

// Address or gateway: under DHCP the interface's value into the pair
// LO_INDEX in RAM, otherwise the stored value applied.
void gleicheAb(T_INTEGER16 loIndex, QString (Treiber_HW::*zeige)(), void (Treiber_HW::*setze)(const QString &))
{
    if (!HW_Device)
        return;
    if (dhcpAktiv())
        uebernehme(loIndex, (HW_Device->*zeige)());
    else
        (HW_Device->*setze)(adressText(loIndex));
}

} // namespace

void InitIPAddress() { gleicheAb(IP_ADR_LO, &Treiber_HW::show_ip_adress, &Treiber_HW::set_ip_address); }

void InitGateway() { gleicheAb(STANDARD_GATEWAY_LO, &Treiber_HW::show_gateway, &Treiber_HW::set_gateway); }

void InitNetMask()
{
    if (!HW_Device)
        return;
    if (dhcpAktiv()) {
        uebernehme(SUBNET_MASK_LO, HW_Device->show_netmask(adressText(IP_ADR_LO)));
        return;
    }
    const QString maske = adressText(SUBNET_MASK_LO);
    if (HW_Device->check_netmask(maske))
        HW_Device->set_netmask(maske, adressText(IP_ADR_LO));
}
