// TEMPORARY stand-ins for what the alarm code uses of modules built
// elsewhere. Removed when those modules are merged.
#include "Application/Anzeigen/FrageNachbarn.h"
#include "Application/Regler/AlarmNachbarn.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPaintEvent>

NodeProcess *proc = nullptr;

namespace {
QMutex tempMutex;
std::vector<int> setAufrufe;
std::vector<int> resetAufrufe;
QHash<int, QString> texte;
std::atomic<T_UNSIGNED8> statusErr[16];
} // namespace

void NodeProcess::SetAlarm(int AlarmIndex)
{
    QMutexLocker lock(&tempMutex);
    setAufrufe.push_back(AlarmIndex);
}

void NodeProcess::ReSetAlarm(int AlarmIndex)
{
    QMutexLocker lock(&tempMutex);
    resetAufrufe.push_back(AlarmIndex);
}

std::vector<int> TEMP_NodeSetAlarmAufrufe()
{
    QMutexLocker lock(&tempMutex);
    return setAufrufe;
}

std::vector<int> TEMP_NodeReSetAlarmAufrufe()
{
    QMutexLocker lock(&tempMutex);
    return resetAufrufe;
}

void TEMP_NodeAufrufeLoeschen()
{
    QMutexLocker lock(&tempMutex);
    setAufrufe.clear();
    resetAufrufe.clear();
}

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

std::atomic<bool> bResetSTB{false};
std::atomic<bool> status_lock_stb{false};
std::atomic<T_UNSIGNED16> u16SonderBefehl[1];
std::atomic<T_UNSIGNED16> u16SonderBefehlWV[2];
std::atomic<bool> ses_ein_flag{false};

std::atomic<T_UNSIGNED8> &rz_status_err(int zone)
{
    return statusErr[(zone >= 0 && zone < 16) ? zone : 0];
}

ButtonSimple::ButtonSimple(int x, int y, int width, int height, QWidget *parent) : QPushButton(parent)
{
    setGeometry(x, y, width, height);
    setStyleSheet(QStringLiteral("border: none;"));
}

void ButtonSimple::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor farbe = isDown() ? QColor(Qt::white) : ButtonFarbe;
    p.setPen(farbe);
    p.setBrush(farbe);
    p.drawRoundedRect(rect(), 5, 5);
    const int w = width(), h = height();
    if (!(StatusEcke & 0x1)) p.drawRect(0, 0, 5, 5);
    if (!(StatusEcke & 0x2)) p.drawRect(w - 5, 0, 5, 5);
    if (!(StatusEcke & 0x4)) p.drawRect(0, h - 5, 5, 5);
    if (!(StatusEcke & 0x8)) p.drawRect(w - 5, h - 5, 5, 5);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(ButtonFontSize ? ButtonFontSize : 30);
    p.setFont(f);
    p.setPen(isDown() ? Qt::black : Qt::white);
    p.drawText(QRect(0, 5, w, h - 5), Qt::AlignCenter, text());
}
