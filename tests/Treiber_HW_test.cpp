// The hardware driver: GPIO set-up, transceiver switch, buzzer, the eth0
// settings read from and applied through the network tools, the mask and
// gateway checks and the DHCP vendor class.
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/Treiber_HW.h"
#include "platform/CommandRunner.h"
#include "platform/Gpio.h"
#include "support/HostRoot.h"
#include "support/NetzwerkWerkzeuge.h"
#include "support/ParameterUmgebung.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The listing text is matched word by word in the cases below. This entry is a fixed address,
// since it lacks the flag dynamic that ip prints on an address with a limited lifetime.
const QByteArray STATISCH = "    inet 192.168.1.20/24 brd 192.168.1.255 scope global eth0";
const QByteArray GELEAST = "    inet 10.0.7.9/20 brd 10.0.15.255 scope global dynamic eth0";
// Carries dynamic as well, so a lookup that went by that word without checking for inet would take
// this entry for the IPv4 lease.
const QByteArray IPV6_GELEAST = "    inet6 2001:db8::5/64 scope global dynamic noprefixroute";
const QByteArray IPV6_LOKAL = "    inet6 fe80::211:22ff:fe33:4455/64 scope link";

} // namespace

TEST(Treiber_HW, GpioInitSetsUpEveryLineAlsoWhenAlreadyExported)
{
    // A nullptr value means that gpio_init() must leave the level as it found it, so the
    // expectation then depends on the pass.
    struct Zeile {
        int line;
        const char *direction, *edge, *value;
    };
    // Line 8's value (nullptr) is left to the transceiver switch; 133 is
    // exported only.
    const Zeile erwartet[] = {
        {1, "in", "falling", "0"},   {137, "in", "falling", "0"}, {8, "out", "none", nullptr},
        {128, "out", "none", "0"},   {129, "out", "none", "0"},   {131, "in", "none", "0"},
        {133, "in", "none", "0"},
    };
    for (const bool zweiterStart : {false, true}) {
        // A new root for each pass keeps the files of the first start out of the second, whose
        // leftovers come only from the block below.
        HostRoot root;
        if (zweiterStart) {
            // A previous run left the lines exported, the buzzer sounding and
            // the reset line driven.
            for (const Zeile &z : erwartet)
                platform::gpioExport(z.line);
            platform::gpioWrite(129, "value", "1");
            platform::gpioWrite(128, "value", "1");
            platform::gpioWrite(8, "value", "1");
        }
        Treiber_HW hw;
        hw.gpio_init();
        for (const Zeile &z : erwartet) {
            SCOPED_TRACE(testing::Message() << "line " << z.line << (zweiterStart ? " second start" : ""));
            EXPECT_TRUE(QFileInfo(root.file(QStringLiteral("/sys/class/gpio/gpio%1").arg(z.line))).isDir());
            EXPECT_EQ(platform::gpioRead(z.line, "direction"), QByteArray(z.direction));
            EXPECT_EQ(platform::gpioRead(z.line, "edge"), QByteArray(z.edge));
            EXPECT_EQ(platform::gpioRead(z.line, "value"), QByteArray(z.value ? z.value : zweiterStart ? "1" : "0"));
        }
    }
}

TEST(Treiber_HW, TransceiverAndBuzzerLinesFollowTheirSettings)
{
    HostRoot root;
    SetzeParameterZurueck();
    Treiber_HW hw;
    hw.gpio_init();

    // Going 0, 1, 0 covers both directions of the switch. Only the first element names std::pair;
    // the element type is deduced from it and the braced ones convert to it.
    for (const auto &[feldbusHardware, wert] : {std::pair{0, "0"}, {1, "1"}, {0, "0"}}) {
        // The switch call takes no argument and follows the stored parameter, so the value has to
        // be stored before it.
        put_parameter(FELDBUS_HARDWARE, 0, static_cast<T_INTEGER16>(feldbusHardware), NUR_RAM, FALSE);
        hw.uart5_tty_switch_gpio1_8();
        EXPECT_EQ(platform::gpioRead(8, "value"), QByteArray(wert)) << feldbusHardware;
    }
    // Any positive setting tested drives the line to "1", while zero and negative ones give "0".
    // The return value is the setting as passed, so 2 comes back as 2 although the line reads "1".
    for (const auto &[summer, wert] : {std::pair{2, "1"}, {0, "0"}, {1, "1"}, {-5, "0"}}) {
        EXPECT_EQ(hw.set_summer_gpio5_1(summer), summer);
        EXPECT_EQ(platform::gpioRead(129, "value"), QByteArray(wert)) << summer;
    }
    // The parameters are not held by the locals of this test, so the changed field bus setting is
    // put back for whatever runs next.
    SetzeParameterZurueck();
}

TEST(Treiber_HW, ShowOperationsReadTheToolListingsByField)
{
    // frageMaskeFuer is separate from adresse because show_netmask() looks up the address it is
    // given, which need not be the one show_ip_adress() picks.
    struct Fall {
        const char *name;
        QByteArray ipAddr, ipRoute;
        const char *adresse, *gateway;
        const char *frageMaskeFuer, *maske;
    };
    const QByteArray standardRoute = "default via 192.168.1.1 proto static\n";
    const Fall faelle[] = {
        {"static address only", IpAddrListe({STATISCH, IPV6_LOKAL}), standardRoute, "192.168.1.20", "192.168.1.1",
         "192.168.1.20", "255.255.255.0"},
        {"lease wins over static", IpAddrListe({STATISCH, GELEAST}),
         "default via 10.0.0.1 proto dhcp src 10.0.7.9 metric 1024\n", "10.0.7.9", "10.0.0.1", "10.0.7.9",
         "255.255.240.0"},
        {"IPv6 lease ignored, no default route", IpAddrListe({STATISCH, IPV6_GELEAST}), "", "192.168.1.20", "",
         "192.168.1.20", "255.255.255.0"},
        {"host prefix", IpAddrListe({"    inet 172.16.0.4/32 scope global eth0"}), "", "172.16.0.4", "",
         "172.16.0.4", "255.255.255.255"},
        {"class A prefix", IpAddrListe({"    inet 10.2.3.4/8 brd 10.255.255.255 scope global eth0"}), "",
         "10.2.3.4", "", "10.2.3.4", "255.0.0.0"},
        // A text search would have taken 192.168.1.50's line for 192.168.1.5.
        {"longer address sharing the start", IpAddrListe({"    inet 192.168.1.50/16 scope global eth0",
                                                          "    inet 192.168.1.5/24 scope global eth0:1"}),
         "", "192.168.1.50", "", "192.168.1.5", "255.255.255.0"},
        {"address not on the interface", IpAddrListe({STATISCH}), "", "192.168.1.20", "", "192.168.1.21", ""},
        {"interface without address", IpAddrListe({}), "", "", "", "192.168.1.20", ""},
        {"no output at all", "", "", "", "", "192.168.1.20", ""},
        {"host scope only", IpAddrListe({"    inet 10.9.9.9/8 scope host eth0"}), "", "", "", "10.9.9.9", ""},
        {"another interface named like eth0",
         "3: eth0.5    inet 10.1.1.1/24 scope global eth0.5\\ valid_lft forever\n", "", "", "", "10.1.1.1", ""},
        {"lines cut short", "2: eth0    inet\n2: eth0\n2:\n    inet 10.0.0.1/8 scope global eth0\n",
         "default via\ndefault\n", "", "", "10.0.0.1", ""},
        {"prefix no number", IpAddrListe({"    inet 10.0.0.1/x scope global eth0"}), "", "10.0.0.1", "",
         "10.0.0.1", ""},
        {"gateway no address", IpAddrListe({STATISCH}), "default via fe80::1 proto ra\n", "192.168.1.20", "",
         "192.168.1.20", "255.255.255.0"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        HostRoot root;
        // Supplies the canned listings and records the commands in aufrufe. Being new for each
        // case, its record holds only the three show calls below.
        NetzwerkWerkzeuge netz;
        netz.ipAddr = f.ipAddr;
        netz.ipRoute = f.ipRoute;
        Treiber_HW hw;
        EXPECT_EQ(hw.show_ip_adress(), QString(f.adresse));
        EXPECT_EQ(hw.show_gateway(), QString(f.gateway));
        EXPECT_EQ(hw.show_netmask(f.frageMaskeFuer), QString(f.maske));
        // Only the two listings were run.
        EXPECT_EQ(netz.aufrufe.filter(QRegularExpression("^ip -4 (-o addr|route) show (default )?dev eth0$")).size(),
                  netz.aufrufe.size());
    }
}

// Compares the complete command list in order: one listing, then the replace, then the removal of
// the old entry where there is one to remove.
TEST(Treiber_HW, SetOperationsReplaceTheAddressKeepingTheMaskAndTheRoute)
{
    const QByteArray alsLease = "    inet 10.0.7.9/20 brd 10.0.15.255 scope global dynamic eth0";
    struct Fall {
        const char *name;
        QByteArrayList vorher; // eth0's addresses before
        std::function<void(Treiber_HW &)> aufruf;
        // Leaves out the listing command that starts every case; the comparison in the loop puts
        // it in front.
        QStringList erwartet; // after the listing
    };
    const Fall faelle[] = {
        {"new address keeps the prefix, old one goes", {STATISCH},
         [](Treiber_HW &hw) { hw.set_ip_address("192.168.4.20"); },
         {"ip addr replace 192.168.4.20/24 dev eth0", "ip addr del 192.168.1.20/24 dev eth0"}},
        {"same address again", {STATISCH}, [](Treiber_HW &hw) { hw.set_ip_address("192.168.1.20"); },
         {"ip addr replace 192.168.1.20/24 dev eth0"}},
        {"a lease stays", {alsLease, STATISCH}, [](Treiber_HW &hw) { hw.set_ip_address("192.168.4.20"); },
         {"ip addr replace 192.168.4.20/24 dev eth0", "ip addr del 192.168.1.20/24 dev eth0"}},
        {"no address yet: the stored mask", {}, [](Treiber_HW &hw) { hw.set_ip_address("192.168.4.20"); },
         {"ip addr replace 192.168.4.20/24 dev eth0"}},
        {"new mask for the address", {STATISCH},
         [](Treiber_HW &hw) { hw.set_netmask("255.255.252.0", "192.168.1.20"); },
         {"ip addr replace 192.168.1.20/22 dev eth0", "ip addr del 192.168.1.20/24 dev eth0"}},
    };
    // Needed before the loop, because the case with no address on eth0 gets its /24 from the
    // stored mask and not from the listing.
    SetzeParameterZurueck(); // stored mask 255.255.255.0
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        HostRoot root;
        NetzwerkWerkzeuge netz;
        netz.ipAddr = IpAddrListe(f.vorher);
        Treiber_HW hw;
        f.aufruf(hw);
        EXPECT_EQ(netz.aufrufe, QStringList{"ip -4 -o addr show dev eth0"} + f.erwartet);
    }

    // A fresh record for the calls that need no listing: set_gateway() issues its one command
    // directly, and the rejected mask adds nothing, not even a query.
    HostRoot root;
    NetzwerkWerkzeuge netz;
    Treiber_HW hw;
    hw.set_gateway("192.168.4.1");
    hw.set_netmask("255.0.255.0", "192.168.4.20"); // not a mask: nothing
    EXPECT_EQ(netz.aufrufe, QStringList{"ip route replace default via 192.168.4.1 dev eth0"});
}

TEST(Treiber_HW, TextThatIsNoAddressNeverReachesATool)
{
    // Beyond shell characters, the list holds forms a lenient number parser lets through, such as
    // a sign, surrounding blanks or a leading zero. The full-width digit is one that
    // QChar::isDigit accepts, so a digit check has to be limited to 0 to 9.
    const char *fremd[] = {
        "",
        "192.168.1.20; reboot",
        "192.168.1.20 netmask 0.0.0.0",
        "$(reboot)",
        "-a",
        "192.168.1",
        "192.168.1.20.5",
        "192.168.1.256",
        "192.168.01.20", // octal to the tools
        "+1.2.3.4",
        " 1.2.3.4",
        "1.2.3.4\n",
        "1..3.4",
        "１.2.3.4", // full-width digit
    };
    HostRoot root;
    NetzwerkWerkzeuge netz;
    // With an address on eth0 the setters would have something to replace, so an empty record
    // comes from the text check and not from an empty interface.
    netz.ipAddr = IpAddrListe({STATISCH});
    Treiber_HW hw;
    for (const char *t : fremd) {
        const QString text = QString::fromUtf8(t);
        EXPECT_FALSE(IstIPv4Text(text)) << t;
        hw.set_ip_address(text);
        hw.set_gateway(text);
        // The text is tried first as the mask and then as the address, each time beside a valid
        // partner, so either argument alone must stop the call.
        hw.set_netmask(text, "192.168.1.20");
        hw.set_netmask("255.255.255.0", text);
        EXPECT_EQ(hw.show_netmask(text), QString()) << t;
    }
    // The list is empty even of listing commands, so the text is checked before eth0 is queried,
    // in show_netmask() too.
    EXPECT_EQ(netz.aufrufe, QStringList());
    EXPECT_FALSE(QFileInfo::exists(platform::commandLogPath()));
    for (const char *gut : {"0.0.0.0", "255.255.255.255", "10.0.0.1", "192.168.100.9"})
        EXPECT_TRUE(IstIPv4Text(gut)) << gut;
}

TEST(Treiber_HW, NetmaskMustBeOneRunOfBitsFromTheTop)
{
    const std::pair<const char *, bool> faelle[] = {
        {"255.255.255.0", true},  {"255.255.255.255", true}, {"0.0.0.0", true},
        {"255.255.240.0", true},  {"128.0.0.0", true},       {"255.255.255.254", true},
        {"255.0.255.0", false},   {"255.255.0.255", false},  {"0.0.0.255", false},
        {"255.255.255.253", false}, {"127.0.0.0", false},
        {"255.255.255", false},   {"255.255.255.0.0", false}, {"255.255.256.0", false},
        {"255.255.255.x", false}, {"", false},                {"255.255.255.-0", false},
    };
    Treiber_HW hw;
    for (const auto &[maske, gut] : faelle)
        EXPECT_EQ(hw.check_netmask(maske), gut) << maske;
}

TEST(Treiber_HW, GatewayMustLieInTheAddressSubnet)
{
    struct Fall {
        T_UNSIGNED32 gateway, adresse, maske;
        bool gut;
    };
    // A gateway fits when it equals the address in all bits set in the mask. 0xC0A80F01 and
    // 0xC0A80014 differ by 0x00000F15, which 0xFFFFF000 masks to 0, so it fits; 0xC0A81001 differs
    // by 0x00001015, which leaves 0x00001000, so it does not.
    const Fall faelle[] = {
        {0xC0A80101, 0xC0A80114, 0xFFFFFF00, true},  // 192.168.1.1 for 192.168.1.20/24
        {0xC0A80201, 0xC0A80114, 0xFFFFFF00, false}, // other /24
        {0xC0A80201, 0xC0A80114, 0xFFFF0000, true},  // same /16
        {0xC0A80F01, 0xC0A80014, 0xFFFFF000, true},  // differs only below /20
        {0xC0A81001, 0xC0A80014, 0xFFFFF000, false}, // bit 12 is in the mask
        {0x08080808, 0xC0A80114, 0x00000000, true},  // all-zero mask: any gateway
        {0xC0A80114, 0xC0A80114, 0xFFFFFFFF, true},
        {0xC0A80115, 0xC0A80114, 0xFFFFFFFF, false},
    };
    Treiber_HW hw;
    for (const Fall &f : faelle)
        EXPECT_EQ(hw.check_gateway(f.gateway, f.adresse, f.maske), f.gut) << std::hex << f.gateway;
}

TEST(Treiber_HW, VendorClassIsEnteredOnceAndNeverOverAnother)
{
    const QString datei = QString::fromLatin1(NETZWERK_DATEI);
    const QByteArray basis = "[Match]\nName=eth0\n\n[Network]\nDHCP=ipv4\n";
    // The leading blank line belongs to the entry and is written even to a file that did not
    // exist, so the expected text of that case begins with it.
    const QByteArray eintrag = "\n[DHCP]\nVendorClassIdentifier=HARLOW-QVM\n";
    struct Fall {
        const char *name;
        std::optional<QByteArray> vorher; // nullopt: no file in an existing folder
        QByteArray nachher;
    };
    // A file that already names a vendor class, ours or another, must stay the same byte for byte.
    const Fall faelle[] = {
        {"without a vendor class", basis, basis + eintrag},
        {"missing file", std::nullopt, eintrag},
        {"another vendor class", basis + "[DHCP]\nVendorClassIdentifier=OTHER\n",
         basis + "[DHCP]\nVendorClassIdentifier=OTHER\n"},
        {"ours already", basis + eintrag, basis + eintrag},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        HostRoot root;
        if (f.vorher)
            root.write(datei, *f.vorher);
        else
            QDir().mkpath(QFileInfo(root.file(datei)).absolutePath());
        Treiber_HW hw;
        hw.setVendorClass();
        // Comparing only after the second call shows that the entry made by the first is
        // recognised and not appended again.
        hw.setVendorClass(); // every start runs it
        EXPECT_EQ(root.read(datei), f.nachher);
    }

    // Without the folder the file cannot be opened: nothing is created.
    HostRoot root;
    // Unlike the missing file case above, no folder was made under this root, and setVendorClass()
    // must not make one.
    Treiber_HW().setVendorClass();
    EXPECT_FALSE(QFileInfo::exists(root.file(datei)));
}
