/*
 * Assembles a language file in memory: a 36-byte header, one 20-byte list entry for each language,
 * then for each its name, its text index and its texts. Offsets are filled in as the data is
 * appended, and the CRCs are computed last. A test can patch a field afterwards and have the CRCs
 * recomputed, or install the file and load it.
 */
#include "support/SprachDatei.h"

#include "Application/Regler/Sprachen.h"

#include <QtEndian>

#include <algorithm>

quint32 leseU32(const QByteArray &datei, int offset)
{
    return qFromLittleEndian<quint32>(datei.constData() + offset);
}

void setzeU32(QByteArray &datei, int offset, quint32 wert)
{
    qToLittleEndian<quint32>(wert, datei.data() + offset);
}

int listenFeld(int sprache, int feld)
{
    // Field 12 of entry 1 lies at 36 + 20 + 12 = 68.
    return 36 + 20 * sprache + feld;
}

void korrigiereCrcs(QByteArray &datei)
{
    const quint32 texte = leseU32(datei, 28);
    // The count comes from the file and may be patched, so it is capped.
    const int n = int(std::min<quint32>(leseU32(datei, 32), DF_MAX_SPRACHEN));
    for (int l = 0; l < n; ++l) {
        const quint32 index = leseU32(datei, listenFeld(l, 12));
        const qint64 laenge = qint64(texte) * 8;
        // In 64 bits, as a patched count times 8 can exceed 32. An index reaching past the end
        // keeps its old CRC.
        if (qint64(index) + laenge <= qint64(datei.size()))
            setzeU32(datei, listenFeld(l, 16), u16Fkt_Crc16Arc(datei.constData() + index, quint32(laenge)));
    }
    // Must come last: it covers the list with the index CRCs just set. With one language these are
    // bytes 4 to 55.
    setzeU32(datei, 0, u16Fkt_Crc16Arc(datei.constData() + 4, quint32(36 + 20 * n - 4)));
}

QByteArray baueSprachDatei(const QVector<TestSprache> &sprachen, quint32 versionKunde)
{
    // All languages share one text count, the largest; missing texts keep length and offset 0.
    int anzahl = 0;
    for (const TestSprache &s : sprachen)
        anzahl = std::max(anzahl, int(s.texte.size()));
    const int n = int(sprachen.size());
    QByteArray datei(36 + 20 * n, '\0');
    setzeU32(datei, 4, 100);
    setzeU32(datei, 8, versionKunde);
    setzeU32(datei, 28, quint32(anzahl));
    setzeU32(datei, 32, quint32(n));
    auto utf16 = [](const QString &s) {
        return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
    };
    for (int l = 0; l < n; ++l) {
        const QByteArray name = utf16(sprachen[l].name);
        setzeU32(datei, listenFeld(l, 4), quint32(name.size()));
        setzeU32(datei, listenFeld(l, 8), quint32(datei.size()));
        datei += name;
        const int index = datei.size();
        setzeU32(datei, listenFeld(l, 12), quint32(index));
        // The index is reserved whole before the first text, because each entry stores the offset
        // at which its text gets appended.
        datei += QByteArray(anzahl * 8, '\0');
        for (int id = 0; id < sprachen[l].texte.size(); ++id) {
            const QByteArray text = utf16(sprachen[l].texte[id]);
            setzeU32(datei, index + 8 * id, quint32(text.size()));
            setzeU32(datei, index + 8 * id + 4, quint32(datei.size()));
            datei += text;
        }
    }
    korrigiereCrcs(datei);
    return datei;
}

#include "Application/PC/DataFlash.h"
#include "platform/DevicePath.h"

#include <QFile>

void ladeTestTexte(const QMap<int, QString> &texte)
{
    TestSprache sprache{QStringLiteral("Test"), {}};
    // The map is sorted, so keys 3 and 7 give 8 texts, ids 0 to 7; an empty map still gives one
    // empty text.
    const int anzahl = texte.isEmpty() ? 1 : texte.lastKey() + 1;
    for (int id = 0; id < anzahl; ++id)
        sprache.texte << texte.value(id);
    QFile f(platform::applicationDir() + QStringLiteral("/DataFlash.bin"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(baueSprachDatei({sprache}));
    f.close();
    // The file has to be closed by now, so that buffered bytes are on disk when it is loaded.
    vFkt_ResetSprachen();
    PC_InitDataFlash();
    i32Fkt_InitSprachen(0);
}
