/*
 * Takes a software update from the operator's tap to the restart. vFkt_StarteSoftwareUpdate finds
 * the folder, asks the operator and starts the run in UsbKanal; CreateUpdateFenster then runs the
 * modal dialog, whose timer polls UsbKanal for the end. The dialog starts nothing itself, so
 * FirmwareUpdateStart has to come before it. The operator's choice travels back in iReturnValue,
 * and the restart follows once the dialog is gone.
 */
#include "Application/Anzeigen/AnzeigeFirmwareUpdate.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Regler/Drproto.h"
#include "Application/Tools/HW_USB.h"
#include "global.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

const char *const LAEUFT = "Firmware update is running.\nPlease wait until the update is completed.";

const char *const STIL = R"(
QProgressBar { border: 2px solid grey; border-radius: 5px; }
QProgressBar::chunk { background-color: #35c8CC; width: 2px; }
QPushButton {
    border-style: outset; border-width: 2px; border-color: beige; border-radius: 10px; padding: 6px;
    background-color: #35c8cc;
}
QPushButton:disabled { background-color: #b9b9b9; color: #7d7d7d; }
QPushButton:pressed { background-color: rgb(24, 24, 24); color: white; }
)";

// Shows TEXT in the label at 18 px, or as much smaller as it takes to stay
// inside the label above the keys (the longest outcome needs 17 px).
void setzeText(QLabel *label, const QString &text)
{
    QFont schrift = label->font();
    // Each call starts again at 18 px, whatever size an earlier text needed. If even 12 px is too
    // tall, the text is set at 12 px all the same.
    for (int px = 18; px >= 12; --px) {
        schrift.setPixelSize(px);
        // Measures at the label's width with its word wrap; the 10000 px height is just room
        // enough not to limit the result. For the 460 x 160 label, a text 170 px tall at 18 px and
        // 158 px at 17 px ends up at 17 px.
        const QRect noetig = QFontMetrics(schrift).boundingRect(QRect(0, 0, label->width(), 10000),
                                                                  Qt::TextWordWrap | Qt::AlignTop, text);
        if (noetig.height() <= label->height())
            break;
    }
    label->setFont(schrift);
    label->setText(text);
}

} // namespace

// Codes 1 and 3 ask for a restart and must stay in step with the test in OnTiming that enables
// that key. An unknown code reads as a general error.
QString AnzeigeFirmwareUpdate::sErgebnisText(int Ergebnis)
{
    switch (Ergebnis) {
    case 1:
        return QStringLiteral("Firmware update completed.\n\nPress Restart button to restart the device.\n"
                              "The restart can take up to one minute. Don't disconnect the device from power supply!");
    case 2:
        return QStringLiteral("Error firmware update:\nCould not find the software\n\n"
                              "Please check the USB-device and retry the update");
    case 3:
        return QStringLiteral("Node.js update aborted. Not enough disk space.\n\nFirmware update completed.\n\n"
                              "Please press the Restart button to restart the device.\n"
                              "The restart can take up to one minute. Don't disconnect the device from power supply!");
    default:
        return QStringLiteral("Error firmware update.\n\nPlease retry the update.");
    }
}

AnzeigeFirmwareUpdate::AnzeigeFirmwareUpdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AnzeigeFirmwareUpdate"));
    setWindowTitle(QStringLiteral("Firmware update"));
    setModal(true);
    setGeometry(150, 75, 500, 330);
    setFixedSize(500, 330);
    setStyleSheet(QString::fromLatin1(STIL));

    ProzessBarLoad = new QProgressBar(this);
    ProzessBarLoad->setGeometry(20, 20, 460, 50);
    ProzessBarLoad->setTextVisible(false);
    ProzessBarLoad->setRange(0, 100);
    ProzessBarLoad->setValue(iBarValue);

    // A reference: the 18 px go into the shared font itself. The widgets take copies through
    // setFont, so a later size change elsewhere does not reach them.
    QFont &schrift = GemeinsameSchrift();
    schrift.setPixelSize(18);
    LabelHauptText = new QLabel(this);
    LabelHauptText->setGeometry(20, 80, 460, 160);
    LabelHauptText->setWordWrap(true);
    LabelHauptText->setFont(schrift);
    LabelHauptText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelHauptText->setText(QString::fromLatin1(LAEUFT));

    ButtonLeft = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonLeft->setGeometry(20, 250, 160, 60);
    ButtonRight = new QPushButton(QStringLiteral("Restart"), this);
    ButtonRight->setGeometry(320, 250, 160, 60);
    for (QPushButton *b : {ButtonLeft, ButtonRight}) {
        b->setFont(schrift);
        b->setEnabled(false);
        // Keeps Enter from triggering a key that does not have the focus.
        b->setAutoDefault(false);
    }
    connect(ButtonLeft, &QPushButton::clicked, this, &AnzeigeFirmwareUpdate::OnButtonLeftClicked);
    connect(ButtonRight, &QPushButton::clicked, this, &AnzeigeFirmwareUpdate::OnButtonRightClicked);

    LoadTimer = new QTimer(this);
    connect(LoadTimer, &QTimer::timeout, this, &AnzeigeFirmwareUpdate::OnTiming);
    // The bar shows activity, not progress: 50 ticks of 2 fill it in 20 seconds, then it starts
    // over.
    LoadTimer->start(400);
}

void AnzeigeFirmwareUpdate::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(QColor(150, 150, 150), 2));
    p.setBrush(Qt::NoBrush);
    // The 2 px pen is centred on the rectangle's edge, so an inset of 1 keeps the full line inside
    // the widget.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void AnzeigeFirmwareUpdate::OnButtonLeftClicked()
{
    iReturnValue = 0;
    close();
}

void AnzeigeFirmwareUpdate::OnButtonRightClicked()
{
    // close() ends exec() with the same dialog result for both keys, so the choice has to be
    // carried in iReturnValue.
    iReturnValue = 1;
    close();
}

void AnzeigeFirmwareUpdate::OnTiming()
{
    HW_USB *kanal = UsbKanal;
    if (!kanal || !kanal->IsFirmwareUpdateFinished()) {
        iBarValue += 2;
        if (iBarValue > 100)
            iBarValue = 0;
        ProzessBarLoad->setValue(iBarValue);
        return;
    }
    // Stopped first, so that the outcome is handled once and the bar stays where it is.
    LoadTimer->stop();
    const int ergebnis = kanal->StatusUpdateFinished();
    setzeText(LabelHauptText, sErgebnisText(ergebnis));
    // Result 3 counts as completed: only the Node.js part was left out. Exactly one key becomes
    // enabled.
    const bool neustart = ergebnis == 1 || ergebnis == 3;
    ButtonRight->setEnabled(neustart);
    ButtonLeft->setEnabled(!neustart);
}

void CreateUpdateFenster()
{
    int antwort = 0;
    {
        // The inner block destroys the dialog before the restart is called, which is why the
        // answer is copied out of it.
        AnzeigeFirmwareUpdate fenster(nullptr);
        fenster.exec();
        antwort = fenster.iReturnValue;
    }
    if (antwort == 1 && UsbKanal)
        UsbKanal->ResetQVM();
}

void vFkt_StarteSoftwareUpdate()
{
    if (ses_ein_flag.load()) {
        vFkt_Meldung(T366_DIALOG_ErstGeraetAusschalten);
        return;
    }
    HW_USB *kanal = UsbKanal;
    const bool mitStick = kanal && kanal->StickErkannt();
    QString ordner;
    if (mitStick)
        kanal->CheckStick(ordner);
    // Must be taken before CheckOTAdir fills the name, as FirmwareUpdateStart is told by it where
    // the folder was found. A detected stick without an update folder also gives true.
    const bool lokal = ordner.isEmpty();
    if (lokal && kanal)
        kanal->CheckOTAdir(ordner);
    // Also catches a null kanal, since nothing can have filled the name then; the call further
    // down relies on this.
    if (ordner.isEmpty()) {
        if (!mitStick)
            vFkt_Meldung(T339_WarnungKeinUSBStickErkannt);
        vFkt_Meldung(T1384_KeinSoftwareUpdateGefunden);
        return;
    }
    // Only the right key gives 1; any other ending of the question gives 0 and starts nothing. The
    // folder name replaces a # in the text or is appended to it, and the newline puts it on a line
    // of its own.
    if (CreateFrage(T1083_MoechtenSieFirmwareAktualisieren, T115_DIALOG_ABBRUCH, T112_DIALOG_JA, false,
                    QLatin1Char('\n') + ordner)
        != 1)
        return;
    kanal->FirmwareUpdateStart(lokal);
    CreateUpdateFenster();
}
