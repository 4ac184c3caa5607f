// Run by ctest in the sanitizer builds: the process the test starts writes
// a sanitizer report of the kind ZRP2_FEHLERART names (tests/tsan/Fehler.cpp)
// and ends, and the test asks for nothing more. The test must fail with
// that report (tests/support/SanitizerBerichte.h): ctest passes it only on
// that failure.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

TEST(SanitizerBericht, EinesGestartetenProzessesLaesstDenTestScheitern)
{
    const QString art = qEnvironmentVariable("ZRP2_FEHLERART");
    ASSERT_FALSE(art.isEmpty()) << "ZRP2_FEHLERART names the kind of fault";
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    // The test builds switch leak reports off; the last option counts.
    if (art == QLatin1String("leck"))
        umgebung.insert(QStringLiteral("ASAN_OPTIONS"),
                        umgebung.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=1"));
    QProcess kind;
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::ForwardedChannels);
    kind.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sanitizer-fehler"), {art});
    ASSERT_TRUE(kind.waitForFinished(60000)) << kind.errorString().toStdString();
}
