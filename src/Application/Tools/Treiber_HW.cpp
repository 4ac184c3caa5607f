#include "Application/Tools/Treiber_HW.h"

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/Systemdienste.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "platform/Gpio.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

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
QString werkzeugAusgabe(const QStringList &argumente)
{
    const platform::CommandResult r = BefehlAusfuehren(QStringLiteral("ip"), argumente, NETZ_BEFEHL_ZEITLIMIT_MS);
    if (!r.ok())
        return QString();
    return QString::fromUtf8(r.output);
}

void fuehreAus(const QStringList &argumente)
{
    const platform::CommandResult r = BefehlAusfuehren(QStringLiteral("ip"), argumente, NETZ_BEFEHL_ZEITLIMIT_MS);
    if (!r.ok())
        LogS(QStringLiteral("ip ") + argumente.join(QLatin1Char(' ')) + QStringLiteral(" fehlgeschlagen"));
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

// One global IPv4 address of eth0.
struct Eth0Adresse {
    QString adresse;
    int praefix;     // -1 when the listing's prefix length is no number 0..32
    bool dynamisch;  // leased by DHCP
};

// The global IPv4 addresses of eth0, from the one-line listing
//   "2: eth0    inet 192.168.1.20/24 brd 192.168.1.255 scope global dynamic eth0\ ..."
// read by field: field 1 the interface (exactly "eth0"), field 2 "inet",
// field 3 address/prefix length; "dynamic" marks a lease. Lines of another
// form, and host or link scope, are passed over.
QVector<Eth0Adresse> eth0Adressen()
{
    QVector<Eth0Adresse> liste;
    const QString ausgabe = werkzeugAusgabe({QStringLiteral("-4"), QStringLiteral("-o"), QStringLiteral("addr"),
                                             QStringLiteral("show"), QStringLiteral("dev"), ETH0});
    for (const QString &zeile : ausgabe.split(QLatin1Char('\n'))) {
        const QStringList f = zeile.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() < 4 || f.at(1) != ETH0 || f.at(2) != QLatin1String("inet"))
            continue;
        const int scope = f.indexOf(QStringLiteral("scope"));
        if (scope < 0 || scope + 1 >= f.size() || f.at(scope + 1) != QLatin1String("global"))
            continue;
        const QStringList a = f.at(3).split(QLatin1Char('/'));
        if (a.size() != 2 || !IstIPv4Text(a.at(0)))
            continue;
        bool zahl = false;
        int n = a.at(1).toInt(&zahl);
        if (!zahl || n < 0 || n > 32 || a.at(1).startsWith(QLatin1Char('+')))
            n = -1;
        liste.append({a.at(0), n, f.contains(QStringLiteral("dynamic"))});
    }
    return liste;
}

T_UNSIGNED32 u32AusText(const QString &text)
{
    T_UNSIGNED32 m = 0;
    for (const QString &t : text.split(QLatin1Char('.')))
        m = (m << 8) | t.toUInt();
    return m;
}

QString maskeAusPraefix(int n)
{
    const T_UNSIGNED32 m = n == 0 ? 0u : 0xFFFFFFFFu << (32 - n);
    return QString::asprintf("%u.%u.%u.%u", m >> 24, (m >> 16) & 0xFFu, (m >> 8) & 0xFFu, m & 0xFFu);
}

// Prefix length of a mask that check_netmask accepts.
int praefixAusMaske(const QString &maske)
{
    int n = 0;
    for (T_UNSIGNED32 m = u32AusText(maske); m & 0x80000000u; m <<= 1)
        ++n;
    return n;
}

// ADRESSE/PRAEFIX becomes eth0's static address: set (or kept) with
// "ip addr replace", then every other static address the interface had
// (another address, or this one with another prefix) removed, as the
// device's "ifconfig eth0 ..." replaced its address. Leases stay: they are
// the DHCP client's.
void ersetzeAdresse(const QString &adresse, int praefix, const QVector<Eth0Adresse> &vorher)
{
    const QString neu = adresse + QLatin1Char('/') + QString::number(praefix);
    fuehreAus({QStringLiteral("addr"), QStringLiteral("replace"), neu, QStringLiteral("dev"), ETH0});
    for (const Eth0Adresse &alt : vorher) {
        if (alt.dynamisch || alt.praefix < 0 || (alt.adresse == adresse && alt.praefix == praefix))
            continue;
        const QString weg = alt.adresse + QLatin1Char('/') + QString::number(alt.praefix);
        fuehreAus({QStringLiteral("addr"), QStringLiteral("del"), weg, QStringLiteral("dev"), ETH0});
    }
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
    // One listing for both kinds of address, so that static and leased
    // address come from the same moment.
    const QVector<Eth0Adresse> liste = eth0Adressen();
    for (const Eth0Adresse &a : liste) {
        if (a.dynamisch)
            return a.adresse;
    }
    return liste.isEmpty() ? QString() : liste.first().adresse;
}

void Treiber_HW::set_ip_address(const QString &ip_adr)
{
    LogS(QStringLiteral("Setze IP: ") + ip_adr);
    if (!pruefeAdressen("set_ip_address", {&ip_adr}))
        return;
    // The mask stays: the prefix the interface has now, or, when it has no
    // address yet, the stored mask.
    const QVector<Eth0Adresse> vorher = eth0Adressen();
    int praefix = -1;
    for (const Eth0Adresse &a : vorher) {
        if (!a.dynamisch && a.praefix >= 0) {
            praefix = a.praefix;
            break;
        }
    }
    if (praefix < 0) {
        QString maske;
        CreateZahlenString(static_cast<T_INTEGER32>(u32Fkt_GetParameterPaar(SUBNET_MASK_LO, 0)), 0, maske,
                           SUBNET_MASK_LO, false, FALSE);
        if (!check_netmask(maske)) {
            LogS(QStringLiteral("set_ip_address: keine Netzmaske fuer ") + ip_adr);
            return;
        }
        praefix = praefixAusMaske(maske);
    }
    ersetzeAdresse(ip_adr, praefix, vorher);
}

QString Treiber_HW::show_gateway()
{
    const QString routen = werkzeugAusgabe({QStringLiteral("-4"), QStringLiteral("route"), QStringLiteral("show"),
                                            QStringLiteral("default"), QStringLiteral("dev"), ETH0});
    for (const QString &zeile : routen.split(QLatin1Char('\n'))) {
        const QStringList f = zeile.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (f.size() >= 3 && f.at(0) == QLatin1String("default") && f.at(1) == QLatin1String("via")
            && IstIPv4Text(f.at(2)))
            return f.at(2);
    }
    // No default route: no gateway.
    return QString();
}

void Treiber_HW::set_gateway(const QString &gateway)
{
    if (!pruefeAdressen("set_gateway", {&gateway}))
        return;
    fuehreAus({QStringLiteral("route"), QStringLiteral("replace"), QStringLiteral("default"), QStringLiteral("via"),
               gateway, QStringLiteral("dev"), ETH0});
}

QString Treiber_HW::show_netmask(const QString &ip_adr)
{
    if (!IstIPv4Text(ip_adr))
        return QString();
    // The address itself must match, not a longer one that starts with it.
    for (const Eth0Adresse &a : eth0Adressen()) {
        if (a.adresse == ip_adr)
            return a.praefix >= 0 ? maskeAusPraefix(a.praefix) : QString();
    }
    return QString();
}

void Treiber_HW::set_netmask(const QString &netmask, const QString &ip_adr)
{
    if (!pruefeAdressen("set_netmask", {&netmask, &ip_adr}))
        return;
    if (!check_netmask(netmask)) {
        LogS(QStringLiteral("set_netmask: keine Netzmaske: ") + netmask);
        return;
    }
    ersetzeAdresse(ip_adr, praefixAusMaske(netmask), eth0Adressen());
}

bool Treiber_HW::check_netmask(const QString &netmask)
{
    if (!IstIPv4Text(netmask))
        return false;
    // Contiguous from the top: the inverted mask plus one is a power of two
    // (or wraps to 0 for the all-zero mask).
    const T_UNSIGNED32 frei = ~u32AusText(netmask);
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
