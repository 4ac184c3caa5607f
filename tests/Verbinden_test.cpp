// The tests' one way to reach a peer that starts beside them
// (tests/support/Verbinden): a peer on a loaded machine makes its socket
// file before it listens, and a pseudo-terminal's link before the test
// looks; the connection is tried again until its deadline, and a failure
// names the last error.
#include "support/Verbinden.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A local socket bound at PFAD (its file is there) that does not listen
// yet: a connection is refused until Hoere().
class SpaeterHoerer {
public:
    explicit SpaeterHoerer(const QString &pfad)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adr{};
        adr.sun_family = AF_UNIX;
        const QByteArray p = pfad.toLocal8Bit();
        std::memcpy(adr.sun_path, p.constData(), size_t(p.size()));
        gebunden_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr *>(&adr), sizeof adr) == 0;
    }
    ~SpaeterHoerer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool gebunden() const { return gebunden_; }
    void Hoere() { ::listen(fd_, 4); }

private:
    int fd_ = -1;
    bool gebunden_ = false;
};

TEST(Verbinden, APeerThatListensOnlyAfterItsSocketFileIsThereIsReached)
{
    QTemporaryDir ordner;
    for (const bool roh : {false, true}) {
        SCOPED_TRACE(roh ? "plain socket" : "QLocalSocket");
        const QString pfad = ordner.filePath(roh ? "roh.sock" : "qt.sock");
        SpaeterHoerer peer(pfad);
        ASSERT_TRUE(peer.gebunden());
        std::thread spaeter([&peer] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            peer.Hoere();
        });
        QString fehler;
        bool verbunden = false;
        if (roh) {
            const int fd = VerbindeSockel(pfad, SOCK_STREAM, 10000, &fehler);
            verbunden = fd >= 0;
            if (verbunden)
                ::close(fd);
        } else {
            QLocalSocket s;
            verbunden = VerbindeLokal(s, pfad, 10000, &fehler);
        }
        spaeter.join();
        EXPECT_TRUE(verbunden) << qPrintable(fehler);
    }
}

TEST(Verbinden, APeerThatNeverListensFailsWithTheLastError)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("stumm.sock");
    SpaeterHoerer peer(pfad);
    ASSERT_TRUE(peer.gebunden());
    QString fehler;
    QLocalSocket s;
    EXPECT_FALSE(VerbindeLokal(s, pfad, 200, &fehler));
    EXPECT_TRUE(fehler.startsWith(pfad + ": not reached within")) << qPrintable(fehler);
    EXPECT_TRUE(fehler.contains("refused", Qt::CaseInsensitive)) << qPrintable(fehler);
    EXPECT_EQ(VerbindeSockel(pfad, SOCK_STREAM, 200, &fehler), -1);
    EXPECT_TRUE(fehler.endsWith("last error: Connection refused")) << qPrintable(fehler);
    EXPECT_EQ(OeffneGeraet(ordner.filePath("fehlt"), O_RDWR, 200, &fehler), -1);
    EXPECT_TRUE(fehler.endsWith("last error: No such file or directory")) << qPrintable(fehler);
}

// A pseudo-terminal's link that appears only after the first look opens.
TEST(Verbinden, ADeviceLinkMadeLaterOpens)
{
    QTemporaryDir ordner;
    const QString link = ordner.filePath("ttyPeer");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QByteArray ziel(::ptsname(master));
    std::thread spaeter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::symlink(ziel.constData(), QFile::encodeName(link).constData());
    });
    QString fehler;
    const int fd = OeffneGeraet(link, O_RDWR | O_NOCTTY, 10000, &fehler);
    spaeter.join();
    EXPECT_GE(fd, 0) << qPrintable(fehler);
    if (fd >= 0)
        ::close(fd);
    ::close(master);
}

} // namespace
