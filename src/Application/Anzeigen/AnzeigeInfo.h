#pragma once
// The service info screen: the service technician's entry. Screen type
// INFORMATION_MENU, opened by the navigation bar's info key with AktMenu =
// MenuInfo. Items 0 to 6 of the menu are the info rows, items 7 to 12 the
// targets of the keys. Built from the values of the moment; a timer lets
// the texts follow a language written from outside while it is shown.
//
//   element          place                 content
//   info rows        text (30, 70 + 24 r)  140 x 18, value (185, 70 + 24 r)
//                                          120 x 18, 16 px; item 3 (distributor
//                                          software) only with distributor 1
//   frame            (310, 60) 446 x 165   radius 15, 2 px rgb(207, 207, 207)
//   upper keys       84 x 84, y 80         factory reset 340, diagnosis 440,
//                                          service ticket 540 (always disabled),
//                                          software update 640
//   upper captions   (335 + 100 k, 170)    95 x 36, 15 px, with line breaks
//   lower keys       82 x 82, y 250        contacts 90, USB 225, log book 360,
//                                          spare parts 495, maintenance 630
//   lower captions   (70 + 135 k, 340)     120 x 20, 15 px, first line
//
// With the service interval off (BETRIEBSSTUNDEN_SERVICE -1) the next
// service date and the remaining hours read "- - -". The diagnosis key is
// disabled with EN_DIAGN 0, the maintenance key on a distributor-only unit
// (no KONF_TEMPERIERGERAET). No key or gesture closes the screen.
//
// GUI thread only.

#include "Application/Menu.h"

#include <QDialog>
#include <QString>

class ClickButton;
class QLabel;

class AnzeigeInfo : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeInfo(QWidget *parent = nullptr);
    void reject() override {}

    ClickButton *ButWerksReset;
    ClickButton *ButDiagnose;
    ClickButton *ButServiceTicket;
    ClickButton *ButFirmwareUpdate;
    ClickButton *ButKontakt;
    ClickButton *ButUpDown;
    ClickButton *ButLogbuch;
    ClickButton *ButErsatzteile;
    ClickButton *ButResetWartung;

    // Rows in use first; the unused ones are hidden.
    QLabel *LabelsParaText[7];
    QLabel *LabelsParaValue[7];
    int AnzahlZeilen = 0;
    QLabel *LabelsMiddle[4];
    QLabel *LabelsBottom[5];

    const sMenuItem *tmpMenuEntry;

    // Checks every TIMER_MS whether SPRACHE_WAHL changed; then the texts
    // (captions, row names, choice texts and units of the values) are
    // fetched afresh, the values kept.
    static constexpr int TIMER_MS = 500;
    void OnTimer();

public slots:
    void OnPushButton_WerksReset_clicked();
    void OnPushButtonDiagnose_clicked();
    void OnPushButton_contacts_clicked();
    void OnPushButton_ResetWartung_clicked();
    void OnPushButton_UpDownLoad_clicked();
    void OnPushButton_logbuch_clicked();
    void OnPushButton_ErsatzTeile_clicked();
    void OnPushButton_Firmwareupdate_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Takes the rows' values of the moment.
    void FuelleZeilen();
    // Every text of the screen in the language in force.
    void TexteLaden();
    struct Zeile {
        int item = 0;          // of the menu
        T_INTEGER32 wert = 0;  // taken at construction
        bool ohneWert = false; // service interval off: "- - -"
    };
    Zeile Zeilen[7];
    T_INTEGER32 SpracheGezeigt = -1;
    // Opens the submenu of item EINTRAG of the info menu, the info menu
    // pushed on the history.
    void OeffneUntermenue(int Eintrag);
    const sMenu *Menue;
};

// The factory reset as the info screen runs it after the operator's yes:
// the backup set over the working parameters, the queue written at once,
// every parameter reloaded and checked, configuration and controller
// re-derived, ME_RESET_WERKSEINST in the log book. True when the parameter
// store reported no error meanwhile. GUI thread.
bool bFkt_WerksReset();
