// Builds the unit's text data from data/texte.tsv:
//   --header FILE     the enumeration eDFTexte of every named text id
//   --dataflash FILE  the language file DataFlash.bin (German language 0,
//                     English language 1)
//
//   make-dataflash --texts data/texte.tsv --header eDFTexte.h --dataflash DataFlash.bin
//
// Table rows: id<TAB>enumerator<TAB>German<TAB>English; "\n" in a text is a
// line break. Ids 0 to 1499 go into the language file, ids 2000 to 2059 are
// built into the program and carry no text. A table that cannot be encoded
// (bad row, duplicate id or enumerator, text over 1400 bytes) is refused
// with the line that is wrong, and nothing is written.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int MAX_FILE_TEXTS = 1500;
constexpr int FIRST_BUILT_IN = 2000;
constexpr int LAST_BUILT_IN = 2059;
constexpr int MAX_TEXT_BYTES = 1400;
constexpr quint32 VERSION_BASE = 100;
constexpr quint32 VERSION_TEXTS = 104;
constexpr int HEADER_FIXED = 36;
constexpr int LIST_ENTRY = 20;

struct TextRow {
    int id = 0;
    QString name;
    QString de;
    QString en;
};

struct Language {
    QString ownName;
    QString TextRow::*column;
};
const Language languages[] = {
    {QStringLiteral("Deutsch"), &TextRow::de},
    {QStringLiteral("English"), &TextRow::en},
};

QString unescape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size() && s[i + 1] == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool readTable(const QString &path, QVector<TextRow> &rows, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": cannot open");
        return false;
    }
    static const QRegularExpression enumerator(QStringLiteral("^T\\w+$"));
    QSet<int> ids;
    QSet<QString> names;
    int lineNo = 0;
    while (!f.atEnd()) {
        ++lineNo;
        QByteArray raw = f.readLine();
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString where = QStringLiteral("%1:%2: ").arg(path).arg(lineNo);
        const QString line = QString::fromUtf8(raw);
        if (line.contains(QChar(QChar::ReplacementCharacter)) || line.toUtf8() != raw) {
            error = where + QStringLiteral("not valid UTF-8");
            return false;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        bool ok = false;
        TextRow r;
        r.id = cols.value(0).toInt(&ok);
        if (!ok || cols.size() < 2 || cols.size() > 4) {
            error = where + QStringLiteral("expected id<TAB>enumerator<TAB>German<TAB>English");
            return false;
        }
        const bool builtIn = r.id >= FIRST_BUILT_IN && r.id <= LAST_BUILT_IN;
        if (!builtIn && (r.id < 0 || r.id >= MAX_FILE_TEXTS)) {
            error = where + QStringLiteral("id %1 outside 0..%2 and %3..%4")
                                .arg(r.id).arg(MAX_FILE_TEXTS - 1).arg(FIRST_BUILT_IN).arg(LAST_BUILT_IN);
            return false;
        }
        if (ids.contains(r.id)) {
            error = where + QStringLiteral("duplicate id %1").arg(r.id);
            return false;
        }
        ids.insert(r.id);
        r.name = cols.value(1);
        if (!r.name.isEmpty()) {
            if (!enumerator.match(r.name).hasMatch()) {
                error = where + QStringLiteral("enumerator \"%1\" is not a T... name").arg(r.name);
                return false;
            }
            if (names.contains(r.name)) {
                error = where + QStringLiteral("duplicate enumerator %1").arg(r.name);
                return false;
            }
            names.insert(r.name);
        }
        r.de = unescape(cols.value(2));
        r.en = unescape(cols.value(3));
        if (builtIn && (!r.de.isEmpty() || !r.en.isEmpty())) {
            error = where + QStringLiteral("id %1 is built into the program and takes no text").arg(r.id);
            return false;
        }
        for (const QString *t : {&r.de, &r.en}) {
            const int bytes = t->size() * 2;
            if (bytes > MAX_TEXT_BYTES) {
                error = where + QStringLiteral("text of id %1 has %2 bytes in UTF-16, at most %3 fit")
                                    .arg(r.id).arg(bytes).arg(MAX_TEXT_BYTES);
                return false;
            }
        }
        rows.push_back(r);
    }
    return true;
}

// Writes DATA to PATH unless the file already holds it (keeps the time
// stamp, so that nothing depending on it is rebuilt).
bool writeIfChanged(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.exists() && f.open(QIODevice::ReadOnly) && f.readAll() == data)
        return true;
    f.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

QByteArray makeHeader(const QVector<TextRow> &rows)
{
    QString out;
    QTextStream s(&out);
    s << "#pragma once\n// Generated by make-dataflash from data/texte.tsv: do not edit.\n"
         "// Every user-visible text has one of these ids.\n\n"
         "enum eDFTexte : int {\n";
    for (const TextRow &r : rows) {
        if (!r.name.isEmpty())
            s << "    " << r.name << " = " << r.id << ",\n";
    }
    s << "};\n";
    s.flush();
    return out.toUtf8();
}

quint16 crc16Arc(const char *p, int n)
{
    quint16 crc = 0;
    for (int i = 0; i < n; ++i) {
        crc ^= quint8(p[i]);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

void putU32(QByteArray &a, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, a.data() + offset);
}

QByteArray utf16le(const QString &s)
{
    QByteArray b(s.size() * 2, '\0');
    for (int i = 0; i < s.size(); ++i)
        qToLittleEndian<quint16>(s[i].unicode(), b.data() + 2 * i);
    return b;
}

// The language file: header and language list, the own names, one index per
// language, then the texts.
QByteArray makeDataFlash(const QVector<TextRow> &rows)
{
    int count = 0;
    for (const TextRow &r : rows) {
        if (r.id < MAX_FILE_TEXTS)
            count = qMax(count, r.id + 1);
    }
    const int nLang = int(sizeof(languages) / sizeof(languages[0]));
    const int headerSize = HEADER_FIXED + LIST_ENTRY * nLang;
    QByteArray file(headerSize, '\0');
    putU32(file, 4, VERSION_BASE);
    putU32(file, 8, VERSION_TEXTS);
    putU32(file, 28, quint32(count));
    putU32(file, 32, quint32(nLang));

    QVector<int> indexAt(nLang);
    for (int l = 0; l < nLang; ++l) {
        const QByteArray name = utf16le(languages[l].ownName);
        const int entry = HEADER_FIXED + LIST_ENTRY * l;
        putU32(file, entry + 4, quint32(name.size()));
        putU32(file, entry + 8, quint32(file.size()));
        file += name;
    }
    for (int l = 0; l < nLang; ++l) {
        indexAt[l] = file.size();
        file += QByteArray(count * 8, '\0');
    }
    for (int l = 0; l < nLang; ++l) {
        for (const TextRow &r : rows) {
            if (r.id >= MAX_FILE_TEXTS)
                continue;
            const QByteArray text = utf16le(r.*(languages[l].column));
            putU32(file, indexAt[l] + 8 * r.id, quint32(text.size()));
            putU32(file, indexAt[l] + 8 * r.id + 4, quint32(file.size()));
            file += text;
        }
        const int entry = HEADER_FIXED + LIST_ENTRY * l;
        putU32(file, entry + 12, quint32(indexAt[l]));
        putU32(file, entry + 16, crc16Arc(file.constData() + indexAt[l], count * 8));
    }
    putU32(file, 0, crc16Arc(file.constData() + 4, headerSize - 4));
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString texts, header, dataflash;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--texts"))
            texts = args[i + 1];
        else if (args[i] == QLatin1String("--header"))
            header = args[i + 1];
        else if (args[i] == QLatin1String("--dataflash"))
            dataflash = args[i + 1];
    }
    if (texts.isEmpty()) {
        std::fprintf(stderr, "usage: make-dataflash --texts FILE [--header FILE] [--dataflash FILE]\n");
        return 2;
    }
    QVector<TextRow> rows;
    QString error;
    if (!readTable(texts, rows, error)) {
        std::fprintf(stderr, "make-dataflash: %s\n", qPrintable(error));
        return 1;
    }
    if (!header.isEmpty() && !writeIfChanged(header, makeHeader(rows))) {
        std::fprintf(stderr, "make-dataflash: %s: cannot write\n", qPrintable(header));
        return 1;
    }
    if (!dataflash.isEmpty() && !writeIfChanged(dataflash, makeDataFlash(rows))) {
        std::fprintf(stderr, "make-dataflash: %s: cannot write\n", qPrintable(dataflash));
        return 1;
    }
    return 0;
}
