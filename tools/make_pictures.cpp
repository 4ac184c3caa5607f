// Draws the pictures of the screens at build time: every row of the picture
// lists (data/images/*.tsv, one per screen family: resource name, width,
// height) becomes one PNG of exactly that size, and a resource file lists
// them under their names. Flat keys in the unit's palette with vector
// glyphs (tools/bilder/); no text, so the pictures do not depend on the
// fonts of the build machine.
//
//   make-pictures --out DIR --qrc FILE.qrc LIST.tsv [LIST.tsv ...]
//
// A name the tool cannot draw, a name listed twice, a bad size or a failed
// write ends it with an error, so the build fails rather than ship a
// missing picture.
#include "bilder/Zeichnen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

int Fehler(const QString &text)
{
    std::fprintf(stderr, "make-pictures: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString ausgabe, qrc;
    QStringList listen;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            ausgabe = args[++i];
        else if (args[i] == QLatin1String("--qrc") && i + 1 < args.size())
            qrc = args[++i];
        else
            listen << args[i];
    }
    if (listen.isEmpty() || ausgabe.isEmpty() || qrc.isEmpty()) {
        std::fprintf(stderr, "usage: make-pictures --out DIR --qrc FILE.qrc LIST.tsv [LIST.tsv ...]\n");
        return 2;
    }
    QString eintraege;
    QSet<QString> gesehen;
    for (const QString &liste : listen) {
        QFile f(liste);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return Fehler(QStringLiteral("cannot read %1").arg(liste));
        QTextStream in(&f);
        int zeile = 0;
        while (!in.atEnd()) {
            const QString text = in.readLine();
            ++zeile;
            if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            const QStringList teile = text.split(QLatin1Char('\t'));
            bool okB = false, okH = false;
            const int b = teile.value(1).toInt(&okB), h = teile.value(2).toInt(&okH);
            if (teile.size() != 3 || !okB || !okH || b < 1 || h < 1 || b > 800 || h > 480)
                return Fehler(QStringLiteral("%1:%2: expected name, width, height").arg(liste).arg(zeile));
            const QString name = teile[0];
            if (gesehen.contains(name))
                return Fehler(QStringLiteral("%1:%2: %3 is listed twice").arg(liste).arg(zeile).arg(name));
            gesehen.insert(name);
            const auto it = bilder::AlleZeichner().find(name);
            if (it == bilder::AlleZeichner().end())
                return Fehler(QStringLiteral("%1:%2: no drawing for %3").arg(liste).arg(zeile).arg(name));
            QImage bild(b, h, QImage::Format_ARGB32_Premultiplied);
            bild.fill(Qt::transparent);
            {
                QPainter p(&bild);
                p.setRenderHint(QPainter::Antialiasing);
                it->second(p, QSizeF(b, h));
            }
            const QString datei = QDir(ausgabe).filePath(name + QStringLiteral(".png"));
            QDir().mkpath(QFileInfo(datei).path());
            if (!bild.save(datei, "PNG"))
                return Fehler(QStringLiteral("cannot write %1").arg(datei));
            eintraege +=
                QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(name, QFileInfo(datei).absoluteFilePath());
        }
    }
    QFile aus(qrc);
    if (!aus.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return Fehler(QStringLiteral("cannot write %1").arg(qrc));
    const QByteArray inhalt =
        (QStringLiteral("<RCC>\n  <qresource prefix=\"/\">\n") + eintraege + QStringLiteral("  </qresource>\n</RCC>\n"))
            .toUtf8();
    return aus.write(inhalt) == inhalt.size() ? 0 : Fehler(QStringLiteral("cannot write %1").arg(qrc));
}
