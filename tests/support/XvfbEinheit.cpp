#include "support/XvfbEinheit.h"

#include "support/SimKonsole.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QThread>


namespace {

qint64 jetzt() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

XvfbEinheit::XvfbEinheit(const QString &bauOrdner) : bau_(bauOrdner) {}

XvfbEinheit::~XvfbEinheit() { Stoppe(); }

bool XvfbEinheit::StarteXvfb()
{
    if (xvfb_ && xvfb_->state() != QProcess::NotRunning) {
        xvfb_->kill();
        xvfb_->waitForFinished(5000);
    }
    display_.clear();
    xvfb_ = std::make_unique<QProcess>();
    xvfb_->setStandardErrorFile(root_.path() + QStringLiteral("/xvfb.log"), QIODevice::Append);
    xvfb_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("800x480x24"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp")});
    if (!xvfb_->waitForStarted(5000)) {
        Fehler = QStringLiteral("Xvfb did not start");
        return false;
    }
    const qint64 bis = jetzt() + 10000;
    while (!xvfb_->canReadLine() && jetzt() < bis && xvfb_->state() == QProcess::Running)
        xvfb_->waitForReadyRead(100);
    const QString nummer = QString::fromLatin1(xvfb_->readLine()).trimmed();
    if (nummer.isEmpty()) {
        Fehler = QStringLiteral("Xvfb reported no display");
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(QStringLiteral("/tmp/.X11-unix/X") + nummer);
    if (!probe.waitForConnected(3000) || xvfb_->state() != QProcess::Running) {
        Fehler = QStringLiteral("display :%1 takes no connection: %2").arg(nummer, probe.errorString());
        return false;
    }
    probe.abort();
    display_ = QStringLiteral(":") + nummer;
    return true;
}

bool XvfbEinheit::Starte()
{
    if (!root_.isValid()) {
        Fehler = QStringLiteral("no temporary folder");
        return false;
    }
    QDir(root_.path()).mkpath(QStringLiteral("home/root"));
    QDir(root_.path()).mkpath(QStringLiteral("dev"));
    QDir(root_.path()).mkpath(QStringLiteral("var/log"));
    QFile::copy(bau_ + QStringLiteral("/data/DataFlash.bin"), root_.path() + QStringLiteral("/home/root/DataFlash.bin"));

    // Xvfb picks a free display itself and writes its number to stdout. A
    // display that takes no connection (seen when many servers start and
    // end at once) is given up for another one.
    for (int versuch = 0; versuch < 3 && !StarteXvfb(); ++versuch)
        QThread::msleep(200);
    if (display_.isEmpty())
        return false;
    const qint64 bis = jetzt() + 10000;

    sim_ = std::make_unique<QProcess>();
    sim_->setProcessChannelMode(QProcess::MergedChannels);
    sim_->setStandardOutputFile(root_.path() + QStringLiteral("/sim.log"));
    QStringList simArgs = {QStringLiteral("--root"), root_.path()};
    if (!SimKonfig.isEmpty()) {
        QFile konfig(root_.path() + QStringLiteral("/sim.conf"));
        if (!konfig.open(QIODevice::WriteOnly | QIODevice::Truncate) || konfig.write(SimKonfig.toUtf8()) < 0) {
            Fehler = QStringLiteral("cannot write the simulator's settings");
            return false;
        }
        simArgs << QStringLiteral("--config") << konfig.fileName();
    }
    sim_->start(bau_ + QStringLiteral("/bin/unit-sim"), simArgs);
    const QString tty = root_.path() + QStringLiteral("/dev/ttymxc1");
    const QString sock = root_.path() + QStringLiteral("/run/unit-sim.sock");
    while (!(QFileInfo(tty).isSymLink() && QFileInfo::exists(sock)) && jetzt() < bis + 10000)
        QThread::msleep(20);
    if (!QFileInfo(tty).isSymLink()) {
        Fehler = QStringLiteral("unit-sim made no ports");
        return false;
    }

    if (VorEinheit && !VorEinheit()) {
        Fehler = QStringLiteral("the test's peer did not start");
        return false;
    }

    einheit_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    env.insert(QStringLiteral("ZRP2_ROOT"), root_.path());
    einheit_->setProcessEnvironment(env);
    einheit_->setWorkingDirectory(root_.path() + QStringLiteral("/home/root"));
    einheit_->setProcessChannelMode(QProcess::MergedChannels);
    einheit_->setStandardOutputFile(root_.path() + QStringLiteral("/unit.log"));
    einheit_->start(bau_ + QStringLiteral("/bin/ZRP2"), {});
    startMs_ = jetzt();
    if (!einheit_->waitForStarted(10000)) {
        Fehler = QStringLiteral("the unit did not start");
        return false;
    }
    return true;
}

void XvfbEinheit::Stoppe()
{
    for (auto *p : {einheit_.get(), sim_.get(), xvfb_.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }
}

bool XvfbEinheit::LaeuftEinheit() const { return einheit_ && einheit_->state() == QProcess::Running; }

int XvfbEinheit::WarteAufEnde(int ms)
{
    if (!einheit_ || (einheit_->state() != QProcess::NotRunning && !einheit_->waitForFinished(ms)))
        return -1;
    return einheit_->exitStatus() == QProcess::NormalExit ? einheit_->exitCode() : -1;
}

qint64 XvfbEinheit::LaufzeitMs() const { return jetzt() - startMs_; }

QString XvfbEinheit::EinheitLog() const
{
    QFile f(root_.path() + QStringLiteral("/unit.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(4000)) : QString();
}

QImage XvfbEinheit::Bildschirm() const
{
    const QString datei = root_.path() + QStringLiteral("/shot.png");
    QFile::remove(datei);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(bau_ + QStringLiteral("/bin/zrp2-screenshot"), {datei});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QImage();
    return QImage(datei).convertToFormat(QImage::Format_RGB32);
}

QImage XvfbEinheit::WarteAufBild(int ms, const std::function<bool(const QImage &)> &bedingung) const
{
    const qint64 bis = jetzt() + ms;
    do {
        const QImage img = Bildschirm();
        if (!img.isNull() && bedingung(img))
            return img;
        QThread::msleep(100);
    } while (jetzt() < bis && LaeuftEinheit());
    return QImage();
}

bool XvfbEinheit::WarteBis(int ms, const std::function<bool()> &bedingung) const
{
    const qint64 bis = jetzt() + ms;
    while (jetzt() < bis && LaeuftEinheit()) {
        if (bedingung())
            return true;
        QThread::msleep(50);
    }
    return bedingung();
}

bool XvfbEinheit::Klick(QPoint p) const
{
    return XDoTool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

QString XvfbEinheit::ScreenshotOrdner()
{
    const QString o = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(o);
    return o;
}

bool XvfbEinheit::XDoTool(const QStringList &args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray XvfbEinheit::Simulator(const QByteArray &befehl) const
{
    return SimKonsolenBefehl(root_.path(), befehl);
}

long XvfbEinheit::RssKiB() const
{
    if (!LaeuftEinheit())
        return 0;
    QFile f(QStringLiteral("/proc/%1/status").arg(einheit_->processId()));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmRSS:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

QColor PixelBei(const QImage &img, int x, int y)
{
    return img.valid(x, y) ? img.pixelColor(x, y) : QColor();
}
