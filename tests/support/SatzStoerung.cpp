/*
 * Disturbs the storing of a set and records what came of it. A watcher thread polls the journal's
 * path and either kills a process group or times how long the file exists; two other helpers make
 * a file or a folder refuse writes and later undo that. The thread shares atomic flags with its
 * owner, but appends to leben_ without a lock, so that list may be read only once Ende() has
 * joined it. The loaded language and the tables already begun are kept in function statics for the
 * whole process.
 */
#include "support/SatzStoerung.h"

#include "Application/PC/DataFlash.h"
#include "Application/Regler/Sprachen.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <set>

JournalWaechter::JournalWaechter(const QString &journal, qint64 gruppe, std::chrono::microseconds nach, int fristMs)
{
    thread_ = std::thread([this, name = QFile::encodeName(journal), gruppe, nach, fristMs] {
        using Uhr = std::chrono::steady_clock;
        const Uhr::time_point bis = Uhr::now() + std::chrono::milliseconds(fristMs);
        // Until the first sighting erstes is the clock's epoch and ms means nothing; both uses
        // below wait for a sighting, which sets erstes in the same pass.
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
            // The delay runs from the first sighting, even if the journal has gone again. With
            // nach 3000 us and a pass every 200 us or so, the kill falls on the first pass at 3 ms
            // or later.
            if (gruppe > 0 && gesehen_.load() && t - erstes >= nach) {
                ::kill(-pid_t(gruppe), SIGKILL);
                getoetet_.store(true);
                break;
            }
            // A journal first seen at 0 and missing on the pass at 7.4 ms gives the life {0, 7.4}.
            if (gruppe <= 0 && jetzt != da) {
                if (jetzt)
                    leben_.push_back({ms, ms});
                else
                    leben_.back().bis = ms;
                da = jetzt;
            }
            // Moves the end of an open life along, so that leaving the loop at any pass keeps a
            // valid end.
            if (gruppe <= 0 && da)
                leben_.back().bis = ms;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        vorbei_.store(true);
    });
}

void JournalWaechter::Ende()
{
    // Set before the join, which would otherwise last until the deadline. A second call, as from
    // the destructor, finds nothing to join.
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
    // QFile::rename does not overwrite: an existing ".beiseite" leaves weise_ at KEINE.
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
    // Forgotten even after a failure, so the destructor does not try again and Gelungen() is false
    // from here on.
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

std::string MeldungsText(int id, int sprache)
{
    static int geladen = -1;
    if (geladen != sprache) {
        // Invalid until every step has worked; a failed load is tried again on the next call.
        geladen = -1;
        QDir().mkpath(platform::applicationDir());
        const QString ziel = platform::applicationDir() + QStringLiteral("/DataFlash.bin");
        // QFile::copy refuses an existing target.
        QFile::remove(ziel);
        if (QFile::copy(qEnvironmentVariable("ZRP2_BUILD_DIR") + QStringLiteral("/data/DataFlash.bin"), ziel)) {
            vFkt_ResetSprachen();
            PC_InitDataFlash();
            if (i32Fkt_InitSprachen(sprache) == 0)
                geladen = sprache;
        }
    }
    // simplified() turns line breaks into spaces, which keeps the text within one table row.
    const QString text = geladen == sprache ? sFkt_DfText(id).simplified() : QString();
    return text.isEmpty() ? "text " + std::to_string(id) : text.toStdString();
}

void SatzTabellenZeile(const std::string &tabelle, const std::string &weg, const std::string &fall,
                       const std::string &ausgang, const std::string &gesagt)
{
    static std::set<std::string> begonnen;
    const QString ordner = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/satztabelle");
    QDir().mkpath(ordner);
    QFile f(ordner + QLatin1Char('/') + QString::fromStdString(tabelle) + QStringLiteral(".txt"));
    // True only for the table's first row in this process, which truncates the file; later rows
    // append.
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

// Makes FOLDER take no new entry (immutable; mode 0555 for a user without
// the right to that); false when neither works.
bool OrdnerSperren(const QString &ordner, bool sperren)
{
    const QByteArray name = QFile::encodeName(ordner);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // Changes this one flag and keeps the folder's others.
            flags = sperren ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    // The flag is cleared before the chmod, since an immutable folder refuses a change of mode.
    if (!sperren) {
        ::chmod(name.constData(), 0755);
        return true;
    }
    ::chmod(name.constData(), 0555);
    // Neither the ioctl's nor the chmod's result is looked at; creating a file decides, as mode
    // 0555 alone does not stop root.
    const QByteArray probe = name + "/.probe";
    const int p = ::open(probe.constData(), O_WRONLY | O_CREAT, 0644);
    if (p < 0)
        return true;
    ::close(p);
    ::unlink(probe.constData());
    OrdnerSperren(ordner, false);
    return false;
}
