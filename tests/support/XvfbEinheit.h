#pragma once
// The unit as an operator sees it: Xvfb on a free display, unit-sim and the
// unit (build/bin/ZRP2) on a fresh host root, without GL integration. Real
// clicks go through xdotool; screenshots are read from the server's
// framebuffer file (Xvfb -fbdir, XWD format), which costs no process per
// picture; simulator commands go through its command socket. Everything
// started is ended by the destructor.

#include "support/EinheitProzess.h"
#include "support/Warte.h" // Frist

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>

class XvfbEinheit {
public:
    // BAUORDNER: the build folder (bin/, data/DataFlash.bin).
    explicit XvfbEinheit(const QString &bauOrdner);
    ~XvfbEinheit();

    // Starts Xvfb, the simulator and the unit; false with a reason in Fehler.
    bool Starte();
    void Stoppe();
    // Kills the unit with every process it started (SIGKILL to its process
    // group, as a power cut ends them: nothing is flushed), Xvfb and the
    // simulator run on; then starts it again on the same root. False with a
    // reason in Fehler.
    bool StarteEinheitNachKill();
    // Kills the unit with every process it started (SIGKILL to its process
    // group) and waits for its end; what a unit that has ended already left
    // behind is killed all the same.
    void ToeteEinheit();
    // Asks the unit to end (SIGTERM), as the system's orderly stop does;
    // WarteAufEnde then tells how it ended.
    void BeendeEinheit();
    // Starts the unit again on the same root once it has ended (killed,
    // stopped); false with a reason in Fehler while it still runs.
    bool StarteEinheitWieder();
    // The unit's process id (0 while none runs): a watcher of another
    // thread may kill it at the very moment it sees what it waits for.
    qint64 EinheitPid() const;
    bool LaeuftEinheit() const;
    // Waits at most MS for the unit to end; its exit status, or -1 while it
    // still runs or when it crashed.
    int WarteAufEnde(int ms);

    // The whole screen now (800x480), read from the server's framebuffer
    // file; a null image when it cannot be taken.
    QImage Bildschirm() const;
    // The same picture taken as a client takes it (zrp2-screenshot, an X
    // GetImage); a null image when it cannot be taken.
    QImage BildschirmUeberWerkzeug() const;
    // The server's framebuffer file (XWD) that Bildschirm() reads.
    QString BildDatei() const;
    // Runs xdotool with ARGS on the display; true when it succeeded.
    bool XDoTool(const QStringList &args) const;
    // Sends one line to the simulator and returns its answer up to "ok" or
    // "error" (empty on failure).
    QByteArray Simulator(const QByteArray &befehl) const;
    // Takes screenshots until BEDINGUNG holds for one, for at most MS ms
    // while the unit runs; that screenshot, or a null image.
    QImage WarteAufBild(int ms, const std::function<bool(const QImage &)> &bedingung) const;
    // Asks BEDINGUNG every 50 ms for at most MS ms while the unit runs; its
    // last answer.
    bool WarteBis(int ms, const std::function<bool()> &bedingung) const;
    // One click of the left button at screen point P.
    bool Klick(QPoint p) const;
    // A key of a message box that has just opened, clicked as a hand would:
    // a box that opens within half a second of another's answer takes no tap
    // for that long, so the click waits the guard out first.
    bool KlickInBox(QPoint p) const;
    // The folder for screenshots under the build folder (made when missing).
    static QString ScreenshotOrdner();
    // Resident memory of the unit in KiB (0 when unknown).
    long RssKiB() const;
    // Milliseconds since the unit was started.
    qint64 LaufzeitMs() const;

    // Settings of the simulator ("key = value" lines; empty: its defaults),
    // and what runs after the simulator is up and before the unit starts
    // (a peer of the test's own on a port; false stops the start).
    QString SimKonfig;
    std::function<bool()> VorEinheit;
    // Variables of the unit's environment, taken at each start of the unit
    // (the host build's test settings: ZRP2_EEPROM_WORT_US).
    QMap<QString, QString> Umgebung;

    QString Root() const { return root_.path(); }
    QString Display() const { return display_; }
    QString Fehler;
    QString EinheitLog() const;

private:
    bool starteEinheit();
    QString bau_;
    QTemporaryDir root_;
    QString display_;
    std::unique_ptr<QProcess> xvfb_, sim_;
    std::unique_ptr<GruppenProzess> einheit_;
    qint64 startMs_ = 0;
    // The last screen that counted: its file bytes and its picture, and the
    // buffers of the last two reads (Bildschirm).
    mutable std::mutex bildSperre_;
    mutable QByteArray bildRoh_, gelesen_, vorher_;
    mutable QImage bild_;
};

// Starts XVFB (800x480, 24 bit, no TCP) on a display of its own, its
// messages appended to LOGDATEI (none when empty) and, where BILDORDNER is
// given, its framebuffer kept in the file BILDORDNER/Xvfb_screen0 (and no
// cursor drawn); the display (":N") once it takes connections, or empty
// with the reason in FEHLER.
QString StarteXvfbAnzeige(QProcess &xvfb, const QString &logDatei, QString *fehler,
                          const QString &bildOrdner = QString());

// The picture of an XWD file's bytes (as Xvfb keeps its framebuffer):
// 32 bits per pixel, true colour with 8-bit masks, either byte order.
// A null image for anything else, or a file too short for its header.
QImage XwdBild(const QByteArray &xwd);

// Colour of the pixel at (X, Y) of IMG, or an invalid colour outside it.
QColor PixelBei(const QImage &img, int x, int y);
