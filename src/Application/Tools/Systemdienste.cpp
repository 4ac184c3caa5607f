#include "Application/Tools/Systemdienste.h"

#include "Application/Regler/Drproto.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

bool CheckBSPVersion()
{
    QFile f(platform::devicePath(QStringLiteral("/home/root/bsp.txt")));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    QByteArray release = f.read(8);
    f.close();
    const int nul = release.indexOf('\0');
    if (nul >= 0)
        release.truncate(nul);
    return release == "K6240.03";
}

void SyncFlash()
{
    // "sync" is started directly rather than through a shell: there is
    // nothing for a shell to do, and it is one process less.
    platform::runCommand(QStringLiteral("sync"), {}, 100);
}

void vFkt_AusserhalbGuiThread(const std::function<void()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop warten;
    // The helper queues the loop's end into this thread itself: delivered by
    // the loop below even when the work ends before the loop has started,
    // and through QMetaObject::invokeMethod, whose hand-over the
    // ThreadSanitizer build sees (a queued signal of QThread's it does not).
    QThread *helfer = QThread::create([&work, &warten] {
        work();
        QMetaObject::invokeMethod(&warten, &QEventLoop::quit, Qt::QueuedConnection);
    });
    helfer->start();
    warten.exec(QEventLoop::ExcludeUserInputEvents);
    helfer->wait();
    delete helfer;
}

platform::CommandResult BefehlAusfuehren(const QString &programm, const QStringList &argumente, int zeitlimitMs)
{
    platform::CommandResult ergebnis;
    vFkt_AusserhalbGuiThread([&] { ergebnis = platform::runCommand(programm, argumente, zeitlimitMs); });
    return ergebnis;
}

namespace {

// A rename or a removal reaches the medium with the folder's own flush,
// not with the file's.
bool ordnerSichern(const QString &ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

} // namespace

bool bFkt_DateiErsetzen(const QString &Pfad, const QByteArray &Inhalt)
{
    const QFileInfo ziel(Pfad);
    const QByteArray neu = QFile::encodeName(ziel.absolutePath() + QStringLiteral("/.") + ziel.fileName()
                                             + QStringLiteral(".neu"));
    const int fd = ::open(neu.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    const char *p = Inhalt.constData();
    qint64 rest = Inhalt.size();
    while (ok && rest > 0) {
        const ssize_t n = ::write(fd, p, size_t(rest));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        p += n > 0 ? n : 0;
        rest -= n > 0 ? n : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(neu.constData(), QFile::encodeName(Pfad).constData()) == 0;
    if (!ok) {
        ::unlink(neu.constData());
        return false;
    }
    return ordnerSichern(ziel.absolutePath());
}

bool bFkt_DateiEntfernen(const QString &Pfad)
{
    const QByteArray name = QFile::encodeName(Pfad);
    if (::unlink(name.constData()) != 0 && errno != ENOENT)
        return false;
    return ordnerSichern(QFileInfo(Pfad).absolutePath());
}

void SimuWerteLaden()
{
    const T_UNSIGNED16 alt = u16ExtKontakte.load(std::memory_order_relaxed);
    u16ExtKontakte.store(static_cast<T_UNSIGNED16>((alt & 0x4000) + 0x1067), std::memory_order_relaxed);
}
