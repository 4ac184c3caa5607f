/*
 * Drives a unit running under Xvfb with mouse clicks and judges its reaction by the colour of
 * single screenshot pixels. A typical step turns content coordinates into a screen point, clicks
 * there and waits, with a time limit, for the colour that shows the next screen. List positions
 * come from the test process's own menu tables and parameters, so these have to match the unit's.
 * Other helpers bypass the screen and use the files under the unit's root: EEPROM, logs and
 * provisioning file. The longer sequences build on the short ones and start the unit themselves,
 * so anything it must find stored goes in beforehand.
 */
#include "support/XvfbBedienung.h"

#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterVorhanden.h"
#include "platform/DevicePath.h"
#include "support/ParameterUmgebung.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdlib>

QString Ordner() { return XvfbEinheit::ScreenshotOrdner(); }

// MS goes in unstretched: WarteAufBild applies Frist itself, and applying it here too would square
// the factor.
QImage Warte(const XvfbEinheit &e, int ms, const std::function<bool(const QImage &)> &bedingung)
{
    return e.WarteAufBild(ms, bedingung);
}

// The limit counts the pauses, not the time the screenshots take: 5000 ms allow at most 17 rounds.
// A failed screenshot makes BILD null, which ends the loop and is returned, so callers have to
// expect a null image.
QImage Ruhig(const XvfbEinheit &e, QImage bild, const QRect &r, int ms, int erlaubt)
{
    for (int gewartet = 0; !bild.isNull() && gewartet < ms; gewartet += 300) {
        QThread::msleep(300);
        const QImage jetzt = e.Bildschirm();
        const bool gleich = !jetzt.isNull() && Unterschied(jetzt, bild, r) <= erlaubt;
        bild = jetzt;
        if (gleich)
            break;
    }
    return bild;
}

bool WarteBis(const XvfbEinheit &e, int ms, const std::function<bool()> &bedingung)
{
    return e.WarteBis(ms, bedingung);
}

bool WarteAufLeiste(const XvfbEinheit &e)
{
    if (Warte(e, 60000, [](const QImage &i) { return Ist(i, QPoint(590, 5), LEISTE); }).isNull())
        return false;
    // The life is counted from the start of the unit's process, so a bar that took longer than 6 s
    // to appear adds no further wait.
    while (e.LaufzeitMs() < 6000)
        QThread::msleep(50);
    return true;
}

// Outside the image, or on a null one, PixelBei gives an invalid colour, which equals none of the
// screen colours: the answer is then false.
bool Ist(const QImage &img, QPoint p, const QColor &farbe) { return PixelBei(img, p.x(), p.y()) == farbe; }

int Unterschied(const QImage &a, const QImage &b, const QRect &r)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. R has to lie
    // within both images, since pixel() gets the coordinates unchecked.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 48 || std::abs(qGreen(p) - qGreen(q)) > 48 ||
                 std::abs(qBlue(p) - qBlue(q)) > 48;
        }
    return n;
}

bool VerteilerAbgleichJa(const XvfbEinheit &e)
{
    auto antworten = [&] {
        QFile log(e.Root() + QStringLiteral("/unit.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll().count("Verteiler-Abgleich: Antwort ja") : 0;
    };
    const qint64 bis = QDateTime::currentMSecsSinceEpoch() + 40000;
    while (QDateTime::currentMSecsSinceEpoch() < bis && e.LaeuftEinheit()) {
        // Looked at anew in each round, so a click that did not close the box is repeated after
        // the 1 s pause.
        if (Ist(e.Bildschirm(), BOX_PUNKT, BOX)) {
            Klick(e, OK_TASTE);
            QThread::msleep(1000);
        }
        if (antworten() > 0 && !Ist(e.Bildschirm(), BOX_PUNKT, BOX))
            return true;
        QThread::msleep(200);
    }
    return false;
}

// Content starts 100 pixels below the top edge of the screen.
QPoint Inhalt(int x, int y) { return QPoint(x, 100 + y); }

bool Klick(const XvfbEinheit &e, QPoint p) { return e.Klick(p); }

QPoint Kachel(int m) { return Inhalt(164, 34 + 62 * m); }

// The keypad's corner lies at content (396, 5), and 32 is half a key. Taste(74, 69) is thus
// content (502, 106), screen (502, 206).
QPoint Taste(int x, int y) { return Inhalt(396 + x + 32, 5 + y + 32); }

QPoint Ziffer(int d)
{
    if (d == 0)
        return Taste(74, 207);
    // 1 to 9 run in rows of three from the top: 5 gives column 1, row 1, that is Taste(74, 69).
    return Taste(5 + 69 * ((d - 1) % 3), 69 * ((d - 1) / 3));
}

void Tippe(const XvfbEinheit &e, const char *text)
{
    const QPoint punkt = Taste(143, 207);
    for (const char *c = text; *c; ++c)
        Klick(e, *c == '.' ? punkt : Ziffer(*c - '0'));
}

int Slot(const sMenu &menu, const std::function<bool(const sMenuItem &)> &passt)
{
    int k = 0;
    for (int i = 0; i < menu.i32CountOfMenuItems; ++i) {
        const sMenuItem &it = menu.pMenuItems[i];
        // A negative ParamIndex marks an entry without a parameter, whose presence is decided by
        // the entry itself.
        const bool da = it.ParamIndex < 0 ? ist_eintrag_vorhanden(&it, 0) : ist_parameter_vorhanden(it.ParamIndex, it.Zone, 0);
        if (!da)
            continue;
        if (passt(it))
            return k;
        // Absent items take no slot: with the second of three items absent, the third is slot 1.
        ++k;
    }
    return -1;
}

int Slot(const sMenu &menu, eParameterTabelle p)
{
    return Slot(menu, [p](const sMenuItem &it) { return it.ParamIndex == p; });
}

int Slot(const sMenu &menu, const sMenu *sub)
{
    return Slot(menu, [sub](const sMenuItem &it) { return it.UnterMenu == sub; });
}

QPoint ZeigeSlot(const XvfbEinheit &e, int slot, int &offset)
{
    // Six tiles are visible. Slot 8 from offset 0 takes three clicks and ends on tile 5. It
    // scrolls down only, so SLOT must not lie above OFFSET.
    while (slot - offset > 5) {
        Klick(e, Inhalt(358, 274)); // one line down
        ++offset;
    }
    QThread::msleep(Frist(300));
    return Kachel(slot - offset);
}

QPoint TastenfeldOrt(const QImage &img)
{
    const QColor rahmen(100, 100, 160);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Ist(img, QPoint(x, y), rahmen))
                return QPoint(x, y);
    // Far enough outside that key points derived from it miss the image too, so a probe there
    // fails instead of hitting something by chance.
    return QPoint(-1000, -1000);
}

QPoint TastenfeldZiffer(QPoint ort, int d)
{
    if (d == 0)
        return Tastenfeld(ort, 274, 222);
    return Tastenfeld(ort, 210 + 64 * ((d - 1) % 3), 30 + 64 * ((d - 1) / 3));
}

bool TippeUndSpeichere(const XvfbEinheit &e, int zahl)
{
    QPoint ort;
    const QImage feld = Warte(e, 10000, [&](const QImage &i) {
        ort = TastenfeldOrt(i);
        // The probe lies 5 pixels inside the corner of key 1, clear of the digit at its centre.
        // ORT keeps the place found in the accepted screenshot.
        return Ist(i, TastenfeldZiffer(ort, 1) - QPoint(25, 25), TASTE);
    });
    if (feld.isNull())
        return false;
    // ZAHL must not be negative: a minus sign has no digit value and no key here.
    for (QChar c : QString::number(zahl))
        Klick(e, TastenfeldZiffer(ort, c.digitValue()));
    return Klick(e, TastenfeldSave(ort));
}

QVector<quint16> Tripel(const XvfbEinheit &e, T_INTEGER16 p)
{
    QFile f(e.Root() + QStringLiteral("/sys/class/i2c-dev/i2c-0/device/0-0052/eeprom"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    // Each parameter takes three 16-bit words, low byte first: earom_adr 10 means words 30 to 32,
    // bytes 60 to 65. A file that ends early yields fewer than three values.
    const int w = 3 * dr_parameter[p].earom_adr;
    QVector<quint16> t;
    for (int i = 0; i < 3 && 2 * (w + i) + 1 < b.size(); ++i)
        t.append(quint16(quint8(b[2 * (w + i)]) | (quint8(b[2 * (w + i) + 1]) << 8)));
    return t;
}

void SpeichereVorStart(const XvfbEinheit &e, std::initializer_list<std::pair<T_INTEGER16, T_INTEGER16>> werte,
                       const std::function<void()> &eintraege)
{
    // The device root holds for the whole test process, so it is put back at the end; the store
    // has to be started after the switch to open the unit's files.
    const QString alt = platform::deviceRoot();
    platform::setDeviceRoot(e.Root());
    QDir().mkpath(platform::applicationDir());
    StarteParameterSpeicher();
    for (const auto &w : werte)
        put_parameter(w.first, 0, w.second, SPEICHERN_SOFORT, FALSE);
    if (eintraege) {
        eintraege();
        // Read after EINTRAEGE has run, so that the stored index covers the new entries.
        put_parameter(LOGBUCH_ZEIGER, 0, T_INTEGER16(GetZaehlerAlarmLogIndex()), SPEICHERN_SOFORT, FALSE);
    }
    vAlarmeAufStartZustand();
    platform::setDeviceRoot(alt);
}

namespace {

// Returns false so that a caller can set the message and fail in one expression; FEHLER must not
// be null.
bool Fehlt(QString *fehler, const QString &was)
{
    *fehler = was;
    return false;
}

} // namespace

bool StarteInDieGrundeinstellungen(XvfbEinheit &e, QString *fehler)
{
    // The service code of this unit's own provisioning file.
    const QString datei = e.Root() + QStringLiteral("/home/root/zugang.conf");
    QDir().mkpath(e.Root() + QStringLiteral("/home/root"));
    {
        // The block closes the file, so its text is written out before the unit starts and reads
        // it.
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly))
            return Fehlt(fehler, QStringLiteral("cannot write ") + datei);
        f.write(QByteArray("service=") + SERVICE_CODE + "\nschluessel=ein-langer-testschluessel-0001\n");
    }
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
    if (!e.Starte())
        return Fehlt(fehler, e.Fehler);
    if (!WarteAufLeiste(e))
        return Fehlt(fehler, QStringLiteral("no bar: ") + e.EinheitLog());

    // Settings, basic settings.
    if (!Klick(e, QPoint(325, 50))
        || Warte(e, 10000, [](const QImage &i) { return Ist(i, QPoint(291, 51), DUNKELBLAU); }).isNull())
        return Fehlt(fehler, QStringLiteral("no settings"));
    if (!Klick(e, Inhalt(35 + 89, 50 + 46))
        || Warte(e, 10000, [](const QImage &i) { return Ist(i, Inhalt(8, 9), KACHEL); }).isNull())
        return Fehlt(fehler, QStringLiteral("no basic settings"));
    return true;
}

bool GibInListeEin(const XvfbEinheit &e, int slot, const char *text, QString *fehler)
{
    int offset = 0;
    // Waits for the "5" key, probed 4 pixels inside its corner.
    if (!Klick(e, ZeigeSlot(e, slot, offset))
        || Warte(e, 10000, [](const QImage &i) { return Ist(i, Taste(74, 69) - QPoint(28, 28), TASTE); }).isNull())
        return Fehlt(fehler, QStringLiteral("no keypad for list slot %1").arg(slot));
    Tippe(e, text);
    if (!Klick(e, Taste(212, 207))) // SAVE
        return Fehlt(fehler, QStringLiteral("SAVE"));
    return true;
}

bool WaehleInListe(const XvfbEinheit &e, int slot, int wert, QString *fehler)
{
    // The tiles' dialog lies on the list at (396, 5): two columns of four
    // tiles of 200x58, 204 and 62 apart, the values down the columns.
    auto kachel = [](int v) { return Inhalt(396 + 4 + 204 * (v / 4) + 100, 5 + 62 * (v % 4) + 29); };
    int offset = 0;
    if (!Klick(e, ZeigeSlot(e, slot, offset))
        || Warte(e, 10000, [&](const QImage &i) { return !Ist(i, kachel(0), INHALT); }).isNull())
        return Fehlt(fehler, QStringLiteral("no choice tiles for list slot %1").arg(slot));
    if (!Klick(e, kachel(wert)))
        return Fehlt(fehler, QStringLiteral("tile %1").arg(wert));
    QThread::msleep(Frist(300));
    if (!Klick(e, Inhalt(396 + 273 + 30, 5 + 248 + 29))) // SAVE
        return Fehlt(fehler, QStringLiteral("SAVE"));
    return true;
}

bool StarteTestlauf(XvfbEinheit &e, QString *fehler)
{
    // Looked up before the start, so a missing entry fails without launching the unit.
    const int zugang = Slot(MenuBasic, ZUGANG_HARLOW_SERVICE);
    const int diagnose = Slot(MenuWerksparameter, &MenuWerksDiagnoseParameter);
    if (zugang < 0 || diagnose < 0)
        return Fehlt(fehler, QStringLiteral("no factory access or diagnosis menu in the lists"));
    if (!StarteInDieGrundeinstellungen(e, fehler) || !GibInListeEin(e, zugang, SERVICE_CODE, fehler))
        return false;
    QThread::msleep(Frist(1000)); // the list opens the factory level on its next refresh
    int offset = 0;
    if (!Klick(e, ZeigeSlot(e, diagnose, offset)))
        return Fehlt(fehler, QStringLiteral("no diagnosis menu"));
    QThread::msleep(Frist(1000));
    e.Bildschirm().save(Ordner() + QStringLiteral("/diagnose_werksmenue.png"));
    // "Testlauf": the reference run starts; the unit is off.
    return Klick(e, Inhalt(475 + 125, 67 + 30)) || Fehlt(fehler, QStringLiteral("Testlauf"));
}

QStringList ReferenzLog(const XvfbEinheit &e)
{
    const QDir ordner(e.Root() + QStringLiteral("/home/root/logbuch"));
    const QStringList logs = ordner.entryList({QStringLiteral("ReferenzLog*.txt")}, QDir::Files, QDir::Name);
    // Several logs give an empty list just as none does, since it would be unclear which run is
    // meant.
    if (logs.size() != 1)
        return {};
    QFile f(ordner.filePath(logs.first()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n")) : QStringList();
}

std::set<std::pair<int, int>> AlarmLogEintraege(const QString &root)
{
    QFile f(root + QStringLiteral("/home/root/alog.dat"));
    std::set<std::pair<int, int>> eintraege;
    if (!f.open(QIODevice::ReadOnly))
        return eintraege;
    // 72 records of five 16-bit words: time, date, alarm index (-1 empty),
    // extra number, zone word.
    const QByteArray b = f.readAll();
    // The cast to int16_t turns a stored 0xFFFF into -1, which marks an empty record.
    auto wort = [&](int i) { return int16_t(uint8_t(b[2 * i]) | (uint8_t(b[2 * i + 1]) << 8)); };
    for (int r = 0; r < 72 && 10 * r + 10 <= b.size(); ++r) {
        // Record 2 has its alarm index in word 12 and its zone in word 14. Repeated pairs merge in
        // the set, so its size is not the number of records.
        if (wort(5 * r + 2) >= 0)
            eintraege.insert({wort(5 * r + 2), wort(5 * r + 4)});
    }
    return eintraege;
}
