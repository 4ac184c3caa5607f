// ThreadSanitizer build only: deliberate races on data of ours, each run by
// ctest under scripts/tsan.supp. The report must come: an entry for Qt's
// own frames must not hide an access to our data, be it made by Qt, by a
// memory function or by our code called from Qt.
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
//
// One thread writes while main() reads; the writer starts when main()
// says so, so that nothing but the deliberate race orders the two.

#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace {

char puffer[64];
int zahl;
QList<int> liste;
std::atomic<bool> los{false};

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
    std::thread leser([] {
        WarteAufLos();
        int summe = 0;
        for (int i = 0; i < 20000; ++i)
            summe += zahl;
        std::printf("%d\n", summe);
    });
    los = true;
    for (int i = 0; i < 2000; ++i)
        QMetaObject::invokeMethod(&app, [i] { zahl = i; }, Qt::DirectConnection);
    leser.join();
    return zahl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::map<std::string, std::function<int(QCoreApplication &)>> arten = {
        {"direkt", Direkt}, {"ereignis", Ereignis}, {"memcmp", Memcmp},
        {"memmove", Memmove}, {"liste", Liste}, {"funktor", Funktor},
    };
    const auto art = arten.find(argc > 1 ? argv[1] : "");
    if (art == arten.end()) {
        std::fprintf(stderr, "usage: tsan-wettlauf direkt|ereignis|memcmp|memmove|liste|funktor\n");
        return 2;
    }
    std::printf("%d\n", art->second(app));
    return 0;
}
