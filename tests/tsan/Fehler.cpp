// A process with a fault that the sanitizer of its build reports: two
// threads that write one int under ThreadSanitizer, a read past a heap
// block under AddressSanitizer. Started by tests/tsan/KindBericht.cpp.

#include <cstdio>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) && !defined(__SANITIZE_THREAD__)
#define __SANITIZE_THREAD__ 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
namespace {

int zahl;

void Zaehle()
{
    for (int i = 0; i < 1000; ++i)
        zahl = zahl + 1;
}

} // namespace
#endif

int main()
{
#if defined(__SANITIZE_THREAD__)
    std::thread zweiter(Zaehle);
    Zaehle();
    zweiter.join();
    std::printf("%d\n", zahl);
#else
    std::vector<int> feld(4);
    volatile int index = 4;
    std::printf("%d\n", feld.data()[index]);
#endif
    return 0;
}
