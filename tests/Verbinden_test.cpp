// The tests' one way to reach a peer that starts beside them
// (tests/support/Verbinden, Konsole): a peer on a loaded machine makes its
// socket file before it listens, and a pseudo-terminal's link before the
// test looks; the connection is tried again until its deadline, and a
// failure names the last error. A peer that has ended is not waited for,
// a console that another process restarted is not taken for the one that
// answered before, and a console command has one time-out in all.
#include "support/Konsole.h"
#include "support/Verbinden.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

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
    // The next connection, once one comes.
    int Nimm() { return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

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

// A peer process that ends while the test waits for it to listen: the
// tries stop as soon as it has ended, and the failure names it. Through
// each kind of connection. The peer is ended at a moment the test knows,
// and its end must be noticed within a small part of the deadline after
// it (on a loaded machine a few tries of 20 ms take far less).
TEST(Verbinden, APeerThatHasEndedIsNamedAndNotWaitedFor)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("tot.sock");
    SpaeterHoerer nieHoerend(pfad);
    ASSERT_TRUE(nieHoerend.gebunden());
    const int frist = 60000;
    const int bemerkt = Frist(frist / 20); // ms
    for (const int art : {0, 1, 2}) {
        SCOPED_TRACE(art == 0 ? "QLocalSocket" : art == 1 ? "plain socket" : "device");
        QProcess peer;
        peer.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        ASSERT_TRUE(peer.waitForStarted(5000));
        const Prozess p = ProzessVon(peer.processId());
        ASSERT_TRUE(Laeuft(p));
        // Ended while the helper below tries; our child, not yet waited
        // for, so its id cannot have gone to another process.
        std::atomic<std::chrono::steady_clock::rep> beendetUm{0};
        std::thread ende([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            beendetUm = std::chrono::steady_clock::now().time_since_epoch().count();
            ::kill(pid_t(p.pid), SIGKILL);
        });
        QString fehler;
        bool verbunden = false;
        if (art == 0) {
            QLocalSocket s;
            verbunden = VerbindeLokal(s, pfad, frist, &fehler, false, p);
        } else if (art == 1) {
            verbunden = VerbindeSockel(pfad, SOCK_STREAM, frist, &fehler, p) >= 0;
        } else {
            verbunden = OeffneGeraet(ordner.filePath("fehlt"), O_RDWR, frist, &fehler, p) >= 0;
        }
        const auto zurueck = std::chrono::steady_clock::now();
        ende.join();
        EXPECT_FALSE(verbunden);
        const auto nachDemEnde = std::chrono::duration_cast<std::chrono::milliseconds>(
            zurueck - std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(beendetUm.load())));
        EXPECT_LT(nachDemEnde.count(), bemerkt)
            << "ms after the peer ended, against a deadline of " << Frist(frist) << " ms";
        const QString beendet = QStringLiteral("sleep (pid %1) has ended").arg(p.pid);
        EXPECT_TRUE(fehler.contains(beendet)) << qPrintable(fehler);
        peer.waitForFinished(5000);
    }
}

// A console on a local socket, served by a child of a starter of its own
// (as the unit starts its companion stand-in): every line is answered
// with the server's pid and "ok"; "quit" ends it after the answer, "still"
// lets it stop listening and hang on. The starter starts a new server each
// time the file WEITER appears, whether the one before has ended or not.
class NeuGestartet : public ::testing::Test {
protected:
    void SetUp() override
    {
        pfad = ordner.filePath("konsole.sock");
        weiter = ordner.filePath("weiter");
        const QString server = QStringLiteral(
            "import os, socket, sys, time\n"
            "s = socket.socket(socket.AF_UNIX)\n"
            "s.bind(sys.argv[1]); s.listen(4)\n"
            "while True:\n"
            "    c, _ = s.accept()\n"
            "    for z in c.makefile('rb'):\n"
            "        c.sendall(b'pid %d\\nok\\n' % os.getpid())\n"
            "        if z.strip() == b'quit':\n"
            "            os.unlink(sys.argv[1]); sys.exit(0)\n"
            "        if z.strip() == b'still':\n"
            "            s.close(); os.unlink(sys.argv[1]); time.sleep(60); sys.exit(0)\n"
            "    c.close()\n");
        starter.start(QStringLiteral("bash"),
                      {QStringLiteral("-c"),
                       QStringLiteral("while :; do python3 -c \"$1\" \"$2\" & "
                                      "while [ ! -e \"$3\" ]; do sleep 0.05; done; rm -f \"$3\"; done"),
                       QStringLiteral("starter"), server, pfad, weiter});
        ASSERT_TRUE(starter.waitForStarted(5000));
    }
    void TearDown() override
    {
        server.push_back(Antwortend());
        starter.kill();
        starter.waitForFinished(5000);
        for (const Prozess &p : server)
            if (Laeuft(p))
                ::kill(pid_t(p.pid), SIGKILL);
    }
    // The process that takes a connection on the console now (not through
    // the console helper, which would remember it).
    Prozess Antwortend()
    {
        QLocalSocket s;
        QString fehler;
        if (!VerbindeLokal(s, pfad, 10000, &fehler))
            return {};
        return GegenstelleVon(int(s.socketDescriptor()));
    }

    QTemporaryDir ordner;
    QString pfad, weiter;
    QProcess starter;
    std::vector<Prozess> server; // ended at the end
};

TEST_F(NeuGestartet, AConsoleItsStarterEndedOrStartedAnewIsNotTakenForTheOneBefore)
{
    const QByteArray erste = KonsolenBefehl(pfad, "wer", 20000);
    ASSERT_TRUE(erste.startsWith("pid ")) << erste.constData();
    const Prozess a = Antwortend();
    ASSERT_TRUE(a.bekannt());
    ASSERT_EQ(erste, "pid " + QByteArray::number(a.pid) + "\nok\n");
    EXPECT_EQ(a.eltern, starter.processId());

    // Ended, and its starter runs on: the next command fails at once,
    // naming both (the starter has not started another yet).
    EXPECT_EQ(KonsolenBefehl(pfad, "quit", 20000), erste);
    ASSERT_TRUE(Warte([&] { return !Laeuft(a); }, 10000));
    QString fehler;
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EQ(KonsolenBefehl(pfad, "wer", 20000, false, {}, &fehler), QByteArray());
    EXPECT_LT(uhr.elapsed(), Frist(20000));
    const QString alt = QStringLiteral("(pid %1)").arg(a.pid);
    const QString starterText = QStringLiteral("bash (pid %1)").arg(starter.processId());
    EXPECT_TRUE(fehler.contains(alt + ", which answered before, has ended") && fehler.contains(starterText))
        << qPrintable(fehler);

    // Started anew by the same starter: another process answers, and the
    // command is not sent to it.
    QFile(weiter).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Warte([&] { return QFileInfo::exists(pfad) && Antwortend().bekannt(); }, 20000));
    const Prozess b = Antwortend();
    server.push_back(b);
    ASSERT_NE(b, a);
    fehler.clear();
    EXPECT_EQ(KonsolenBefehl(pfad, "wer", 20000, false, {}, &fehler), QByteArray());
    const QString anderer =
        QStringLiteral("answered by python3 (pid %1), not by python3 %2 as before: %3 started it anew")
            .arg(b.pid)
            .arg(alt, starterText);
    EXPECT_TRUE(fehler.contains(anderer)) << qPrintable(fehler);
}

// The one that answered before hangs on without listening, and the same
// starter started another that now answers: not taken for it either.
TEST_F(NeuGestartet, AConsoleReplacedWhileTheOneBeforeHangsOnIsNotTakenForIt)
{
    ASSERT_TRUE(KonsolenBefehl(pfad, "wer", 20000).startsWith("pid "));
    const Prozess a = Antwortend();
    server.push_back(a);
    EXPECT_FALSE(KonsolenBefehl(pfad, "still", 20000).isEmpty());
    QFile(weiter).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Warte([&] { return QFileInfo::exists(pfad) && Antwortend() != a; }, 20000));
    const Prozess b = Antwortend();
    server.push_back(b);
    ASSERT_TRUE(Laeuft(a));
    QString fehler;
    EXPECT_EQ(KonsolenBefehl(pfad, "wer", 20000, false, {}, &fehler), QByteArray());
    const QString anderer = QStringLiteral("answered by python3 (pid %1), not by python3 (pid %2) as before")
                                .arg(b.pid)
                                .arg(a.pid);
    EXPECT_TRUE(fehler.contains(anderer)) << qPrintable(fehler);
}

// One time-out for the whole command: a console that takes the connection
// late and then answers late gets no more than the command's time-out in
// all.
TEST(Konsole, ACommandHasOneTimeOutForConnectingAndAnswering)
{
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath("langsam.sock");
    SpaeterHoerer peer(pfad);
    ASSERT_TRUE(peer.gebunden());
    std::thread langsam([&peer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(Frist(700)));
        peer.Hoere();
        const int c = peer.Nimm();
        if (c < 0)
            return;
        char zeile[16];
        (void)!::read(c, zeile, sizeof zeile);
        std::this_thread::sleep_for(std::chrono::milliseconds(Frist(700)));
        ::send(c, "ok\n", 3, MSG_NOSIGNAL);
        ::close(c);
    });
    QString fehler;
    const QByteArray antwort = KonsolenBefehl(pfad, "status", 1000, false, {}, &fehler);
    langsam.join();
    EXPECT_EQ(antwort, QByteArray()) << "connected after 0.7 s, answered 0.7 s later";
    EXPECT_TRUE(fehler.contains("no whole answer to \"status\" within")) << qPrintable(fehler);
}

} // namespace
