#include "Application/Tools/ButtonSimple.h"

#include "Application/Tools/ClickButton.h"
#include "global.h"
#include "platform/RealTime.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

namespace {

// Notes the own time of every input event the application handles. The
// input events' clock is the window system's (an X server's, or the time
// since the platform's input started), not ours: their times are compared
// only with one another, modulo 2^32 as an X server's wrap.
class EingabeZeiten : public QObject {
public:
    using QObject::QObject;
    bool gueltig = false;
    ulong zuletzt = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // 0: an event made without a time (posted by the program).
            if (const ulong t = static_cast<QInputEvent *>(e)->timestamp()) {
                zuletzt = t;
                gueltig = true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<EingabeZeiten> eingabeZeiten;

} // namespace

ButtonSimple::ButtonSimple(int x, int y, int width, int height, QWidget *parent) : QPushButton(parent)
{
    setGeometry(x, y, width, height);
    setStyleSheet(QStringLiteral("border: none;"));
    // Watched from the first key on: the tap that brings a guarded key is
    // always one on a screen that has keys.
    if (!eingabeZeiten && QCoreApplication::instance()) {
        eingabeZeiten = new EingabeZeiten(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(eingabeZeiten);
    }
}

bool ButtonSimple::LetzteEingabeZeit(ulong &zeit)
{
    if (!eingabeZeiten || !eingabeZeiten->gueltig)
        return false;
    zeit = eingabeZeiten->zuletzt;
    return true;
}

void ButtonSimple::SperreAntippen(int ms, std::function<qint64()> uhr)
{
    uhr_ = uhr ? std::move(uhr) : std::function<qint64()>(platform::monotonicMs);
    freiAbMs_ = uhr_() + ms;
    ulong zeit = 0;
    if (LetzteEingabeZeit(zeit))
        SperreAntippenNach(zeit, ms);
    if (isDown()) {
        druckVerworfen_ = true;
        setDown(false);
    }
}

void ButtonSimple::SperreAntippenNach(ulong zeit, int ms)
{
    sperreAb_ = zeit;
    sperreMs_ = ms;
}

bool ButtonSimple::AntippenGesperrt() const { return uhr_ && uhr_() < freiAbMs_; }

bool ButtonSimple::InDerSperre(const QMouseEvent *event)
{
    // A press without its own time (made by the program) is judged by the
    // handling clock alone. One made before the guard's start, as it seems
    // (half the clock's range back or more), would have been handled
    // before the tap that started it: its time is on another clock, and it
    // must not keep the key locked.
    if (sperreMs_ <= 0 || event->timestamp() == 0)
        return false;
    const quint32 nach = quint32(event->timestamp()) - quint32(sperreAb_);
    if (nach < quint32(sperreMs_))
        return true;
    // Made after the window: every press made in it has been handled (they
    // come in the order made). The guard ends here, or its window would
    // come back with each wrap of the 32-bit clock, every 49.7 days.
    if (nach < 0x80000000u) {
        sperreAb_ = 0;
        sperreMs_ = 0;
    }
    return false;
}

void ButtonSimple::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && (AntippenGesperrt() || InDerSperre(event))) {
        druckVerworfen_ = true;
        event->accept(); // nothing beneath takes it either
        return;
    }
    druckVerworfen_ = false;
    QPushButton::mousePressEvent(event);
}

void ButtonSimple::mouseMoveEvent(QMouseEvent *event)
{
    // A dropped press must not press the key again by moving over it.
    if (druckVerworfen_) {
        event->accept();
        return;
    }
    QPushButton::mouseMoveEvent(event);
}

void ButtonSimple::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && druckVerworfen_) {
        // Not down: the base ends its record of the press without a click.
        druckVerworfen_ = false;
        setDown(false);
    }
    QPushButton::mouseReleaseEvent(event);
}

void ButtonSimple::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = isDown() ? QColor(Qt::white) : ButtonFarbe;
    p.setPen(farbe);
    p.setBrush(farbe);
    p.drawRoundedRect(rect(), 5, 5);
    const int w = width(), h = height();
    if (!(StatusEcke & 0x1)) p.drawRect(0, 0, 5, 5);
    if (!(StatusEcke & 0x2)) p.drawRect(w - 5, 0, 5, 5);
    if (!(StatusEcke & 0x4)) p.drawRect(0, h - 5, 5, 5);
    if (!(StatusEcke & 0x8)) p.drawRect(w - 5, h - 5, 5, 5);
    // Smaller than asked rather than cut where the text would not fit.
    const QRect feld(4, 5, w - 8, h - 5);
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(i32Fkt_PassendePixelIn(text(), feld, ButtonFontSize ? ButtonFontSize : 30, Qt::AlignCenter));
    p.setFont(f);
    p.setPen(isDown() ? Qt::black : Qt::white);
    p.drawText(feld, Qt::AlignCenter, text());
}

ButtonSimple *pFkt_SeitenTaste(int y, const QString &pfeil, T_UNSIGNED8 ecken, QWidget *parent)
{
    auto *t = new ButtonSimple(745, y, 50, 60, parent);
    t->setText(pfeil);
    t->ButtonFarbe = QColor(Qt::darkGray);
    t->StatusEcke = ecken;
    return t;
}
