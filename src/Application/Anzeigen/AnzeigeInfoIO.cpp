/*
 * Formats the IO-board data as text and shows it page by page, with keys for an error reset and an
 * output test. sFkt_Zeile picks the format by page and row and fetches the values of the moment
 * from the stIoDaten arrays and the parameter store. PaintField runs it for the page in SeiteX, on
 * a timer and after a page key. The test keys keep no state in the dialog: they change the globals
 * OutputIndexWV, OutputIndexWV_Ventil and OutputValueWV, and the labels are written from these.
 */
#include "Application/Anzeigen/AnzeigeInfoIO.h"

#include "Application/Menu.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/IoBus.h"
#include "Application/Regler/Istwerte.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/WasserVerteilerMessung.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QTimer>

// Indexed directly by i16ModulKennung, so a further identifier needs an entry here and a wider
// range check in KartenZeile.
const char *const modul_txt[13] = {"Logi", "Hybr", "----", "----", "----", "Hy.PL", "----",
                                   "Lo.PL", "----", "----", "WV.LS", "WV.L-", "WV.-S"};

namespace {

QString F(const char *format, double v) { return QString::asprintf(format, v); }
QString I(const char *format, int v) { return QString::asprintf(format, v); }

// A parameter value with its unit after a narrow space; EXP decimals
// (-1: the parameter's own).
QString Wert(T_INTEGER16 para, T_INTEGER32 wert, int exp = -1)
{
    QString text;
    CreateZahlenString(wert, exp < 0 ? i8Fkt_GetScanExp(para) : exp, text, para, true, TRUE);
    return text;
}

QString Live(T_INTEGER16 para, int zone, int exp = -1)
{
    return Wert(para, get_parameter_pre(para, T_UNSIGNED8(zone), LESE_RAM, true), exp);
}

// Rows of pages 0/3 and 1/4 for channel KANAL numbered NR.
QString RohZeile(int nr, int kanal)
{
    // nr is only the printed number, kanal the array index from 0. Each field is loaded on its
    // own, so one line can mix values of two moments.
    const sIoDatenZoneIn &k = stIoDatenZoneIn[kanal];
    return QString::asprintf("%2d   %+0.6f", nr, double(k.f32IstwertVonIo.load())) +
           I("     %5d", k.i16ZweitWert.load()) + I("   0x%02x", k.u16StatusVonIo.load());
}

QString AnzeigeZeile(int nr, int kanal)
{
    const sIoDatenZoneIn &k = stIoDatenZoneIn[kanal];
    return QString::asprintf(" %2d   %5d", nr, int(k.i16AnzeigeWert.load())) + F("    %0.4f", k.f32IstwertMB.load());
}

QString KartenZeile(int karte)
{
    const sIoDatenKarteIn &k = stIoDatenKarteIn[karte];
    const int version = k.i16SwVersion.load();
    if (version < 1)
        return QString(); // the card does not answer
    // The version is held in hundredths: 123 prints as "KW 1.23". The printed card number is the
    // index plus 1.
    QString z = QString::asprintf("%2d   %03d", karte + 1, int(k.i16ExtKontakte.load())) +
                I("   %03d", k.u16Watchdog.load()) + F("   KW %04.2f ", version / 100.0);
    const int modul = k.i16ModulKennung.load();
    // An identifier outside 0 to 12 would read past modul_txt. Such a card keeps its row, only
    // without a module name.
    if (modul >= 0 && modul <= 12)
        z += QLatin1String(modul_txt[modul]);
    // Also in hundredths: 2534 prints as 25.34.
    return z + F("   Kl: %5.2f ", k.i16Klemme.load() / 100.0);
}

// f1 must hold exactly one floating-point conversion and f2 one integer conversion, since both go
// to asprintf as they are. The channel indexes stIoDatenWVZoneIn, not the stIoDatenZoneIn of the
// other rows.
QString Kanal(const char *f1, const char *f2, int kanal)
{
    const sIoDatenZoneIn &k = stIoDatenWVZoneIn[kanal];
    return F(f1, k.f32IstwertMB.load()) + I(f2, k.u16StatusVonIo.load());
}

QString KreisZeile(int kreis)
{
    // Circuits count from 1, zones from 0. Circuit 3 reads zone 2, flow channel 18 and temperature
    // channel 2; circuit 16 ends at channels 31 and 15, just below the pressure channels from 32
    // on.
    const int zone = kreis - 1;
    return QString::asprintf(" %02d  ", kreis) + Live(IST_FLOW_X, zone, rz[0].durchfluss_mb_exp.load()) +
           Kanal("   %0.4f", "   %04X ", 15 + kreis) + Live(IST_TEMP_CIR_X, zone) +
           Kanal("    %0.4f", "   %04X", kreis - 1);
}

// A pressure with one more decimal, then as the parameter shows it.
QString Druck(T_INTEGER16 para, T_INTEGER32 fein)
{
    // With a parameter of one decimal, a fein of 253 is printed with two, as 2.53, followed by the
    // parameter's own reading, such as 2.5.
    return Wert(para, fein, i8Fkt_GetScanExp(para) + 1) + QStringLiteral(" = ") + Live(para, 0);
}

} // namespace

QString AnzeigeInfoIO::sFkt_Zeile(int seite, int zeile)
{
    static const char *const kopf[SEITEN] = {
        "Nr.1  IO-Istw.  2.Wert  Status",
        "Nr.2  Anz.-Istw.    float-Istw.",
        "Nr.3  EK Wdog SW-Vers Modul Klemme",
        "Nr.4  IO-Istw.  2.Wert  Status Diagnose",
        "Nr.5  Anz.-Istw.    float-Istw. Diagnose",
        "Nr.6 Anz.-Istw. float-Istw. Status Flow/Temp. Wasser-Verteiler",
        "Nr.7 Anz.-Istw. float-Istw. Status Flow/Temp. Wasser-Verteiler",
    };
    // After this check seite can index kopf, and zeile lies in 0 to 10, which the row arithmetic
    // below relies on.
    if (seite < 0 || seite >= SEITEN || zeile < 0 || zeile >= ZEILEN)
        return QString();
    if (zeile == 0)
        return QLatin1String(kopf[seite]);
    switch (seite) {
    case 0: return RohZeile(zeile, zeile - 1);
    case 1: return AnzeigeZeile(zeile, zeile - 1);
    case 2: return KartenZeile(zeile - 1);
    // Row 1 reads channel 10 and row 6 channel 15; rows 7 to 10 stay empty.
    case 3: return zeile <= 6 ? RohZeile(zeile, 9 + zeile) : QString();
    case 4: return zeile <= 6 ? AnzeigeZeile(zeile, 9 + zeile) : QString();
    case 5:
        if (zeile <= 8)
            return KreisZeile(zeile);
        if (zeile == 9)
            return QStringLiteral(" Druck1:  ") + Druck(IST_PRESS_IN_1, Ist_Press_In_1_C.load()) +
                   Kanal("   %0.4f", "   %04X ", 32) + Druck(IST_PRESS_OUT_1, Ist_Press_Out_1_C.load()) +
                   Kanal("    %0.4f", "   %04X", 34);
        // Only row 10 gets here: rows 0 to 9 have returned above and higher ones were refused.
        return QStringLiteral(" Temp1:   ") + Live(IST_TEMP_IN_1, 0) + Kanal("   %0.4f", "   %04X ", 36);
    case 6:
        // The second distributor continues the count: row 1 is circuit 9, row 8 circuit 16.
        if (zeile <= 8)
            return KreisZeile(zeile + 8);
        if (zeile == 9)
            return QStringLiteral(" Druck2: ") + Druck(IST_PRESS_IN_2, Ist_Press_In_2_C.load()) +
                   Kanal(" %0.4f", " %04X ", 33) + Druck(IST_PRESS_OUT_2, Ist_Press_Out_2_C.load()) +
                   Kanal("    %0.4f", " %04X", 35);
        return QStringLiteral(" Temp2: ") + Live(IST_TEMP_IN_2, 0) + Kanal(" %0.4f", " %04X ", 37);
    default: return QString();
    }
}

AnzeigeInfoIO::AnzeigeInfoIO(QWidget *parent) : QDialog(parent)
{
    resize(800, 380);
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    auto taste = [&](int x, int y, int w, const char *text, int ecke, int pixel) {
        auto *t = new ButtonSimple(x, y, w, 60, this);
        t->ButtonFarbe = QColor(Qt::gray);
        t->StatusEcke = T_UNSIGNED8(ecke);
        t->ButtonFontSize = pixel;
        t->setText(QString::fromUtf8(text));
        return t;
    };
    ButZurueck = taste(10, 10, 60, "\u25C0", 10, 30);
    label = new QLabel(this);
    label->setGeometry(130, 10, 221, 21);
    // A copy, so that the point size of the title does not change the shared font.
    QFont titel = GemeinsameSchrift();
    titel.setPointSize(14);
    label->setFont(titel);
    label->setText(QStringLiteral("Info IO-Board"));
    ButMinus = taste(400, 10, 80, "-", 5, 30);
    ButPlus = taste(480, 10, 80, "+", 10, 30);
    ButReset = taste(600, 10, 190, "Reset Error", 15, 30);
    for (int i = 0; i < ZEILEN; ++i) {
        Line[i] = new QLabel(this);
        Line[i]->setGeometry(10, 90 + 25 * i, 600, 20);
        // Here the shared font itself is changed. Its size is whatever the last user left, so it
        // has to be set before each use; the label keeps its own copy.
        QFont &f = GemeinsameSchrift();
        f.setPixelSize(14);
        Line[i]->setFont(f);
        Line[i]->setStyleSheet(QStringLiteral("background-color: #d3d5d3;"));
    }
    ButMinusWVOutputIndex = taste(630, 100, 80, "- Out", 5, 24);
    ButPlusWVOutputIndex = taste(710, 100, 80, "+ Out", 10, 24);
    auto feld = [&](int y) {
        auto *l = new QLabel(this);
        l->setGeometry(630, y, 160, 60);
        QFont &f = GemeinsameSchrift();
        f.setPixelSize(26);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    L_OutIndex = feld(170);
    L_OutValue = feld(240);
    ButMinusWVOutputValue = taste(630, 310, 80, "-10%", 5, 24);
    ButPlusWVOutputValue = taste(710, 310, 80, "+10%", 10, 24);

    connect(ButZurueck, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonZurueckClicked);
    connect(ButMinus, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonMinusClicked);
    connect(ButPlus, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonPlusClicked);
    connect(ButReset, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonResetWatchdogErr8);
    connect(ButMinusWVOutputIndex, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonMinusWVOutputIndexClicked);
    connect(ButPlusWVOutputIndex, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonPlusWVOutputIndexClicked);
    connect(ButMinusWVOutputValue, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonMinusWVOutputValueClicked);
    connect(ButPlusWVOutputValue, &QPushButton::clicked, this, &AnzeigeInfoIO::onButtonPlusWVOutputValueClicked);

    // ZeigeTestTasten and PaintField both read SeiteX, so it is set first. The direct PaintField
    // fills the lines at once instead of after the first timeout.
    SeiteX = 0;
    ZeigeTestTasten();
    ZeigeTestWerte();
    PaintField();
    timerIOService = new QTimer(this);
    connect(timerIOService, &QTimer::timeout, this, &AnzeigeInfoIO::PaintField);
    timerIOService->start(500);
}

AnzeigeInfoIO::~AnzeigeInfoIO()
{
    // Leaving the screen ends the output test; its value stays.
    OutputIndexWV = 0;
    // The valve index is a separate global that the index keys keep equal to OutputIndexWV, so it
    // has to be cleared as well.
    OutputIndexWV_Ventil = 0;
}

void AnzeigeInfoIO::PaintField()
{
    for (int i = 0; i < ZEILEN; ++i) {
        const QString text = sFkt_Zeile(SeiteX, i);
        // Runs twice a second; comparing first spares the labels with unchanged text a needless
        // repaint.
        if (Line[i]->text() != text)
            Line[i]->setText(text);
    }
}

void AnzeigeInfoIO::ZeigeTestTasten()
{
    // Only the widgets are hidden on the other pages; the test globals are left as they are.
    const bool sichtbar = SeiteX == 5 || SeiteX == 6;
    for (QWidget *w : {static_cast<QWidget *>(ButMinusWVOutputIndex), static_cast<QWidget *>(ButPlusWVOutputIndex),
                       static_cast<QWidget *>(L_OutIndex), static_cast<QWidget *>(L_OutValue),
                       static_cast<QWidget *>(ButMinusWVOutputValue), static_cast<QWidget *>(ButPlusWVOutputValue)})
        w->setVisible(sichtbar);
}

void AnzeigeInfoIO::ZeigeTestWerte()
{
    // Index 0 means that no circuit is under test. A value of 300 appears as "30.0%".
    L_OutIndex->setText(QString::number(OutputIndexWV.load()));
    // Tenths of a percent, shown in whole percent with one decimal.
    L_OutValue->setText(QString::asprintf("%0.1f%%", double(OutputValueWV.load() / 10)));
}

void AnzeigeInfoIO::onButtonPlusClicked()
{
    // Stops at the last page instead of wrapping round. The lines are then repainted at once,
    // without waiting for the timer.
    if (SeiteX < SEITEN - 1)
        ++SeiteX;
    ZeigeTestTasten();
    PaintField();
}

void AnzeigeInfoIO::onButtonMinusClicked()
{
    if (SeiteX > 0)
        --SeiteX;
    ZeigeTestTasten();
    PaintField();
}

void AnzeigeInfoIO::onButtonResetWatchdogErr8()
{
    // Only sets the three command words; the slot does not wait for a result or set them back.
    u16SonderBefehl[0] = 1;
    u16SonderBefehlWV[0] = 1;
    u16SonderBefehlWV[1] = 1;
}

void AnzeigeInfoIO::onButtonPlusWVOutputIndexClicked()
{
    // The step from 0 to 1 starts the test with the value left from earlier, so the value label is
    // worth reading first.
    if (OutputIndexWV < 16)
        ++OutputIndexWV;
    OutputIndexWV_Ventil = OutputIndexWV.load();
    ZeigeTestWerte();
}

void AnzeigeInfoIO::onButtonMinusWVOutputIndexClicked()
{
    // The step from 1 to 0 ends the test; OutputValueWV is kept.
    if (OutputIndexWV > 0)
        --OutputIndexWV;
    OutputIndexWV_Ventil = OutputIndexWV.load();
    ZeigeTestWerte();
}

void AnzeigeInfoIO::onButtonPlusWVOutputValueClicked()
{
    // One step is 10 %. The limit is tested before the step, so a multiple of 100 stays within 0
    // to 1000: 900 becomes 1000, and the next press changes nothing.
    if (OutputValueWV < 1000)
        OutputValueWV += 100;
    ZeigeTestWerte();
}

void AnzeigeInfoIO::onButtonMinusWVOutputValueClicked()
{
    if (OutputValueWV > 0)
        OutputValueWV -= 100;
    ZeigeTestWerte();
}

void AnzeigeInfoIO::onButtonZurueckClicked()
{
    // AktMenu has to be set before the call, which is given only this dialog and no menu.
    AktMenu = GetLastMenu();
    vFkt_ZeigeAktMenu(this);
}
