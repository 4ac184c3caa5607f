#include "support/SimKonsole.h"

#include <QDateTime>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

QByteArray SimKonsolenBefehl(const QString &root, const QByteArray &befehl)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return {};
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray pfad = (root + QStringLiteral("/run/unit-sim.sock")).toLocal8Bit();
    if (size_t(pfad.size()) >= sizeof addr.sun_path) {
        ::close(s);
        return {};
    }
    std::memcpy(addr.sun_path, pfad.constData(), size_t(pfad.size()));
    QByteArray antwort;
    if (::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
        const QByteArray zeile = befehl + '\n';
        if (::send(s, zeile.constData(), size_t(zeile.size()), MSG_NOSIGNAL) == zeile.size()) {
            const qint64 bis = QDateTime::currentMSecsSinceEpoch() + 5000;
            while (!antwort.contains("ok\n") && !antwort.contains("error") && QDateTime::currentMSecsSinceEpoch() < bis) {
                pollfd p{s, POLLIN, 0};
                if (::poll(&p, 1, 100) > 0) {
                    char buf[512];
                    const ssize_t n = ::read(s, buf, sizeof buf);
                    if (n <= 0)
                        break;
                    antwort.append(buf, int(n));
                }
            }
        }
    }
    ::close(s);
    return antwort;
}
