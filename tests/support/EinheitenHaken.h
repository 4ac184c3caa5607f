#pragma once
// A test's action at the steps of a unit change (TqbEinh.h,
// vFkt_EinheitenWechselSchritt): while an object lives, AKTION is called
// with each step, in the thread that reaches it (a writer's, a reader's).
// One at a time; the unit itself runs without.

#include <functional>

class EinheitenHaken {
public:
    explicit EinheitenHaken(std::function<void(int schritt)> aktion);
    ~EinheitenHaken();
    EinheitenHaken(const EinheitenHaken &) = delete;
    EinheitenHaken &operator=(const EinheitenHaken &) = delete;

private:
    std::function<void(int)> aktion_;
};
