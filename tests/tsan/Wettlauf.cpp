// ThreadSanitizer build only: deliberate races on data of ours, each run by
// ctest under scripts/tsan.supp. The report must come (for the event class,
// the annotation library's refusal): an entry for Qt's own frames must not
// hide an access to our data, be it made by Qt, by a memory function or by
// our code called from Qt.
//
//   tsan-wettlauf direkt    QByteArray(buf, n) copies our buffer in main()
//   tsan-wettlauf ereignis  the same in a call that Qt's event loop delivers
//   tsan-wettlauf memcmp    memcmp compares our buffer (the fieldbuses'
//                           process images)
//   tsan-wettlauf memmove   our memmove wrapper reads our buffer (the netX
//                           toolkit's OS_Memmove on the DPM buffers)
//   tsan-wettlauf liste     a QList<int> of ours, read while another thread
//                           appends to it and so grows it
//   tsan-wettlauf funktor   a functor run directly by
//                           QMetaObject::invokeMethod writes an int that
//                           another thread reads
//   tsan-wettlauf absender  a functor queued to another thread with
//                           QMetaObject::invokeMethod: the copy Qt holds,
//                           destroyed in the calling thread once the
//                           receiver has run it, writes an int in its
//                           destructor that another thread reads
//   tsan-wettlauf leeren    a QByteArray of ours cleared and appended to
//                           while main() reads its data
//   tsan-wettlauf zuweisen  a QString of ours assigned a copy while main()
//                           reads its data
//   tsan-wettlauf latin1    the same with a QLatin1String assigned
//   tsan-wettlauf zeichen   the same with a QChar assigned
//   tsan-wettlauf zeichenkette
//                           the same with a C string assigned
//   tsan-wettlauf freigeben a QByteArray of ours deleted while main() still
//                           reads its data
//   tsan-wettlauf signal    the destructor of a type of ours, run by Qt on
//                           the copy a queued signal carried, writes an int
//                           that another thread reads
//   tsan-wettlauf traeger   a QByteArray of ours carried by a queued signal:
//                           Qt's copy, the last reference, frees the data
//                           at the delivery while another thread reads it
//   tsan-wettlauf strom     a QByteArray of ours read from a QDataStream
//                           (Qt clears it) while main() reads its data
//   tsan-wettlauf sperre    a QString of ours that QLockFile::getLockInfo
//                           assigns (with Qt's own assignment) while main()
//                           reads its data
//   tsan-wettlauf qtkern    a QString of ours that QtCore rewrites itself
//                           (QString::replace with a QRegExp reallocates
//                           its data), past the annotation library, while
//                           main() reads its data
//   tsan-wettlauf ereignisklasse
//                           the same in the destructor of an event class
//                           of ours, posted to the event loop: the
//                           annotation library refuses the post
//
// One thread writes while main() reads; the writer starts when main()
// says so, so that nothing but the deliberate race orders the two.
//
//   tsan-wettlauf geteilt   no race: a thread reads its own copies of
//                           three QByteArrays and two QStrings and drops
//                           them; main() then clears, assigns or reads
//                           into its own (from a QDataStream, from
//                           QLockFile::getLockInfo), which frees the
//                           data. Only the reference counts order the
//                           two: this case passes only when no race is
//                           reported.

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QEvent>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QRegExp>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

namespace {

char puffer[64];
int zahl;
QList<int> liste;
QByteArray daten("Anfang");
QString text("Anfang");
std::atomic<bool> los{false};
// Set without ordering anything for the sanitizer (relaxed) once a reader
// has read: the race it is meant to see then comes after those reads.
std::atomic<bool> gelesen{false};

void WarteAufLos()
{
    while (!los)
        std::this_thread::yield();
}

void SchreibePuffer()
{
    WarteAufLos();
    for (int i = 0; i < 20000; ++i)
        puffer[i % 64] = char(i);
}

// Reads zahl over and over once started, without any hand-over; says so
// after the first read.
void LiesZahl()
{
    WarteAufLos();
    int summe = 0;
    for (int i = 0; i < 20000; ++i) {
        summe += zahl;
        gelesen.store(true, std::memory_order_relaxed);
    }
    std::printf("%d\n", summe);
}

// Until LiesZahl() has read: a write after that is reported with its own
// stack, which the sanitizer always has (the stack of an earlier access it
// may no longer restore, under load).
void WarteAufLeser()
{
    while (!gelesen.load(std::memory_order_relaxed))
        std::this_thread::yield();
}

int KopierePuffer()
{
    int summe = 0;
    for (int i = 0; i < 2000; ++i)
        summe += QByteArray(puffer, int(sizeof puffer)).at(i % 64);
    return summe;
}

// Not inlined: a wrapper of ours, as the toolkit's OS_Memmove is.
__attribute__((noinline)) void VerschiebeSpeicher(void *ziel, const void *quelle, size_t laenge)
{
    std::memmove(ziel, quelle, laenge);
}

int Direkt(QCoreApplication &)
{
    std::thread schreiber(SchreibePuffer);
    los = true;
    const int summe = KopierePuffer();
    schreiber.join();
    return summe;
}

int Ereignis(QCoreApplication &app)
{
    std::thread schreiber(SchreibePuffer);
    int summe = 0;
    QMetaObject::invokeMethod(
        &app,
        [&] {
            los = true;
            summe = KopierePuffer();
            app.quit();
        },
        Qt::QueuedConnection);
    app.exec();
    schreiber.join();
    return summe;
}

int Memcmp(QCoreApplication &)
{
    static const char muster[64] = {};
    std::thread schreiber(SchreibePuffer);
    los = true;
    int summe = 0;
    for (int i = 0; i < 2000; ++i)
        summe += std::memcmp(puffer, muster, sizeof puffer) != 0;
    schreiber.join();
    return summe;
}

int Memmove(QCoreApplication &)
{
    char kopie[64];
    std::thread schreiber(SchreibePuffer);
    los = true;
    int summe = 0;
    for (int i = 0; i < 2000; ++i) {
        VerschiebeSpeicher(kopie, puffer, sizeof puffer);
        summe += kopie[i % 64];
    }
    schreiber.join();
    return summe;
}

int Liste(QCoreApplication &)
{
    liste.append(0);
    std::thread schreiber([] {
        WarteAufLos();
        for (int i = 1; i < 20000; ++i)
            liste.append(i);
    });
    los = true;
    int summe = 0;
    for (int i = 0; i < 2000; ++i)
        summe += liste.first();
    schreiber.join();
    return summe;
}

int Funktor(QCoreApplication &app)
{
    std::thread leser(LiesZahl);
    los = true;
    WarteAufLeser();
    for (int i = 0; i < 2000; ++i)
        QMetaObject::invokeMethod(&app, [i] { zahl = i; }, Qt::DirectConnection);
    leser.join();
    return zahl;
}

// The steps of the receiving thread in Absender().
enum Schritt { WARTET, GEWECKT, GELAUFEN, FERTIG };
std::atomic<int> schritt{WARTET};

void WarteAufSchritt(Schritt s)
{
    while (schritt != s)
        std::this_thread::yield();
}

// The receiving thread's event dispatcher. Qt wakes it in the posting
// thread once the event is queued, before that thread drops its own
// reference to the call: the receiving thread runs the call and drops its
// reference meanwhile, so that the posting thread's is the last.
class Abwarten : public QAbstractEventDispatcher {
public:
    bool processEvents(QEventLoop::ProcessEventsFlags) override { return false; }
    bool hasPendingEvents() override { return false; }
    void registerSocketNotifier(QSocketNotifier *) override {}
    void unregisterSocketNotifier(QSocketNotifier *) override {}
    void registerTimer(int, int, Qt::TimerType, QObject *) override {}
    bool unregisterTimer(int) override { return false; }
    bool unregisterTimers(QObject *) override { return false; }
    QList<TimerInfo> registeredTimers(QObject *) const override { return {}; }
    int remainingTime(int) override { return -1; }
    void wakeUp() override
    {
        int erwartet = WARTET;
        if (schritt.compare_exchange_strong(erwartet, GEWECKT))
            WarteAufSchritt(GELAUFEN);
    }
    void interrupt() override {}
    void flush() override {}
};

// The functor handed over: only the object that holds it last (Qt's copy)
// writes zahl as it goes.
struct Fracht {
    Fracht() = default;
    Fracht(Fracht &&andere) noexcept : eigen(std::exchange(andere.eigen, false)) {}
    Fracht(const Fracht &) = delete;
    Fracht &operator=(const Fracht &) = delete;
    Fracht &operator=(Fracht &&) = delete;
    ~Fracht()
    {
        if (eigen)
            zahl = zahl + 1;
    }
    void operator()() const { los = true; }
    bool eigen = true;
};

int Absender(QCoreApplication &)
{
    std::atomic<QObject *> ziel{nullptr};
    std::thread empfaenger([&ziel] {
        QThread::currentThread()->setEventDispatcher(new Abwarten);
        QObject objekt;
        ziel = &objekt;
        WarteAufSchritt(GEWECKT);
        QCoreApplication::sendPostedEvents();
        WarteAufLeser();
        schritt = GELAUFEN;
        WarteAufSchritt(FERTIG);
    });
    std::thread leser(LiesZahl);
    while (!ziel)
        std::this_thread::yield();
    QMetaObject::invokeMethod(ziel, Fracht(), Qt::QueuedConnection);
    schritt = FERTIG;
    empfaenger.join();
    leser.join();
    return zahl;
}

// The first character of a QByteArray's or a QString's data.
int Erstes(const QByteArray &bytes)
{
    return bytes.constData()[0];
}

int Erstes(const QString &zeichen)
{
    return zeichen.constData()[0].unicode();
}

// ZIEL written by SCHREIBE(i), i = 0, 1, ..., in one thread while main()
// reads its data.
template <typename T, typename F>
int Schreibe(T &ziel, F schreibe)
{
    std::thread schreiber([&schreibe] {
        WarteAufLos();
        for (int i = 0; i < 20000; ++i)
            schreibe(i);
    });
    los = true;
    int summe = 0;
    for (int i = 0; i < 2000; ++i)
        summe += Erstes(ziel);
    schreiber.join();
    return summe;
}

int Leeren(QCoreApplication &)
{
    return Schreibe(daten, [](int) {
        daten.clear();
        daten.append("Ende");
    });
}

int Zuweisen(QCoreApplication &)
{
    const QString werte[2] = {QStringLiteral("Ende"), QString::number(42)};
    return Schreibe(text, [&werte](int i) { text = werte[i % 2]; });
}

// A short text and a longer one: Qt writes the short one into the data the
// longer one left, where it is not shared.
int Latin1(QCoreApplication &)
{
    return Schreibe(text, [](int i) { text = QLatin1String(i % 2 ? "Anfang und Ende" : "Ende"); });
}

int Zeichen(QCoreApplication &)
{
    return Schreibe(text, [](int i) { text = QLatin1Char(i % 2 ? 'A' : 'E'); });
}

// A C string: the assignment is an inline one of Qt's header, compiled
// into our code, whose frame is named QString::operator= as Qt's own are.
int Zeichenkette(QCoreApplication &)
{
    return Schreibe(text, [](int i) { text = i % 2 ? "Anfang und Ende" : "Ende"; });
}

void GibFrei(QByteArray *eigene)
{
    WarteAufLos();
    delete eigene;
}

int Freigeben(QCoreApplication &)
{
    auto *eigene = new QByteArray(64, 'x');
    const char *inhalt = eigene->constData();
    std::thread schreiber(GibFrei, eigene);
    los = true;
    int summe = 0;
    for (int i = 0; i < 2000; ++i)
        summe += inhalt[i % 64];
    schreiber.join();
    return summe;
}

// Only the copies Qt makes write: the emitting code's own object is
// destroyed without touching zahl.
struct Beleg {
    Beleg() = default;
    Beleg(const Beleg &) : kopie(true) {}
    Beleg &operator=(const Beleg &) = default;
    ~Beleg()
    {
        if (kopie)
            zahl = zahl + 1;
    }
    bool kopie = false;
};

class Bote : public QObject {
    Q_OBJECT
signals:
    void gesendet(Beleg beleg);
    void bytes(QByteArray daten);
};

int Signal(QCoreApplication &app)
{
    qRegisterMetaType<Beleg>("Beleg");
    Bote bote;
    QObject::connect(&bote, &Bote::gesendet, &app, [](const Beleg &) {}, Qt::QueuedConnection);
    std::thread leser(LiesZahl);
    los = true;
    for (int i = 0; i < 2000; ++i)
        emit bote.gesendet(Beleg());
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    app.exec();
    leser.join();
    return zahl;
}

// Reads the data at INHALT, then says so without a hand-over.
void LiesInhalt(const char *inhalt)
{
    WarteAufLos();
    int summe = 0;
    for (int i = 0; i < 2000; ++i)
        summe += inhalt[i % 64];
    gelesen.store(true, std::memory_order_relaxed);
    std::printf("%d\n", summe);
}

int Traeger(QCoreApplication &app)
{
    Bote bote;
    QObject::connect(&bote, &Bote::bytes, &app, [](const QByteArray &) {}, Qt::QueuedConnection);
    const char *inhalt = nullptr;
    {
        const QByteArray eigene(64, 'x');
        inhalt = eigene.constData();
        emit bote.bytes(eigene);
    }
    std::thread leser(LiesInhalt, inhalt);
    los = true;
    while (!gelesen.load(std::memory_order_relaxed))
        std::this_thread::yield();
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    app.exec();
    leser.join();
    return 0;
}

// Arrays of two lengths, one after the other, as a QDataStream holds them.
QByteArray Strom()
{
    QByteArray strom;
    QDataStream schreiben(&strom, QIODevice::WriteOnly);
    for (int i = 0; i < 20000; ++i)
        schreiben << QByteArray(i % 2 ? "Anfang und Ende" : "Ende");
    return strom;
}

int StromLesen(QCoreApplication &)
{
    const QByteArray strom = Strom();
    QDataStream lesen(strom);
    return Schreibe(daten, [&lesen](int) { lesen >> daten; });
}

// A lock file of this process's own.
QString SperrDatei()
{
    return QDir::temp().filePath(QStringLiteral("tsan-wettlauf-%1.lock").arg(QCoreApplication::applicationPid()));
}

int Sperre(QCoreApplication &)
{
    QLockFile sperre(SperrDatei());
    if (!sperre.lock())
        return -1;
    return Schreibe(text, [&sperre](int) {
        qint64 pid = 0;
        sperre.getLockInfo(&pid, &text, nullptr);
    });
}

// QtCore reallocates the string's data to write the result into it, past
// the annotation library: Qt's own writes are not seen, the realloc it
// calls is.
int QtKern(QCoreApplication &)
{
    const QRegExp alles(QStringLiteral("^.*$"));
    return Schreibe(text, [&alles](int i) {
        text.replace(alles, i % 2 ? QStringLiteral("Anfang und Ende") : QStringLiteral("Ende"));
    });
}

struct EigenesEreignis : QEvent {
    EigenesEreignis() : QEvent(QEvent::User) {}
    ~EigenesEreignis() override { zahl = zahl + 1; }
};

int Ereignisklasse(QCoreApplication &app)
{
    std::thread leser(LiesZahl);
    los = true;
    for (int i = 0; i < 2000; ++i)
        QCoreApplication::postEvent(&app, new EigenesEreignis);
    QCoreApplication::sendPostedEvents();
    leser.join();
    return zahl;
}

int Geteilt(QCoreApplication &)
{
    std::atomic<bool> fertig{false};
    QByteArray zugewiesen(64, 'y');
    QByteArray gestromt(64, 'z');
    QString gesperrt(64, QLatin1Char('z'));
    daten = QByteArray(64, 'x');
    text = QString(64, QLatin1Char('x'));
    std::thread leser([&fertig, kopie = daten, zweite = zugewiesen, dritte = gestromt, textKopie = text,
                       zweiteTextKopie = gesperrt]() mutable {
        int summe = 0;
        for (int i = 0; i < 2000; ++i)
            summe += kopie.constData()[i % 64] + zweite.constData()[i % 64] + dritte.constData()[i % 64]
                + textKopie.constData()[i % 64].unicode() + zweiteTextKopie.constData()[i % 64].unicode();
        kopie = QByteArray();
        zweite = QByteArray();
        dritte = QByteArray();
        textKopie = QString();
        zweiteTextKopie = QString();
        // Relaxed: this says nothing to the sanitizer about what came before.
        fertig.store(true, std::memory_order_relaxed);
        std::printf("%d\n", summe);
    });
    const QString vorlage = QString::number(42);
    const QByteArray bytes("42");
    const QByteArray strom = Strom();
    QDataStream lesen(strom);
    QLockFile sperre(SperrDatei());
    if (!sperre.lock())
        return -1;
    while (!fertig.load(std::memory_order_relaxed))
        std::this_thread::yield();
    daten.clear();
    zugewiesen = bytes;
    text = vorlage;
    lesen >> gestromt;
    qint64 pid = 0;
    sperre.getLockInfo(&pid, &gesperrt, nullptr);
    leser.join();
    return daten.size() + zugewiesen.size() + text.size() + gestromt.size() + gesperrt.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::map<std::string, std::function<int(QCoreApplication &)>> arten = {
        {"direkt", Direkt}, {"ereignis", Ereignis}, {"memcmp", Memcmp},
        {"memmove", Memmove}, {"liste", Liste}, {"funktor", Funktor}, {"absender", Absender},
        {"leeren", Leeren}, {"zuweisen", Zuweisen}, {"latin1", Latin1},
        {"zeichen", Zeichen}, {"zeichenkette", Zeichenkette}, {"freigeben", Freigeben},
        {"signal", Signal}, {"traeger", Traeger}, {"strom", StromLesen},
        {"sperre", Sperre}, {"qtkern", QtKern}, {"ereignisklasse", Ereignisklasse}, {"geteilt", Geteilt},
    };
    const auto art = arten.find(argc > 1 ? argv[1] : "");
    if (art == arten.end()) {
        std::fprintf(stderr, "usage: tsan-wettlauf direkt|ereignis|memcmp|memmove|liste|funktor|absender|leeren|zuweisen|latin1|zeichen|zeichenkette|freigeben|signal|traeger|strom|sperre|qtkern|ereignisklasse|geteilt\n");
        return 2;
    }
    std::printf("%d\n", art->second(app));
    return 0;
}

#include "Wettlauf.moc"
