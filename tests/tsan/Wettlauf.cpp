// ThreadSanitizer build only: a deliberate race on a buffer of ours, which
// one thread writes while another copies it with QByteArray(buf, n), the
// way the unit copies its send buffers. Run under scripts/tsan.supp, the
// report must come: the suppressions for Qt's own frames must not hide an
// access Qt makes to our data.
//
//   tsan-wettlauf direkt    the copy in main()
//   tsan-wettlauf ereignis  the copy in a call that Qt's event loop delivers

#include <QByteArray>
#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

char puffer[64];
std::atomic<bool> los{false};

void Schreibe()
{
    while (!los)
        std::this_thread::yield();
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::thread schreiber(Schreibe);
    int summe = 0;
    if (argc > 1 && std::strcmp(argv[1], "ereignis") == 0) {
        QMetaObject::invokeMethod(
            &app,
            [&] {
                los = true;
                summe = KopierePuffer();
                app.quit();
            },
            Qt::QueuedConnection);
        app.exec();
    } else {
        los = true;
        summe = KopierePuffer();
    }
    schreiber.join();
    std::printf("%d\n", summe);
    return 0;
}
