// The start-up thread's 500 ms timer (production-test start) and the main
// window's language-file message.
#include "Application/Regler/Drproto.h"
#include "Application/Tools/Fertigungstest.h"
#include "Application/Tools/InitThread.h"
#include "mainwindow.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>


// Calls the timer routine directly, with no event loop, so each call stands for one tick, and
// compares the language-file texts by code number.
TEST(ProduktionsTest, StartsOnceFromTheTimerInTheThreadThatOwnsThePorts)
{
    put_parameter(FERTIGUNGSTEST_START, 0, 0, 0, FALSE);
    EXPECT_FALSE(On_500ms_Timer());
    EXPECT_FALSE(fertigungstest_aktiv);

    // 0x102 sets a bit above the low byte: 0x102 & 0xFF = 2, whereas storing the whole word would
    // give 258.
    put_parameter(FERTIGUNGSTEST_START, 0, 0x102, 0, FALSE);
    EXPECT_TRUE(On_500ms_Timer());
    EXPECT_TRUE(fertigungstest_aktiv);
    EXPECT_EQ(fertigungstest_art.load(), 2); // low 8 bits
    EXPECT_EQ(get_parameter(FERTIGUNGSTEST_START, 0, 0), 0);
    EXPECT_FALSE(On_500ms_Timer()); // once

    ASSERT_NE(FertigungsTestWindow, nullptr);
    EXPECT_EQ(FertigungsTestWindow->thread(), QThread::currentThread());
    // Window pointer and active flag are globals that outlive this test; delete alone would leave
    // the pointer dangling.
    delete FertigungsTestWindow;
    FertigungsTestWindow = nullptr;
    fertigungstest_aktiv = false;
}

TEST(MainWindowTexte, LanguageFileErrorMessages)
{
    EXPECT_EQ(DataFlashFehlerText(0), QString());
    EXPECT_EQ(DataFlashFehlerText(1), "DataFlash\nToo many texts\nCount: T999_TEXTE_MAX\nMore than 1500");
    EXPECT_EQ(DataFlashFehlerText(2), "DataFlash\nInit Error\nSW: 25/24  Spr-Vers: QZM/KUNDE  100 /  104");
    EXPECT_EQ(DataFlashFehlerText(3), "DataFlash\nWrong Version\nSW: 25/24  Spr-Vers:  104");
    // A code without a message gives empty text, as 0 does; QString's == treats null and empty
    // alike.
    EXPECT_EQ(DataFlashFehlerText(9), QString());
}
