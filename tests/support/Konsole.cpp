#include "support/Konsole.h"

#include "support/Verbinden.h"
#include "support/Warte.h"

#include <QElapsedTimer>
#include <QLocalSocket>

QByteArray KonsolenAntwort(QLocalSocket &s, int ms, bool ereignisse)
{
    QByteArray antwort;
    // An error answer is one line "error: ..."; a word "error" inside an
    // answer (a log shown) does not end it.
    auto ganz = [&] {
        return antwort.endsWith("ok\n")
               || (antwort.endsWith('\n') && antwort.mid(antwort.lastIndexOf('\n', -2) + 1).startsWith("error:"));
    };
    auto weg = [&] { return s.state() != QLocalSocket::ConnectedState && s.bytesAvailable() == 0; };
    if (ereignisse) {
        Warte(
            [&] {
                antwort += s.readAll();
                return ganz() || weg();
            },
            ms);
    } else {
        QElapsedTimer t;
        t.start();
        while (!ganz() && t.elapsed() < ms) {
            if (s.waitForReadyRead(100))
                antwort += s.readAll();
            else if (weg())
                break;
        }
    }
    return ganz() ? antwort : QByteArray();
}

QByteArray KonsolenBefehl(const QString &pfad, const QByteArray &zeile, int ms, bool ereignisse)
{
    QLocalSocket s;
    if (!VerbindeLokal(s, pfad, ms, nullptr, ereignisse))
        return QByteArray();
    s.write(zeile + '\n');
    s.flush();
    return KonsolenAntwort(s, ms, ereignisse);
}
