/*
 * Plays the user in tests. A timer started by the constructor looks for a modal question box,
 * notes its text and answers it as chosen, which works even while the code under test is blocked
 * in that box. The free functions tap keys directly or through the event queue, and share QTest's
 * mouse time stamp so that separate taps don't merge into double clicks.
 */
#include "support/Bediener.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ButtonSimple.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <algorithm>

Bediener::Bediener(Antwort a) : antwort(a)
{
    connect(&timer_, &QTimer::timeout, this, [this] {
        auto *frage = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget());
        if (!frage)
            return;
        // Each box once, also when it is on top again after a box that
        // opened over it.
        offen_.removeAll(nullptr);
        if (!offen_.contains(frage)) {
            offen_.append(frage);
            gesehen.push_back(frage->LabelHauptText->text());
            if (waehrendOffen)
                waehrendOffen();
        }
        // A box that replaced another takes no tap at first.
        if (antwort != Schliessen && frage->ButtonRight->AntippenGesperrt())
            return;
        if (antwort == Rechts)
            QTest::mouseClick(frage->ButtonRight, Qt::LeftButton);
        else if (antwort == Links)
            QTest::mouseClick(frage->ButtonLeft, Qt::LeftButton);
        else
            frage->reject();
    });
    timer_.start(1);
}

// Waits up to 2 seconds for the key's tap lock to end, then clicks in either case.
void TippeTaste(ButtonSimple *taste)
{
    QElapsedTimer warten;
    warten.start();
    while (taste->AntippenGesperrt() && warten.elapsed() < 2000)
        QTest::qWait(10);
    QTest::mouseClick(taste, Qt::LeftButton);
}

// Queues a tap with chosen time stamps for the event loop to deliver later. Qt owns and deletes
// the posted events.
void StelleTippenAn(QWidget *taste, ulong zeit)
{
    const QPoint mitte = taste->rect().center();
    const QPoint global = taste->mapToGlobal(mitte);
    auto *druck = new QMouseEvent(QEvent::MouseButtonPress, mitte, global, Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
    druck->setTimestamp(zeit);
    auto *los =
        new QMouseEvent(QEvent::MouseButtonRelease, mitte, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    los->setTimestamp(zeit + 40);
    QCoreApplication::postEvent(taste, druck);
    QCoreApplication::postEvent(taste, los);
    // Moves QTest's clock past the release by the double-click interval, and never backwards, so
    // its next click counts as a new one.
    QTest::lastMouseTimestamp = std::max(QTest::lastMouseTimestamp, int(zeit + 40) + QTest::mouseDoubleClickInterval);
}

ulong NaechsteEingabeZeit() { return ulong(QTest::lastMouseTimestamp) + 1000; }

QString TextVon(int id)
{
    // Room for 700 characters and the terminating zero at which fromUtf16 stops.
    T_UNSIGNED16 puffer[701];
    vFkt_GetDfString16(puffer, id, 0);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(puffer));
}
