#pragma once
// The alarm log screen (screen type ANZEIGE_ALARMLOGBUCH, menu
// MenuAlarmLogbuch): the 72 entries of the alarm log, newest first, six per
// page, each with its priority mark, date and time, code, text and the
// keys for help, acknowledge and delete; beside them the keys to clear the
// log, save it to the stick and page through it.
//
//   element            x, y       size     content
//   headings           48/103/158/203, 5   Date, Code, Help, Event (14 px)
//   rows k = 0..5      30, 27+58k 680x60   AlarmEintrag (rows overlap 2 px)
//   clear key          723, 34    55x49    Alarmlog/liste_loeschen_r/_p
//   save key           725, 92    49x49    Allgemein/save_r/_p, _d without stick
//   up key             720, 200   60x60    "▲", top corners rounded
//   position           720, 260   60x32    ScrollRad, level (8 page + 10) / 20
//   down key           720, 292   60x60    "▼", bottom corners rounded
//
// Row (AlarmEintrag):
//   priority mark      5, 17      7x26     Alarmlog/alarm_rot, _orange, _grau
//   date and time      17, 15     40x30    12 px
//   code               62, 7      50x46    18 px, right-aligned
//   help key           117, 6     49x49    Alarmlog/hilfe_r/_p
//   text               171, 7     390x56   20 px, word wrap
//   acknowledge key    566, 6     49x49    Alarmlog/ok_rot_r or ok_blau_r, _p pressed,
//                                          ok_aus while there is nothing to acknowledge
//   delete key         620, 7     49x49    Alarmlog/del_alarm_r/_p
//
// Colour classes (GetEintragFarbe): 1 alarm active, 2 alarm no longer
// active, 3 warning active, 4 warning no longer active, 0 and 5 empty or a
// note; only 1 and 3 can be acknowledged.
//
// The screen refreshes every 80 ms: it refills its rows when the log's
// write index moved or a delete asked for it, looks at one row's colour
// class per tick (so a changed state shows within 480 ms), follows the
// stick's presence with the save key and a language written from outside
// (headings and entry texts anew at the next tick). Deleting an entry and
// clearing the log are refused under the key lock; acknowledging is not.
// GUI thread only.

#include "Application/Regler/Def.h"

#include <QDialog>
#include <QGroupBox>

class ButtonSimple;
class ClickButton;
class QLabel;
class QTimer;
class ScrollRad;

// One entry of the log on screen.
class AlarmEintrag : public QGroupBox {
    Q_OBJECT
public:
    explicit AlarmEintrag(QWidget *parent);

    // Shows the priority mark and the acknowledge key of AlarmFarbe.
    void ShowItem();

    QLabel *AlarmPrioBild, *LDatum, *LAlarmnummer, *LAlarmText;
    ClickButton *HelpButton, *QuittButton, *DeleteButton;
    int AlarmIndex = -1; // alarm of the entry, -1 for an empty row
    int AlarmFarbe = 0;  // colour class
    int AktIndex = 0;    // entry number shown, 0..71
    int EintrZone = 0;   // 0 unit alarm, zone + 1 for a distributor alarm

public slots:
    void OnHelpButtonClicked();
    void OnQuittButtonClicked();
    void OnDeleteButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
};

class AnzeigeAlarmLog : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZEILEN = 6;
    static constexpr int LETZTE_SEITE = 11;

    explicit AnzeigeAlarmLog(QWidget *parent = nullptr);
    void reject() override {} // no key or gesture closes the screen

    // Fills the six rows from page SeiteX of the log.
    void FuelleZeilen();

    AlarmEintrag *Eintrag[ZEILEN];
    QLabel *LKopf[4];
    ButtonSimple *ButUp, *ButDown;
    ClickButton *ButDeleteAll, *ButUSBSave;
    ScrollRad *LevelScrollRad;
    QTimer *timer;

    int SeiteX = 0;      // page 0..11: entries 6 SeiteX .. 6 SeiteX + 5
    int LogIndexAlt = 0; // write index at the last fill
    int StaticIndex = 0; // row whose colour the next tick looks at
    int AlteFarbe[ZEILEN] = {};
    int Farbe = 0;
    bool UsbStickErkanntAlt = false;
    bool ScrollbarAusblenden = false;

public slots:
    void OnButtonClearList_clicked();
    void OnButtonSaveUSB_clicked();
    void OnButtonUp_clicked();
    void OnButtonDown_clicked();
    void update();

private:
    void ZeigeSeite();
    // The headings in the language in force.
    void KoepfeLaden();
    T_INTEGER32 SpracheGezeigt = -1; // SPRACHE_WAHL of the texts shown
};
