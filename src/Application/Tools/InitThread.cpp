#include "Application/Tools/InitThread.h"

#include "Application/PC/DataFlash.h"
#include "Application/PC/Earom.h"
#include "Application/PC/LogBuch.h"
#include "Application/PC/UsbDatei.h"
#include "Application/Tools/IstwertEintrag.h"
#include "Application/PC/AlarmLogDatei.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/AlarmRelais.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/NetzwerkUebernahme.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/ProgrammeRezepte.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/LogParaWrite.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/UserTexte.h"
#include "global.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>

std::atomic<bool> fertigungstest_aktiv{false};
std::atomic<T_UNSIGNED8> fertigungstest_art{0};

InitThread::InitThread(QObject *parent) : QThread(parent)
{
    IstWertEintrag1Min10Min = new cIstwertEintrag();
    IstWertEintrag1h = new cIstwertEintrag();
    IstWertEintrag5h = new cIstwertEintrag();
    IstWertEintrag24h = new cIstwertEintrag();
}

void InitThread::run()
{
    qDebug() << "InitStart";

    UsbKanal = new HW_USB();
    SdKarteKanal = new HW_USB();
    UsbKanal->init();

    InitEaromFile();
    InitExtEaromFile();
    InitAlLogFile();
    PC_InitDataFlash();

    HardwareInit();
    // The time switch reads the unit's clock, the one the screens show.
    vSetzeSchaltuhrZeitquelle(&platform::localNow);

    LogParaFileInit();
    InitLogBuch();
    SdKarteKanal->initSdKarte();

    OeffneSerielleSchnittstellen();

    USB_PC_Start();

    Werkzeuge = new WerkzeugRezepte();
    Werkzeuge->LadeRezepte();
    Programme = new ProgrammRegler();
    Programme->LadeProgramme();

    Bezeichnung = new UserTexte();
    Bezeichnung->LadeUserTexte();

    // No parent: the timers live in this thread, so their ticks run here.
    auto *timer10ms = new QTimer();
    timer10ms->setTimerType(Qt::PreciseTimer);
    connect(timer10ms, &QTimer::timeout, timer10ms, On_10ms_Timer, Qt::DirectConnection);
    timer10ms->start(10);

    auto *timer500ms = new QTimer();
    connect(timer500ms, &QTimer::timeout, timer500ms, On_500ms_Timer, Qt::DirectConnection);
    timer500ms->start(500);

    // This object belongs to the GUI thread, so the slot is queued there.
    timer_ResetDelay = new QTimer();
    timer_ResetDelay->setSingleShot(true);
    connect(timer_ResetDelay, &QTimer::timeout, this, &InitThread::InitAfterDelay);
    timer_ResetDelay->start(2000);

    fertigungstest_aktiv = false;

    exec();
}

void InitThread::InitAfterDelay()
{
    MesswerteInit();
    InitIPAddress();
    InitGateway();
    InitNetMask();
    SetzeAlarmLogbuchEintrag(AL_ZRP2_RESET, 0);
}

void On_10ms_Timer()
{
    QMutexLocker lock(&msMutex);
    timing(TimeWindow);
}

bool On_500ms_Timer()
{
    const T_INTEGER32 start = get_parameter(FERTIGUNGSTEST_START, 0, 0);
    if (start == 0)
        return false;
    fertigungstest_art = static_cast<T_UNSIGNED8>(start & 0xFF);

    // The test drives the lines of the machine port and the distributor
    // side itself; they stay closed afterwards.
    qDebug() << "before serialPort_uart5Close Fertigungstest!";
    for (QSerialPort *port : {serialPort_uart5, serialPort_uart6}) {
        if (port) {
            port->disconnect();
            port->close();
        }
    }
    qDebug() << "Danach serialPort_uart5Close Fertigungstest!";

    fertigungstest_aktiv = true;
    put_parameter(FERTIGUNGSTEST_START, 0, 0, 0, FALSE);

    // Widgets exist only in the GUI thread: the window is created and the
    // test started there.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (!FertigungsTestWindow)
                FertigungsTestWindow = new fertigungstest();
            FertigungsTestWindow->show();
            FertigungsTestWindow->close();
            FertigungsTestWindow->fertigungstest_init();
        },
        Qt::QueuedConnection);
    return true;
}
