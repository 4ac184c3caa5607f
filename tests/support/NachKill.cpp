#include "support/NachKill.h"

#include "Application/Regler/Drpara.h"
#include "Application/Tools/nodenet.h"

#include <QRegularExpression>

#include <set>

namespace {

// The name the load's report gives parameter INDEX of zone 0: its public
// id in the companion's lists, else "Parameter INDEX".
QString berichtsName(T_INTEGER16 index)
{
    for (const NodeParameterListe &t : NodeParameterListen)
        for (int i = 0; i < t.anzahl; ++i)
            if (t.zeilen[i].ParamIndex == index)
                return QString::fromLatin1(t.zeilen[i].id);
    return QStringLiteral("Parameter %1").arg(index);
}

} // namespace

const std::vector<T_INTEGER16> &EigenstaendigeParameter()
{
    static const std::vector<T_INTEGER16> p{TIMER_LOW, TIMER_HIGH, AL_SERVICE_TIMER_LOW,
                                            AL_SERVICE_TIMER_HIGH, PUMPE_TIMER_LOW, PUMPE_TIMER_HIGH,
                                            LOGBUCH_ZEIGER};
    return p;
}

bool EigenesWortZerrissen(const QString &zeile)
{
    static const QRegularExpression bericht(QStringLiteral(
        R"(Parameter beim Laden geaendert: \d+ (.+): Tripel (-?\d+) \| (-?\d+) \| (-?\d+) -> (-?\d+)\s*"?\s*$)"));
    const QRegularExpressionMatch m = bericht.match(zeile);
    if (!m.hasMatch())
        return false;
    bool eigenes = false;
    for (T_INTEGER16 p : EigenstaendigeParameter())
        eigenes = eigenes || m.captured(1) == berichtsName(p);
    // The value each word stands for: the value and the copy as they are,
    // the complement inverted. A triple cut in its write holds two values,
    // the one before and the one being written.
    std::set<T_INTEGER16> stehtFuer;
    stehtFuer.insert(static_cast<T_INTEGER16>(m.captured(2).toInt()));
    stehtFuer.insert(static_cast<T_INTEGER16>(m.captured(3).toInt()));
    stehtFuer.insert(static_cast<T_INTEGER16>(~m.captured(4).toInt()));
    return eigenes && stehtFuer.size() == 2 && stehtFuer.count(static_cast<T_INTEGER16>(m.captured(5).toInt())) == 1;
}
