#pragma once
// The log-book screen (screen type ANZEIGE_LOGBUCH, menu MenuLogbuch): the
// service log book six entries a page, newest first, each with its date
// and text (rows: LogbuchEintrag). The technician adds a note through the
// text keyboard and edits or deletes entries at most 24 hours old; the
// screen has no back key, the navigation bar leaves it.
//
//   element        x, y         size      content
//   headings       38/162, 5    120/300x20  Date, Event (14 px)
//   rows r = 0..5  30, 27+58r   700x60    LogbuchEintrag (rows overlap 2 px)
//   new-entry key  745, 33      49x49     Werkzeug/plus_r/_p
//   up key         745, 140     50x60     "▲", top corners rounded
//   position       745, 200     50x32     ScrollRad
//   down key       745, 232     50x60     "▼", bottom corners rounded
//   keyboard       20, 126      760x354   a window of its own, modal, hidden
//                                         until a row asks for text; on the
//                                         screen just below the headings
//
// Pages run from 0 (newest) to SeiteMax = max(1, (n + 3) / 6) for n
// entries, so the last page can be empty. An entry is a line of exactly two
// "#"-separated parts; other lines are not shown but keep their line
// numbers. The 24-hour rule and new entries take the time from the unit's
// clock. The 80 ms timer only shows pending operator requests. GUI thread
// only.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class ButtonSimple;
class ClickButton;
class Keyboard;
class LogbuchEintrag;
class QLabel;
class QLineEdit;
class QTimer;
class ScrollRad;

class AnzeigeLogbuch : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZEILEN = 6;
    static constexpr qint64 FRIST_MS = 86400000; // entries older than this are kept as they are

    explicit AnzeigeLogbuch(QWidget *parent = nullptr);
    ~AnzeigeLogbuch() override;

    // Reads the log book and fills the six rows of page SeiteX; all rows
    // hidden when the file cannot be read.
    void FuelleZeilen();

    Keyboard *lineEditkeyboard;
    QLineEdit *line; // hidden; receives the keyboard's text
    ClickButton *Button_Neuer_Eintrag;
    ButtonSimple *ButUp, *ButDown;
    ScrollRad *LevelScrollRad;
    QLabel *LKopfDatum, *LKopfEreignis;
    LogbuchEintrag *Eintrag[ZEILEN];
    QTimer *timer;

    QString WorkingDirectory;
    QStringList ZeitEintrag, TextEintrag; // shown entries, oldest first
    QVector<int> ZeilenIndex;             // their file lines
    int SeiteX = 0;                       // page shown, 0 = newest
    int SeiteMax = 1;                     // highest page

public slots:
    void OnButtonUp_clicked();
    void OnButtonDown_clicked();
    void plus_log_eintrag();
    void update();

private:
    void ZeigeSeite();
};
