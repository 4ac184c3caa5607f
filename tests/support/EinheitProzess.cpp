#include "support/EinheitProzess.h"

#include <QProcessEnvironment>

bool StarteEinheit(QProcess &unit, const QString &wurzel, const QString &anzeige)
{
    const QString bauOrdner = qEnvironmentVariable("ZRP2_BUILD_DIR");
    if (bauOrdner.isEmpty())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (anzeige.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_XCB_GL_INTEGRATION", "none");
        env.insert("DISPLAY", anzeige);
    }
    env.insert("ZRP2_ROOT", wurzel);
    unit.setProcessEnvironment(env);
    unit.setProcessChannelMode(QProcess::SeparateChannels);
    unit.start(bauOrdner + "/bin/ZRP2", {});
    return unit.waitForStarted(10000);
}
