// The network take-over at start, and again after a reload or reset while
// the unit runs (with the boards' versions): under DHCP the interface's
// settings come into the address pairs in RAM; otherwise the stored
// settings are applied.
#include "Application/Anzeigen/AnzeigeInfo.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/NetzwerkUebernahme.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/Treiber_HW.h"
#include "platform/CommandRunner.h"
#include "support/HostRoot.h"
#include "support/NetzwerkWerkzeuge.h"
#include "support/ParameterUmgebung.h"

#include <QFile>
#include <gtest/gtest.h>

// Readable QStrings in failure messages.
static void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class NetzwerkUebernahme : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        HW_Device = &hw;
    }
    void TearDown() override
    {
        HW_Device = nullptr;
        SetzeParameterZurueck();
    }

    static QString text(T_INTEGER16 lo)
    {
        QString t;
        CreateZahlenString(static_cast<T_INTEGER32>(u32Fkt_GetParameterPaar(lo, 0)), 0, t, lo, false, FALSE);
        return t;
    }
    static void setze(T_INTEGER16 lo, T_UNSIGNED32 wert)
    {
        put_parameter(lo, 0, static_cast<T_INTEGER16>(wert & 0xFFFF), NUR_RAM, FALSE);
        put_parameter(static_cast<T_INTEGER16>(lo + 1), 0, static_cast<T_INTEGER16>(wert >> 16), NUR_RAM, FALSE);
    }
    static void uebernehmeAlles()
    {
        InitIPAddress();
        InitGateway();
        InitNetMask();
    }
    static constexpr T_INTEGER16 PAARE[] = {IP_ADR_LO, STANDARD_GATEWAY_LO, SUBNET_MASK_LO};

    HostRoot root;
    Treiber_HW hw;
};

} // namespace

TEST_F(NetzwerkUebernahme, DhcpTakesTheInterfaceSettingsIntoRamOnly)
{
    ASSERT_EQ(get_parameter(DHCP_STATUS, 0, LESE_RAM), 1);
    EXPECT_EQ(text(SUBNET_MASK_LO), "255.255.255.0");
    T_INTEGER32 gespeichert[PARAMETER_MAX_2] = {};
    for (T_INTEGER16 i = IP_ADR_LO; i <= STANDARD_GATEWAY_HIGH; ++i)
        gespeichert[i] = get_parameter(i, 0, LESE_EAROM_WERT);

    NetzwerkWerkzeuge netz;
    netz.ipAddr = IpAddrListe({"    inet 172.20.18.7/20 brd 172.20.31.255 scope global dynamic eth0"});
    netz.ipRoute = "default via 172.20.16.1 proto dhcp src 172.20.18.7 metric 1024\n";
    uebernehmeAlles();

    EXPECT_EQ(text(IP_ADR_LO), "172.20.18.7");
    EXPECT_EQ(text(STANDARD_GATEWAY_LO), "172.20.16.1");
    EXPECT_EQ(text(SUBNET_MASK_LO), "255.255.240.0");
    EXPECT_EQ(u32Fkt_GetParameterPaar(IP_ADR_LO, 0), 0xAC141207u);
    for (T_INTEGER16 i = IP_ADR_LO; i <= STANDARD_GATEWAY_HIGH; ++i)
        EXPECT_EQ(get_parameter(i, 0, LESE_EAROM_WERT), gespeichert[i]) << "stored word of " << i;
    // Nothing was applied to the interface.
    EXPECT_EQ(netz.aufrufe, (QStringList{"ip -4 -o addr show dev eth0", "ip -4 route show default dev eth0",
                                         "ip -4 -o addr show dev eth0"}));

    // Before a lease the interface has nothing: that is what the menus show.
    netz.ipAddr = IpAddrListe({});
    netz.ipRoute.clear();
    uebernehmeAlles();
    for (T_INTEGER16 lo : PAARE)
        EXPECT_EQ(text(lo), "0.0.0.0") << lo;
}

TEST_F(NetzwerkUebernahme, WithoutDhcpTheStoredSettingsAreApplied)
{
    // The interface has no address yet, so the address takes the stored
    // mask's prefix; a stored value that is no mask is applied nowhere.
    struct Fall {
        const char *maske;
        T_UNSIGNED32 maskenWert;
        int praefix; // -1: no mask
    };
    const Fall faelle[] = {
        {"255.255.252.0", 0xFFFFFC00u, 22},
        {"0.0.0.0", 0u, 0},
        {"255.0.255.0", 0xFF00FF00u, -1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.maske);
        QFile::remove(platform::commandLogPath());
        put_parameter(DHCP_STATUS, 0, 0, NUR_RAM, FALSE);
        setze(IP_ADR_LO, 0xC0A80514u);           // 192.168.5.20
        setze(STANDARD_GATEWAY_LO, 0xC0A80401u); // 192.168.4.1
        setze(SUBNET_MASK_LO, f.maskenWert);
        uebernehmeAlles();

        const QString anlegen = QStringLiteral("ip addr replace 192.168.5.20/%1 dev eth0").arg(f.praefix);
        QStringList erwartet{"ip -4 -o addr show dev eth0"};
        if (f.praefix >= 0)
            erwartet << anlegen;
        erwartet << "ip route replace default via 192.168.4.1 dev eth0";
        if (f.praefix >= 0)
            erwartet << "ip -4 -o addr show dev eth0" << anlegen;
        EXPECT_EQ(root.commands(), erwartet);
        // Applying changes no parameter.
        EXPECT_EQ(u32Fkt_GetParameterPaar(SUBNET_MASK_LO, 0), f.maskenWert);
        EXPECT_EQ(u32Fkt_GetParameterPaar(IP_ADR_LO, 0), 0xC0A80514u);
    }
}

TEST_F(NetzwerkUebernahme, NothingHappensBeforeTheDriverExists)
{
    HW_Device = nullptr;
    for (const T_INTEGER16 dhcp : {0, 1}) {
        put_parameter(DHCP_STATUS, 0, dhcp, NUR_RAM, FALSE);
        uebernehmeAlles();
    }
    EXPECT_EQ(root.commands(), QStringList());
    EXPECT_EQ(text(IP_ADR_LO), "192.168.0.0");
    EXPECT_EQ(text(SUBNET_MASK_LO), "255.255.255.0");
}

// A reload or reset while the unit runs sets what RAM holds from the boards
// and the interface to its table values (versions 0, 192.168.0.x): each
// takes them again at once, as the start does, not only the next start.
TEST_F(NetzwerkUebernahme, AReloadOrResetWhileTheUnitRunsShowsTheBoardsAndTheInterfaceAtOnce)
{
    struct Fall {
        const char *name;
        std::function<void()> zuruecksetzen;
    } const faelle[] = {
        {"reload", [] { init_ram(); }},
        {"Init EEPROM", [] { put_parameter_pre(IEA, 0, 1, SPEICHERN, true, false); }},
        {"factory reset", [] { bFkt_WerksReset(); }},
    };
    const struct {
        int karte;
        T_INTEGER16 parameter, version;
    } versionen[] = {{0, SW_VERSION_IO_BOARD, 312},
                     {4, SW_VERSION_DIAGNOSE_BOARD, 205},
                     {8, SW_VERSION_WV_1, 110},
                     {9, SW_VERSION_WV_2, 111}};
    StarteParameterSpeicher();
    NetzwerkWerkzeuge netz;
    netz.ipAddr = IpAddrListe({"    inet 172.20.18.7/20 brd 172.20.31.255 scope global dynamic eth0"});
    netz.ipRoute = "default via 172.20.16.1 proto dhcp src 172.20.18.7 metric 1024\n";
    for (const auto &v : versionen)
        stIoDatenKarteIn[v.karte].i16SwVersion = v.version;
    ReglerInitState = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        CheckIO_Karten();
        uebernehmeAlles();
        ASSERT_EQ(text(IP_ADR_LO), "172.20.18.7");
        f.zuruecksetzen();
        for (const auto &v : versionen)
            EXPECT_EQ(get_parameter(v.parameter, 0, LESE_RAM), v.version) << v.parameter;
        EXPECT_EQ(text(IP_ADR_LO), "172.20.18.7");
        EXPECT_EQ(text(STANDARD_GATEWAY_LO), "172.20.16.1");
        EXPECT_EQ(text(SUBNET_MASK_LO), "255.255.240.0");
    }
    ReglerInitState = 3;
    for (const auto &v : versionen)
        stIoDatenKarteIn[v.karte].i16SwVersion = 0;
}
