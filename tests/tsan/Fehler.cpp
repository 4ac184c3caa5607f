// A process with a fault that the sanitizer of its build reports, of the
// kind its argument names. Started by tests/tsan/KindBericht.cpp.
//
//   ThreadSanitizer    wettlauf   two threads write one int
//                      segv       a write to an address nothing is mapped at
//                      ignoriert  a thread ends with its accesses still
//                                 ignored (an annotation left open)
//   AddressSanitizer   ueberlauf  a read past a heap block
//   and UBSan          segv       as above
//                      leck       a heap block lost at the end (run with
//                                 detect_leaks=1)
//                      ub         a signed int overflows

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) && !defined(__SANITIZE_THREAD__)
#define __SANITIZE_THREAD__ 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
// Exported by the sanitizer's runtime, not declared in its header.
extern "C" void __tsan_ignore_thread_begin();
#endif

namespace {

// Low and unmapped; not null, which UBSan would report as a null store.
int Segv()
{
    volatile std::uintptr_t adresse = 16;
    *reinterpret_cast<volatile int *>(adresse) = 1;
    return 0;
}

#if defined(__SANITIZE_THREAD__)

int zahl;

void Zaehle()
{
    for (int i = 0; i < 1000; ++i)
        zahl = zahl + 1;
}

int Wettlauf()
{
    std::thread zweiter(Zaehle);
    Zaehle();
    zweiter.join();
    return zahl;
}

int Ignoriert()
{
    std::thread([] { __tsan_ignore_thread_begin(); }).join();
    return 0;
}

#else

int Ueberlauf()
{
    std::vector<int> feld(4);
    volatile int index = 4;
    return feld.data()[index];
}

// In a thread of its own, whose stack and registers LeakSanitizer no
// longer looks at when the program ends: nothing keeps the block's address.
int Leck()
{
    std::thread([] {
        void *volatile block = std::malloc(64);
        std::memset(block, 1, 64);
        block = nullptr;
    }).join();
    return 0;
}

int Ub()
{
    volatile int groesste = INT_MAX;
    return groesste + 1;
}

#endif

} // namespace

int main(int argc, char **argv)
{
    const char *art = argc > 1 ? argv[1] : "";
    struct Art {
        const char *name;
        int (*fehler)();
    };
    const Art arten[] = {
        {"segv", Segv},
#if defined(__SANITIZE_THREAD__)
        {"wettlauf", Wettlauf},
        {"ignoriert", Ignoriert},
#else
        {"ueberlauf", Ueberlauf},
        {"leck", Leck},
        {"ub", Ub},
#endif
    };
    for (const Art &a : arten)
        if (std::strcmp(art, a.name) == 0) {
            std::printf("%d\n", a.fehler());
            return 0;
        }
    std::fprintf(stderr, "sanitizer-fehler: no fault of kind \"%s\" in this build\n", art);
    return 2;
}
