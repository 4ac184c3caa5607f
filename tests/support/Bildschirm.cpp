/*
 * Sets the program's global state (languages, parameters, menus, LastWindow) to a known start for
 * one screen test, and resets the menus and languages when the test ends. Screens opened through
 * Zeige become children of the window held here, and the static helpers photograph them or answer
 * their boxes. Because the state is global, only one Bildschirm may live at a time.
 */
#include "support/Bildschirm.h"

#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Menu.h"
#include "Application/PC/DataFlash.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/Tools/LogParaWrite.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/DevicePath.h"
#include "support/Bediener.h"
#include "support/ParameterUmgebung.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QtTest/QTest>

void NaviLeisteZeigen(AnzeigeNaviLeiste &leiste, QWidget &fenster)
{
    leiste.setParent(&fenster);
    leiste.setGeometry(0, 0, 800, 100);
    fenster.show();
    leiste.show();
}

Bildschirm::Bildschirm()
{
    const QString quelle = qEnvironmentVariable("ZRP2_BUILD_DIR") + QStringLiteral("/data/DataFlash.bin");
    QDir().mkpath(platform::applicationDir());
    // QFile::copy creates no folders and does not overwrite, so the folder is made first and a
    // DataFlash.bin already there stays.
    QFile::copy(quelle, platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
    vFkt_ResetSprachen();
    PC_InitDataFlash();
    i32Fkt_InitSprachen(0);
    SetzeParameterZurueck();
    vFkt_MenuAufStartZustand();
    vAnfragenAufStartZustand();
    u8SonderBefehl = 0;
    LogParaFileInit();
    // Made once and not deleted by the destructor, so later Bildschirm objects use the same
    // factory.
    if (!MenuWorker)
        MenuWorker = new QtMenue();
    LastWindow = nullptr;
    fenster.resize(800, 480);
}

Bildschirm::~Bildschirm()
{
    // Screens waiting for deletion go first, while the menus and languages they may use are still
    // in place.
    Aufraeumen();
    LastWindow = nullptr;
    vFkt_MenuAufStartZustand();
    vFkt_ResetSprachen();
}

// The null receiver means every object; other kinds of posted events stay queued.
void Bildschirm::Aufraeumen() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void Bildschirm::Foto(QWidget *widget, const QString &name)
{
    const QString ordner = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(ordner);
    widget->grab().save(ordner + QStringLiteral("/") + name + QStringLiteral(".png"));
}

void Bildschirm::FotoMitFenster(QWidget &fenster, QWidget *box, const QString &name)
{
    const QString ordner = qEnvironmentVariable("ZRP2_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(ordner);
    QPixmap bild = fenster.grab();
    if (box) {
        // The painter lives only in this block, so it has finished with the pixmap before it is
        // saved.
        QPainter p(&bild);
        // Placed on the 800x480 screen, where the unit's window lies at (0, 0).
        p.drawPixmap(box->geometry().topLeft(), box->grab());
    }
    bild.save(ordner + QStringLiteral("/") + name + QStringLiteral(".png"));
}

std::vector<QString> Bildschirm::AntwortenMitFoto(QWidget &fenster, size_t nr, const QString &name,
                                                  const std::function<void()> &tippe)
{
    Bediener bediener(Bediener::Rechts);
    bediener.waehrendOffen = [&] {
        // The number of texts kept so far serves as the number of the open box.
        if (bediener.gesehen.size() == nr)
            FotoMitFenster(fenster, QApplication::activeModalWidget(), name);
    };
    tippe();
    return bediener.gesehen;
}

void Bildschirm::Sprache(int sprache)
{
    i32Fkt_InitSprachen(sprache);
    put_parameter(SPRACHE_WAHL, 0, T_INTEGER16(sprache), NUR_RAM, FALSE);
}

GesperrtesJournal::GesperrtesJournal() : pfad_(platform::applicationDir() + QStringLiteral("/EaSammel.dat"))
{
    QDir().mkpath(pfad_);
}

// Does no harm after an earlier Frei(): a folder that is gone counts as removed, and a real
// journal file written since then is not a folder and stays.
GesperrtesJournal::~GesperrtesJournal() { Frei(); }

bool GesperrtesJournal::Frei() { return QDir(pfad_).removeRecursively(); }

void Bildschirm::Zugang() const
{
    root.write(QStringLiteral("/home/root/zugang.conf"),
               "service=123.45\nschluessel=ein-langer-testschluessel-0001\n");
    QFile::setPermissions(sFkt_ZugangsDatei(), QFile::ReadOwner | QFile::WriteOwner);
}

void Klick(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

bool ZeigtLosgelassen(const ClickButton *t, const char *bild)
{
    // Compared as images, by content, because QPixmap has no such comparison. A path that loads
    // nothing gives a null image, which equals only another null image.
    return t->Released_Picture.toImage() == QPixmap(QString::fromLatin1(bild)).toImage();
}
