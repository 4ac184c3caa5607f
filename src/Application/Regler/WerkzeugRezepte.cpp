// Mould recipes: list, file writer and reader (see WerkzeugRezepte.h).

#include "Application/Regler/WerkzeugRezepte.h"

#include "Application/PC/DateiNamen.h"
#include "Application/PC/EaStack.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Grenzpruefung.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/ParameterSatz2.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "Application/Regler/Zonenregelung.h"
#include "Application/Tools/Systemdienste.h"
#include "platform/DevicePath.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

WerkzeugRezepte *Werkzeuge = nullptr;

namespace {

const QString ENDUNG = QStringLiteral(".wzg");
// A recipe with distributor is about 6.5 KB; anything far larger is no
// recipe and is not read.
constexpr qint64 MAX_DATEI_BYTES = 64 * 1024;
// Lines 1 and 2 of a listed file are read up to this length.
constexpr qint64 MAX_KOPFZEILE = 4096;

constexpr int HAUPT_SATZ = 22;    // main line: characters covered by the check field
constexpr int VERTEILER_SATZ = 27; // distributor line

// Line 1 or 2 of a file as the list keeps it: UTF-8, cut at a NUL, trimmed.
QString kopfzeile(QFile &f)
{
    QByteArray zeile = f.readLine(MAX_KOPFZEILE);
    const int nul = zeile.indexOf('\0');
    if (nul >= 0)
        zeile.truncate(nul);
    return QString::fromUtf8(zeile).trimmed();
}

T_INTEGER16 wertFuerDatei(T_INTEGER16 index, T_INTEGER16 zone)
{
    return static_cast<T_INTEGER16>(get_parameter_pre(index, static_cast<T_UNSIGNED8>(zone), LESE_RAM, true));
}

QByteArray mitPruefFeld(const QString &satz)
{
    const QByteArray s = satz.toLatin1();
    return s + sFkt_PruefFeld(s).toLatin1() + "\r\n";
}

template <int N>
bool inListe(const ParameterSatz2 (&liste)[N], int zeilen, int index)
{
    for (int r = 0; r < std::min(N, zeilen); ++r)
        if (liste[r].IndexParameter == index)
            return true;
    return false;
}

bool nieAusRezept(int index)
{
    return (dr_parameter[index].status_parameter & (SPEICHER_GERAETESPEZIFISCH | SPEICHER_SOFORT)) != 0;
}

// The lines of a file one by one as a reader of text lines sees them: the
// piece behind the last LF is a line of its own unless it is empty.
class Zeilen {
public:
    explicit Zeilen(const QByteArray &daten) : daten_(daten) {}
    // The next line, simplified; false at the end of the file.
    bool naechste(QByteArray &zeile)
    {
        if (pos_ >= daten_.size())
            return false;
        int lf = daten_.indexOf('\n', pos_);
        if (lf < 0)
            lf = daten_.size();
        zeile = QString::fromUtf8(daten_.mid(pos_, lf - pos_)).simplified().toLatin1();
        pos_ = lf + 1;
        return true;
    }

private:
    const QByteArray &daten_;
    int pos_ = 0;
};

struct sVerteilerWert {
    T_INTEGER16 Index, Zone, Wert;
};

// Reading one recipe into RAM: the main values are collected up to "Ende",
// then the unit takes the recipe's units (converting what the recipe does
// not carry) and the main values go into RAM (the limits of the
// distributor lines and of the check at the end depend on them); the
// distributor values are only collected and written once the whole file
// has passed, because the reload after a failure leaves the distributor
// rows alone on a unit without distributor. Also the expected line number,
// and what failed: for the log, and for the operator GRUND.
struct Leser {
    int n = 0;
    std::vector<std::pair<T_INTEGER16, T_INTEGER16>> haupt;
    std::vector<sVerteilerWert> verteiler;
    QString fehler, grund;

    bool falsch(const QString &was, const QByteArray &zeile)
    {
        fehler = was + QStringLiteral(" in line %1: ").arg(n) + QString::fromLatin1(zeile);
        grund = fehler;
        return false;
    }

    int fehlt(const QString &was, const QByteArray &zeile)
    {
        falsch(was, zeile);
        return -2;
    }

    // The fields every record line shares: length, check field, number.
    bool satz(const QByteArray &z, int satzLaenge)
    {
        int nummer = 0;
        if (z.size() < satzLaenge + 4)
            return falsch(QStringLiteral("short line"), z);
        if (!bFkt_PruefFeldOk(z, satzLaenge))
            return falsch(QStringLiteral("check field"), z);
        if (!bFkt_SatzFeldZahl(z, 0, 4, nummer) || nummer != n)
            return falsch(QStringLiteral("line number"), z);
        ++n;
        return true;
    }

    // ADRESSE/INDEX to a parameter of the recipe list LISTE; -1 when the
    // line is to be skipped (address -1), -2 on a fault.
    template <int N>
    int parameter(const QByteArray &z, int von, const ParameterSatz2 (&liste)[N], int zeilen, int &wert)
    {
        int adresse = 0, index = 0;
        if (!bFkt_SatzFeldZahl(z, von, 4, adresse) || !bFkt_SatzFeldZahl(z, von + 5, 4, index)
            || !bFkt_SatzFeldZahl(z, von + 10, 6, wert))
            return fehlt(QStringLiteral("field"), z);
        if (adresse == -1)
            return -1;
        if (wert < -32768 || wert > 32767)
            return fehlt(QStringLiteral("value"), z);
        const int p = iFkt_ParameterZuAdresse(adresse, index);
        if (p < 0)
            return fehlt(QStringLiteral("unknown address"), z);
        // A recipe carries its lists and nothing else, whatever a file
        // from a stick says.
        if (!inListe(liste, zeilen, p))
            return fehlt(QStringLiteral("parameter outside the recipe"), z);
        return p;
    }

    bool hauptZeile(const QByteArray &z)
    {
        int wert = 0;
        if (!satz(z, HAUPT_SATZ))
            return false;
        const int p = parameter(z, 5, ZweiterParametesatz, LaengeWerkzeuglisteListe, wert);
        if (p == -2)
            return false;
        if (p >= 0 && !nieAusRezept(p))
            haupt.emplace_back(T_INTEGER16(p), T_INTEGER16(wert));
        return true;
    }

    // The recipe's value of INDEX, -1 when it carries none.
    T_INTEGER16 hauptWert(T_INTEGER16 index) const
    {
        for (const auto &[i, wert] : haupt)
            if (i == index)
                return wert;
        return -1;
    }

    bool verteilerZeile(const QByteArray &z)
    {
        int zone = 0, wert = 0;
        if (!satz(z, VERTEILER_SATZ))
            return false;
        if (!bFkt_SatzFeldZahl(z, 5, 4, zone) || zone < 0 || zone >= ANZ_ZONEN)
            return falsch(QStringLiteral("zone"), z);
        const int p = parameter(z, 10, WV_WerkzeugParameterTabelle, LaengeWerkzeuglisteListeWV, wert);
        if (p == -2)
            return false;
        if (p < 0 || nieAusRezept(p))
            return true;
        // A limit at or below its OFF value is OFF, also where the unit's
        // OFF value differs from the one the recipe was saved under
        // (another TEMP_MIN).
        const auto index = T_INTEGER16(p);
        const auto kreis = static_cast<T_UNSIGNED8>(zone);
        if (check_scan_grenzen(index, kreis, wert) == 0 || bFkt_AusUnterBezug(index, kreis, wert))
            verteiler.push_back({index, T_INTEGER16(zone), T_INTEGER16(i32Fkt_AusBegrenzt(index, kreis, wert))});
        else
            qWarning().noquote() << "Werkzeug: Verteilerwert ausserhalb der Grenzen, uebergangen:"
                                 << sFkt_SatzWertNichtGenommen(index, T_INTEGER16(zone), wert, wert);
        return true;
    }

    // Lines 1 and 2, the main block to "Ende", the units of the recipe in
    // force, the distributor block when one follows, then the main values
    // against their limits. False at the first fault.
    bool lies(const QByteArray &daten)
    {
        Zeilen zeilen(daten);
        QByteArray z;
        zeilen.naechste(z);
        zeilen.naechste(z);
        bool ende = false;
        while (zeilen.naechste(z)) {
            if (z == "Ende") {
                ende = true;
                break;
            }
            if (!hauptZeile(z))
                return false;
        }
        if (!ende)
            return falsch(QStringLiteral("no \"Ende\""), QByteArray());
        // The recipe applies in its own units: what it does not carry (the
        // factory set-point limits, the distributor ranges) is converted
        // into them first, then its values go in and the limits follow.
        vFkt_EinheitenDesSatzes(hauptWert(GRAD_C_F), hauptWert(DRUCK_EINHEITEN), hauptWert(DURCHFLUSS_EINHEITEN));
        for (const auto &[index, wert] : haupt)
            put_parameter(index, 0, wert, NUR_RAM, FALSE);
        load_mb_konstanten(0);
        load_mb_konstanten(0);
        if (zeilen.naechste(z) && z == "WQX_Parameters") {
            bool endeWv = false;
            while (zeilen.naechste(z)) {
                if (z == "EndeWV") {
                    endeWv = true;
                    break;
                }
                if (!verteilerZeile(z))
                    return false;
            }
            if (!endeWv)
                return falsch(QStringLiteral("no \"EndeWV\""), QByteArray());
        }
        for (const auto &[index, wert] : haupt) {
            if (check_scan_grenzen(index, 0, wert) != 0) {
                falsch(QStringLiteral("parameter %1 outside its limits").arg(index), QByteArray::number(wert));
                grund = sFkt_SatzWertNichtGenommen(index, 0, wert, wert);
                return false;
            }
        }
        for (const sVerteilerWert &v : verteiler)
            put_parameter(v.Index, v.Zone, v.Wert, NUR_RAM, FALSE);
        return true;
    }
};

} // namespace

WerkzeugRezepte::WerkzeugRezepte() = default;

void WerkzeugRezepte::LadeRezepte()
{
    const QString ordner = sFkt_WerkzeugOrdner();
    Liste neu;
    const bool ordnerDa = QFileInfo(ordner).isDir();
    if (ordnerDa) {
        QFileInfoList dateien =
            QDir(ordner).entryInfoList({QStringLiteral("*.wzg")}, QDir::Files | QDir::NoSymLinks, QDir::NoSort);
        std::sort(dateien.begin(), dateien.end(), [](const QFileInfo &a, const QFileInfo &b) {
            const qint64 ta = a.lastModified().toMSecsSinceEpoch(), tb = b.lastModified().toMSecsSinceEpoch();
            return ta != tb ? ta > tb : a.fileName() < b.fileName();
        });
        for (const QFileInfo &info : dateien) {
            QFile f(info.filePath());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            neu.Dateien << info.fileName();
            neu.Texte << kopfzeile(f);
            neu.Stempel << kopfzeile(f);
        }
    }

    // The active recipe stays on its file: its name in the old list, its
    // position in the new one. Before the first load (start-up) the stored
    // number already names a position of the freshly sorted list.
    const int aktiv = T_INTEGER16(para(WERKZEUG_NR_AKTIV));
    int neuAktiv = aktiv;
    {
        std::lock_guard<std::mutex> lock(ListenMutex);
        if (aktiv >= 0 && aktiv < RezeptFileListe.size())
            neuAktiv = neu.Dateien.indexOf(RezeptFileListe[aktiv]);
        if (ordnerDa)
            Verzeichnis = ordner;
        RezeptFileListe = std::move(neu.Dateien);
        RezeptTextListe = std::move(neu.Texte);
        RezeptStempel = std::move(neu.Stempel);
    }
    ++Ladungen;
    if (neuAktiv != aktiv)
        vFkt_SetzeWerkzeugNrAktiv(neuAktiv);
}

WerkzeugRezepte::Liste WerkzeugRezepte::Kopie() const
{
    std::lock_guard<std::mutex> lock(ListenMutex);
    return Liste{RezeptFileListe, RezeptTextListe, RezeptStempel};
}

int WerkzeugRezepte::Anzahl() const
{
    std::lock_guard<std::mutex> lock(ListenMutex);
    return int(RezeptFileListe.size());
}

QString WerkzeugRezepte::Datei(int position) const
{
    std::lock_guard<std::mutex> lock(ListenMutex);
    return RezeptFileListe.value(position);
}

QString sFkt_WerkzeugOrdner() { return platform::applicationDir() + QStringLiteral("/werkzeug/"); }

QByteArray baFkt_WerkzeugDateiText(const QString &Beschreibung, qint64 StempelMs)
{
    QByteArray datei = sFkt_BeschreibungBereinigt(Beschreibung).toUtf8() + "\r\n" + QByteArray::number(StempelMs)
                       + "\r\n";
    int n = 0;
    for (int r = 0; r < LaengeWerkzeuglisteListe; ++r) {
        const T_INTEGER16 i = ZweiterParametesatz[r].IndexParameter;
        datei += mitPruefFeld(
            QString::asprintf("%04d:%04d:%04d:%06d:", n++, int(dr_parameter[i].earom_adr), int(i), int(wertFuerDatei(i, 0))));
    }
    datei += "Ende";
    if (!konf(KONF_VERTEILER_1))
        return datei;
    datei += "\r\nWQX_Parameters\r\n";
    for (const ParameterSatz2 &e : WV_WerkzeugParameterTabelle) {
        const T_INTEGER16 i = e.IndexParameter;
        const int zonen = (dr_parameter[i].StatusAnzeige & ANZEIGE_ALLGEMEIN) ? 1 : ANZ_ZONEN;
        for (int z = 0; z < zonen; ++z)
            datei += mitPruefFeld(QString::asprintf("%04d:%04d:%04d:%04d:%06d:", n++, z, int(dr_parameter[i].earom_adr),
                                                    int(i), int(wertFuerDatei(i, T_INTEGER16(z)))));
    }
    return datei + "EndeWV";
}

bool bFkt_UmbenennenErlaubt(const QString &Stempel, qint64 JetztMs)
{
    bool zahl = false;
    const qint64 stempel = Stempel.toLongLong(&zahl, 10);
    return zahl && JetztMs - stempel <= UMBENENNEN_MS;
}

bool bFkt_WerkzeugSpeichern(const QString &Ordner, QString &Name, const QString &Beschreibung, bool NurKopfzeile,
                            const QDateTime &Zeit)
{
    const QString ordner = QDir::cleanPath(Ordner);
    if (!QFileInfo(ordner).isDir() && !QDir().mkdir(ordner))
        return false;
    const qint64 jetzt = Zeit.toMSecsSinceEpoch();
    const QString beschreibung = sFkt_BeschreibungBereinigt(Beschreibung);
    const QString name = Name.isEmpty() ? sFkt_NeuerDateiName(ordner, beschreibung, Zeit, ENDUNG) : Name;
    if (!bFkt_DateiImOrdner(ordner, name))
        return false;
    const QString pfad = QDir(ordner).filePath(name);

    QByteArray inhalt;
    if (NurKopfzeile && !Name.isEmpty()) {
        QFile alt(pfad);
        if (!alt.open(QIODevice::ReadOnly))
            return false;
        const QByteArray daten = alt.read(MAX_DATEI_BYTES + 1);
        const int lf = daten.indexOf('\n');
        if (daten.size() > MAX_DATEI_BYTES || lf < 0)
            return false;
        const QByteArray rest = daten.mid(lf + 1);
        const QString stempel = QString::fromUtf8(rest.left(rest.indexOf('\n'))).trimmed();
        if (!bFkt_UmbenennenErlaubt(stempel, jetzt))
            return false;
        inhalt = beschreibung.toUtf8() + "\r\n" + rest;
    } else {
        inhalt = baFkt_WerkzeugDateiText(beschreibung, jetzt);
    }
    if (!bFkt_DateiErsetzen(pfad, inhalt))
        return false;
    SyncFlash();
    Name = name;
    return true;
}

bool bFkt_WerkzeugAnwenden(const QString &Pfad, QString *Grund, int Nummer)
{
    // A recipe is stored whole or not taken (nothing of it changes then).
    // The store's error is reported as for every set; the operator hears
    // why in the recipe's error message, which answers that report.
    if (!bFkt_SatzSpeicherbar(QStringLiteral("Werkzeug ") + Pfad, true)) {
        if (Grund)
            *Grund = sFkt_DfText(T122_DIALOG_Err8Fehlermeldung, DF_ERSTE_ZEILE);
        return false;
    }
    QFile f(Pfad);
    QByteArray daten;
    if (f.open(QIODevice::ReadOnly))
        daten = f.read(MAX_DATEI_BYTES + 1);
    f.close();

    Leser leser;
    const bool gross = daten.size() > MAX_DATEI_BYTES;
    if (gross)
        leser.falsch(QStringLiteral("file above %1 bytes").arg(MAX_DATEI_BYTES), QByteArray());
    bool ok;
    {
        // The recipe's units and values, or the reload after a fault, as one
        // unit change: no reader sees the recipe's units beside values it
        // has not written yet, nor a recipe half taken.
        cEinheitenWechsel wechsel;
        ok = !gross && leser.lies(daten);
        if (ok) {
            // Stored as one set with its mark, its journal first, as an
            // import is: what the queue has no room for waits with the set
            // instead of being refused (the recipe would be shown loaded
            // and a start bring back the values before it), and a stop at
            // any moment leaves the recipe with its mark or neither. The
            // change's own image-file batch covers the distributor rows.
            {
                cEaSatz satz;
                ram_to_earom();
                if (Nummer >= 0)
                    vFkt_SetzeWerkzeugNrAktiv(Nummer);
            }
            // Refused at its end (its journal could not be written after
            // all): RAM is back as the store holds it, the recipe not taken.
            if (bFkt_EAStackSatzAbgewiesen()) {
                ok = false;
                leser.grund = sFkt_DfText(T122_DIALOG_Err8Fehlermeldung, DF_ERSTE_ZEILE);
            }
        } else {
            qWarning().noquote() << "Werkzeug" << Pfad << "nicht geladen:" << leser.fehler;
            // Values queued just before would otherwise be lost between RAM
            // and EEPROM by the reload.
            CheckStackCountDelay();
            init_ram();
        }
    }
    if (Grund)
        *Grund = ok ? QString() : leser.grund;
    load_mb_konstanten(0);
    calc_parameter(0);
    return ok;
}

void vFkt_SetzeWerkzeugNrAktiv(int Wert)
{
    put_parameter(WERKZEUG_NR_AKTIV, 0, T_INTEGER16(Wert), SPEICHERN, FALSE);
}
