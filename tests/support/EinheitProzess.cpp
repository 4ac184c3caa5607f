#include "support/EinheitProzess.h"

#include <QProcessEnvironment>

bool StarteEinheit(QProcess &unit, const QString &wurzel)
{
    const QString bauOrdner = qEnvironmentVariable("ZRP2_BUILD_DIR");
    if (bauOrdner.isEmpty())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZRP2_ROOT", wurzel);
    unit.setProcessEnvironment(env);
    unit.setProcessChannelMode(QProcess::SeparateChannels);
    unit.start(bauOrdner + "/bin/ZRP2", {});
    return unit.waitForStarted(10000);
}
