#include "mainwindow.h"

#include "Application/Regler/Profibus/Profibus.h"

#include "Application/PC/EaStack.h"
#include "Application/Anzeigen/AnzeigeNaviLeiste.h"
#include "Application/qt_menu.h"
#include "Application/Tools/InitThread.h"
#include "Application/Regler/CANopenNodeBindings/socket_main_thread.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/EthernetIP/EthernetIP.h"
#include "Application/Regler/Profinet/Profinet.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/Log.h"
#include "Application/Tools/NodeProcess.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/Tools/TimingWindow.h"
#include "Application/Tools/WorkerThreads.h"
#include "global.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

void Ui::MainWindow::setupUi(QMainWindow *window)
{
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(800, 480);
    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    labelBild = new QLabel(centralWidget);
    labelBild->setObjectName(QStringLiteral("labelBild"));
    labelBild->setGeometry(QRect(29, 23, 742, 434));
    window->setCentralWidget(centralWidget);
    window->setWindowTitle(QStringLiteral("MainWindow"));
    labelBild->setText(QString());
    QMetaObject::connectSlotsByName(window);
}

namespace {

// Starts WORKER in a thread of its own at PRIORITY; the thread is scheduled
// for deletion with the main window.
QThread *StarteArbeiter(MainWindow *fenster, QObject *worker, QThread::Priority priority)
{
    auto *thread = new QThread();
    worker->moveToThread(thread);
    QObject::connect(thread, SIGNAL(started()), worker, SLOT(process()));
    QObject::connect(fenster, &QObject::destroyed, thread, &QObject::deleteLater);
    thread->start();
    thread->setPriority(priority);
    return thread;
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    // The whole process above ordinary programs (nice -5). Without the right
    // to do so (a host run as a user) it stays at its level.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(getpid()), -5) != 0)
        LogS(QStringLiteral("Process priority not raised"));
    vProfibusAnmelden();

    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &MainWindow::TimerUpdate);
    LogS(QStringLiteral("TimerInit"));

    ui->setupUi(this);
    ui->centralWidget->setStyleSheet(QStringLiteral("background-color:white;"));
    // The logo comes from the program's own resources, so it is there from
    // the first paint.
    ui->labelBild->setText(QStringLiteral("<img src=\":/images/logo\">"));
    ui->labelBild->show();

    bFkt_SchriftenLaden();
    DejaVuSans = new QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Normal, false);
    DejaVuSansFett = new QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Bold, false);

    MenuWorker = new QtMenue();

    timer->start(5000);
    LogS(QStringLiteral("TimerStarted 5000 ----------------------------------------"));

    TimeWindow = new TimingWindow(this);
    TimeWindow->show();
    TimeWindow->close();

    // The interfaces with threads of their own join the remote interface's
    // life cycle before the start-up thread can first start one.
    vFkt_CanopenAnmelden();
    vEthernetIPAnmelden();
    vProfinetAnmelden();

    // Every QSocketNotifier (QProcess's pipes, QFileSystemWatcher's inotify
    // descriptor) registers these types in Qt's type registry on its first
    // construction, from whichever thread makes it. Named here, once, before
    // any thread of the unit starts, the later ones in the start-up thread
    // and the interrupt thread only look them up.
    qRegisterMetaType<QSocketDescriptor>();
    qRegisterMetaType<QSocketNotifier::Type>();

    auto *init = new InitThread(this);
    init->start(QThread::HighestPriority);

    LoadTimer = new QTimer(this);
    LoadTimer->setSingleShot(true);
    connect(LoadTimer, &QTimer::timeout, this, &MainWindow::load);
    LoadTimer->start(150);
}

MainWindow::~MainWindow()
{
    // A planned end of the process: what the write-behind queue still holds
    // goes to the EEPROMs now, not lost with the process.
    CheckStackCountDelay();
    delete ui;
}

void MainWindow::load()
{
    SimuWerteLaden();
    LogS(QStringLiteral(" MainWindow::load start ----------------------------------------"));

    Intproz = new InterruptThread();
    StarteArbeiter(this, Intproz, QThread::TimeCriticalPriority);
    StarteArbeiter(this, new MainIdleThread(), QThread::HighPriority);
    StarteArbeiter(this, new eeprom_thread(), QThread::LowPriority);

    // No peer of the companion's before the parameters are in RAM.
    vFkt_BegleiterStartErst([] { return ReglerInitState.load() <= 1; });
    auto *bruecke = new NodeProcess();
    proc = bruecke;
    QThread *nodeThread = StarteArbeiter(this, bruecke, QThread::LowestPriority);
    connect(this, &QObject::destroyed, nodeThread, &QThread::quit);
    connect(this, &QObject::destroyed, bruecke, &NodeProcess::Stop);

    LogS(QStringLiteral(" MainWindow::load Vor Font laden ----------------------------------------"));
}

QString DataFlashFehlerText(int fehler)
{
    switch (fehler) {
    case 1:
        return QString::asprintf("DataFlash\nToo many texts\nCount: T999_TEXTE_MAX\nMore than %d", 1500);
    case 2:
        return QString::asprintf("DataFlash\nInit Error\nSW: 25/24  Spr-Vers: QZM/KUNDE %4d / %4d", 100, 104);
    case 3:
        return QString::asprintf("DataFlash\nWrong Version\nSW: 25/24  Spr-Vers: %4d", 104);
    default:
        return QString();
    }
}

void MainWindow::TimerUpdate()
{
    delete ui->labelBild;
    ui->labelBild = nullptr;
    LogS(QStringLiteral("TimerUpdate ---------------------------------------------"));

    NavForm = new AnzeigeNaviLeiste();
    NavForm->setParent(this);
    NavForm->setGeometry(0, 0, 800, 100);
    NavForm->show();

    const int fehler = ErrorDataFlash;
    if (fehler != 0) {
        auto *box = new QMessageBox(this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(QStringLiteral("Error Dataflash"));
        box->setFont(*DejaVuSans);
        box->setText(DataFlashFehlerText(fehler));
        box->setModal(false);
        box->show();
    }
}
