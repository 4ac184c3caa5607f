#include "Application/Tools/Treiber_HW.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/Log.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "platform/Gpio.h"

#include <QFile>
#include <QStringList>

Treiber_HW *HW_Device = nullptr;

namespace {

const QString ETH0 = QStringLiteral("eth0");

// One open-write-close of a file, the text without line end, as sysfs
// takes it. Value files are opened read-write (no truncation of a plain
// file standing in for them); the others write-only.
bool schreibe(const QString &pfad, const QByteArray &text, QIODevice::OpenMode modus)
{
    QFile datei(pfad);
    if (!datei.open(modus) || datei.write(text) != text.size()) {
        LogS(QStringLiteral("GPIO: ") + pfad + QStringLiteral(" nicht beschreibbar"));
        return false;
    }
    return true;
}

void schreibeGpio(int line, const char *datei, const QByteArray &text)
{
    schreibe(platform::gpioFilePath(line, datei), text, QIODevice::WriteOnly);
}

// Standard output of one run of a network tool, as UTF-8 text; empty when
// it failed, could not start or ran into its time limit.
QString werkzeugAusgabe(const QString &programm, const QStringList &argumente)
{
    const platform::CommandResult r = platform::runCommand(programm, argumente, NETZ_BEFEHL_ZEITLIMIT_MS);
    if (!r.started || r.timedOut || r.refused)
        return QString();
    return QString::fromUtf8(r.output);
}

void fuehreAus(const QString &programm, const QStringList &argumente)
{
    const platform::CommandResult r = platform::runCommand(programm, argumente, NETZ_BEFEHL_ZEITLIMIT_MS);
    if (!r.ok())
        LogS(programm + QLatin1Char(' ') + argumente.join(QLatin1Char(' ')) + QStringLiteral(" fehlgeschlagen"));
}

bool pruefeAdressen(const char *was, std::initializer_list<const QString *> texte)
{
    for (const QString *t : texte) {
        if (!IstIPv4Text(*t)) {
            LogS(QString::fromLatin1(was) + QStringLiteral(": keine IPv4-Adresse: ") + *t);
            return false;
        }
    }
    return true;
}

// Field 5 of an IPv4 address line of "ip addr" ("address/prefix"), split at
// "/"; an empty list for any other line (IPv6 lines included, whose
// address would not be one of ours).
QStringList adressFeld(const QString &zeile)
{
    const QStringList felder = zeile.split(QLatin1Char(' '));
    if (felder.size() < 6 || felder.at(4) != QLatin1String("inet"))
        return {};
    return felder.at(5).split(QLatin1Char('/'));
}

// The address of the first IPv4 line of LISTE that holds MUSTER; empty
// text when there is none.
QString adresseAusZeileMit(const QStringList &liste, const QString &muster)
{
    for (const QString &zeile : liste) {
        if (!zeile.contains(muster))
            continue;
        const QStringList a = adressFeld(zeile);
        if (!a.isEmpty() && IstIPv4Text(a.at(0)))
            return a.at(0);
    }
    return QString();
}

QString maskeAusPraefix(int n)
{
    const T_UNSIGNED32 m = n == 0 ? 0u : 0xFFFFFFFFu << (32 - n);
    return QString::asprintf("%u.%u.%u.%u", m >> 24, (m >> 16) & 0xFFu, (m >> 8) & 0xFFu, m & 0xFFu);
}

} // namespace

bool IstIPv4Text(const QString &text)
{
    const QStringList teile = text.split(QLatin1Char('.'));
    if (teile.size() != 4)
        return false;
    for (const QString &t : teile) {
        if (t.isEmpty() || t.size() > 3 || (t.size() > 1 && t.at(0) == QLatin1Char('0')))
            return false;
        int wert = 0;
        for (const QChar c : t) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            wert = wert * 10 + (c.unicode() - '0');
        }
        if (wert > 255)
            return false;
    }
    return true;
}

Treiber_HW::Treiber_HW() : QObject(nullptr) {}

void Treiber_HW::gpio_init()
{
    // A line that is already exported (second start on a running system)
    // refuses the export; its files are set up all the same.
    for (int line : {1, 137, 8, 128, 129, 131, 133}) {
        if (!platform::gpioExport(line))
            LogS(QStringLiteral("GPIO %1 nicht exportiert").arg(line));
    }

    gpio1_8_Wert = platform::gpioFilePath(8, "value");
    gpio5_1_Wert = platform::gpioFilePath(129, "value");

    schreibeGpio(1, "direction", "in");
    schreibeGpio(1, "edge", "falling");
    schreibeGpio(137, "direction", "in");
    schreibeGpio(137, "edge", "falling");
    schreibeGpio(8, "direction", "out");
    schreibeGpio(128, "direction", "out");
    schreibeGpio(129, "direction", "out");
    schreibeGpio(131, "direction", "in");

    // Profibus controller out of reset, buzzer off.
    schreibe(platform::gpioFilePath(128, "value"), "0", QIODevice::ReadWrite);
    schreibe(gpio5_1_Wert, "0", QIODevice::ReadWrite);
}

void Treiber_HW::uart5_tty_switch_gpio1_8()
{
    const bool tty20mA = get_parameter(FELDBUS_HARDWARE, 0, LESE_RAM) == 1;
    schreibe(gpio1_8_Wert, tty20mA ? "1" : "0", QIODevice::ReadWrite);
}

int Treiber_HW::set_summer_gpio5_1(int summer)
{
    schreibe(gpio5_1_Wert, summer >= 1 ? "1" : "0", QIODevice::ReadWrite);
    return summer;
}

QString Treiber_HW::show_ip_adress()
{
    // One listing for both kinds of line, so that static and leased address
    // come from the same moment.
    const QStringList zeilen = werkzeugAusgabe(QStringLiteral("ip"), {QStringLiteral("addr")}).split(QLatin1Char('\n'));
    const QString geleast = adresseAusZeileMit(zeilen, QStringLiteral("scope global dynamic"));
    if (!geleast.isEmpty())
        return geleast;
    return adresseAusZeileMit(zeilen, QStringLiteral("scope global eth0"));
}

void Treiber_HW::set_ip_address(const QString &ip_adr)
{
    LogS(QStringLiteral("Setze IP: ") + ip_adr);
    if (!pruefeAdressen("set_ip_address", {&ip_adr}))
        return;
    // Twice: the second run after the first has ended.
    fuehreAus(QStringLiteral("ifconfig"), {ETH0, ip_adr});
    fuehreAus(QStringLiteral("ifconfig"), {ETH0, ip_adr});
}

QString Treiber_HW::show_gateway()
{
    const QString routen = werkzeugAusgabe(QStringLiteral("ip"), {QStringLiteral("route")});
    const QStringList zeilen = routen.split(QLatin1Char('\n'));
    for (const QString &zeile : zeilen) {
        if (!zeile.contains(QLatin1String("default via")))
            continue;
        const QStringList felder = zeile.split(QLatin1Char(' '));
        return felder.size() > 2 && IstIPv4Text(felder.at(2)) ? felder.at(2) : QString();
    }
    // No default route: the network of the first route listed.
    const QString netz = zeilen.first().section(QLatin1Char('/'), 0, 0);
    return IstIPv4Text(netz) ? netz : QString();
}

void Treiber_HW::set_gateway(const QString &gateway)
{
    if (!pruefeAdressen("set_gateway", {&gateway}))
        return;
    fuehreAus(QStringLiteral("route"), {QStringLiteral("add"), QStringLiteral("default"), QStringLiteral("gw"), gateway});
}

QString Treiber_HW::show_netmask(const QString &ip_adr)
{
    if (!IstIPv4Text(ip_adr))
        return QString();
    const QStringList zeilen = werkzeugAusgabe(QStringLiteral("ip"), {QStringLiteral("addr")}).split(QLatin1Char('\n'));
    for (const QString &zeile : zeilen) {
        const QStringList a = adressFeld(zeile);
        // The address itself must match, not a longer one that starts
        // with it or the broadcast address of another line.
        if (a.size() != 2 || a.at(0) != ip_adr)
            continue;
        bool zahl = false;
        const int n = a.at(1).toInt(&zahl);
        return zahl && n >= 0 && n <= 32 ? maskeAusPraefix(n) : QString();
    }
    return QString();
}

void Treiber_HW::set_netmask(const QString &netmask, const QString &ip_adr)
{
    if (!pruefeAdressen("set_netmask", {&netmask, &ip_adr}))
        return;
    fuehreAus(QStringLiteral("ifconfig"), {ETH0, ip_adr, QStringLiteral("netmask"), netmask});
}

bool Treiber_HW::check_netmask(const QString &netmask)
{
    if (!IstIPv4Text(netmask))
        return false;
    T_UNSIGNED32 m = 0;
    for (const QString &t : netmask.split(QLatin1Char('.')))
        m = (m << 8) | t.toUInt();
    // Contiguous from the top: the inverted mask plus one is a power of two
    // (or wraps to 0 for the all-zero mask).
    const T_UNSIGNED32 frei = ~m;
    return (frei & (frei + 1u)) == 0u;
}

bool Treiber_HW::check_gateway(T_UNSIGNED32 u32StandardGateway, T_UNSIGNED32 u32IPAdresse, T_UNSIGNED32 u32NetzMaske)
{
    return (u32StandardGateway & u32NetzMaske) == (u32IPAdresse & u32NetzMaske);
}

void Treiber_HW::setVendorClass()
{
    QFile datei(platform::devicePath(QString::fromLatin1(NETZWERK_DATEI)));
    if (!datei.open(QIODevice::ReadWrite)) {
        LogS(QStringLiteral("Netzwerkdatei nicht zu oeffnen: ") + datei.fileName());
        return;
    }
    // Any vendor class already there, ours or another, is left as it is.
    if (datei.readAll().contains("VendorClassIdentifier"))
        return;
    const QByteArray eintrag = "\n[DHCP]\nVendorClassIdentifier=HARLOW-QVM\n";
    if (!datei.seek(datei.size()) || datei.write(eintrag) != eintrag.size())
        LogS(QStringLiteral("Netzwerkdatei nicht beschreibbar: ") + datei.fileName());
}
