// The frame of the guided diagnosis: widgets, tick, messages, keys, start,
// log, Cancel and end. The checks themselves live in DiagnoseSteps/.

#include "Application/Anzeigen/AnzeigeDiagnose.h"

#include "Application/Anzeigen/DiagnoseUhr.h"
#include "Application/Menu.h"
#include "Application/PC/Earom.h"
#include "Application/PC/LogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Pumpenausgang.h"
#include "Application/Regler/Timing.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WertText.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/Systemdienste.h"
#include "Application/qt_menu.h"
#include "global.h"
#include "platform/Clock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>

std::atomic<bool> diagnose_aktiv{false};
std::atomic<bool> bDiagnoseAusgaenge{false};
std::atomic<bool> bDiagnose_AK_Abkuehlen{false};

namespace {

constexpr int TAKT_MS = 500;

// The screen that set diagnose_aktiv last: the factory deletes a replaced
// screen only on the next pass of the event loop, and its destructor must
// not unlock the bar under a newer one.
const AnzeigeDiagnose *sperrInhaber = nullptr;

// Text window: wide, or narrow beside the rows of values.
const QRect TEXT_BREIT(20, 50, 760, 260);
const QRect TEXT_SCHMAL(20, 50, 360, 260);

QFont Schrift(int px)
{
    QFont f = GemeinsameSchrift();
    f.setPixelSize(px);
    return f;
}

} // namespace

AnzeigeDiagnose::AnzeigeDiagnose(QWidget *parent) : QDialog(parent)
{
    resize(800, 380);
    // Transparent labels (see the header).
    setStyleSheet(QStringLiteral("QDialog { background-color: #e3e3e3; } QLabel { background: transparent; }"));

    DiagnoseTitelText = new QLabel(this);
    DiagnoseTitelText->setGeometry(20, 20, 600, 35);
    DiagnoseTitelText->setFont(Schrift(30));
    DiagnoseTitelText->setText(sFkt_DfText(T469_DiagnoseLauf, DF_ERSTE_ZEILE));
    const QFont normal = Schrift(20);

    DiagnoseLevel = new QLabel(this);
    DiagnoseLevel->setGeometry(700, 25, 50, 25);
    DiagnoseLevel->setFont(normal);
    DiagnoseLevel->setStyleSheet(QStringLiteral("color:#a0a0a0"));

    for (size_t i = 0; i < DiagnosePara.size(); ++i) {
        const int y = 100 + 25 * static_cast<int>(i);
        DiagnosePara[i] = new QLabel(this);
        DiagnosePara[i]->setGeometry(450, y, 230, 25);
        DiagnoseValue[i] = new QLabel(this);
        DiagnoseValue[i]->setGeometry(680, y, 100, 25);
        for (QLabel *l : {DiagnosePara[i], DiagnoseValue[i]}) {
            l->setFont(normal);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    DiagnoseText = new QLabel(this);
    DiagnoseText->setFont(normal);
    DiagnoseText->setWordWrap(true);
    DiagnoseText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetzeTextFensterBreit();

    Button_Abbruch = new ButtonSimple(15, 310, 190, 50, this);
    Button_Nein = new ButtonSimple(399, 310, 190, 50, this);
    Button_Weiter = new ButtonSimple(591, 310, 190, 50, this);
    Button_Abbruch->setText(sFkt_DfText(T115_DIALOG_ABBRUCH, DF_ERSTE_ZEILE));
    Button_Nein->hide();
    connect(Button_Weiter, &QPushButton::clicked, this, &AnzeigeDiagnose::OnButton_weiter_clicked);
    connect(Button_Nein, &QPushButton::clicked, this, &AnzeigeDiagnose::OnButton_nein_clicked);
    connect(Button_Abbruch, &QPushButton::clicked, this, &AnzeigeDiagnose::OnButton_abbruch_clicked);

    DiagnoseStatus = 1;
    DiagnoseStep = D_START;

    DiagnoseUhr &uhr = DiagnoseUhrAktiv();
    timerDiagnose = uhr.NeuerZeitgeber(false, [this] { OntimerDiagnose(); });
    WeiterTimer = uhr.NeuerZeitgeber(true, [this] { OnButton_weiter_clicked(); });
    timerDiagnose->Starte(TAKT_MS);

    // The bar is locked from here on, a refusal included; the outputs become
    // this screen's only when StarteDiagnose accepts the start, so a refused
    // run leaves heating and cooling to the controller.
    DiagnoseGestartet = false;
    heat_up_ok = false;
    OutFuellen_Auto = false;
    OutFuellenDiagnoseStep = false;
    diagnose_aktiv = true;
    sperrInhaber = this;
}

AnzeigeDiagnose::~AnzeigeDiagnose()
{
    // Destroyed without Cancel or the end (another screen was opened over
    // it): nothing the run switched is left behind.
    if (besitztAusgaenge_ && !beendet_) {
        AusgaengeZurueck();
        if (DiagnoseGestartet)
            AlleEinheitenZurueck();
    }
    bDiagnose_AK_Abkuehlen = false;
    if (besitztAusgaenge_)
        bDiagnoseAusgaenge = false;
    GibSperreFrei();
    if (DiagnoseLog && DiagnoseLog->isOpen()) {
        DiagnoseLog->close();
        SyncFlash();
    }
}

QString AnzeigeDiagnose::LogPfad() const { return WorkingDirectory() + DateiName; }

void AnzeigeDiagnose::StarteDiagnose()
{
    const QString ordner = WorkingDirectory();
    const bool referenz = diagn_mode == 1;

    // The names carry the unit number and then the start time, so the last
    // names are the newest logs of this unit.
    const QStringList alte = QDir(ordner).entryList(
        {referenz ? QStringLiteral("ReferenzLog*.txt") : QStringLiteral("DiagnoseLog*.txt")}, QDir::Files, QDir::Name);
    const int behalten = referenz ? 1 : 4;
    for (int i = 0; i < alte.size() - behalten; ++i) {
        const QString pfad = ordner + alte[i];
        if (QFile::exists(pfad) && QFile::remove(pfad))
            qDebug().noquote() << pfad << " gelöscht";
    }

    DateiName = QStringLiteral("%1%2%3.txt")
                    .arg(referenz ? QStringLiteral("ReferenzLog") : QStringLiteral("DiagnoseLog"))
                    .arg(get_parameter_pre(DEVICE_NR_LO, 0, LESE_RAM, false), 6, 10, QLatin1Char('0'))
                    .arg(platform::localNow().toString(QStringLiteral("_yyyyMMdd_hhmmss")));
    DiagnoseLog = new QFile(ordner + DateiName, this);
    DiagnoseLog->open(QIODevice::WriteOnly | QIODevice::Truncate);
    qDebug().noquote() << DateiName << " geöffnet";

    if (!referenz && para(REF_OK) == 1) {
        SetzeMeldung(T851_D112_ZuerstReferenzlaufDurchfuehren, 1, T115_DIALOG_ABBRUCH, 0, T001_Leertext, QString());
    } else if (ses_ein_flag) {
        SetzeMeldung(T841_D102_GeraetMussAusSein, 1, T115_DIALOG_ABBRUCH, 0, T001_Leertext, QString());
    } else {
        besitztAusgaenge_ = true;
        bDiagnoseAusgaenge = true;
        OnButton_weiter_clicked();
    }
    DiagnoseStep = D_START;
}

void AnzeigeDiagnose::SetzeMeldung(eDFTexte pMeldung, int Status, eDFTexte pButtonText, int DelayTime,
                                   eDFTexte pButtonNeinText, const QString &ZusatzText)
{
    aktuelleMeldung_ = pMeldung;
    ++meldungen_;
    qTempString = sFkt_MitZusatzText(sFkt_DfText(pMeldung, DF_GANZ), ZusatzText);
    DiagnoseText->setText(qTempString);
    LogZeile(DiagnoseText->text());
    DiagnoseStatus = Status;

    if (pButtonText == T001_Leertext || Status == 1) {
        Button_Weiter->hide();
    } else {
        qTempString = sFkt_DfText(pButtonText, DF_ERSTE_ZEILE);
        Button_Weiter->setText(qTempString);
        Button_Weiter->show();
    }
    if (pButtonNeinText == T001_Leertext) {
        Button_Nein->hide();
    } else {
        qTempString = sFkt_DfText(pButtonNeinText, DF_ERSTE_ZEILE);
        Button_Nein->ButtonFontSize = qTempString.length() > 10 ? 25 : 0;
        Button_Nein->setText(qTempString);
        Button_Nein->show();
    }
    // Next and No lie where the last message's keys were: a tap meant for
    // that message (a late one, just as it went on by itself) must not
    // answer this one unseen.
    auto uhr = [] { return static_cast<qint64>(DiagnoseUhrAktiv().JetztMs()); };
    for (ButtonSimple *taste : {Button_Weiter, Button_Nein})
        if (!taste->isHidden())
            taste->SperreAntippen(ButtonSimple::ANTIPP_SPERRE_MS, uhr);
    if (DelayTime > 0)
        WeiterTimer->Starte(DelayTime * 1000);
    else
        WeiterTimer->Stoppe();
}

QString AnzeigeDiagnose::sFkt_MitZusatzText(QString text, const QString &zusatz)
{
    const QChar raute(QLatin1Char('#'));
    if (!zusatz.contains(raute)) {
        if (text.contains(raute))
            text.replace(raute, zusatz);
        else
            text += zusatz;
        return text;
    }
    // "A#B": A at the text's "#"s and B appended; further parts are ignored.
    const QStringList teile = zusatz.split(raute);
    const QString a = teile.value(0), b = teile.value(1);
    if (text.contains(raute)) {
        text.replace(raute, a);
        text += b;
    } else {
        text += a + QLatin1Char(' ') + b;
    }
    return text;
}

void AnzeigeDiagnose::SetzeLogKopf()
{
    QString version, stunden;
    CreateZahlenString(get_parameter_pre(SW_VERSION, 0, LESE_RAM, false), 0, version, SW_VERSION, false, TRUE);
    CreateZahlenString(get_parameter_pre(TIMER_LOW, 0, LESE_RAM, false), 0, stunden, TIMER_LOW, false, TRUE);
    LogZeile(QStringLiteral("device-nr.:%1;SW-version:%2;operating hours:%3;%4")
                 .arg(get_parameter_pre(DEVICE_NR_LO, 0, LESE_RAM, false), 6, 10, QLatin1Char('0'))
                 .arg(version, stunden, platform::localNow().toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
}

void AnzeigeDiagnose::DiagnoseParaClear()
{
    for (size_t i = 0; i < DiagnosePara.size(); ++i) {
        DiagnosePara[i]->clear();
        DiagnoseValue[i]->clear();
    }
}

void AnzeigeDiagnose::SetzeTextFensterSchmal() { DiagnoseText->setGeometry(TEXT_SCHMAL); }

void AnzeigeDiagnose::SetzeTextFensterBreit() { DiagnoseText->setGeometry(TEXT_BREIT); }

void AnzeigeDiagnose::OntimerDiagnose()
{
    OnStateDiagnose();
    if (beendet_)
        return; // the end ran in this tick: no handler may run any more
    if (DiagnoseStep <= D_CHECK_DRUCKLUFTVENTIL)
        TimerDiagnose_1_2();
    else if (DiagnoseStep <= D_CHECK_WASSERWECHSEL_ABSCHLUSS_2)
        TimerDiagnose_3();
    else if (DiagnoseStep <= D_STEP4_BEENDEN_3)
        TimerDiagnose_4();
    else if (DiagnoseStep <= D_STEP5_BEENDEN_3)
        TimerDiagnose_5();
    else if (DiagnoseStep <= D_UNDICHTIGKEITEN)
        TimerDiagnose_6();
    else if (DiagnoseStep <= D_ABKUEHLEN_DURCH_WARTEN_2)
        TimerDiagnose_7();
    else
        TimerDiagnose_8();
    ++TSFZeit;
    ++WarteZeit;
    DiagnoseLevel->setText(QString::number(DiagnoseStep));
}

void AnzeigeDiagnose::OnStateDiagnose()
{
    if (DiagnoseStatus == 3) {
        SetzeMeldung(T001_Leertext, 2, T116_DIALOG_WEITER, 0, T001_Leertext, QString());
    } else if (DiagnoseStatus == 0) {
        if (DiagnoseStep >= D_ENDE)
            Beenden(false);
        else
            SchrittJetzt();
    }
    if (!beendet_)
        DiagnoseLevel->setText(QString::number(DiagnoseStep));
}

void AnzeigeDiagnose::SchrittJetzt()
{
    if (DiagnoseStep <= D_CHECK_DRUCKLUFTVENTIL)
        BearbeiteDiagnoseSchritt_1_2();
    else if (DiagnoseStep <= D_CHECK_WASSERWECHSEL_ABSCHLUSS_2)
        BearbeiteDiagnoseSchritt_3();
    else if (DiagnoseStep <= D_STEP4_BEENDEN_3)
        BearbeiteDiagnoseSchritt_4();
    else if (DiagnoseStep <= D_STEP5_BEENDEN_3)
        BearbeiteDiagnoseSchritt_5();
    else if (DiagnoseStep <= D_UNDICHTIGKEITEN)
        BearbeiteDiagnoseSchritt_6();
    else if (DiagnoseStep <= D_ABKUEHLEN_DURCH_WARTEN_2)
        BearbeiteDiagnoseSchritt_7();
    else if (DiagnoseStep < D_ENDE)
        BearbeiteDiagnoseSchritt_8();
}

void AnzeigeDiagnose::OnButton_weiter_clicked()
{
    if (beendet_)
        return;
    DiagnoseStatus = 0;
    WeiterTimer->Stoppe();
    // The message is answered: its keys act once. Until a message shows
    // them again a fast second tap finds no key (the state moves only at
    // the next tick, and in some states a tap is logged each time).
    Button_Weiter->hide();
    Button_Nein->hide();
    if (DiagnoseStep == D_ABFRAGE_WO_STARTEN) {
        LogZeile(Button_Weiter->text());
        DiagnoseStep = D_EINSPRUNG_VOM_START;
    } else if (DiagnoseStep == D_ABGLEICH_VL_RL_JA) {
        LogZeile(Button_Weiter->text());
    }
}

void AnzeigeDiagnose::OnButton_nein_clicked()
{
    if (beendet_)
        return;
    bool weiter = true;
    switch (DiagnoseStep) {
    case D_ABFRAGE_WO_STARTEN:
        LogZeile(Button_Nein->text());
        DiagnoseStep = D_SCHLAEUCHE_ENTF;
        break;
    case D_DEMONTAGE_SCHWIMMER: DiagnoseStep = D_CHECK_THERMO_SENSOREN; break;
    case D_SCHRITT_3_NIV_MANU:
    case D_SCHRITT_3_NIV_AUTO: DiagnoseStep = D_SCHRITT_3_2; break;
    case D_ABGLEICH_VL_RL_JA:
        LogZeile(Button_Nein->text());
        DiagnoseStep = D_ABGLEICH_VL_RL_NEIN;
        break;
    case D_AUFHEIZEN_BIS_MAX_SOLLWERT:
        Heizung(false); // as every way into the cool-down
        DiagnoseStep = D_SCHRITT_7;
        break;
    default: weiter = false; break;
    }
    if (weiter)
        OnButton_weiter_clicked();
    DiagnoseLevel->setText(QString::number(DiagnoseStep));
}

void AnzeigeDiagnose::OnButton_abbruch_clicked() { Beenden(true); }

void AnzeigeDiagnose::AusgaengeZurueck()
{
    bDiagnose_AK_Abkuehlen = false;
    vAendereAusgangsWort(u16_OutWord, AUSGANG_FUELLEN | AUSGANG_SYSTEMVERSCHLUSS | AUSGANG_PUMPE, 0);
    i16PumpeStellwertAnalog = PumpeRuhe();
    vAendereAusgangsWort(u16_OutWord_Erw, AUSGANG_DAVOZER, 0);
    put_parameter(Y_AKT_KUEHLEN, 0, KuehlungRuhe(), NUR_RAM, FALSE);
    // The cooling gradient of the cool-down lives in RAM only; the units,
    // when they go back, reload it too.
    earom_to_ram(AK_ABKUEHLBEGR_KUEHLEN, 0);
}

void AnzeigeDiagnose::Beenden(bool abbruch)
{
    if (beendet_)
        return;
    beendet_ = true;
    // Nothing of this run may tick between here and the screen's deletion.
    timerDiagnose->Stoppe();
    WeiterTimer->Stoppe();
    // A refused start took nothing: the pump and valves of a unit that is
    // on stay the controller's, without a gap.
    if (besitztAusgaenge_)
        AusgaengeZurueck();
    if (abbruch) {
        qTempString = sFkt_DfText(T115_DIALOG_ABBRUCH, DF_GANZ);
        LogZeile(qTempString);
    }
    if (DiagnoseGestartet) {
        AlleEinheitenZurueck();
        DiagnoseGestartet = false;
    }
    if (besitztAusgaenge_) {
        bDiagnoseAusgaenge = false;
        besitztAusgaenge_ = false;
    }
    GibSperreFrei();
    if (abbruch)
        SetzeLogbuchEintragAusListe(ME_DIAGNOSE_ABBRUCH);
    AktMenu = GetLastMenu();
    if (MenuWorker)
        MenuWorker->CreateWindowNewMenu(AktMenu->MenuAnzeigeTyp, this, 0);
}

void AnzeigeDiagnose::GibSperreFrei()
{
    if (sperrInhaber != this)
        return;
    sperrInhaber = nullptr;
    diagnose_aktiv = false;
}

void AnzeigeDiagnose::LogZeile(const QString &zeile)
{
    if (!DiagnoseLog || !DiagnoseLog->isOpen())
        return;
    DiagnoseLog->write((zeile + QStringLiteral("\r\n")).toUtf8());
    DiagnoseLog->flush();
}

// ---- Helpers of the step handlers ----

void AnzeigeDiagnose::Frage(eDFTexte text, const QString &zusatz, int delay)
{
    SetzeMeldung(text, 2, T116_DIALOG_WEITER, delay, T001_Leertext, zusatz);
}

void AnzeigeDiagnose::Halt(eDFTexte text, const QString &zusatz)
{
    SetzeMeldung(text, 1, T115_DIALOG_ABBRUCH, 0, T001_Leertext, zusatz);
}

void AnzeigeDiagnose::Zeige(eDFTexte text) { SetzeMeldung(text, 2, T001_Leertext, 0, T001_Leertext, QString()); }

QString AnzeigeDiagnose::Wert1(T_INTEGER32 wert, T_INTEGER16 index, bool mitEinheit)
{
    // A narrow space between value and unit, as the other screens show it.
    QString s;
    CreateZahlenString(wert, 1, s, index, mitEinheit, mitEinheit ? TRUE : FALSE);
    return s;
}

QString AnzeigeDiagnose::MitEinheit(T_INTEGER32 wert, int exp, T_INTEGER16 index)
{
    QString s;
    CreateZahlenString(wert, exp, s, index, true, TRUE);
    return s;
}

void AnzeigeDiagnose::Ausgang(T_UNSIGNED16 bits, bool ein) { vSetzeAusgang(u16_OutWord, bits, ein); }

T_INTEGER16 AnzeigeDiagnose::PumpeRuhe() { return para(KONF_OUT_PUMP_LIVE_ZERO) == 1 ? 200 : 0; }

T_INTEGER16 AnzeigeDiagnose::KuehlungRuhe() { return para(KONF_OUT_ANALOG_COOL_LIVE_ZERO) != 0 ? 200 : 0; }

void AnzeigeDiagnose::Heizung(bool ein)
{
    T_UNSIGNED16 bits = AUSGANG_HEIZEN1 | AUSGANG_HAUPTSCHUETZ;
    if (!ein || para(EN_HEAT2) != 0)
        bits |= AUSGANG_HEIZEN2;
    Ausgang(bits, ein);
}

void AnzeigeDiagnose::ZumAbkuehlen(bool weiter)
{
    // The heating goes off now, not a tick later when step 7 begins; the
    // filling valve has no one to close it once step 6 is left.
    Heizung(false);
    OutFuellen_Auto = false;
    OutFuellenDiagnoseStep = false;
    Ausgang(AUSGANG_FUELLEN, false);
    DiagnoseStep = D_SCHRITT_7_PRE;
    if (weiter)
        OnButton_weiter_clicked();
}

bool AnzeigeDiagnose::Warte(eDiagnoseStep nach, bool anzeigen)
{
    if (anzeigen)
        Wert(1)->setText(QString::number((TimerCounterDiagnose + 1) / 2));
    if (--TimerCounterDiagnose >= 0)
        return false;
    DiagnoseStep = nach;
    return true;
}

void AnzeigeDiagnose::WeiterZu(eDiagnoseStep nach)
{
    DiagnoseStep = nach;
    OnButton_weiter_clicked();
}

void AnzeigeDiagnose::FuellenUndVerschluss(bool ein) { Ausgang(AUSGANG_FUELLEN | AUSGANG_SYSTEMVERSCHLUSS, ein); }

bool AnzeigeDiagnose::Eingang(T_UNSIGNED16 bit) { return (u16ExtKontakte.load() & bit) != 0; }

bool AnzeigeDiagnose::SchwimmerGeschlossen(T_UNSIGNED16 bit, eDFTexte ok, eDFTexte defekt)
{
    if (!Eingang(bit)) {
        Halt(defekt);
        return false;
    }
    Frage(ok);
    return true;
}
