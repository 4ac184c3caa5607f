#include "Application/Anzeigen/AnzeigeNaviLeiste.h"

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/MainIdle.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/WasserVerteilerAbgleich.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QTimer>

namespace {

QPixmap Bild(const char *name) { return QPixmap(QString::fromLatin1(name)); }

ClickButton *Taste(QWidget *leiste, int x, int y, int w, int h, const char *gedrueckt, const char *los)
{
    auto *t = new ClickButton(x, y, w, h, leiste);
    if (gedrueckt)
        t->ClickedPicture = Bild(gedrueckt);
    if (los)
        t->Released_Picture = Bild(los);
    return t;
}

bool OptimierungLaeuft() { return rz[0].optphase.load() != 0; }

// The screens only the info screen's keys open (contacts, USB, log book,
// spare parts, maintenance). The info key marks them all as its own. On
// the info screen, the contacts and USB it is the current key and cannot
// be pressed; on the others it leads back to the info screen (the log book
// and the spare parts have no back key of their own). The diagnosis is not
// among them: the settings' reference run opens it too.
bool IstInfoUnterseite(int typ)
{
    switch (typ) {
    case KONTAKT_MENU:
    case UP_DOWN_MENU:
    case ANZEIGE_LOGBUCH:
    case ANZEIGE_ERSATZTEILE:
    case RESET_MENU: return true;
    default: return false;
    }
}

// A key that cannot be pressed: the key of the screen shown keeps its
// pressed (dark blue) picture, a key locked for another reason shows its
// pale grey picture GRAU.
void SetzeZustand(ClickButton *taste, bool aktuell, bool gesperrt, const char *grau)
{
    taste->setEnabled(!(aktuell || gesperrt));
    taste->Disabled_Picture = gesperrt ? Bild(grau) : taste->ClickedPicture;
    // A text (the home key's actual value) in grey on the pale face.
    taste->colour = gesperrt ? QColor(112, 111, 111) : QColor(Qt::white);
    taste->update();
}

// The alarm key's pictures for the alarm state ALARM (0x2 alarm, 0x1
// warning) and the blink phase. An alarm flashes red on every screen, also
// while the key is the current one or locked; a warning stays yellow.
void SetzeAlarmBilder(ClickButton *taste, int alarm, bool blink, bool aktuell)
{
    const char *los = ":images/Navi/alarm_no_r";
    const char *aus = aktuell ? ":images/Navi/alarm_p" : ":images/Navi/alarm_d";
    if (alarm & 0x2) {
        los = blink ? ":images/Navi/alarm_rot_r" : ":images/Navi/alarm_p";
        aus = blink ? ":images/Navi/alarm_rot_r" : aus;
    } else if (alarm & 0x1) {
        los = ":images/Navi/alarm_gelb_r";
        aus = aktuell ? aus : los;
    }
    taste->Released_Picture = Bild(los);
    taste->ClickedPicture = Bild(":images/Navi/alarm_p");
    taste->Disabled_Picture = Bild(aus);
    taste->repaint();
}

} // namespace

AnzeigeNaviLeiste::AnzeigeNaviLeiste(QWidget *parent) : QDialog(parent), AktMenuAlt(&MenuKeinMenu)
{
    resize(800, 100);
    setWindowTitle(tr("Dialog"));
    setStyleSheet(QStringLiteral("background-color: #bdbcbc;"));

    ButtonHome = Taste(this, 14, 10, 82, 82, ":images/Navi/home_p", ":images/Navi/home_r");
    // The actual value inside the house's walls, below its roof: a value of
    // three digits and a sign gets smaller rather than crossing them.
    ButtonHome->TextFeld = QRect(27, 35, 29, 23);
    ButtonService = Taste(this, 104, 10, 82, 82, ":images/Navi/service_p", ":images/Navi/service_r");
    ButtonFunctions = Taste(this, 194, 10, 82, 82, ":images/Navi/funktionen_p", ":images/Navi/funktionen_r");
    ButtonSetttings = Taste(this, 284, 10, 82, 82, ":images/Navi/enh_p", ":images/Navi/enh_r");
    ButtonSetttings->Disabled_Picture = Bild(":images/Navi/enh_d");
    ButtonAlarmLog = Taste(this, 374, 10, 82, 82, ":images/Navi/alarm_p", ":images/Navi/alarm_no_r");
    ButtonSchloss = Taste(this, 464, 10, 82, 82, nullptr, nullptr);
    ButtonSchloss->hide();
    ButtonOnOff = Taste(this, 700, 10, 82, 90, ":images/Navi/aus_p",
                        para(SCHALTUHR_EIN) != 0 ? ":images/Navi/aus_t" : ":images/Navi/aus_r");

    connect(ButtonHome, &QPushButton::clicked, this, &AnzeigeNaviLeiste::onpushButton_home_clicked);
    connect(ButtonService, &QPushButton::clicked, this, &AnzeigeNaviLeiste::onpushButton_info_clicked);
    connect(ButtonFunctions, &QPushButton::clicked, this, &AnzeigeNaviLeiste::onpushButton_functions_clicked);
    connect(ButtonSetttings, &QPushButton::clicked, this, &AnzeigeNaviLeiste::onpushButton_settings_clicked);
    connect(ButtonAlarmLog, &QPushButton::clicked, this, &AnzeigeNaviLeiste::onpushButton_alarm_clicked);
    connect(ButtonSchloss, &QPushButton::clicked, this, &AnzeigeNaviLeiste::onpushButton_Schloss_clicked);
    connect(ButtonOnOff, &QPushButton::pressed, this, &AnzeigeNaviLeiste::onpushButton_on_off_pressed);
    connect(ButtonOnOff, &QPushButton::released, this, &AnzeigeNaviLeiste::onpushButton_on_off_released);

    LabelUhr = new ClickableLabel(this);
    LabelUhr->setGeometry(600, 14, 80, 70);
    LabelUhr->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelUhr->setStyleSheet(QStringLiteral("color: rgb(105, 105, 105)"));
    QFont &f = GemeinsameSchrift();
    f.setPixelSize(24);
    LabelUhr->setFont(f);

    if (para(SPERRE_EIN) != 0)
        ButtonSetttings->setEnabled(false);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AnzeigeNaviLeiste::update);
    timer->start(100);
    WVtimer = new QTimer(this);
    WVtimer->setSingleShot(true);
    connect(WVtimer, &QTimer::timeout, this, &AnzeigeNaviLeiste::CheckWV);
    SetTimerWV();
}

const sMenu *AnzeigeNaviLeiste::HomeSeite()
{
    return konf(KONF_TEMPERIERGERAET) ? &MenuIstwerte : &MenuWasserVerteilerKreislauf;
}

const sMenu *AnzeigeNaviLeiste::StartSeite()
{
    switch (para(STATUS_BUTTONS) & 0x300) {
    case 0x100:
        return &MenuProzessListe;
    case 0x200:
        return &MenuProzessListe2;
    case 0x300:
        return &MenuGraph;
    default:
        return HomeSeite();
    }
}

void AnzeigeNaviLeiste::SchalteAuf(const sMenu *menu)
{
    AktMenu = menu;
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeNaviLeiste::onpushButton_home_clicked()
{
    SchalteAuf(HomeSeite());
    // The home page becomes the start page.
    put_parameter(STATUS_BUTTONS, 0, T_INTEGER16(para(STATUS_BUTTONS) & ~0x300), SPEICHERN, FALSE);
    updateButtons();
}

void AnzeigeNaviLeiste::onpushButton_info_clicked()
{
    SchalteAuf(&MenuInfo);
    updateButtons();
}

void AnzeigeNaviLeiste::onpushButton_functions_clicked()
{
    SchalteAuf(&MenuGeraetefunktion);
    updateButtons();
}

void AnzeigeNaviLeiste::onpushButton_settings_clicked()
{
    SchalteAuf(&MenuHauptmenu);
    updateButtons();
}

void AnzeigeNaviLeiste::onpushButton_alarm_clicked()
{
    AktMenu = &MenuAlarmLogbuch;
    updateButtons();
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeNaviLeiste::onpushButton_Schloss_clicked()
{
    const int status = SperrStatus.load();
    if (status == 1 || status == 2) {
        const eDFTexte frage = status == 1 ? T371_DIALOG_FRAGE_Sperren : T372_DIALOG_FRAGE_EntSperren;
        if (CreateFrage(frage, T113_DIALOG_NEIN, T112_DIALOG_JA, false, QString()) == 1) {
            SetAktParameter(SPERR_CODE, status == 1 ? T369_ReglerSperren : T368_ReglerAufschliessen);
            if (numerickeyboard)
                numerickeyboard->deleteLater(); // the keypad of the previous use
            numerickeyboard = new AnzeigeNumbKeyboard(true, this);
            numerickeyboard->show();
        }
    }
    updateButtons();
}

void AnzeigeNaviLeiste::onpushButton_on_off_pressed()
{
    vFkt_TasteDruecken(ses_ein_flag ? TASTE_AUS : TASTE_EIN);
}

void AnzeigeNaviLeiste::onpushButton_on_off_released() { vFkt_TasteLoslassen(); }

void AnzeigeNaviLeiste::updateButtons()
{
    const bool opt = OptimierungLaeuft();
    const int sperr = SperrStatus.load();
    if (AktMenu == AktMenuAlt && sperr == SperrStatusAlt && opt == OptAlt)
        return;
    AktMenuAlt = AktMenu;
    OptAlt = opt;

    const int typ = AktMenu ? AktMenu->MenuAnzeigeTyp : -1;
    const bool diag = diagnose_aktiv;
    const bool gesperrt = para(SPERRE_EIN) != 0;
    const bool aus = diag || opt;
    const int homeTyp = konf(KONF_TEMPERIERGERAET) ? ISTWERTE_UEBERSICHT : WASSER_VERTEILER_KREISLAUF_MENU;
    SetzeZustand(ButtonHome, typ == homeTyp, aus, ":images/Navi/home_d");
    ButtonService->Released_Picture =
        Bild(IstInfoUnterseite(typ) ? ":images/Navi/service_p" : ":images/Navi/service_r");
    SetzeZustand(ButtonService, typ == INFORMATION_MENU || typ == KONTAKT_MENU || typ == UP_DOWN_MENU, aus,
                 ":images/Navi/service_d");
    SetzeZustand(ButtonFunctions, typ == GERAETEFU_MENU, aus || gesperrt, ":images/Navi/funktionen_d");
    SetzeZustand(ButtonSetttings, typ == ENHANCED_PARAMETER_HAUPT_MENU, aus || gesperrt, ":images/Navi/enh_d");
    ButtonAlarmLog->setEnabled(!(aus || typ == ANZEIGE_ALARMLOGBUCH));
    if (AlarmStatusAlt >= 0)
        SetzeAlarmBilder(ButtonAlarmLog, AlarmStatusAlt, blink_flagAlt, typ == ANZEIGE_ALARMLOGBUCH);
    ButtonOnOff->setEnabled(!diag);
    ButtonOnOff->Disabled_Picture = Bild(ses_ein_flag ? ":images/Navi/ein_d" : ":images/Navi/aus_d");

    // While the self-optimisation runs its screen is forced back.
    if (opt && AktMenu != &MenuOptimierung)
        SchalteAuf(&MenuOptimierung);
}

int AnzeigeNaviLeiste::i32Fkt_EinAusZustand()
{
    const bool ein = ses_ein_flag;
    const bool blink = blink_flag;
    int zustand = 0;
    if (ein)
        zustand |= 0x01;
    if (sio_remote)
        zustand |= 0x02;
    if (ein && blink && (off_60_flag || fo_60_flag || change_flag || bStatusTankTemp_hys_pump_off))
        zustand |= 0x04;
    zustand |= (para(SCHALTUHR_EIN) != 0 ? 1 : 0) << 3;
    if (PumpeStartVerzoegerung != 0 && blink)
        zustand |= 0x10;
    return zustand;
}

QString AnzeigeNaviLeiste::sFkt_HomeText()
{
    if (!konf(KONF_TEMPERIERGERAET) || (AktMenu && AktMenu->MenuAnzeigeTyp == ISTWERTE_UEBERSICHT))
        return QString();
    T_INTEGER32 wert = get_parameter_pre(ISTWERT, 0, LESE_RAM, false);
    if (i8Fkt_GetScanExp(SOLLWERT_AKT) == 1)
        wert = (wert > 0 ? wert + 5 : wert - 5) / 10;
    QString text;
    CreateZahlenString(wert, 0, text, ISTWERT, false, FALSE);
    return text;
}

void AnzeigeNaviLeiste::update()
{
    updateButtons();

    // A language, configuration or unit change from outside: the operating
    // page shown follows it (not while a dialog holds the screen).
    if (!QApplication::activeModalWidget())
        bFkt_SeiteFolgtAenderungen(this);

    // Alarm key: red flashes every 500 ms for an alarm, yellow for a warning.
    const int alarm = CheckAlarme() | CheckAlarmeWasserVerteiler();
    const bool blink = blink_flag;
    if (alarm != AlarmStatusAlt || (alarm != 0 && blink != blink_flagAlt)) {
        AlarmStatusAlt = alarm;
        blink_flagAlt = blink;
        SetzeAlarmBilder(ButtonAlarmLog, alarm, blink, AktMenu && AktMenu->MenuAnzeigeTyp == ANZEIGE_ALARMLOGBUCH);
    }

    // Lock key.
    const int sperr = SperrStatus.load();
    if (sperr != SperrStatusAlt) {
        updateButtons();
        SperrStatusAlt = sperr;
        if (sperr == 1) {
            ButtonSchloss->Released_Picture = Bild(":images/Navi/lock_open_r");
            ButtonSchloss->ClickedPicture = Bild(":images/Navi/lock_open_p");
            ButtonSchloss->show();
        } else if (sperr == 2) {
            ButtonSchloss->Released_Picture = Bild(":images/Navi/lock_closed_r");
            ButtonSchloss->ClickedPicture = Bild(":images/Navi/lock_closed_p");
            ButtonSchloss->show();
        } else {
            ButtonSchloss->hide();
        }
        ButtonSchloss->repaint();
    }

    // On/off key.
    const int zustand = i32Fkt_EinAusZustand();
    if (zustand != ZustandAlt) {
        ZustandAlt = zustand;
        const bool uhr = para(SCHALTUHR_EIN) != 0;
        if (ses_ein_flag) {
            const bool flackern = blink && (off_60_flag || fo_60_flag || PumpeStartVerzoegerung != 0 || change_flag ||
                                            bStatusTankTemp_hys_pump_off);
            ButtonOnOff->Released_Picture =
                Bild(flackern ? ":images/Navi/ein_p" : uhr ? ":images/Navi/ein_t" : ":images/Navi/ein_r");
            ButtonOnOff->ClickedPicture = Bild(":images/Navi/ein_p");
        } else {
            ButtonOnOff->Released_Picture = Bild(uhr ? ":images/Navi/aus_t" : ":images/Navi/aus_r");
            ButtonOnOff->ClickedPicture = Bild(":images/Navi/aus_p");
        }
        ButtonOnOff->Disabled_Picture = Bild(ses_ein_flag ? ":images/Navi/ein_d" : ":images/Navi/aus_d");
        ButtonOnOff->QWidget::update();
    }

    // Home key: the actual value while another page is shown.
    const QString home = sFkt_HomeText();
    if (home != ButtonHome->text())
        ButtonHome->setText(home);

    time = platform::localNow(); // the unit's clock, which setting the date moves
    qTempString = time.toString(QStringLiteral("dd.MM.\nhh:mm"));
    if (LabelUhr->text() != qTempString)
        LabelUhr->setText(qTempString);
}

void AnzeigeNaviLeiste::on_load()
{
    AktMenu = StartSeite();
    LastWindow = nullptr;
    vFkt_ZeigeAktMenu(this);
}

void AnzeigeNaviLeiste::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    on_load();
}

void AnzeigeNaviLeiste::SetTimerWV() { WVtimer->start(5000); }

void AnzeigeNaviLeiste::CheckWV()
{
    PruefeVerteilerBoards([](eDFTexte text, eDFTexte links, eDFTexte rechts, const QString &zusatz) {
        return CreateFrage(text, links, rechts, false, zusatz) == 1;
    });
}
