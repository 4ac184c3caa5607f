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
#include "Application/Tools/Log.h"
#include "Application/Tools/HW_USB.h"
#include "Application/Tools/LogParaWrite.h"
#include "Application/Tools/SerielleSchnittstellen.h"
#include "Application/Tools/TaktGeber.h"
#include "Application/Tools/UserTexte.h"
#include "global.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

#include <mutex>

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

    // The screens may look for the labels already: they get them loaded.
    auto *texte = new UserTexte();
    texte->LadeUserTexte();
    Bezeichnung = texte;

    // No parent: the timers live in this thread, so their ticks run here.
    // The tick runs from absolute deadlines and makes up late slots.
    auto *timer10ms = new TaktGeber(TAKT_10MS_NS, stTaktDiagnose10ms, On_10ms_Timer);
    // The machine port's bytes go on between the slots the tick makes up,
    // so that its receivers' gap time-outs see the line as it was.
    timer10ms->SetzeEingang(
        {MaschinenPortWartet, MaschinenPortEingang, i64Fkt_MaschinenPortZeichenNs, u32Fkt_MaschinenPortSendungen});
    SetzeMaschinenPortVorlauf([timer10ms](const QByteArray &daten) { timer10ms->NimmEingang(daten); });
    timer10ms->start();

    auto *timer500ms = new QTimer();
    connect(timer500ms, &QTimer::timeout, timer500ms, On_500ms_Timer, Qt::DirectConnection);
    timer500ms->start(500);

    // This object belongs to the GUI thread: the rest of the start-up runs
    // there, 2 s from now, on a timer of the GUI thread's own. It is handed
    // over by invokeMethod rather than by a timer of this thread with a
    // queued slot, whose event Qt would queue out of the ThreadSanitizer
    // build's sight while the GUI thread queues its own events.
    QMetaObject::invokeMethod(
        this, [this] { QTimer::singleShot(2000, this, &InitThread::InitAfterDelay); }, Qt::QueuedConnection);

    fertigungstest_aktiv = false;

    // From here on the thread only serves its timers and ports: real-time
    // priority where the process may (the start-up sequence before ran at
    // ordinary priority, its file work must not hold the machine).
    bFkt_EchtzeitEinrichten(eEchtzeitRolle::Takt10ms);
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
    std::lock_guard<platform::PiMutex> lock(msMutex);
    timing(TimeWindow);
}

bool On_500ms_Timer()
{
    const T_INTEGER32 start = get_parameter(FERTIGUNGSTEST_START, 0, LESE_RAM);
    if (start == 0)
        return false;
    put_parameter(FERTIGUNGSTEST_START, 0, 0, NUR_RAM, FALSE);
    const T_UNSIGNED8 art = static_cast<T_UNSIGNED8>(start & 0xFF);
    if (art != 1 && art != 2) {
        LogS(QStringLiteral("Fertigungstest: Art %1 unbekannt, nicht gestartet").arg(start));
        return false;
    }
    if (FertigungsTestWindow && !FertigungsTestWindow->Beendet()) {
        LogS(QStringLiteral("Fertigungstest laeuft noch: neuer Start abgelehnt"));
        return false;
    }
    // An ended test gives way: its timer stops with it, and the new one
    // starts from a clean step state.
    delete FertigungsTestWindow;
    FertigungsTestWindow = nullptr;
    WiederholeTest = 0;
    error_index = 0;

    fertigungstest_art = art;
    FertigungsTestWindow = new fertigungstest();

    // The test drives the lines of the machine port and the distributor
    // side itself; their normal receivers come back with the next start of
    // the device.
    for (QSerialPort *port : {serialPort_uart5, serialPort_uart6}) {
        if (port) {
            port->disconnect();
            port->close();
        }
    }
    fertigungstest_aktiv = true;
    FertigungsTestWindow->fertigungstest_init();
    return true;
}
