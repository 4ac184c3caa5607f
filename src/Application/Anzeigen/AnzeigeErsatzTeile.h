#pragma once
// The spare-parts screen: the unit's spare-parts list (PC/ErsatzTeilListe.h)
// eight rows a page, and its export to the stick. Screen type
// ANZEIGE_ERSATZTEILE, reached from the info screen through
// MenuErsatzteile; no back key (the navigation bar leaves it).
//
//   element          place               content
//   LKopf1, LKopf2   (20, 15) 320 x 30,  the captions of the list's line 2,
//                    (342, 15) 240 x 30  24 px
//   ButtonUsbSave    (745, 15) 49 x 49   export; disabled without a stick
//   ButUp            (745, 140) 50 x 60  "▲", page up
//   LevelScrollRad   (745, 200) 50 x 32  page indicator (8 page + 5) / 10
//   ButDown          (745, 232) 50 x 60  "▼", page down
//   rows             (20, 58 + 38 r)     ErsatzTeilEintrag, r = 0..7
//   LLeer            (20, 58) 700 x 62   T1498_KeineErsatzteilListe, 24 px
//                                        grey, while the list holds no part
//
// Six pages (0 to 5) whatever the list's length: rows beyond the list are
// hidden, parts beyond row 48 cannot be reached. The list is read once, when
// the screen is built. The 80 ms timer follows the stick for the save key
// and shows pending controller requests.
//
// GUI thread only.

#include <QDialog>
#include <QString>
#include <QStringList>

class ButtonSimple;
class ClickButton;
class ErsatzTeilEintrag;
class QLabel;
class QTimer;
class ScrollRad;

constexpr int ERSATZTEIL_ZEILEN = 8;
constexpr int ERSATZTEIL_LETZTE_SEITE = 5;

class AnzeigeErsatzTeile : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeErsatzTeile(QWidget *parent = nullptr);

    // Reads the list of the language selected now.
    void LadeWerkzeugDatei();
    // Shows page SeiteX.
    void FuelleZeilen();

    QStringList StatusErsatzteil, BestellNr, Bezeichnung_1, Beschreibung_2;
    int SeiteX = 0;
    ErsatzTeilEintrag *Eintrag[ERSATZTEIL_ZEILEN];
    QLabel *LKopf1;
    QLabel *LKopf2;
    QLabel *LLeer;
    ClickButton *ButtonUsbSave;
    ButtonSimple *ButUp;
    ButtonSimple *ButDown;
    ScrollRad *LevelScrollRad;
    QString WorkingDirectory;
    bool UsbStickErkanntAlt = false;
    QTimer *Timer;

public slots:
    void OnButtonUp_clicked();
    void OnButtonDown_clicked();
    void OnButtonUSBSave();
    // Every 80 ms: the save key follows the stick; pending requests.
    void OnTimer();
};
