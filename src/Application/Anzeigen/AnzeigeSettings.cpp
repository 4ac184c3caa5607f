/*
 * Shows the device functions as picture keys and keeps their look in step with the parameters
 * behind them. The constructor creates keys and labels, sets each key once through
 * SetzeDirektFunktion and starts a 70 ms timer, whose slot does one small job per tick. A tap goes
 * through the edit lock first and then toggles a parameter, opens the keypad, opens the
 * optimisation menu or requests a water change. Menu items, keys and handlers are tied together
 * only by the item numbers written in the calls, so these must match the order of
 * MenuGeraetefunktion.
 */
#include "Application/Anzeigen/AnzeigeSettings.h"

#include "Application/Anzeigen/AnzeigeNumbKeyboard.h"
#include "Application/Anzeigen/BedienerAnfragen.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Menu.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/ClickButton.h"
#include "Application/qt_menu.h"
#include "global.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

// Position of the optimisation entry in MenuGeraetefunktion. It is treated apart because its key
// opens a menu instead of toggling a parameter.
constexpr int ITEM_OPTIMIERUNG = 7;
// Compared with the whole property value, not tested as a bit: an item with 0x2 plus a further
// bit, such as 0x6, does not count as an on/off function here.
constexpr T_INTEGER16 ART_EIN_AUS = 0x2;

OnOffButton *Taste(int x, int y, const QString &aus, const QString &ein, const QString &gesperrt, QWidget *parent)
{
    auto *t = new OnOffButton(x, y, 87, 88, parent);
    t->Off_Picture = QPixmap(aus);
    t->On_Picture = QPixmap(ein);
    t->Disabled_Picture = QPixmap(gesperrt);
    return t;
}

// Gives the parameter whose lock and state stand for an item. The condition groups as (item is the
// optimisation entry or p is negative), so item 7 yields OPTIMIERUNG whatever its ParamIndex, and
// so does an item without a parameter. The others yield their own index.
eParameterTabelle ParameterVon(int item)
{
    const eParameterTabelle p = MenuGeraetefunktion.pMenuItems[item].ParamIndex;
    return item == ITEM_OPTIMIERUNG || p < 0 ? OPTIMIERUNG : p;
}

} // namespace

AnzeigeSettings::AnzeigeSettings(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral("background-color: #e3e3e3;"));
    tmpMenuEntry = MenuGeraetefunktion.pMenuItems;
    ButtonAlarmValue = Taste(110, 50, QStringLiteral(":images/Settings/AlarmWert_off"),
        QStringLiteral(":images/Settings/AlarmWert_on"),
        QStringLiteral(":images/Settings/AlarmWert_disabled"), this);
    ButtonLeckstopp = Taste(233, 50, QStringLiteral(":images/Settings/Leckstopp_off"),
        QStringLiteral(":images/Settings/Leckstopp_on"),
        QStringLiteral(":images/Settings/Leckstopp_disabled"), this);
    ButtonRemote = Taste(356, 50, QStringLiteral(":images/Settings/Kommunikation_off"),
        QStringLiteral(":images/Settings/Kommunikation_on"),
        QStringLiteral(":images/Settings/Kommunikation_disabled"), this);
    ButtonLeeren = Taste(479, 50, QStringLiteral(":images/Settings/Leeren_off"),
        QStringLiteral(":images/Settings/Leeren_on"),
        QStringLiteral(":images/Settings/Leeren_disabled"), this);
    ButtonKuehlenAus = Taste(110, 190, QStringLiteral(":images/Settings/KuehlenAus_off"),
        QStringLiteral(":images/Settings/KuehlenAus_on"),
        QStringLiteral(":images/Settings/KuehlenAus_disabled"), this);
    ButtonPumpenSteuerung = Taste(233, 190, QStringLiteral(":images/Settings/PumpenSteuerung_off"),
        QStringLiteral(":images/Settings/PumpenSteuerung_on"),
        QStringLiteral(":images/Settings/PumpenSteuerung_disabled"), this);
    ButtonOptimierung = Taste(356, 190, QStringLiteral(":images/Settings/Opt_off"),
        QStringLiteral(":images/Settings/Opt_on"),
        QStringLiteral(":images/Settings/Opt_disabled"), this);
    ButtonWasserWechsel = Taste(479, 190, QStringLiteral(":images/Settings/WWechsel_off"),
        QStringLiteral(":images/Settings/WWechsel_on"),
        QStringLiteral(":images/Settings/WWechsel_disabled"), this);
    ButtonDavOzer = Taste(602, 190, QStringLiteral(":images/Settings/DavOzer_off"),
        QStringLiteral(":images/Settings/DavOzer_on"),
        QStringLiteral(":images/Settings/DavOzer_disabled"), this);

    // Labels are 120 px wide at a pitch of 123, the same pitch as the keys, so neighbours stay 3
    // px apart. For i = 2 the label starts at 341 and its key at 356, which puts their centres
    // within 2 px of each other.
    auto beschriftung = [&](int x, int y) {
        auto *l = new QLabel(this);
        l->setGeometry(x, y, 120, 36);
        QFont &f = GemeinsameSchrift();
        f.setPixelSize(15);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("color: #676767;"));
        return l;
    };
    for (int i = 0; i < 4; ++i)
        LabelsOben[i] = beschriftung(95 + 123 * i, 144);
    for (int i = 0; i < 5; ++i)
        LabelsUnten[i] = beschriftung(95 + 123 * i, 280);
    // Must follow the two loops above, because it writes to the label pointers they fill.
    TexteLaden();

    // The numbers are menu items, not key positions: item 4 has no key here, so the lower row
    // starts at 5.
    SetzeDirektFunktion(0, ButtonAlarmValue);
    SetzeDirektFunktion(1, ButtonLeckstopp);
    SetzeDirektFunktion(2, ButtonRemote);
    SetzeDirektFunktion(3, ButtonLeeren);
    SetzeDirektFunktion(5, ButtonKuehlenAus);
    SetzeDirektFunktion(6, ButtonPumpenSteuerung);
    SetzeDirektFunktion(ITEM_OPTIMIERUNG, ButtonOptimierung);
    SetzeDirektFunktion(8, ButtonWasserWechsel);
    SetzeDirektFunktion(9, ButtonDavOzer);

    // Distributor only: the unit's own functions do not exist.
    if (!konf(KONF_TEMPERIERGERAET)) {
        // These keys are really disabled and receive no taps, unlike a locked key, which only
        // looks disabled and can still answer with the lock's message. The remote key is left out
        // of the list on purpose, as it stays usable without the unit.
        for (OnOffButton *t : {ButtonAlarmValue, ButtonLeckstopp, ButtonLeeren, ButtonKuehlenAus,
                               ButtonPumpenSteuerung, ButtonOptimierung, ButtonWasserWechsel, ButtonDavOzer})
            t->setEnabled(false);
    }

    connect(ButtonAlarmValue, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_alarmvalue_clicked);
    connect(ButtonRemote, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_remote_clicked);
    connect(ButtonLeckstopp, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_leckstop_clicked);
    connect(ButtonLeeren, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_entleerung_clicked);
    connect(ButtonKuehlenAus, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_pumpennachlauf_clicked);
    connect(ButtonPumpenSteuerung, &QPushButton::clicked, this,
            &AnzeigeSettings::OnPushButton_pumpensteuerung_clicked);
    connect(ButtonWasserWechsel, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_WasserWechsel_clicked);
    connect(ButtonDavOzer, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_DavOzer_clicked);
    connect(ButtonOptimierung, &QPushButton::clicked, this, &AnzeigeSettings::OnPushButton_optimierung_clicked);

    timerSettings = new QTimer(this);
    connect(timerSettings, &QTimer::timeout, this, &AnzeigeSettings::on_timer);
    timerSettings->start(70);
}

void AnzeigeSettings::TexteLaden()
{
    static const eDFTexte oben[4] = {T627_MenueDirektAlarmWert, T628_MenueDirektLeckstopp,
                                     T629_MenueDirektKommuniKation, T630_MenueDirektFormEntleerung};
    static const eDFTexte unten[5] = {T632_MenueDirektKuehlenAus, T633_MenueDirektPumpenSteuerung,
                                      T634_MenueDirektSelbstOptimierung, T635__MenueDirektWasserWechsel,
                                      T636_MenueDirektDavOzer};
    // Noted before the texts are fetched: if the language changes during the loop, on_timer still
    // sees a difference and loads again. Without this line the labels would be reloaded in every
    // cycle.
    SpracheGezeigt = para(SPRACHE_WAHL);
    // One loop serves both rows: i = 0 to 3 fills the upper labels, and from 4 on i - 4 indexes
    // the lower ones, so i = 6 sets the third lower label.
    for (int i = 0; i < 9; ++i) {
        IndexDF = i < 4 ? oben[i] : unten[i - 4];
        qTempString = sFkt_DfText(IndexDF, DF_GANZ);
        (i < 4 ? LabelsOben[i] : LabelsUnten[i - 4])->setText(qTempString);
    }
}

void AnzeigeSettings::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(207, 207, 207), 4));
    p.setBrush(Qt::NoBrush);
    // The frame encloses both key rows with their labels: it runs from y 27 to 327, and the lowest
    // labels end at 316. The 4 px pen is centred on this outline and reaches 2 px beyond it on
    // each side.
    p.drawRoundedRect(QRectF(47, 27, 704, 300), 15, 15);
}

// Asks the lock silently (false), since the timer calls this again and again and a message would
// pop up each time. An unlocked key then takes its active state from its parameter; a locked key,
// or an item that fits none of the branches, keeps the isAktive it had.
void AnzeigeSettings::SetzeDirektFunktion(int item, OnOffButton *key)
{
    const bool warPseudo = key->isPseudoDisabled;
    const eParameterTabelle p = ParameterVon(item);
    if (ParameterGesperrt(p, false)) {
        key->SetPseudoDisabled();
    } else {
        key->SetPseudoEnabled();
        if (item == ITEM_OPTIMIERUNG)
            key->isAktive = para(OPTIMIERUNG) != 0;
        else if (tmpMenuEntry[item].ParaEigenschaft == ART_EIN_AUS)
            key->isAktive = IstParameterAktiv(p);
        else if (p == ALARM_LIMIT)
            key->isAktive = para(ALARM_LIMIT) != get_scan_grenze(ALARM_LIMIT, 0, false);
    }
    // Asks for a repaint only when the lock state has changed, not on each pass of the timer.
    if (key->isPseudoDisabled != warPseudo)
        key->update();
}

// Here the lock is asked with true, so a refused tap shows its message. An item that is not a
// plain on/off function is left alone without one.
void AnzeigeSettings::ToggleDirektFunktion(int item, OnOffButton *key)
{
    const eParameterTabelle p = ParameterVon(item);
    if (ParameterGesperrt(p, true))
        return;
    if (tmpMenuEntry[item].ParaEigenschaft != ART_EIN_AUS)
        return;
    ToggleParameter(p);
    // The state is read back instead of being inverted, so the key shows what the parameter really
    // holds after the toggle. The update makes this visible without waiting for the timer.
    key->isAktive = IstParameterAktiv(p);
    key->update();
}

void AnzeigeSettings::OnPushButton_alarmvalue_clicked()
{
    if (ParameterGesperrt(ALARM_LIMIT, true))
        return;
    // Parameter and zone must be set before the keypad is created, because its constructor
    // receives neither of them. index stays 0 on this screen, which selects the text of the alarm
    // value's item.
    SetAktParameter(ALARM_LIMIT, tmpMenuEntry[index].DataFlash_ParaTextIndex);
    SetAktZone(-1);
    // The keypad of the previous tap is kept until the next one and freed here; on the first tap
    // the pointer is null and the delete does nothing. The last keypad belongs to this dialog and
    // goes with it.
    delete numerickeyboard;
    numerickeyboard = new AnzeigeNumbKeyboard(true, this);
    // Blocks until the keypad is closed, so the lines below already see the new alarm value.
    numerickeyboard->exec();
    ButtonAlarmValue->isAktive = para(ALARM_LIMIT) != get_scan_grenze(ALARM_LIMIT, 0, false);
    ButtonAlarmValue->update();
}

void AnzeigeSettings::OnPushButton_remote_clicked() { ToggleDirektFunktion(2, ButtonRemote); }
void AnzeigeSettings::OnPushButton_leckstop_clicked() { ToggleDirektFunktion(1, ButtonLeckstopp); }
void AnzeigeSettings::OnPushButton_entleerung_clicked() { ToggleDirektFunktion(3, ButtonLeeren); }
void AnzeigeSettings::OnPushButton_pumpennachlauf_clicked() { ToggleDirektFunktion(5, ButtonKuehlenAus); }
void AnzeigeSettings::OnPushButton_pumpensteuerung_clicked() { ToggleDirektFunktion(6, ButtonPumpenSteuerung); }
void AnzeigeSettings::OnPushButton_DavOzer_clicked() { ToggleDirektFunktion(9, ButtonDavOzer); }

void AnzeigeSettings::OnPushButton_WasserWechsel_clicked()
{
    // While a water change is under way a further tap is ignored without a message.
    if (wasser_wechsel_systemverschluss_flag)
        return;
    // The lock test itself requests the water change when it allows it.
    ParameterGesperrt(WW_AKTIV, true);
}

void AnzeigeSettings::OnPushButton_optimierung_clicked()
{
    if (ParameterGesperrt(OPTIMIERUNG, true))
        return;
    // Stores the submenu of the optimisation item as the current menu, which the next call then
    // shows.
    AktMenu = GetNewMenu(&MenuGeraetefunktion, ITEM_OPTIMIERUNG);
    vFkt_ZeigeAktMenu(this);
}

// Spreads the refresh over nine ticks, one job each, so that no single tick has to query the lock
// for several keys. Zeitscheibe holds the number of the next job.
void AnzeigeSettings::on_timer()
{
    switch (Zeitscheibe) {
    case 0: SetzeDirektFunktion(1, ButtonLeckstopp); break;
    case 1:
        // A language written from outside (an interface, the companion, an
        // imported set).
        if (para(SPRACHE_WAHL) != SpracheGezeigt)
            TexteLaden();
        break;
    case 2: SetzeDirektFunktion(3, ButtonLeeren); break;
    case 3: SetzeDirektFunktion(5, ButtonKuehlenAus); break;
    case 4: SetzeDirektFunktion(6, ButtonPumpenSteuerung); break;
    case 5: SetzeDirektFunktion(ITEM_OPTIMIERUNG, ButtonOptimierung); break;
    case 6: SetzeDirektFunktion(8, ButtonWasserWechsel); break;
    case 7: SetzeDirektFunktion(9, ButtonDavOzer); break;
    case 8:
        // The water-change key lights from the running flag, not from a tap. The copy starts as
        // false, so a change already running when the screen opens appears at the ninth tick, 630
        // ms later.
        if (wasser_wechsel_systemverschluss_flag != WasserWechselAktivAlt) {
            WasserWechselAktivAlt = wasser_wechsel_systemverschluss_flag;
            ButtonWasserWechsel->isAktive = WasserWechselAktivAlt;
            ButtonWasserWechsel->update();
        }
        // The return skips the increment below; with a break instead, the next cycle would start
        // at 1 and the leak-stop key would not be refreshed again.
        Zeitscheibe = 0;
        CheckForDialogBox();
        return;
    default: break;
    }
    ++Zeitscheibe;
}
