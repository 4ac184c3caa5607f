#include "Application/Regler/NetzwerkUebernahme.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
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
// RAM only.
void uebernehme(T_INTEGER16 loIndex, const QString &text)
{
    const T_UNSIGNED32 wert = iErstelleWertAusAnzeigeIPAdresse(text);
    put_parameter(loIndex, 0, static_cast<T_INTEGER16>(wert & 0xFFFFu), NUR_RAM, FALSE);
    put_parameter(static_cast<T_INTEGER16>(loIndex + 1), 0, static_cast<T_INTEGER16>(wert >> 16), NUR_RAM, FALSE);
}

} // namespace

void InitIPAddress()
{
    if (!HW_Device)
        return;
    if (dhcpAktiv())
        uebernehme(IP_ADR_LO, HW_Device->show_ip_adress());
    else
        HW_Device->set_ip_address(adressText(IP_ADR_LO));
}

void InitGateway()
{
    if (!HW_Device)
        return;
    if (dhcpAktiv())
        uebernehme(STANDARD_GATEWAY_LO, HW_Device->show_gateway());
    else
        HW_Device->set_gateway(adressText(STANDARD_GATEWAY_LO));
}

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
