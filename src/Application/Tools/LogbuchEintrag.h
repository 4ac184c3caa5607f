#pragma once
// One row of the log-book screen (AnzeigeLogbuch): the date and text of one
// log-book entry with its edit and delete keys, which are enabled only for
// an entry at most 24 hours old.
//
//   element        x, y      size     content
//   separator      0, 0      700x2    grey line, light-grey line below it
//   date           5, 15     120x30   "dd.MM.yyyy", 20 px
//   text           130, 7    460x46   20 px, word wrap; the lines that fit
//                                     (two), the last ending in "…" when
//                                     the note goes on
//   edit key       595, 6    49x49    Logbuch/bearb_blau, Werkzeug/bearbeiten_no
//                                     pressed or disabled
//   delete key     649, 6    49x49    Logbuch/del_rot, Alarmlog/ok_p pressed,
//                                     Logbuch/del_no disabled
//
// The row reaches its screen's keyboard and refill through logwindow, and
// only while logwindow is the screen it sits on. The keyboard's signals are
// connected to a row only while that row waits for its text. GUI thread only.

#include <QGroupBox>
#include <QString>

class AnzeigeLogbuch;
class ClickButton;
class QLabel;

class LogbuchEintrag : public QGroupBox {
    Q_OBJECT
public:
    explicit LogbuchEintrag(QWidget *parent);

    // Connects the keyboard to this row for a new entry and shows it, modal,
    // with an empty text.
    void InsertNewItem();
    void setButtonsAktive();
    void setButtonsInaktive();
    // Shows note TEXT in the text label, shortened to the label's lines;
    // the edit key and the delete question take the whole note.
    void SetzeText(const QString &Text);

    QLabel *LDatum, *LogText;
    QString Text; // the whole note of the row's entry
    ClickButton *EditButton, *DeleteButton;
    bool ZeileHinzufuegen = false; // the keyboard types a new entry (true) or edits this one
    int LogZeilenIndex = -1;       // file line of the row's entry
    int AktIndex = 0;              // page * 6 + row

public slots:
    void OnEditButtonClicked();
    void OnDeleteButtonClicked();
    void SaveText();
    void NoText();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AnzeigeLogbuch *Anzeige() const;
    void VerbindeTastatur();
    void TrenneTastatur();
};
