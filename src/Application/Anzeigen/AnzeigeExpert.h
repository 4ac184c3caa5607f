#pragma once
// The enhanced-parameter menu: eleven picture tiles, one per submenu of
// MenuHauptmenu (basic settings, unit control, temperature control, alarms,
// communication, pump control, set-point programs, mould recipes, time
// switch, offsets, DavOzer). A tap makes that submenu the current menu and
// has the screen factory show it. Tiles of functions the configuration lacks
// are grey and take no taps; which ones is decided when the screen is built.
// GUI thread only.

#include <QDialog>
#include <QString>

class ClickButton;
class QTimer;

class AnzeigeExpert : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeExpert(QWidget *parent = nullptr);
    void reject() override {} // no key or gesture closes the screen

    ClickButton *CB_Basic, *CB_Geraet, *CB_Regelung, *CB_Alarme, *CB_Kommunikation, *CB_Pumpe, *CB_Programm,
        *CB_WerkzeugRezepte, *CB_ZeitSchaltUhr, *CB_Offset, *CB_DavOzer;
    QString qTempString;
    QTimer *timer;

    static const int EXPERT_SCHRIFT; // pixel size of the tile texts

    // Opens item ITEM (0..10) of MenuHauptmenu: refused with a message when
    // the menu is not allowed (AktMenu stays MenuHauptmenu), otherwise
    // recorded in the history and shown.
    void MenueAusgewaehlt(int item);

public slots:
    void OnPushButton_Basic_clicked();
    void On_PushButton_Geraet_clicked();
    void On_PushButton_Regelung_clicked();
    void On_PushButton_Alarme_clicked();
    void On_PushButton_Kommunikation_clicked();
    void On_PushButton_Pumpe_clicked();
    void On_PushButton_Programm_clicked();
    void On_PushButton_Werkzeugrezepte_clicked();
    void On_PushButton_Zeitschaltuhr_clicked();
    void On_PushButton_Offset_clicked();
    void On_PushButton_Davozer_clicked();
    void OnTimer();
};
