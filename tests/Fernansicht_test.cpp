// The remote view: the server's command line without the password, the
// password file as the server finds it (owner only) and gone afterwards,
// the refusals of the factory code and of a code change while it runs, and
// the stop.

#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Tools/Fernansicht.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace {

// x11vnc as it behaves on the device: reads the password file named by
// "-passwdfile rm:FILE", removes it, and creates its flag file.
struct Server {
    bool gestartet = true;
    QByteArray passwort;
    int modus = -1;
    QString datei;
};

class Fernansicht : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        ladeTestTexte({{T1465_ViewerCodeDarfNichtVerstelltWerden, "laeuft"},
                       {T1485_ViewerCodeZuerstAendern, "Werkscode"}});
        platform::setCommandResponder(
            [this](const QString &p, const QStringList &a) -> std::optional<platform::CommandResult> {
                platform::CommandResult r;
                if (p != "x11vnc")
                    return std::nullopt;
                const int i = a.indexOf("-passwdfile");
                if (i >= 0 && i + 1 < a.size() && a[i + 1].startsWith("rm:")) {
                    server.datei = platform::devicePath(a[i + 1].mid(3));
                    struct stat st {};
                    if (::stat(server.datei.toLocal8Bit().constData(), &st) == 0)
                        server.modus = int(st.st_mode & 07777);
                    QFile f(server.datei);
                    if (server.gestartet && f.open(QIODevice::ReadOnly)) {
                        server.passwort = f.readAll();
                        f.close();
                        f.remove();
                    }
                }
                if (server.gestartet)
                    root.write(VNC_FLAGDATEI, "1234\n");
                r.started = server.gestartet;
                r.exitCode = server.gestartet ? 0 : -1;
                return r;
            });
    }
    void TearDown() override
    {
        platform::setCommandResponder({});
        SetzeParameterZurueck();
    }
    static void code(T_INTEGER16 wert) { put_parameter(VNC_PASSWD, 0, wert, SPEICHERN, FALSE); }
    static void schreibe(T_INTEGER16 index, T_INTEGER32 wert)
    {
        put_parameter_pre(index, 0, wert, SPEICHERN, true, false);
    }
    QStringList passwortDateien() const
    {
        return QDir(root.file("/run")).entryList(QDir::Files | QDir::Hidden);
    }

    HostRoot root;
    Server server;
};

TEST_F(Fernansicht, ServerGetsThePasswordInAnOwnerOnlyFileNeverOnTheCommandLine)
{
    code(4711);
    schreibe(VNC_VIEWER, 1);
    const QStringList befehle = root.commands();
    ASSERT_EQ(befehle.size(), 1);
    EXPECT_TRUE(befehle[0].startsWith(
        "x11vnc -rmflag /home/root/vncstatus -bg -forever -rfbport 5900 -noipv6 -clip 800x480+0+0 -rawfb /dev/fb0 "
        "-skip_lockkeys -pipeinput UINPUT:direct_abs=/dev/input/event0 -passwdfile rm:/run/zrp2-vnc."))
        << befehle[0].toStdString();
    EXPECT_FALSE(root.read("/var/log/commands.log").contains("4711"));
    EXPECT_EQ(server.modus, 0600);
    EXPECT_EQ(server.passwort, QByteArray("4711\n"));
    EXPECT_TRUE(passwortDateien().isEmpty());
    EXPECT_TRUE(bFkt_FernansichtLaeuft());
    EXPECT_EQ(para(VNC_VIEWER), 1);

    // Running: a second start would take the port of the first.
    schreibe(VNC_VIEWER, 1);
    EXPECT_EQ(root.commands().size(), 1);
}

TEST_F(Fernansicht, ShortCodeGetsLeadingZerosAndAFailedStartLeavesNoFile)
{
    code(42);
    server.gestartet = false;
    schreibe(VNC_VIEWER, 1);
    EXPECT_EQ(server.modus, 0600);
    EXPECT_TRUE(passwortDateien().isEmpty());
    EXPECT_FALSE(bFkt_FernansichtLaeuft());

    server.gestartet = true;
    schreibe(VNC_VIEWER, 1);
    EXPECT_EQ(server.passwort, QByteArray("0042\n"));
}

TEST_F(Fernansicht, FactoryCodeAndCodeChangesWhileRunningAreRefused)
{
    Bediener bediener(Bediener::Rechts);
    ASSERT_EQ(para(VNC_PASSWD), dr_parameter[VNC_PASSWD].initial_wert);
    schreibe(VNC_VIEWER, 1);
    EXPECT_EQ(para(VNC_VIEWER), 0);
    EXPECT_TRUE(root.commands().isEmpty());

    code(1357);
    schreibe(VNC_VIEWER, 1);
    schreibe(VNC_PASSWD, 2468);
    EXPECT_EQ(para(VNC_PASSWD), 1357);
    EXPECT_EQ(bediener.gesehen, (std::vector<QString>{"Werkscode", "laeuft"}));

    // Off: the server is killed, the flag file goes, the code may change.
    schreibe(VNC_VIEWER, 0);
    EXPECT_EQ(root.commands().last(), "killall -9 x11vnc");
    EXPECT_FALSE(QFile::exists(root.file(VNC_FLAGDATEI)));
    schreibe(VNC_PASSWD, 2468);
    EXPECT_EQ(para(VNC_PASSWD), 2468);
    // Off while not running: nothing to stop.
    schreibe(VNC_VIEWER, 0);
    EXPECT_EQ(root.commands().size(), 2);
}

TEST_F(Fernansicht, StartUpRefusesTheFactoryCodeAndSwitchesTheViewOffInRam)
{
    put_parameter(VNC_VIEWER, 0, 1, SPEICHERN, FALSE);
    // As the controller initialisation does, from its own thread.
    std::thread start([] { put_parameter_pre(VNC_VIEWER, 0, 1, NUR_RAM, false, true); });
    start.join();
    EXPECT_TRUE(root.commands().isEmpty());
    EXPECT_EQ(para(VNC_VIEWER), 0);
    Bediener bediener(Bediener::Rechts);
    CheckForDialogBox();
    EXPECT_EQ(bediener.gesehen, std::vector<QString>{"Werkscode"});
}

} // namespace
