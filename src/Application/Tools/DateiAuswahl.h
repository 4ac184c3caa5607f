#pragma once
// Touch file chooser of the service import (PC/DateiImport): the folders
// and files of one folder tree (the stick), six rows a page, each row a
// finger high. One tap on a folder opens it, one tap on a file chooses it
// and closes the chooser; the parent-folder key leads up, never above the
// top folder; the cancel key closes it without a choice. Links are listed
// as they are; a folder whose real place lies outside the top folder is not
// opened. Hidden entries are not listed. The chooser covers the whole
// screen, so nothing else can be reached while the stick is held for it.
//
//   element           place, size          content
//   LTitel            (30, 8) 540 x 36     T1493_DateiLaden, bold 26 px
//   LOrdner           (30, 44) 540 x 28    the folder below the top ("/" at
//                                          the top), 18 px grey; a long path
//                                          is shortened at its start
//   ButtonOrdnerHoch  (590, 10) 60 x 60    Allgemein/zurueck_r, _p; hidden
//                                          at the top folder
//   ButtonAbbruch     (665, 10) 115 x 60   T115_DIALOG_ABBRUCH, 22 px
//   headings          y 76, 20 high, 16 px grey: T1494_SpalteName at x 82,
//                                          T1495_SpalteGroesse right-aligned
//                                          in 402..502, T1093_TabelleHeadDatum
//                                          at x 527
//   rows              (30, 98 + 62 r)      DateiZeile, r = 0..5
//   LLeer             (30, 98) 700 x 62    T1496_OrdnerLeer, 20 px grey, for
//                                          a folder without entries
//   ButUp             (745, 160) 50 x 60   "▲", page up      } shown only
//   LevelScrollRad    (745, 220) 50 x 32   page indicator    } when the folder
//   ButDown           (745, 252) 50 x 60   "▼", page down    } needs pages
//
// A row (DateiZeile, 700 x 62): separator along its top, the folder or file
// mark (32 x 32) at (10, 15), the name at 22 px in (52, 0, 310, 62),
// shortened in its middle when longer, the size (files only) right-aligned
// in (372, 0, 100, 62) and the date of the last change "dd.MM.yyyy hh:mm"
// in (497, 0, 200, 62), both 18 px. Folders come first, each group by name
// regardless of case.
//
// GUI thread only.

#include <QDialog>
#include <QFileInfo>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QString>

class ButtonSimple;
class ClickButton;
class QLabel;
class ScrollRad;

// One row of the chooser: a key the whole row wide.
class DateiZeile : public QPushButton {
    Q_OBJECT
public:
    explicit DateiZeile(QWidget *parent);
    // Shows ENTRY (a folder or a file).
    void Zeige(const QFileInfo &Eintrag);

    QPixmap Zeichen;
    QString Name, Groesse, Datum;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "17 B", "2.5 kB", "130 MB": a file size at most 7 characters long.
QString sFkt_DateiGroesse(qint64 Bytes);

class DateiAuswahl : public QDialog {
    Q_OBJECT
public:
    static constexpr int ZEILEN = 6;

    // Opens on the folder WURZEL (host path), the top the operator cannot
    // leave.
    explicit DateiAuswahl(const QString &Wurzel, QWidget *parent = nullptr);

    // Shows folder ORDNER (host path) from its first page; a folder outside
    // the top folder (by its real place) is refused: false, nothing changes.
    bool ZeigeOrdner(const QString &Ordner);
    // Fills the rows of page SeiteX.
    void FuelleZeilen();

    QString Wurzel;          // the top folder as given
    QString AktOrdner;       // the folder shown (host path)
    QString Auswahl;         // the chosen file (host path); empty until chosen
    QList<QFileInfo> Eintraege; // the entries of AktOrdner, in their order
    int SeiteX = 0;

    QLabel *LTitel, *LOrdner, *LName, *LGroesse, *LDatum, *LLeer;
    ClickButton *ButtonOrdnerHoch;
    ButtonSimple *ButtonAbbruch, *ButUp, *ButDown;
    ScrollRad *LevelScrollRad;
    DateiZeile *Zeile[ZEILEN];

public slots:
    void OnZeile_clicked(int Zeile);
    void OnOrdnerHoch_clicked();
    void OnButtonUp_clicked();
    void OnButtonDown_clicked();

private:
    int Seiten() const;
    QString echteWurzel_;
};
