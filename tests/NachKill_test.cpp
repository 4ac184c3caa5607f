// The one repair a start after a kill may report (tests/support/NachKill):
// a word that moves on its own, cut between its triple's word writes. The
// kill tables let that line pass; every other repair must still fail them.
#include "support/NachKill.h"

#include <gtest/gtest.h>

TEST(NachKill, OnlyAWordThatMovesOnItsOwnCutBetweenItsWordWritesPasses)
{
    const QString vor = QStringLiteral(R"(Log "21:47:17.553" "Parameter beim Laden geaendert: 2210 )");
    const struct {
        const char *zeile;
        bool durch;
    } faelle[] = {
        // The alarm log's index 3 -> 4: value and complement written, the copy not.
        {R"(Parameter 360: Tripel 4 | 3 | -5 -> 4")", true},
        // Only the value written: the copy and complement still give 3.
        {R"(Parameter 360: Tripel 4 | 3 | -4 -> 3")", true},
        // Repaired to a value the triple does not name.
        {R"(Parameter 360: Tripel 4 | 3 | -5 -> 0")", false},
        // Three values: no single cut gives that.
        {R"(Parameter 360: Tripel 4 | 3 | -8 -> 4")", false},
        // A set point is kept whole by its set, never cut this way.
        {R"(SOLLWERT1: Tripel 86 | 30 | -87 -> 86")", false},
        // Not a triple's repair at all.
        {R"(Parameter 360: Version 4 -> 3")", false},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(EigenesWortZerrissen(vor + QString::fromLatin1(f.zeile)), f.durch) << f.zeile;
    EXPECT_FALSE(EigenesWortZerrissen(QStringLiteral("Tripel 4 | 3 | -5 -> 4")));
}
