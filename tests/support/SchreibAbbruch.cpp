#include "support/SchreibAbbruch.h"

#include "Application/PC/Earom.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "support/LaufendeEinheit.h"
#include "support/Verbinden.h"
#include "support/ZidKonsole.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>

#include <modbus.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <map>
#include <random>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Uhr = std::chrono::steady_clock;
constexpr int SLAVE = 17;
const QString HAUPT_EEPROM = QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom");

double ms(Uhr::time_point t, Uhr::time_point bezug)
{
    return std::chrono::duration<double, std::milli>(t - bezug).count();
}

// One write of a run: the value, when it was sent and when (if ever) it
// was acknowledged, in ms since the run's start.
struct Schreiben {
    T_INTEGER16 wert;
    double gesendet;
    double quittiert = -1; // < 0: no acknowledgement (refused, or cut off by the kill)
    bool abgelehnt = false;
};

// One parameter and what a run wrote to it. Each is written by one peer
// only; the run reads the records after both peers ended.
struct Wort {
    T_INTEGER16 parameter = 0;
    int modbusRegister = -1; // -1: written by the companion
    QByteArray id;      // the companion's id
    T_INTEGER16 unten = 0, oben = 0;
    T_INTEGER16 start = 0; // the value it held at the run's start
    std::vector<Schreiben> folge;

    // The next value of the run: counting up from the start value and
    // wrapping within the limits, so that no value comes twice or equals
    // the start value; none once the range is used up.
    bool naechster(T_INTEGER16 &wert) const
    {
        const int spanne = oben - unten + 1;
        const int n = int(folge.size());
        if (n >= spanne - 1)
            return false;
        wert = T_INTEGER16(unten + (start - unten + 1 + n) % spanne);
        return true;
    }
};

// The stored triple of a general parameter in the board EEPROM file BILD.
sTripelEntscheid entscheide(const QByteArray &bild, T_INTEGER16 p)
{
    const int a = dr_parameter[p].earom_adr;
    T_INTEGER16 w[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const int i = 2 * (3 * a + k);
        if (i + 1 < bild.size())
            w[k] = T_INTEGER16(T_UNSIGNED8(bild[i]) | T_UNSIGNED8(bild[i + 1]) << 8);
    }
    return stFkt_EntscheideTripel(w[0], w[1], w[2], i16Fkt_GetKorrekturWert(p));
}

// Unsound triples of every general parameter the board EEPROM holds.
int ungesund(const QByteArray &bild)
{
    int n = 0;
    for (T_INTEGER16 p = 0; p < PARAMETER_MAX_2; ++p) {
        const int a = dr_parameter[p].earom_adr;
        if (a >= 0 && a <= 1000 && istParameterAllg(p) && entscheide(bild, p).befund != TRIPEL_GESUND)
            ++n;
    }
    return n;
}

// A blocking line connection to the companion stand-in's console.
class Konsole {
public:
    ~Konsole()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool verbinde(const QString &pfad)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = VerbindeSockel(pfad, SOCK_STREAM, 1000);
        if (fd_ < 0)
            return false;
        timeval frist{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
        return true;
    }
    // A command and its answer up to "ok" (without it); empty on an error
    // or when the console went away.
    QByteArray befehl(const QByteArray &zeile)
    {
        if (!sende(zeile))
            return QByteArray();
        const Uhr::time_point frist = Uhr::now() + std::chrono::seconds(10);
        QByteArray antwort;
        while (!naechsteAntwort(antwort)) {
            if (Uhr::now() > frist || !lies(100))
                return QByteArray();
        }
        return antwort;
    }
    // Sends a command line without waiting for its answer.
    bool sende(const QByteArray &zeile)
    {
        const QByteArray z = zeile + '\n';
        return ::send(fd_, z.constData(), size_t(z.size()), MSG_NOSIGNAL) == z.size();
    }
    // Reads what the console sent within FRIST ms; false when the console
    // went away.
    bool lies(int fristMs)
    {
        pollfd p{fd_, POLLIN, 0};
        const int bereit = ::poll(&p, 1, fristMs);
        if (bereit < 0)
            return errno == EINTR;
        if (bereit == 0)
            return true;
        char puffer[65536];
        const ssize_t n = ::recv(fd_, puffer, sizeof puffer, 0);
        if (n <= 0)
            return false;
        gelesen_.append(puffer, int(n));
        return true;
    }
    // Takes the oldest whole answer read so far: its lines before "ok"
    // (empty for an "error" line); false while none is whole. The console
    // answers its commands in the order they came.
    bool naechsteAntwort(QByteArray &antwort)
    {
        for (int von = 0;;) {
            const int ende = gelesen_.indexOf('\n', von);
            if (ende < 0)
                return false;
            const QByteArray zeile = gelesen_.mid(von, ende - von);
            if (zeile == "ok" || zeile.startsWith("error")) {
                antwort = zeile == "ok" ? gelesen_.left(von) : QByteArray();
                gelesen_.remove(0, ende + 1);
                return true;
            }
            von = ende + 1;
        }
    }

private:
    int fd_ = -1;
    QByteArray gelesen_;
};

// Asks BEDINGUNG every SCHRITT ms until it holds (true) or MS have passed.
template <typename F> bool warte(int ms, F bedingung, int schritt = 100)
{
    const Uhr::time_point ende = Uhr::now() + std::chrono::milliseconds(ms);
    while (!bedingung()) {
        if (Uhr::now() > ende)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(schritt));
    }
    return true;
}

enum class Antwort { QUITTIERT, ABGELEHNT, KEINE, ENDE };

// Writes the parameters of WORTE in turn, each its next value, through
// SENDEN (the value, the running number; its answer) after PAUSE, until
// STOP or SENDEN answers ENDE.
template <typename Pause, typename Senden>
void schreibeReihum(const std::vector<Wort *> &worte, Uhr::time_point null, const std::atomic<bool> &stop,
                    Pause pause, Senden senden)
{
    for (size_t k = 0; !stop; ++k) {
        Wort &w = *worte[k % worte.size()];
        T_INTEGER16 wert;
        if (!w.naechster(wert)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        pause();
        w.folge.push_back({wert, ms(Uhr::now(), null)});
        switch (senden(w, wert, k)) {
        case Antwort::QUITTIERT: w.folge.back().quittiert = ms(Uhr::now(), null); break;
        case Antwort::ABGELEHNT: w.folge.back().abgelehnt = true; break;
        case Antwort::KEINE: break;
        case Antwort::ENDE: return;
        }
    }
}

// The Modbus master: FC 6 to its registers in turn, each after the quiet
// line the slave needs.
void modbusSchreiber(modbus_t *ctx, std::vector<Wort *> worte, Uhr::time_point null, const std::atomic<bool> &stop,
                     std::mt19937 zufall)
{
    std::uniform_int_distribution<int> versatzUs(0, 5000);
    const auto ruhe = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20) + std::chrono::microseconds(versatzUs(zufall)));
    };
    schreibeReihum(worte, null, stop, ruhe, [&](const Wort &w, T_INTEGER16 wert, size_t) {
        const auto roh = uint16_t(w.modbusRegister == 1 ? wert * 10 : wert); // set point in 0.1 degC
        if (modbus_write_register(ctx, w.modbusRegister, roh) == 1)
            return Antwort::QUITTIERT;
        return errno == EMBXSFAIL ? Antwort::ABGELEHNT : Antwort::KEINE;
    });
}

Antwort begleiterAntwort(const QByteArray &antwort)
{
    return antwort == "0\n" ? Antwort::QUITTIERT : antwort == "1\n" ? Antwort::ABGELEHNT : Antwort::ENDE;
}

QByteArray setParam(const QByteArray &kennung, size_t k, const Wort &w, T_INTEGER16 wert)
{
    return "send " + kennung + QByteArray::number(qulonglong(k)) + "::%%::set_param::%%::" + w.id + "::%%::"
           + QByteArray::number(wert);
}

// A companion writer: set_param to its parameters in turn through its own
// console connection, one every 50 ms (or as soon as the unit answered the
// one before), until the console ends. KENNUNG makes its ids its own.
void begleiterSchreiber(Konsole &konsole, QByteArray kennung, std::vector<Wort *> worte, Uhr::time_point null,
                        const std::atomic<bool> &stop)
{
    Uhr::time_point naechster = Uhr::now();
    const auto takt = [&] {
        std::this_thread::sleep_until(naechster);
        naechster = std::max(naechster + std::chrono::milliseconds(50), Uhr::now());
    };
    schreibeReihum(worte, null, stop, takt, [&](const Wort &w, T_INTEGER16 wert, size_t k) {
        return begleiterAntwort(konsole.befehl(setParam(kennung, k, w, wert)));
    });
}

// A companion client with two writes in flight on one console connection:
// set_param to one of its parameters chosen at random (so that one may get
// two writes in a row, both in flight at once), one every 25 ms, the next
// one sent while the one before still waits for its answer, never more
// than two waiting; until STOP or the console ends.
void begleiterZweiImFlug(Konsole &konsole, std::vector<Wort *> worte, Uhr::time_point null,
                         const std::atomic<bool> &stop, std::mt19937 zufall)
{
    std::uniform_int_distribution<size_t> wahl(0, worte.size() - 1);
    constexpr size_t IM_FLUG = 2;
    // Written, answer outstanding, oldest first: the parameter and its write.
    std::deque<std::pair<Wort *, size_t>> offen;
    Uhr::time_point naechster = Uhr::now();
    for (size_t k = 0; !stop;) {
        const Uhr::time_point jetzt = Uhr::now();
        if (offen.size() < IM_FLUG && jetzt >= naechster) {
            Wort &w = *worte[wahl(zufall)];
            T_INTEGER16 wert;
            if (!w.naechster(wert)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            w.folge.push_back({wert, ms(jetzt, null)});
            if (!konsole.sende(setParam("p", k, w, wert)))
                return;
            offen.emplace_back(&w, w.folge.size() - 1);
            ++k;
            naechster = std::max(naechster + std::chrono::milliseconds(25), jetzt);
            continue;
        }
        using std::chrono::duration_cast;
        const int frist =
            offen.size() < IM_FLUG ? int(duration_cast<std::chrono::milliseconds>(naechster - jetzt).count()) + 1 : 100;
        if (!konsole.lies(frist))
            return;
        for (QByteArray antwort; !offen.empty() && konsole.naechsteAntwort(antwort);) {
            Schreiben &s = offen.front().first->folge[offen.front().second];
            offen.pop_front();
            switch (begleiterAntwort(antwort)) {
            case Antwort::QUITTIERT: s.quittiert = ms(Uhr::now(), null); break;
            case Antwort::ABGELEHNT: s.abgelehnt = true; break;
            default: return;
            }
        }
    }
}

// The record of one run: the unit's log of its start and writes, then each
// parameter's writes (ms since the writes began) and the value the file
// held after the kill.
void protokolliere(const QString &ordner, int lauf, const QByteArray &unitLog, const QDateTime &null, double kill,
                   const std::vector<Wort> &worte, const QByteArray &bild)
{
    QFile f(QDir(ordner).filePath(QStringLiteral("lauf-%1.log").arg(lauf + 1, 3, 10, QLatin1Char('0'))));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.write(unitLog);
    f.write(QStringLiteral("\n=== writes began %1, kill at %2 ms\n")
                .arg(null.toString(QStringLiteral("hh:mm:ss.zzz")))
                .arg(kill, 0, 'f', 1)
                .toUtf8());
    for (const Wort &w : worte) {
        const sTripelEntscheid e = entscheide(bild, w.parameter);
        const char *befund = e.befund == TRIPEL_GESUND ? "sound"
                             : e.befund == TRIPEL_ERSATZ ? "unsound, fallback"
                                                         : "unsound, one word taken";
        f.write(QStringLiteral("%1 (index %2): start %3, file after the kill %4 (%5)\n")
                    .arg(QString::fromLatin1(w.id))
                    .arg(w.parameter)
                    .arg(w.start)
                    .arg(e.wert)
                    .arg(QLatin1String(befund))
                    .toUtf8());
        for (const Schreiben &s : w.folge)
            f.write(QStringLiteral("  %1 sent %2 %3\n")
                        .arg(s.wert)
                        .arg(s.gesendet, 0, 'f', 1)
                        .arg(s.abgelehnt           ? QStringLiteral("refused")
                             : s.quittiert >= 0 ? QStringLiteral("acknowledged %1").arg(s.quittiert, 0, 'f', 1)
                                                : QStringLiteral("no answer"))
                        .toUtf8());
    }
}

} // namespace

sAbbruchBilanz FuehreAbbruchLaeufeAus(const QString &bauOrdner, int laeufe, unsigned saat, const sAbbruchLast &last,
                                       const std::function<void(int, const sAbbruchBilanz &)> &fortschritt)
{
    sAbbruchBilanz b;
    LaufendeEinheit unit(bauOrdner);
    // Modbus slave 17 at 9600 8N1 with the remote release.
    unit.Speichern({{SIO_PROTOKOLL, 11}, {SIO_ADRESSE, SLAVE}, {SIO_BAUDRATE, 3}, {SIO_FORMAT, 7},
                    {SIO_REMOTE_STATUS, 1}, {SP_MAX, 95}});
    installiereZidStandIn(unit.root().path());
    if (last.wieRun) {
        unit.root().write(QStringLiteral("/home/root/DataFlash.bin"), [&] {
            QFile f(bauOrdner + QStringLiteral("/data/DataFlash.bin"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        unit.SimulatorOptionen({QStringLiteral("--profibus")});
    }
    if (last.ohneEchtzeit) {
        QStringList vorsatz{QStringLiteral("prlimit"), QStringLiteral("--rtprio=0"), QStringLiteral("--")};
        if (::geteuid() == 0)
            vorsatz = QStringList{QStringLiteral("setpriv"), QStringLiteral("--bounding-set=-sys_nice"),
                                  QStringLiteral("--")}
                      + vorsatz;
        unit.Vorsatz(vorsatz);
    }

    // The Modbus master's words, then companion writer A's, then B's.
    const std::vector<T_INTEGER16> begleiterA{SOLLWERT2, TV_H, TN_H, TN_DF, XP_DF, TV_DF};
    const std::vector<T_INTEGER16> begleiterB{DAVOZER_DURATION, DAVOZER_STANDBY, CHANGE_TIME, OFFSET_RL,
                                              OFFSET_1_REGEL};
    std::vector<Wort> worte(2);
    worte[0].parameter = SOLLWERT1;
    worte[0].modbusRegister = 1;
    worte[1].parameter = PUMPE_DURCHFLUSS_WERT;
    worte[1].modbusRegister = 28;
    for (const auto *liste : {&begleiterA, &begleiterB}) {
        for (T_INTEGER16 p : *liste) {
            worte.emplace_back();
            worte.back().parameter = p;
        }
    }
    for (Wort &w : worte) {
        w.id = BegleiterId(w.parameter);
        w.unten = T_INTEGER16(get_scan_grenze(w.parameter, 0, false));
        w.oben = T_INTEGER16(get_scan_grenze(w.parameter, 0, true));
        w.start = T_INTEGER16(get_parameter(w.parameter, 0, LESE_EAROM_WERT));
        if (w.id.isEmpty()) {
            b.fehler = QStringLiteral("no companion id for parameter %1").arg(w.parameter);
            return b;
        }
    }
    b.warteschlangeMs = 50.0 * double(worte.size());
    for (const Wort &w : worte) {
        b.parameter.emplace_back();
        b.parameter.back().name = QString::fromLatin1(w.id) + (w.modbusRegister >= 0 ? QStringLiteral(" (Modbus)")
                                                                                     : QString());
    }
    std::mt19937 zufall(saat);
    std::uniform_int_distribution<int> dauerMs(300, 4000);

    if (!last.protokollOrdner.isEmpty())
        QDir().mkpath(last.protokollOrdner);
    // The file as the last kill left it (empty before the first start).
    QByteArray nachKill;

    // Each start but the first is the restart after a kill; one more start
    // after the last run checks what it left.
    for (int lauf = 0; lauf <= laeufe; ++lauf) {
        const int logAnfang = unit.root().read(QStringLiteral("/unit.log")).size();
        QString fehler;
        if (!unit.Starten(&fehler)) {
            b.fehler = fehler;
            return b;
        }
        modbus_t *ctx = modbus_new_rtu(unit.MasterPort().toLocal8Bit().constData(), 9600, 'N', 8, 1);
        if (!ctx || modbus_set_slave(ctx, SLAVE) != 0 || modbus_connect(ctx) != 0) {
            b.fehler = QStringLiteral("master port: %1").arg(QString::fromLocal8Bit(modbus_strerror(errno)));
            return b;
        }
        modbus_set_response_timeout(ctx, 0, 500000);
        // Ready: the Modbus slave takes a write (of the value it holds, so
        // nothing changes; not waited for when the writes begin early), the
        // companion's console answers the value list (early: as soon as it
        // takes a connection).
        const bool modbusBereit = last.frueh || warte(60000, [&] {
            return modbus_write_register(ctx, 1, uint16_t(worte[0].start * 10)) == 1;
        });
        Konsole konsole, konsoleB;
        const QString sockel = unit.root().file(QStringLiteral("/run/zid-node.sock"));
        QByteArray liste;
        const bool begleiterBereit = warte(60000, [&] {
            if (!konsole.verbinde(sockel))
                return false;
            liste = konsole.befehl("send d" + QByteArray::number(lauf) + "::%%::get_param_data");
            return !liste.isEmpty();
        }, last.frueh ? 5 : 100) && (last.eineVerbindung || konsoleB.verbinde(sockel));
        if (!modbusBereit || !begleiterBereit) {
            modbus_close(ctx);
            modbus_free(ctx);
            b.fehler = QStringLiteral("run %1: the unit does not answer %2\n%3")
                           .arg(lauf)
                           .arg(modbusBereit ? QStringLiteral("the companion") : QStringLiteral("Modbus"))
                           .arg(unit.Log().right(3000));
            return b;
        }
        // What the start loaded: the stored values, from sound triples; and
        // what it stored: what the kill left, but for a triple the kill cut.
        const std::map<QByteArray, T_INTEGER32> geladen = BegleiterWerte(liste);
        const QByteArray nachStart = unit.root().read(HAUPT_EEPROM);
        for (const Wort &w : worte) {
            const sTripelEntscheid e = entscheide(nachStart, w.parameter);
            b.ungesundNachStart += e.befund != TRIPEL_GESUND;
            const auto it = geladen.find(w.id);
            b.ramAbweichend += it == geladen.end() || it->second != w.start;
            if (!nachKill.isEmpty()) {
                const sTripelEntscheid k = entscheide(nachKill, w.parameter);
                b.startGeaendert += k.befund == TRIPEL_GESUND && e.wert != k.wert;
            }
        }
        if (lauf == laeufe) {
            modbus_close(ctx);
            modbus_free(ctx);
            unit.EinheitStoppen();
            break;
        }

        // The write phase, cut off by the kill.
        for (Wort &w : worte)
            w.folge.clear();
        const size_t modbusAnzahl = 2;
        std::vector<Wort *> modbusWorte{&worte[0], &worte[1]};
        std::vector<Wort *> worteA, worteB, alle;
        for (size_t i = modbusAnzahl; i < worte.size(); ++i) {
            (i < modbusAnzahl + begleiterA.size() ? worteA : worteB).push_back(&worte[i]);
            alle.push_back(&worte[i]);
        }
        std::atomic<bool> stop{false};
        const QDateTime nullUhr = QDateTime::currentDateTime();
        const Uhr::time_point null = Uhr::now();
        std::thread master(modbusSchreiber, ctx, modbusWorte, null, std::cref(stop), std::mt19937(zufall()));
        std::vector<std::thread> begleiter;
        if (last.eineVerbindung) {
            begleiter.emplace_back(begleiterZweiImFlug, std::ref(konsole), alle, null, std::cref(stop),
                                   std::mt19937(zufall()));
        } else {
            begleiter.emplace_back(begleiterSchreiber, std::ref(konsole), QByteArray("a"), worteA, null,
                                   std::cref(stop));
            begleiter.emplace_back(begleiterSchreiber, std::ref(konsoleB), QByteArray("b"), worteB, null,
                                   std::cref(stop));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(dauerMs(zufall)));
        const double kill = ms(Uhr::now(), null);
        unit.EinheitToeten();
        stop = true;
        master.join();
        for (std::thread &t : begleiter)
            t.join();
        modbus_close(ctx);
        modbus_free(ctx);

        // The file as the kill left it.
        const QByteArray bild = unit.root().read(HAUPT_EEPROM);
        nachKill = bild;
        b.ungesundNachKill += ungesund(bild);
        if (!last.protokollOrdner.isEmpty())
            protokolliere(last.protokollOrdner, lauf, unit.root().read(QStringLiteral("/unit.log")).mid(logAnfang),
                          nullUhr, kill, worte, bild);
        double fenster = 0;
        for (size_t n = 0; n < worte.size(); ++n) {
            Wort &w = worte[n];
            sParameterVerlust &verlust = b.parameter[n];
            const sTripelEntscheid e = entscheide(bild, w.parameter);
            // Which write the stored value came from: -1 the start value.
            int von = -2;
            if (e.befund != TRIPEL_ERSATZ && e.wert == w.start)
                von = -1;
            for (size_t i = 0; i < w.folge.size() && von == -2; ++i)
                if (e.befund != TRIPEL_ERSATZ && !w.folge[i].abgelehnt && w.folge[i].wert == e.wert)
                    von = int(i);
            if (von == -2) {
                ++b.nieGeschrieben;
                continue;
            }
            // Acknowledged writes after it are lost: the oldest gives the window.
            bool aeltester = true;
            for (size_t i = size_t(von + 1); i < w.folge.size(); ++i) {
                if (w.folge[i].quittiert < 0)
                    continue;
                const double alter = kill - w.folge[i].quittiert;
                ++verlust.verloren;
                verlust.ausserhalb += alter > b.warteschlangeMs;
                if (aeltester) {
                    fenster = std::max(fenster, alter);
                    verlust.groesstesAlterMs = std::max(verlust.groesstesAlterMs, alter);
                    aeltester = false;
                }
            }
            for (const Schreiben &s : w.folge) {
                b.abgelehnt += s.abgelehnt;
                if (s.quittiert >= 0) {
                    ++verlust.quittiert;
                    ++(w.modbusRegister >= 0 ? b.quittiertModbus : b.quittiertBegleiter);
                }
            }
            w.start = e.wert;
        }
        b.verlustfensterMs.push_back(fenster);
        b.aelterAlsEineSekunde += fenster > 1000;
        b.ausserhalbDerWarteschlange += fenster > b.warteschlangeMs;
        ++b.laeufe;
        if (fortschritt)
            fortschritt(lauf, b);
    }
    return b;
}
