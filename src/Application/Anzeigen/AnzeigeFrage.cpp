#include "Application/Anzeigen/AnzeigeFrage.h"

#include "Application/Tools/ButtonSimple.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/Log.h"

#include <QApplication>
#include "global.h"
#include "platform/RealTime.h"

#include <QFont>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A box that opens where another was a moment ago (or on top of one) has
// its keys where the operator's finger just was: they take no tap for
// ButtonSimple::ANTIPP_SPERRE_MS, so that a second or late tap meant for
// the box before answers nothing unseen. The same holds for a box that
// comes back on top when the box over it is answered.

// The guard's clock (monotonic, ms); empty: the process's monotonic clock.
std::function<qint64()> frageUhr;
// When the last box was answered, on that clock; invalid before the first.
bool antwortGueltig = false;
qint64 letzteAntwortMs = 0;
// The own time of the input event that answered it (the input events'
// clock, ButtonSimple::LetzteEingabeZeit); invalid without one.
bool antwortZeitGueltig = false;
ulong antwortZeit = 0;

qint64 JetztMs()
{
    return frageUhr ? frageUhr() : platform::monotonicMs();
}

std::vector<AnzeigeFrage *> OffeneBoxen()
{
    std::vector<AnzeigeFrage *> boxen;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<AnzeigeFrage *>(w); f && f->isVisible())
            boxen.push_back(f);
    return boxen;
}

// The half second after the last answer has passed for good once an input
// event made after it has been handled (they come in the order made: no
// tap of the half second waits any more), or when the answer lies half the
// input clock's range back. Its time is then forgotten, so that its window
// does not come back with each wrap of the 32-bit input clock.
void AntwortFensterVorbei()
{
    ulong zuletzt = 0;
    if (!antwortZeitGueltig || !ButtonSimple::LetzteEingabeZeit(zuletzt))
        return;
    const quint32 nach = quint32(zuletzt) - quint32(antwortZeit);
    const bool spaeterGemacht = nach >= quint32(ButtonSimple::ANTIPP_SPERRE_MS) && nach < 0x80000000u;
    if (spaeterGemacht || (antwortGueltig && JetztMs() - letzteAntwortMs >= 0x80000000ll))
        antwortZeitGueltig = false;
}

bool ErsetztEineBox()
{
    if (antwortGueltig && JetztMs() - letzteAntwortMs < ButtonSimple::ANTIPP_SPERRE_MS)
        return true;
    return !OffeneBoxen().empty();
}

void SperreTasten(AnzeigeFrage *frage)
{
    for (ButtonSimple *b : {frage->ButtonLeft, frage->ButtonRight})
        b->SperreAntippen(ButtonSimple::ANTIPP_SPERRE_MS, JetztMs);
}

QString text(eDFTexte id, int modus)
{
    T_UNSIGNED16 puffer[701];
    vFkt_GetDfString16(puffer, id, modus);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(puffer));
}

} // namespace

AnzeigeFrage::AnzeigeFrage(bool bGross, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AnzeigeFrage"));
    setWindowTitle(QStringLiteral("Ask"));
    setStyleSheet(QStringLiteral("background-color: rgb(1, 1, 1);"));
    const int breite = bGross ? 660 : 480;
    const int hoehe = bGross ? 360 : 300;
    setGeometry(bGross ? 70 : 160, bGross ? 60 : 90, breite, hoehe);
    setFixedSize(breite, hoehe);

    LabelHauptText = new QLabel(this);
    LabelHauptText->setGeometry(20, 20, breite - 40, bGross ? 270 : 210);
    QFont &schrift = GemeinsameSchrift();
    schrift.setPixelSize(18);
    LabelHauptText->setFont(schrift);
    LabelHauptText->setStyleSheet(QStringLiteral("color:white"));
    LabelHauptText->setWordWrap(true);

    // The buttons sit 80 px above the bottom edge, 20 px from the sides.
    ButtonLeft = new ButtonSimple(20, hoehe - 80, 160, 60, this);
    ButtonRight = new ButtonSimple(breite - 180, hoehe - 80, 160, 60, this);
    for (ButtonSimple *b : {ButtonLeft, ButtonRight}) {
        b->StatusEcke = 15;
        b->ButtonFontSize = 24;
    }
    connect(ButtonLeft, &QPushButton::clicked, this, &AnzeigeFrage::OnButtonLeftClicked);
    connect(ButtonRight, &QPushButton::clicked, this, &AnzeigeFrage::OnButtonRightClicked);

    auto *sprachUhr = new QTimer(this);
    connect(sprachUhr, &QTimer::timeout, this, [this] {
        if (sprache_ >= 0 && para(SPRACHE_WAHL) != sprache_)
            TexteLaden();
    });
    sprachUhr->start(200);
}

void AnzeigeFrage::SetzeTexte(eDFTexte MainText, eDFTexte LeftText, eDFTexte RightText, const QString &Zusatztext)
{
    haupt_ = MainText;
    links_ = LeftText;
    rechts_ = RightText;
    zusatz_ = Zusatztext;
    TexteLaden();
}

void AnzeigeFrage::TexteLaden()
{
    sprache_ = para(SPRACHE_WAHL);
    QString haupt = haupt_ == T001_Leertext ? QString() : text(haupt_, 0);
    if (!zusatz_.isEmpty()) {
        if (haupt.contains(QLatin1Char('#')))
            haupt.replace(QLatin1Char('#'), zusatz_);
        else
            haupt += zusatz_;
    }
    LabelHauptText->setText(haupt);

    const auto knopf = [](ButtonSimple *b, eDFTexte id) {
        if (id == T001_Leertext) {
            b->hide();
        } else {
            b->setText(text(id, 1));
            b->update();
        }
    };
    knopf(ButtonLeft, links_);
    knopf(ButtonRight, rechts_);
}

void AnzeigeFrage::OnButtonLeftClicked()
{
    iReturnValue = 0;
    accept();
}

void AnzeigeFrage::OnButtonRightClicked()
{
    iReturnValue = 1;
    accept();
}

int CreateFrage(eDFTexte MainText, eDFTexte LeftText, eDFTexte RightText, bool GrossesFenster,
                const QString &Zusatztext)
{
    if (!qApp || QThread::currentThread() != qApp->thread()) {
        LogS(QStringLiteral("CreateFrage ausserhalb des GUI-Threads abgewiesen, Text %1").arg(int(MainText)));
        return 0;
    }
    std::unique_ptr<AnzeigeFrage> frage(new AnzeigeFrage(GrossesFenster, nullptr));
    frage->SetzeTexte(MainText, LeftText, RightText, Zusatztext);

    AntwortFensterVorbei();
    if (ErsetztEineBox()) {
        SperreTasten(frage.get());
    } else if (antwortZeitGueltig) {
        // However late it opens: a tap made in the half second after the
        // last answer, queued while the GUI thread was busy, was meant for
        // the box before.
        for (ButtonSimple *b : {frage->ButtonLeft, frage->ButtonRight})
            b->SperreAntippenNach(antwortZeit, ButtonSimple::ANTIPP_SPERRE_MS);
    }

    // What the operator was shown and answered stays traceable in the log.
    LogS(QStringLiteral("Meldung %1").arg(int(MainText)));
    frage->exec();
    antwortGueltig = true;
    letzteAntwortMs = JetztMs();
    antwortZeitGueltig = ButtonSimple::LetzteEingabeZeit(antwortZeit);
    // A box this one lay over is on top again, under the finger that has
    // just answered.
    for (AnzeigeFrage *darunter : OffeneBoxen())
        if (darunter != frage.get())
            SperreTasten(darunter);
    LogS(QStringLiteral("Meldung %1 beantwortet: %2").arg(int(MainText)).arg(frage->iReturnValue == 1 ? 1 : 0));
    return frage->iReturnValue == 1 ? 1 : 0;
}

void vSetzeFrageUhr(std::function<qint64()> uhr)
{
    frageUhr = std::move(uhr);
    antwortGueltig = false;
    antwortZeitGueltig = false;
}

int CreateFrageWartend(eDFTexte MainText, eDFTexte LeftText, eDFTexte RightText, bool GrossesFenster,
                       const QString &Zusatztext)
{
    if (!qApp) {
        LogS(QStringLiteral("CreateFrage ohne Anwendung abgewiesen, Text %1").arg(int(MainText)));
        return 0;
    }
    if (QThread::currentThread() == qApp->thread())
        return CreateFrage(MainText, LeftText, RightText, GrossesFenster, Zusatztext);
    int antwort = 0;
    const bool gestellt = QMetaObject::invokeMethod(
        qApp, [&] { antwort = CreateFrage(MainText, LeftText, RightText, GrossesFenster, Zusatztext); },
        Qt::BlockingQueuedConnection);
    if (!gestellt)
        LogS(QStringLiteral("CreateFrage an den GUI-Thread nicht zugestellt, Text %1").arg(int(MainText)));
    return gestellt ? antwort : 0;
}
