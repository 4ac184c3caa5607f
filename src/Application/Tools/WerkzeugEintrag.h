#pragma once
// One row of the recipe screen: apply key, description and the recipe's
// keys (to the stick, new description, delete, overwrite with the present
// settings).
//
//   widget               x, y      size    content
//   WerkzeugAktivButton  0, 6      49x49   button_off, button_on while active
//   LBeschreibung        51, 5     445x56  description, 24 px, word wrap
//   USBButton            498, 6    49x49   this recipe to the stick
//   EditButton           549, 7    49x49   new description (24 h after saving)
//   DeleteButton         600, 7    49x49   delete, after a question
//   RefreshButton        651, 7    49x49   overwrite, after a question
//
// A failed write (new, new description, overwrite) and a refused apply are
// told to the operator; the file stays as it was. After every change of the
// folder the screen reloads the list, which keeps WERKZEUG_NR_AKTIV on its
// file. GUI thread only.

#include <QGroupBox>
#include <QString>

class AnzeigeWerkzeug;
class ClickButton;
class QLabel;

class WerkzeugEintrag : public QGroupBox {
    Q_OBJECT
public:
    // PARENT: the recipe screen.
    explicit WerkzeugEintrag(QWidget *parent);

    // Writes the recipe with this row's description: a new file when
    // FILENAME is empty (its name returned), else overwrites FILENAME with
    // the present values, or only its description with NURKOPFZEILE. True
    // when written.
    bool SaveToFlash(QString &FileName, bool NurKopfzeile);
    // Applies the recipe at AktIndex, stored with its mark as the active
    // one (one set). False when applied, true when it failed (every
    // parameter as before); then GRUND, when given, says why for the
    // operator.
    bool LoadFromFlash(QString *Grund = nullptr);

    // The text keyboard for a new recipe (the screen's new key, row 0).
    void InsertNewItem();
    void SetActive();
    void SetInactive();
    void ShowItem();
    void setButtonsAktive();
    void setButtonsInaktive();

    ClickButton *WerkzeugAktivButton;
    ClickButton *USBButton;
    ClickButton *EditButton;
    ClickButton *DeleteButton;
    ClickButton *RefreshButton;
    QLabel *LBeschreibung;
    QString WorkingDirectory;
    int AktIndex = 0;
    bool RezeptAktiv = false;
    bool LegeNeuenEintragAn = false;

public slots:
    void OnAktivateButtonClicked();
    void OnSaveUSBButtonClicked();
    void OnEditButtonClicked();
    void OnDeleteButtonClicked();
    void OnAkuallisiereButtonClicked();
    void SaveText();
    void NoText();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AnzeigeWerkzeug *Anzeige() const;
    QString DateiName() const;
};
