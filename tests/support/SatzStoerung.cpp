#include "support/SatzStoerung.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <set>

JournalWaechter::JournalWaechter(const QString &journal, qint64 gruppe, std::chrono::microseconds nach, int fristMs)
{
    thread_ = std::thread([this, name = QFile::encodeName(journal), gruppe, nach, fristMs] {
        using Uhr = std::chrono::steady_clock;
        const Uhr::time_point bis = Uhr::now() + std::chrono::milliseconds(fristMs);
        Uhr::time_point erstes{};
        bool da = false;
        while (!ende_.load() && Uhr::now() < bis) {
            const bool jetzt = ::access(name.constData(), F_OK) == 0;
            const Uhr::time_point t = Uhr::now();
            if (jetzt && !gesehen_.load()) {
                erstes = t;
                gesehen_.store(true);
            }
            const double ms = std::chrono::duration<double, std::milli>(t - erstes).count();
            if (gruppe > 0 && gesehen_.load() && t - erstes >= nach) {
                ::kill(-pid_t(gruppe), SIGKILL);
                getoetet_.store(true);
                break;
            }
            if (gruppe <= 0 && jetzt != da) {
                if (jetzt)
                    leben_.push_back({ms, ms});
                else
                    leben_.back().bis = ms;
                da = jetzt;
            }
            if (gruppe <= 0 && da)
                leben_.back().bis = ms;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        vorbei_.store(true);
    });
}

void JournalWaechter::Ende()
{
    ende_.store(true);
    if (thread_.joinable())
        thread_.join();
}

UnbeschreibbareDatei::UnbeschreibbareDatei(const QString &pfad) : pfad_(pfad)
{
    if (!QFile::exists(pfad))
        return;
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), pfad}) == 0) {
        weise_ = IMMUTABLE;
        return;
    }
    if (QFile::rename(pfad, pfad + QStringLiteral(".beiseite")))
        weise_ = BEISEITE;
}

bool UnbeschreibbareDatei::Freigeben()
{
    bool ok = true;
    if (weise_ == IMMUTABLE)
        ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), pfad_}) == 0;
    else if (weise_ == BEISEITE)
        ok = QFile::rename(pfad_ + QStringLiteral(".beiseite"), pfad_);
    weise_ = KEINE;
    return ok;
}

const char *UnbeschreibbareDatei::Weise() const
{
    switch (weise_) {
    case IMMUTABLE:
        return "immutable (chattr +i)";
    case BEISEITE:
        return "moved aside";
    case KEINE:
        break;
    }
    return "not made unwritable";
}

void SatzTabellenZeile(const std::string &tabelle, const std::string &weg, const std::string &fall,
                       const std::string &ausgang, const std::string &gesagt)
{
    static std::set<std::string> begonnen;
    const QString ordner = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/satztabelle");
    QDir().mkpath(ordner);
    QFile f(ordner + QLatin1Char('/') + QString::fromStdString(tabelle) + QStringLiteral(".txt"));
    const bool neu = begonnen.insert(tabelle).second;
    const std::string zeile = "| " + weg + " | " + fall + " | " + ausgang + " | " + gesagt + " |\n";
    if (f.open(neu ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::Append)) {
        if (neu)
            f.write("| set path | case | outcome after the restart | what the operator or peer was told |\n"
                    "|---|---|---|---|\n");
        f.write(zeile.c_str());
    }
    std::printf("set table: %s", zeile.c_str());
    std::fflush(stdout);
}
