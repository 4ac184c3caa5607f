#include "support/EinheitenHaken.h"

#include "Application/Regler/TqbEinh.h"

#include <atomic>
#include <cstdlib>
#include <cstdio>

namespace {

std::atomic<const std::function<void(int)> *> aktiv{nullptr};

void rufe(int schritt)
{
    if (const std::function<void(int)> *f = aktiv.load())
        (*f)(schritt);
}

} // namespace

EinheitenHaken::EinheitenHaken(std::function<void(int schritt)> aktion) : aktion_(std::move(aktion))
{
    const std::function<void(int)> *frei = nullptr;
    if (!aktiv.compare_exchange_strong(frei, &aktion_)) {
        std::fprintf(stderr, "EinheitenHaken: one at a time\n");
        std::abort();
    }
    vFkt_EinheitenWechselHakenSetzen(rufe);
}

EinheitenHaken::~EinheitenHaken()
{
    vFkt_EinheitenWechselHakenSetzen(nullptr);
    aktiv.store(nullptr);
}
