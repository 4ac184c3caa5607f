#include "support/XvfbEinheit.h"

#include "support/SimKonsole.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QtAlgorithms>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <mutex>


namespace {

qint64 jetzt() { return QDateTime::currentMSecsSinceEpoch(); }

} // namespace

XvfbEinheit::XvfbEinheit(const QString &bauOrdner) : bau_(bauOrdner) {}

XvfbEinheit::~XvfbEinheit() { Stoppe(); }

QString StarteXvfbAnzeige(QProcess &xvfb, const QString &logDatei, QString *fehler, const QString &bildOrdner)
{
    // A number of its own from a wide range rather than Xvfb's search from
    // :0 upwards: in a parallel test run servers start and end all the time
    // on the same low numbers, and a unit once could not connect to the
    // display its server had just reported. A number in use makes the new
    // server end at once (the other's socket stays); another is drawn.
    QString grund = QStringLiteral("no free display");
    for (int versuch = 0; versuch < 20; ++versuch) {
        const int nummer = QRandomGenerator::global()->bounded(100, 30000);
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(nummer))
            || QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(nummer)))
            continue;
        // Its messages never wait in a pipe nobody reads.
        xvfb.setStandardErrorFile(logDatei.isEmpty() ? QProcess::nullDevice() : logDatei, QIODevice::Append);
        // With a number of its own it still writes that number to fd 1 once
        // it takes connections.
        QStringList args = {QStringLiteral(":%1").arg(nummer), QStringLiteral("-displayfd"), QStringLiteral("1"),
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x480x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")};
        if (!bildOrdner.isEmpty()) {
            // The file holds what the server draws, its software cursor
            // included; a client's picture never shows the cursor, nor then
            // does the file.
            QDir().mkpath(bildOrdner);
            args << QStringLiteral("-fbdir") << bildOrdner << QStringLiteral("-nocursor");
        }
        xvfb.start(QStringLiteral("Xvfb"), args);
        if (!xvfb.waitForStarted(5000)) {
            grund = QStringLiteral("Xvfb did not start");
            break;
        }
        const qint64 bis = jetzt() + 10000;
        while (!xvfb.canReadLine() && jetzt() < bis && xvfb.state() == QProcess::Running)
            xvfb.waitForReadyRead(100);
        if (xvfb.canReadLine() && xvfb.state() == QProcess::Running)
            return QStringLiteral(":") + QString::fromLatin1(xvfb.readLine()).trimmed();
        grund = QStringLiteral("Xvfb on :%1 reported no display").arg(nummer);
        xvfb.kill();
        xvfb.waitForFinished(5000);
    }
    if (fehler)
        *fehler = grund;
    return QString();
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

    xvfb_ = std::make_unique<QProcess>();
    display_ = StarteXvfbAnzeige(*xvfb_, root_.path() + QStringLiteral("/xvfb.log"), &Fehler,
                                 QFileInfo(BildDatei()).path());
    if (display_.isEmpty())
        return false;
    const qint64 bis = jetzt() + 10000;

    sim_ = std::make_unique<QProcess>();
    sim_->setProcessChannelMode(QProcess::MergedChannels);
    sim_->setStandardOutputFile(root_.path() + QStringLiteral("/sim.log"));
    // A status line a second in sim.log: tests follow the requests it counts.
    QStringList simArgs = {QStringLiteral("--root"), root_.path(), QStringLiteral("--status"), QStringLiteral("1")};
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

    return starteEinheit();
}

bool XvfbEinheit::starteEinheit()
{
    // The one before goes with what its life left behind.
    einheit_ = std::make_unique<GruppenProzess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    env.insert(QStringLiteral("ZRP2_ROOT"), root_.path());
    for (auto it = Umgebung.cbegin(); it != Umgebung.cend(); ++it)
        env.insert(it.key(), it.value());
    einheit_->setProcessEnvironment(env);
    einheit_->setWorkingDirectory(root_.path() + QStringLiteral("/home/root"));
    einheit_->setProcessChannelMode(QProcess::MergedChannels);
    einheit_->setStandardOutputFile(root_.path() + QStringLiteral("/unit.log"), QIODevice::Append);
    einheit_->start(bau_ + QStringLiteral("/bin/ZRP2"), {});
    startMs_ = jetzt();
    if (!einheit_->waitForStarted(Frist(10000))) {
        Fehler = QStringLiteral("the unit did not start");
        return false;
    }
    return true;
}

bool XvfbEinheit::StarteEinheitNachKill()
{
    if (!einheit_ || einheit_->state() == QProcess::NotRunning) {
        Fehler = QStringLiteral("the unit does not run");
        return false;
    }
    ToeteEinheit();
    return starteEinheit();
}

void XvfbEinheit::ToeteEinheit()
{
    if (!einheit_)
        return;
    einheit_->ToeteGruppe();
    if (einheit_->state() != QProcess::NotRunning) {
        einheit_->kill();
        einheit_->waitForFinished(5000);
    }
}

void XvfbEinheit::BeendeEinheit()
{
    if (einheit_ && einheit_->state() != QProcess::NotRunning)
        einheit_->terminate();
}

bool XvfbEinheit::StarteEinheitWieder()
{
    if (einheit_ && einheit_->state() != QProcess::NotRunning) {
        Fehler = QStringLiteral("the unit still runs");
        return false;
    }
    return starteEinheit();
}

qint64 XvfbEinheit::EinheitPid() const { return LaeuftEinheit() ? einheit_->processId() : 0; }

void XvfbEinheit::Stoppe()
{
    for (QProcess *p : {static_cast<QProcess *>(einheit_.get()), sim_.get(), xvfb_.get()}) {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (p && p == einheit_.get())
            einheit_->ToeteGruppe(); // what the unit started and left behind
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

QImage XwdBild(const QByteArray &xwd)
{
    // The header: 25 words of 32 bits, big-endian as X's own tools and Xvfb
    // write them (the other order is taken too), the window's name after
    // them within header_size, then ncolors colour entries of 12 bytes,
    // then the pixels in the order byte_order names.
    enum { GROESSE, VERSION, FORMAT, TIEFE, BREITE, HOEHE, XVERSATZ, BYTEFOLGE, EINHEIT, BITFOLGE, FUELLUNG,
           BITS_JE_PIXEL, BYTES_JE_ZEILE, KLASSE, ROT, GRUEN, BLAU, BITS_JE_FARBE, KARTE, FARBEN, WORTE = 25 };
    if (xwd.size() < WORTE * 4)
        return QImage();
    const auto *d = reinterpret_cast<const uchar *>(xwd.constData());
    const auto gross = [](const uchar *b) {
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
    };
    const auto klein = [](const uchar *b) {
        return quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0];
    };
    const bool kopfGross = gross(d + 4 * VERSION) == 7;
    if (!kopfGross && klein(d + 4 * VERSION) != 7)
        return QImage();
    const auto wort = [&](int i) { return kopfGross ? gross(d + 4 * i) : klein(d + 4 * i); };
    const quint32 breite = wort(BREITE), hoehe = wort(HOEHE), zeile = wort(BYTES_JE_ZEILE);
    const quint32 rot = wort(ROT), gruen = wort(GRUEN), blau = wort(BLAU);
    const auto pruefeMaske = [](quint32 m) { return m != 0 && (m >> qCountTrailingZeroBits(m)) == 0xFF; };
    if (wort(FORMAT) != 2 || wort(BITS_JE_PIXEL) != 32 || breite == 0 || hoehe == 0 || breite > 8192 || hoehe > 8192
        || zeile < breite * 4 || !pruefeMaske(rot) || !pruefeMaske(gruen) || !pruefeMaske(blau))
        return QImage();
    const qint64 anfang = qint64(wort(GROESSE)) + qint64(wort(FARBEN)) * 12;
    if (wort(GROESSE) < WORTE * 4 || anfang + qint64(zeile) * hoehe > xwd.size())
        return QImage();
    const bool pixelGross = wort(BYTEFOLGE) == 1;
    const int sr = qCountTrailingZeroBits(rot), sg = qCountTrailingZeroBits(gruen), sb = qCountTrailingZeroBits(blau);
    QImage bild(int(breite), int(hoehe), QImage::Format_RGB32);
    for (quint32 y = 0; y < hoehe; ++y) {
        const uchar *q = d + anfang + qint64(zeile) * y;
        auto *z = reinterpret_cast<QRgb *>(bild.scanLine(int(y)));
        for (quint32 x = 0; x < breite; ++x, q += 4) {
            const quint32 v = pixelGross ? gross(q) : klein(q);
            z[x] = qRgb(int((v >> sr) & 0xFF), int((v >> sg) & 0xFF), int((v >> sb) & 0xFF));
        }
    }
    return bild;
}

QImage XvfbEinheit::Bildschirm() const
{
    // The server draws into the file while it is read, and a repaint of
    // the unit reaches it in several pieces: a picture counts once two
    // reads 40 ms apart agree (a client's GetImage took longer than that),
    // or once a read agrees with the last picture that counted (the screen
    // has not changed since). Waits poll the screen ten times a second for
    // minutes; the buffers are kept and a picture is converted once, so
    // that a screen that stands still costs one read a poll.
    std::lock_guard<std::mutex> sperre(bildSperre_);
    QFile datei(BildDatei());
    if (!datei.open(QIODevice::ReadOnly))
        return QImage();
    const auto lies = [&datei](QByteArray &puffer) {
        const qint64 n = datei.size();
        if (n <= 0 || n > (qint64(1) << 28) || !datei.seek(0))
            return false;
        puffer.resize(int(n));
        return datei.read(puffer.data(), n) == n;
    };
    bool vorherDa = false;
    for (int versuch = 0; versuch < 25; ++versuch) {
        if (versuch > 0)
            QThread::msleep(40);
        if (!lies(gelesen_)) {
            vorherDa = false;
            continue;
        }
        if (!bild_.isNull() && gelesen_ == bildRoh_)
            return bild_;
        if (vorherDa && gelesen_ == vorher_) {
            bild_ = XwdBild(gelesen_);
            std::swap(bildRoh_, gelesen_);
            if (bild_.isNull())
                bildRoh_.clear();
            return bild_;
        }
        std::swap(gelesen_, vorher_);
        vorherDa = true;
    }
    return QImage();
}

QString XvfbEinheit::BildDatei() const { return root_.path() + QStringLiteral("/xvfb-fb/Xvfb_screen0"); }

QImage XvfbEinheit::BildschirmUeberWerkzeug() const
{
    const QString datei = root_.path() + QStringLiteral("/shot.png");
    QFile::remove(datei);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(bau_ + QStringLiteral("/bin/zrp2-screenshot"), {datei});
    if (!p.waitForFinished(Frist(20000)) || p.exitCode() != 0)
        return QImage();
    return QImage(datei).convertToFormat(QImage::Format_RGB32);
}

QImage XvfbEinheit::WarteAufBild(int ms, const std::function<bool(const QImage &)> &bedingung) const
{
    const qint64 bis = jetzt() + Frist(ms);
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
    const qint64 bis = jetzt() + Frist(ms);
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

bool XvfbEinheit::KlickInBox(QPoint p) const
{
    // The unit's guard is 500 ms from the box's opening; the box was seen
    // after that, so 600 ms from here are past it.
    QThread::msleep(600);
    return Klick(p);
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
    return SimKonsolenBefehl(root_.path(), befehl, sim_ ? sim_->processId() : 0);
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
