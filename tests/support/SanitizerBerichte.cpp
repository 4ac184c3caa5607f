#include "support/SanitizerBerichte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The lines that open a report, or end a process with a sanitizer's
// failure, of any sanitizer: its error, warning or fatal line ("ERROR:
// ThreadSanitizer: SEGV", "ERROR: AddressSanitizer: heap-buffer-overflow",
// "ERROR: LeakSanitizer: detected memory leaks", "WARNING:
// ThreadSanitizer: data race", "FATAL: ThreadSanitizer: unexpected memory
// mapping"), a deadly signal, its summary, a thread or program that ends
// with ThreadSanitizer's ignores left on, LeakSanitizer's fatal error, and
// UBSan's "runtime error:". Other lines a sanitizer writes (notes on its
// own set-up, the suppressions it matched) fail nothing.
const QRegularExpression &BerichtAnfang()
{
    static const QRegularExpression anfang(
        QStringLiteral("(ERROR|WARNING|FATAL): [A-Za-z]*Sanitizer|Sanitizer:DEADLYSIGNAL|SUMMARY: [A-Za-z]*Sanitizer"
                       "|Sanitizer: (main thread|thread T[0-9]+ .*) finished with ignores enabled"
                       "|Sanitizer has encountered a fatal error|runtime error:"));
    return anfang;
}

struct Berichte {
    QTemporaryDir ordner;
    // How much of each file has been looked at.
    std::map<QString, qint64> gelesen;
};

// Removed with its folder when the program ends.
std::unique_ptr<Berichte> berichte;

// Adds "log_path" to the options of SANITIZER in the environment that
// child processes inherit; this process read its own at its start.
void LeiteUm(const char *sanitizer, const QString &praefix)
{
    QByteArray optionen = qgetenv(sanitizer);
    if (!optionen.isEmpty())
        optionen += ':';
    optionen += "log_path=" + QFile::encodeName(praefix);
    qputenv(sanitizer, optionen);
}

class PruefeNachJedemTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        const std::string neu = NeueSanitizerBerichte();
        if (!neu.empty())
            ADD_FAILURE() << neu;
    }
};

} // namespace

void PruefeSanitizerBerichteDerKinder()
{
    berichte = std::make_unique<Berichte>();
    if (!berichte->ordner.isValid()) {
        std::fprintf(stderr, "no folder for the sanitizer reports of started processes: %s\n",
                     qPrintable(berichte->ordner.errorString()));
        std::exit(1);
    }
    // The sanitizers split options at ':', so the folder may not hold one.
    const QString praefix = berichte->ordner.filePath(QStringLiteral("bericht"));
    if (praefix.contains(QLatin1Char(':'))) {
        std::fprintf(stderr, "the folder for sanitizer reports holds a ':': %s\n", qPrintable(praefix));
        std::exit(1);
    }
    for (const char *sanitizer : {"TSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
        LeiteUm(sanitizer, praefix);
    // Appended last, called first at a test's end (gtest calls the listeners
    // in reverse there): the failure comes before the test's result is
    // printed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new PruefeNachJedemTest);
}

std::string NeueSanitizerBerichte()
{
    if (!berichte)
        return {};
    std::string meldung;
    const QDir ordner(berichte->ordner.path());
    for (const QFileInfo &datei : ordner.entryInfoList(QDir::Files, QDir::Name)) {
        qint64 &gelesen = berichte->gelesen[datei.fileName()];
        QFile f(datei.filePath());
        if (datei.size() <= gelesen || !f.open(QIODevice::ReadOnly) || !f.seek(gelesen))
            continue;
        const QByteArray neu = f.readAll();
        gelesen += neu.size();
        if (!QString::fromLocal8Bit(neu).contains(BerichtAnfang()))
            continue;
        // The file is named after the writing process: bericht.<pid>.
        meldung += "a process this test started wrote a sanitizer report (" + datei.fileName().toStdString()
            + "):\n" + neu.toStdString() + "\n";
    }
    return meldung;
}
