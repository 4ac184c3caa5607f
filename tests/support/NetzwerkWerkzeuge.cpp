#include "support/NetzwerkWerkzeuge.h"

#include "platform/CommandRunner.h"

NetzwerkWerkzeuge::NetzwerkWerkzeuge()
{
    platform::setCommandResponder(
        [this](const QString &p, const QStringList &a) -> std::optional<platform::CommandResult> {
            if (p != "ip" && p != "ifconfig" && p != "route")
                return std::nullopt;
            aufrufe.append((QStringList{p} + a).join(' '));
            platform::CommandResult r;
            r.started = true;
            r.exitCode = 0;
            if (p == "ip" && a == QStringList{"addr"})
                r.output = ipAddr;
            else if (p == "ip" && a == QStringList{"route"})
                r.output = ipRoute;
            return r;
        });
}

NetzwerkWerkzeuge::~NetzwerkWerkzeuge() { platform::setCommandResponder({}); }

QByteArray IpAddrListe(const QByteArrayList &eth0Zeilen)
{
    QByteArray t = "1: lo: <LOOPBACK,UP,LOWER_UP> mtu 65536 qdisc noqueue state UNKNOWN group default qlen 1000\n"
                   "    link/loopback 00:00:00:00:00:00 brd 00:00:00:00:00:00\n"
                   "    inet 127.0.0.1/8 scope host lo\n"
                   "       valid_lft forever preferred_lft forever\n"
                   "2: eth0: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu 1500 qdisc pfifo_fast state UP group default "
                   "qlen 1000\n"
                   "    link/ether 00:11:22:33:44:55 brd ff:ff:ff:ff:ff:ff\n";
    for (const QByteArray &z : eth0Zeilen)
        t += z + "\n       valid_lft forever preferred_lft forever\n";
    return t;
}
