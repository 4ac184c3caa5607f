// Stand-in for the companion's requests until the parameter lists and the
// companion writes are built: the six requests the unit answers are logged
// and get no reply yet; any other request name gets no reply at all.
#include "Application/Tools/Log.h"
#include "Application/Tools/NodeProcess.h"

std::optional<QByteArray> NodeProcess::BearbeiteAnfrage(const QList<QByteArray> &felder)
{
    static const char *const bekannt[] = {"get_param_data", "set_param",     "get_param_metadata",
                                          "set_pumpmode",   "set_thermocouple_type", "set_mode"};
    for (const char *name : bekannt) {
        if (felder[1] == name) {
            LogS(QStringLiteral("Companion request not handled yet: ") + QString::fromLatin1(name));
            break;
        }
    }
    return std::nullopt;
}
