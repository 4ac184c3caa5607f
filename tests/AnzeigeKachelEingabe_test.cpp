// The choice dialog of the operating screens: tiles two to a row, the
// forbidden values disabled, SAVE of an unchanged choice adds no log line.

#include "Application/Anzeigen/AnzeigeKachelEingabe.h"
#include "Application/Anzeigen/Tastenfeld.h"
#include "Application/Menu.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/ButtonSimple.h"
#include "Application/Tools/KachelButton.h"
#include "support/Bildschirm.h"

#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One dialog on the test's own stack is taken through layout, choice, back and save. The parameter
// and zone are set before it is built, because its constructor gets only the window.
TEST(KachelEingabe, SensorChoicesTwoToARowTheForbiddenDisabled)
{
    Bildschirm b;
    put_parameter(SENSOR_STATUS, 0, 0, NUR_RAM, FALSE);
    SetAktParameter(SENSOR_STATUS, T001_Leertext);
    SetAktZone(-1);
    AnzeigeKachelEingabe k(&b.fenster);
    // The highest value of the parameter decides how many tiles show; those above it stay hidden
    // and are not asked whether they are allowed.
    const int oben = get_scan_grenze(SENSOR_STATUS, 0, true);
    // Tile 1 stands beside tile 0 and tile 2 begins the next row: columns are 205 apart (85, 290),
    // rows 65 (40, 105).
    EXPECT_EQ(k.Buttons[1]->geometry(), QRect(290, 40, 200, 60));
    EXPECT_EQ(k.Buttons[2]->geometry(), QRect(85, 105, 200, 60));
    for (int v = 0; v < AnzeigeKachelEingabe::KACHELN; ++v) {
        EXPECT_EQ(k.Buttons[v]->isHidden(), v > oben) << v;
        if (v <= oben) {
            EXPECT_EQ(k.Buttons[v]->isEnabled(), IstWertErlaubt(SENSOR_STATUS, T_INTEGER16(v))) << v;
        }
    }
    EXPECT_TRUE(k.Buttons[0]->bWertErlaubt);
    Bildschirm::Foto(&k, QStringLiteral("auswahl_bedienung"));

    const QByteArray vorher = b.root.read(QStringLiteral("/home/root/logbuch/log_para_items.txt"));
    // Handler 2 picks value 1, which differs from the stored 0 and turns SAVE blue. Handler 1 goes
    // back to 0, and the key turns grey again although two tiles were pressed.
    k.onButton_2_Clicked();
    EXPECT_EQ(k.ButSave->ButtonFarbe, SAVE_BLAU);
    k.onButton_1_Clicked();
    EXPECT_EQ(k.ButSave->ButtonFarbe, SAVE_GRAU);
    QSignalSpy zu(&k, &QDialog::finished);
    k.onButtonZurueckClicked();
    EXPECT_EQ(zu.count(), 1) << "unchanged: back closes at once";
    // The dialog has finished but the object still exists. The whole log file is compared, so not
    // even a changed byte would pass.
    k.onButtonSaveClicked();
    EXPECT_EQ(b.root.read(QStringLiteral("/home/root/logbuch/log_para_items.txt")), vorher);
}

} // namespace
