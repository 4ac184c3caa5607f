#pragma once
// The hardware driver: the board's sysfs GPIO lines and the IPv4 settings of
// the wired interface "eth0", plus the unit's DHCP vendor class in the
// system's network file. One instance, HW_Device, created by the timing
// window, which calls gpio_init and setVendorClass before it starts the
// watchdog.
//
// GPIO lines (line = 32 x (bank - 1) + pin):
//
//   line  direction  edge     start  use
//   1     in         falling  -      Profibus controller interrupt (other releases)
//   137   in         falling  -      Profibus controller interrupt (release "K6240.03")
//   8     out        -        -      machine-port transceiver: "1" 20 mA loop, "0" RS-232/RS-485
//   128   out        -        "0"    Profibus controller reset
//   129   out        -        "0"    buzzer
//   131   in         -        -      prepared only
//   133   -          -        -      exported only
//
// Network: every operation runs the system's tool "ip" anew, as argument
// lists with a time limit (off the GUI thread when called there); no
// shell, and no text reaches the tool unless it is an IPv4 address in
// canonical dotted decimal form (IstIPv4Text), so a text can never change
// what a command does.
//
//   read      ip -4 -o addr show dev eth0
//             "2: eth0    inet 192.168.1.50/24 brd 192.168.1.255 scope global dynamic eth0\ ..."
//             field 1 the interface, 2 "inet", 3 address/prefix length,
//             "dynamic" a lease; only scope global counts
//             ip -4 route show default dev eth0
//             "default via 192.168.1.1 proto static"   field 2 the gateway
//   address   ip addr replace A/P dev eth0, then ip addr del for every other
//             static address eth0 had (ifconfig's replacement of the address)
//   gateway   ip route replace default via G dev eth0
//
// Threads: the network operations run in the calling thread (start-up
// thread, the parameter readers and writers) and block it while their tools
// run, at most NETZ_BEFEHL_ZEITLIMIT_MS each; they share no state, so no
// lock. The GPIO writes are one open-write-close of a sysfs file each, with
// a file object of the call's own, from any thread once gpio_init has run.

#include "Application/Regler/Def.h"

#include <QObject>
#include <QString>

// Time limit of one network tool run.
constexpr int NETZ_BEFEHL_ZEITLIMIT_MS = 5000;

// The systemd network unit of "eth0" that carries the DHCP vendor class.
constexpr const char *NETZWERK_DATEI = "/lib/systemd/network/10-eth0.network";

// True when TEXT is four decimal numbers 0 to 255 joined by dots, each
// without sign, blanks or leading zeros ("0" itself allowed): the only form
// that reaches a network tool. Any thread.
bool IstIPv4Text(const QString &text);

class Treiber_HW : public QObject {
    Q_OBJECT
public:
    Treiber_HW();

    // Exports lines 1, 137, 8, 128, 129, 131, 133 and sets their direction,
    // edge and start values (table above). Lines already exported keep
    // their folders; direction, edge and values are written all the same.
    // Failures are ignored (logged). Start-up, before the threads start.
    void gpio_init();

    // Routes the machine port's transceiver: line 8 "1" (20 mA loop) when
    // FELDBUS_HARDWARE is 1, "0" (RS-232/RS-485) otherwise.
    void uart5_tty_switch_gpio1_8();

    // Buzzer on ("1") for SUMMER 1 or more, off ("0") otherwise; returns
    // SUMMER unchanged.
    int set_summer_gpio5_1(int summer);

    // Present IPv4 address of eth0, a DHCP-leased one taking precedence over
    // a static one; empty text when there is none.
    QString show_ip_adress();
    // Makes IP_ADR eth0's address, keeping the prefix length of its present
    // static address (the stored mask when it has none); the default route
    // may go with the old address, so callers apply the gateway after it.
    // A text that is no address runs nothing.
    void set_ip_address(const QString &ip_adr);

    // The default gateway of eth0; empty text without a default route.
    QString show_gateway();
    // Sets (or replaces) the default route over GATEWAY. A text that is no
    // address runs nothing.
    void set_gateway(const QString &gateway);

    // The mask of eth0's address IP_ADR (exactly that address), dotted;
    // empty text when there is no such address.
    QString show_netmask(const QString &ip_adr);
    // Makes IP_ADR with NETMASK eth0's address in one step. Texts that are
    // no addresses, or a mask check_netmask refuses, run nothing.
    void set_netmask(const QString &netmask, const QString &ip_adr);

    // True when NETMASK is an address whose set bits form one run from the
    // most significant bit down (the all-zero mask included).
    static bool check_netmask(const QString &netmask);
    // True when gateway and address lie in the same subnet under the mask.
    // The three values in the same form (the parameter pairs' 32 bits).
    static bool check_gateway(T_UNSIGNED32 u32StandardGateway, T_UNSIGNED32 u32IPAdresse, T_UNSIGNED32 u32NetzMaske);

    // Appends the section "[DHCP]" with "VendorClassIdentifier=HARLOW-QVM"
    // to the network file unless it already names a vendor class; a missing
    // file is created. A file that cannot be opened is left alone (logged).
    void setVendorClass();

private:
    // Value files of line 129 (buzzer) and line 8 (transceiver switch),
    // resolved by gpio_init. Paths, not open files: each write opens a
    // file object of its own, so writers in different threads share no
    // object.
    QString gpio5_1_Wert;
    QString gpio1_8_Wert;
};

// Set by the timing window before the start-up and worker threads start;
// read-only afterwards.
extern Treiber_HW *HW_Device;
