#pragma once
// A full medium for one stretch of a test: while the object lives, every
// write of the test process beyond GRENZE bytes of a file fails (EFBIG;
// SIGXFSZ is ignored), on the stick and on the EEPROM files alike. The
// limit before is restored when it goes.
#include <csignal>
#include <sys/resource.h>

class DateiGrenze {
public:
    explicit DateiGrenze(rlim_t grenze)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &vorher_);
        rlimit r = vorher_;
        r.rlim_cur = grenze;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~DateiGrenze() { setrlimit(RLIMIT_FSIZE, &vorher_); }
    DateiGrenze(const DateiGrenze &) = delete;
    DateiGrenze &operator=(const DateiGrenze &) = delete;

private:
    rlimit vorher_{};
};
