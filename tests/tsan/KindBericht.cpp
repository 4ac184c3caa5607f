// Run by ctest in the sanitizer builds: the process the test starts writes
// a sanitizer report and ends, and the test asks for nothing more. The
// test must fail with that report (tests/support/SanitizerBerichte.h):
// ctest passes it only on that failure.

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

TEST(SanitizerBericht, EinesGestartetenProzessesLaesstDenTestScheitern)
{
    QProcess kind;
    kind.setProcessChannelMode(QProcess::ForwardedChannels);
    kind.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sanitizer-fehler"), QStringList());
    ASSERT_TRUE(kind.waitForFinished(60000)) << kind.errorString().toStdString();
}
