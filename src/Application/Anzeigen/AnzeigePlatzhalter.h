#pragma once
// Stand-ins for the screens of subsystems that are not built yet: the
// operating screens, the distributor, service, program and recipe screens. Each is a plain
// content screen that names what will be shown there, under the class name
// and with the members the screen factory uses; the subsystem that builds a
// screen replaces its stand-in here with the real class.

#include <QDialog>

class ClickButton;

// A content screen that says what will be there: the menu's title (or the
// screen's name), a short description in the selected language and, except
// on the home pages, a back key that goes back along the menu history.
class AnzeigeVorschau : public QDialog {
    Q_OBJECT
public:
    AnzeigeVorschau(QWidget *parent, int typ);
    void reject() override {}

    // Title and description of screen type TYP in the selected language.
    static QString sTitel(int typ);
    static QString sBeschreibung(int typ);

    ClickButton *ButtonZurueck = nullptr;

public slots:
    void onButtonZurueckClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    int TextBreite = 460; // width of title and description from x 236

private:
    int Typ;
    QString Titel;
    QString Beschreibung;
};

#define ZRP2_ANZEIGE_PLATZHALTER(Klasse, Typ)                                                                          \
    class Klasse : public AnzeigeVorschau {                                                                            \
    public:                                                                                                            \
        explicit Klasse(QWidget *parent = nullptr) : AnzeigeVorschau(parent, Typ) {}                                  \
    };

ZRP2_ANZEIGE_PLATZHALTER(AnzeigeKontakt, 6)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeImportExport, 9)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeReset, 10)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeProzessWerte, 13)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeProzessWerte2, 14)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeAlarmLog, 15)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeLogbuch, 16)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeErsatzTeile, 17)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeProgramm, 21)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeWerkzeug, 22)

// The guided diagnosis; the factory sets the run mode and starts it.
class AnzeigeDiagnose : public AnzeigeVorschau {
public:
    explicit AnzeigeDiagnose(QWidget *parent = nullptr) : AnzeigeVorschau(parent, 5) {}
    int diagn_mode = 0; // 0 guided diagnosis, 1 reference run
    void StarteDiagnose() {}
};

// The service info screen, for now with its software update key only.
class AnzeigeInfo : public AnzeigeVorschau {
    Q_OBJECT
public:
    explicit AnzeigeInfo(QWidget *parent = nullptr);
    ClickButton *ButFirmwareUpdate = nullptr; // 84x84 at (640, 80)

public slots:
    void OnPushButton_Firmwareupdate_clicked();
};
