#pragma once
// The import/export screen: the service technician's page for moving the
// unit's data to and from a USB stick. It only starts the work and reports
// the outcome; the files belong to the stick exports (Regler/USB_*.h).
// Screen type UP_DOWN_MENU, reached from the info screen's USB key through
// MenuUpDown, whose items 0 to 5 give the captions.
//
//   row (y)  keys (49 x 49)                                    caption (26 px, 300 x 35, x 209)
//   10       import at x 85 (load), parameter set at x 150,    item 0; item 1 at x 459
//            change log at x 400
//   80       manuals at x 150                                  item 2
//   150      messages (the companion's alarm history) x 150    item 3
//   220      process data at x 150                             item 4
//   290      log book and diagnosis logs at x 150              item 5
//   back key 50 x 50 at (10, 320)
//
// Export keys show ":images/Allgemein/save_r"/"_p", the import key
// ":images/Allgemein/load_r"/"_p"; disabled, both show their "_d" picture.
// The seven keys are enabled only while a stick is detected: the 300 ms
// timer follows HW_USB::StickErkannt. A key pressed without a stick shows
// T339_WarnungKeinUSBStickErkannt and raises AL_IMPORT_EXPORT; the import
// asks the edit lock (SPRACHE_WAHL) before that. Every outcome is one
// message box after the stick is released. The captions follow a language
// change (an imported parameter set, a write from outside) on the next tick.
//
// GUI thread only.

#include "Application/Menu.h"

#include <QDialog>

class ClickButton;
class QLabel;
class QTimer;

class AnzeigeImportExport : public QDialog {
    Q_OBJECT
public:
    explicit AnzeigeImportExport(QWidget *parent = nullptr);
    void reject() override {}

    ClickButton *PushButton_Import;
    ClickButton *PushButton_ExpPara;
    ClickButton *PushButton_ExpParaAenderung;
    ClickButton *PushButton_ExpManual;
    ClickButton *PushButton_ExpMeldung;
    ClickButton *CB_ExpProzessDaten;
    ClickButton *CB_ExpLogbuch;
    QLabel *LImpExpParameter;
    QLabel *LExportParaAenderungen;
    QLabel *LExportManual;
    QLabel *LExportMeldungen;
    QLabel *L_ExpProzessDaten;
    QLabel *L_ExpLogbuch;
    ClickButton *ButtonLinks;
    QTimer *timerUpDownLoad;
    const sMenuItem *tmpMenuEntry;
    bool UsbStickErkanntAlt;

    // True when a stick is present; otherwise the no-stick message and the
    // alarm AL_IMPORT_EXPORT.
    bool CheckUSB_OK();

public slots:
    void OnPushButton_ImportPara_clicked();
    void OnPushButton_ExportPara_clicked();
    void OnPushButton_ExportParaAenderungen_clicked();
    void OnPushButton_ExportManual_clicked();
    void OnPushButton_ExportMeldungen_clicked();
    void OnPushButton_ExportProzessDaten_clicked();
    void OnPushButton_ExportLogbuch_clicked();
    void On_pushButton_Zurueck_clicked();
    // Every 300 ms: the captions follow the language, the keys the stick;
    // pending controller requests.
    void OnTimer();

private:
    void SetzeTasten(bool stick);
    // The captions in the language in force.
    void TexteLaden();
    T_INTEGER32 SpracheGezeigt = -1;
};
