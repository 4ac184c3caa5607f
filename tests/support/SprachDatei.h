#pragma once
// Language files for tests: built from texts in memory, or patched in place
// with the CRCs made right again, so that exactly one check of the reader
// is hit.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct TestSprache {
    QString name;        // the language's own name
    QStringList texte;   // text of id 0, 1, ...
};

// A well-formed file: versions 100 and 104, the languages in order.
QByteArray baueSprachDatei(const QVector<TestSprache> &sprachen, quint32 versionKunde = 104);

// Little-endian 32-bit field at OFFSET.
quint32 leseU32(const QByteArray &datei, int offset);
void setzeU32(QByteArray &datei, int offset, quint32 wert);
// Offset of field FELD (4, 8, 12 or 16) of language-list entry SPRACHE.
int listenFeld(int sprache, int feld);
// Recomputes the header CRC and the index CRC of every listed language.
void korrigiereCrcs(QByteArray &datei);

// Installs a one-language file with TEXTE (id -> text, every other id empty)
// as DataFlash.bin in the application directory of the current host root
// and loads it, so that the text lookup gives exactly these texts.
#include <QMap>
void ladeTestTexte(const QMap<int, QString> &texte);
