// TEMPORARY stand-ins for what the alarm code uses of modules built
// elsewhere. Removed when those modules are merged.
#include "Application/Regler/AlarmNachbarn.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex tempMutex;
QHash<int, QString> texte;
std::atomic<T_UNSIGNED8> statusErr[16];
} // namespace

void TEMP_SetzeText(int id, const QString &text)
{
    QMutexLocker lock(&tempMutex);
    texte.insert(id, text);
}

void vFkt_GetDfString16(T_UNSIGNED16 *pStr, T_INTEGER32 i32_Index, T_INTEGER32 EinZeilig)
{
    QString s;
    {
        QMutexLocker lock(&tempMutex);
        s = texte.value(int(i32_Index), QString::number(i32_Index));
    }
    if (EinZeilig == 1)
        s = s.section(QLatin1Char('\n'), 0, 0);
    else if (EinZeilig == 2)
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.truncate(700);
    for (int i = 0; i < s.size(); ++i)
        pStr[i] = s.at(i).unicode();
    pStr[s.size()] = 0;
}

void e2_dat_kontrolle(T_INTEGER16, T_INTEGER16) {}
T_BOOL earom_to_ram(T_INTEGER16, T_INTEGER16) { return FALSE; }


std::atomic<T_UNSIGNED8> &rz_status_err(int zone)
{
    return statusErr[(zone >= 0 && zone < 16) ? zone : 0];
}

