/*
 * Finds the spare-parts file for the selected language and turns its lines into four parallel
 * string lists plus optional captions. The folder is tested before the file is opened, so that a
 * missing folder and a missing list give different results. Nothing is kept between calls: each
 * read opens the file anew and refills the caller's struct.
 */
#include "Application/PC/ErsatzTeilListe.h"

#include "Application/PC/UsbDatei.h"
#include "Application/Regler/Parameter.h"
#include "Application/Tools/Log.h"
#include "platform/DevicePath.h"

#include <QFile>

namespace {

QString ordner() { return platform::applicationDir() + QStringLiteral("/spare/"); }

} // namespace

QString sFkt_ErsatzTeilDatei()
{
    return ordner()
        + (para(SPRACHE_WAHL) != 0 ? QStringLiteral("en_spareparts.bom") : QStringLiteral("de_spareparts.bom"));
}

eErsatzTeilQuelle eFkt_LeseErsatzTeilListe(sErsatzTeilListe &liste)
{
    // Emptied here too, because a failed folder test returns before the file reader can clear it.
    liste = sErsatzTeilListe();
    if (!bFkt_OrdnerOhneVerweis(ordner(), false))
        return ERSATZTEIL_KEIN_ORDNER;
    return bFkt_LeseErsatzTeilDatei(sFkt_ErsatzTeilDatei(), liste) ? ERSATZTEIL_GELESEN : ERSATZTEIL_KEINE_LISTE;
}

bool bFkt_LeseErsatzTeilDatei(const QString &pfad, sErsatzTeilListe &liste)
{
    liste = sErsatzTeilListe();
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray daten = f.read(ERSATZTEIL_MAX_BYTES);
    const bool abgeschnitten = !f.atEnd();
    QList<QByteArray> zeilen = daten.split('\n');
    if (abgeschnitten) {
        zeilen.removeLast(); // the line the limit cut
        LogS(QStringLiteral("Ersatzteilliste %1: nach %2 Bytes nicht weiter gelesen").arg(pfad).arg(ERSATZTEIL_MAX_BYTES));
    }
    bool gekuerzt = false;
    // An empty file splits into one empty line, so the loop does not run and the list counts as
    // read, with no parts.
    for (int i = 1; i < zeilen.size(); ++i) {
        QByteArray &z = zeilen[i];
        if (z.endsWith('\r'))
            z.chop(1);
        QString text = QString::fromUtf8(z);
        if (text.size() > ERSATZTEIL_MAX_ZEICHEN) {
            text.truncate(ERSATZTEIL_MAX_ZEICHEN);
            gekuerzt = true;
        }
        const QStringList feld = text.split(QLatin1Char(';'));
        // The cut comes before the split, so separators beyond it no longer count. "3;47;Rad" has
        // three fields and is skipped, "3;47;Rad;" has four.
        if (feld.size() < 4)
            continue;
        if (i == 1) {
            liste.MitKopf = feld[0] == QLatin1String("1");
            if (liste.MitKopf) {
                liste.Kopf1 = feld[2];
                liste.Kopf2 = feld[3];
            }
            continue;
        }
        // The four lists grow together, so one index names the same part in each.
        liste.StatusErsatzteil.append(feld[0]);
        liste.BestellNr.append(feld[1]);
        liste.Bezeichnung_1.append(feld[2]);
        liste.Beschreibung_2.append(feld[3]);
    }
    if (gekuerzt)
        LogS(QStringLiteral("Ersatzteilliste %1: Zeilen nach %2 Zeichen gekuerzt").arg(pfad).arg(ERSATZTEIL_MAX_ZEICHEN));
    return true;
}
