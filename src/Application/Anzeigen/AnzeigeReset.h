#pragma once
// The maintenance screen: the unit's maintenance counters, each with its
// reset key for the service technician. Screen type RESET_MENU, reached
// from the info screen's maintenance key; the back key returns along the
// menu history. Row texts are the items of MenuReset (first line).
//
//   row             y (text, value)  value                              key (700, y - 5)
//   service hours   25               hours until the next service       PBut_ResetWartung,
//   service date    49               NEXT_SERVICE_DATE                  for both rows
//   pump hours      93               GetPumpenStunden                   PBut_ResetPumpe
//   safety valve    141              days since its service, or OFF     PBut_ResetZyklenSicherheitsVentil
//   cooling valve   189              COUNTER_VALVECOOLING 32-bit count  PBut_ResetZyklenKuehlen
//   filling valve   237              COUNTER_VALVEFILLING               PBut_ResetZyklenFuellen
//   DavOzer valve   285              COUNTER_VALVEDAVOZER               PBut_ResetZyklenDavOzer
//
// Text labels at x 50, 490 x 35; values at x 550, 150 x 35; 22 px. Both
// service rows read "- - -" while BETRIEBSSTUNDEN_SERVICE is -1. Cycle
// counts above 1000 show a thousands point ("1.001", "12.345"). Values
// refresh every 700 ms and at once after a reset.
//
// Every reset: the edit lock (SPRACHE_WAHL, for the safety valve
// NEXT_SERVICE_SAFETYVALVE) with its message, the question, the reset, and
// then the confirmation (or, when the parameter store reported an error,
// T826_DIALOG_ZuruecksetzenFehlgeschlagen), the refill and the log-book
// event; the service reset enters its event before its message, and with
// the interval off shows only T362_DIALOG_WartungIntervallAus.
//
// GUI thread only; the counters themselves are also advanced by the
// storage thread's once-a-second step, and each reset writes whole values.

#include "Application/Menu.h"
#include "Application/PC/LogBuch.h"

#include <QDialog>

#include <functional>

class ClickButton;
class QLabel;
class QTimer;

class AnzeigeReset : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeReset(QWidget *parent = nullptr);

    QLabel *LResetWartung, *LWertWartung;
    QLabel *LResetWartung2, *LWertWartung2;
    QLabel *LResetBetriebsstundenPumpe, *LWertPumpe;
    QLabel *LResetZyklenSicherheitsVentil, *LWertZykSicherheitsVentil;
    QLabel *LResetZyklenKuehlen, *LWertZykKuehlen;
    QLabel *LResetZyklenFuellen, *LWertZykFuellen;
    QLabel *L_ResetZyklenDavOzer, *LWertZykDavOzer;
    ClickButton *PBut_ResetWartung;
    ClickButton *PBut_ResetPumpe;
    ClickButton *PBut_ResetZyklenSicherheitsVentil;
    ClickButton *PBut_ResetZyklenKuehlen;
    ClickButton *PBut_ResetZyklenFuellen;
    ClickButton *PBut_ResetZyklenDavOzer;
    ClickButton *ButtonLinks;
    QTimer *timerReset;
    const sMenuItem *tmpMenuEntry;

    // Fills the seven value labels.
    void LadeWerte();

public slots:
    void On_pushButton_Zurueck_clicked();
    void OnPushButton_ResetWartung_clicked();
    void OnPushButton_ResetBetriebsstdPumpe_clicked();
    void OnPushButton_ResetZyklenSicherheitsventil_clicked();
    void OnPushButton_ResetZyklenKuehlen_clicked();
    void OnPushButton_ResetZyklenVentFuellen_clicked();
    void OnPushButton_ResetZyklenDavOzer_clicked();
    void OnTimer();

private:
    // The common steps of a counter reset: lock of SPERRE, question, RESET,
    // confirmation, refill, log-book EREIGNIS.
    void Zuruecksetzen(eParameterTabelle sperre, const std::function<void()> &reset, eMeldungIndex ereignis);
};

// The text of a valve cycle count: a thousands point above 1000.
QString sFkt_ZyklenText(T_INTEGER32 zyklen, eParameterTabelle index);
