#pragma once
// Stand-ins for the screens of subsystems that are not built yet: the
// operating screens, the distributor, service and recipe screens. Each is a plain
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
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeWasserVerteilerKreislauf, 7)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeWasserVerteilerZonen, 8)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeReset, 10)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeErsatzTeile, 17)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeWerkzeug, 22)
ZRP2_ANZEIGE_PLATZHALTER(AnzeigeWVService, 24)

// The service info screen, for now with its software update key, its USB
// key, which opens item 9 of MenuInfo (the import/export screen), and its
// log-book key, which opens item 10 (the log-book screen).
class AnzeigeInfo : public AnzeigeVorschau {
    Q_OBJECT
public:
    explicit AnzeigeInfo(QWidget *parent = nullptr);
    ClickButton *ButFirmwareUpdate = nullptr; // 84x84 at (640, 80)
    ClickButton *ButUpDown = nullptr;         // 82x82 at (225, 250)
    ClickButton *ButLogbuch = nullptr;        // 82x82 at (360, 250)

public slots:
    void OnPushButton_Firmwareupdate_clicked();
    void OnPushButton_UpDownLoad_clicked();
    void OnPushButton_Logbuch_clicked();
};
