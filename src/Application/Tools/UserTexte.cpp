#include "Application/Tools/UserTexte.h"

#include "Application/Tools/Systemdienste.h"

#include "Application/Regler/Sprachen.h"
#include "platform/CommandRunner.h"
#include "platform/DevicePath.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

std::atomic<UserTexte *> Bezeichnung{nullptr};

namespace {

QString ordner()
{
    return platform::applicationDir() + QStringLiteral("/public/");
}

// First line of a text and a blank: the start of every default label.
QString praefix(int textId)
{
    return sFkt_DfText(textId, DF_ERSTE_ZEILE) + QLatin1Char(' ');
}

} // namespace

void UserTexte::LadeUserTexte()
{
    BezeichnungTextListe.clear();
    QFile f(ordner() + QStringLiteral("UserTexte.bin"));
    const bool offen = f.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream s(&f);
    auto naechsteZeile = [&]() { return offen ? s.readLine().trimmed() : QString(); };

    const QString kreis = praefix(T1329_KreisX);
    for (int n = 1; n <= ANZ_KREISE; ++n) {
        const QString zeile = naechsteZeile();
        BezeichnungTextListe.append(zeile.isEmpty() ? kreis + QString::number(n) : zeile);
    }
    const QString board = praefix(T1330_WV_Board);
    for (int n = 1; n <= ANZ_BOARDS; ++n) {
        const QString zeile = naechsteZeile();
        BezeichnungTextListe.append(zeile.isEmpty() ? board + QString::number(n) : zeile);
    }
}

bool UserTexte::SaveBezeichnungToFlash()
{
    const QString dir = ordner();
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("UserTexte.bin"));
    if (!f.open(QIODevice::ReadWrite))
        return false;
    f.resize(0);
    {
        QTextStream s(&f);
        for (QString zeile : qAsConst(BezeichnungTextListe)) {
            // A line break inside a label would shift every later line.
            zeile.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            s << zeile << "\r\n";
        }
    }
    f.close();
    // The labels are the operator's: flush them to the medium now.
    SyncFlash();
    return true;
}
