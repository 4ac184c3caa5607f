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

// The default of entry N (circuits 1..16, then boards 1 and 2) made with
// the words KREIS and BOARD.
QString vorgabe(int n, const QString &kreis, const QString &board)
{
    return n < UserTexte::ANZ_KREISE ? kreis + QString::number(n + 1)
                                     : board + QString::number(n - UserTexte::ANZ_KREISE + 1);
}

} // namespace

void UserTexte::LadeUserTexte()
{
    BezeichnungTextListe.clear();
    vorgaben_.clear();
    QFile f(ordner() + QStringLiteral("UserTexte.bin"));
    const bool offen = f.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream s(&f);
    auto naechsteZeile = [&]() { return offen ? s.readLine().trimmed() : QString(); };

    kreisWort_ = praefix(T1329_KreisX);
    boardWort_ = praefix(T1330_WV_Board);
    for (int n = 0; n < ANZ_TEXTE; ++n) {
        const QString zeile = naechsteZeile();
        const QString v = vorgabe(n, kreisWort_, boardWort_);
        BezeichnungTextListe.append(zeile.isEmpty() ? v : zeile);
        vorgaben_.append(zeile.isEmpty() ? v : QString());
    }
}

bool UserTexte::IstVorgabe(int n) const
{
    return n >= 0 && n < vorgaben_.size() && n < BezeichnungTextListe.size() && !vorgaben_[n].isEmpty() &&
           BezeichnungTextListe[n] == vorgaben_[n];
}

void UserTexte::FolgeSprache()
{
    const QString kreis = praefix(T1329_KreisX);
    const QString board = praefix(T1330_WV_Board);
    if (kreis == kreisWort_ && board == boardWort_)
        return;
    for (int n = 0; n < vorgaben_.size(); ++n) {
        if (!IstVorgabe(n))
            continue;
        vorgaben_[n] = vorgabe(n, kreis, board);
        BezeichnungTextListe[n] = vorgaben_[n];
    }
    kreisWort_ = kreis;
    boardWort_ = board;
}

QString UserTexte::Text(int n)
{
    FolgeSprache();
    return n >= 0 && n < BezeichnungTextListe.size() ? BezeichnungTextListe[n] : QString();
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
        for (int n = 0; n < BezeichnungTextListe.size(); ++n) {
            // A default is written as an empty line: loaded, it is the
            // default again, in the language of then.
            QString zeile = IstVorgabe(n) ? QString() : BezeichnungTextListe[n];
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
