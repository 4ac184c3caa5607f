/*
 * Turns operator text into file names by whitelisting characters and probing the folder for a free
 * name, and separately checks that a given name stays inside its folder.
 */
#include "Application/PC/DateiNamen.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool ErlaubtImNamen(QChar c)
{
    // Compares ASCII ranges, not Unicode letter classes, so "ä" is refused too.
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u' ' ||
           u == u'_' || u == u'-';
}

// Past this many taken names the folder is not in a state to add more.
constexpr int MAX_NUMMER = 1000;

} // namespace

QString sFkt_BeschreibungBereinigt(const QString &Beschreibung)
{
    QString text;
    text.reserve(Beschreibung.size());
    for (const QChar c : Beschreibung) {
        if (c.category() != QChar::Other_Control)
            text.append(c);
    }
    return text;
}

QString sFkt_DateiNamensStamm(const QString &Beschreibung)
{
    // Cutting first and then replacing one for one keeps the length: "Öl/Wasser" gives "_l_Was",
    // and an empty description gives an empty stem.
    QString stamm = Beschreibung.left(DATEINAME_ZEICHEN);
    for (QChar &c : stamm) {
        if (!ErlaubtImNamen(c))
            c = QLatin1Char('_');
    }
    return stamm;
}

QString sFkt_NeuerDateiName(const QString &Ordner, const QString &Beschreibung, const QDateTime &Zeit,
                            const QString &Endung)
{
    const QString basis = sFkt_DateiNamensStamm(Beschreibung) + Zeit.toString(QStringLiteral("yyMMddhhmm"));
    const QDir ordner(Ordner);
    for (int n = 1; n <= MAX_NUMMER; ++n) {
        const QString name = n == 1 ? basis + Endung : basis + QStringLiteral("_%1").arg(n) + Endung;
        const QFileInfo info(ordner.filePath(name));
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // count that name as taken.
        if (!info.exists() && !info.isSymLink())
            return name;
    }
    return QString();
}

bool bFkt_DateiImOrdner(const QString &Ordner, const QString &Name)
{
    if (Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String("..") ||
        Name.contains(QLatin1Char('/')) || Name.contains(QChar(0)))
        return false;
    const QString ordner = QDir(Ordner).canonicalPath();
    if (ordner.isEmpty())
        return false;
    const QFileInfo info(ordner + QLatin1Char('/') + Name);
    if (!info.exists() && !info.isSymLink())
        return true; // a new file directly in the folder
    // Empty for a dangling link, which is thus refused; a link passes only if its target lies
    // directly in this folder, not in a subfolder.
    const QString ziel = info.canonicalFilePath();
    return !ziel.isEmpty() && QFileInfo(ziel).absolutePath() == ordner;
}
