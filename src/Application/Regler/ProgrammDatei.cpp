/*
 * Converts set-point programs to and from their text file and saves them. Writing turns each step
 * into all three units and secures every numeric line with a check field; reading picks the fields
 * of the present unit and collects faults in a single flag while still filling the program. Saving
 * builds the whole text first and then replaces the file in one go.
 */
#include "Application/Regler/ProgrammDatei.h"

#include "Application/PC/DateiNamen.h"
#include "Application/Regler/Crc16.h"
#include "Application/Tools/Systemdienste.h"

#include <QDir>
#include <QList>

#include <algorithm>

namespace {

constexpr int SATZ_SCHRITT = 48;  // "%02d:" and nine "%04d:"
constexpr int FELDER_ALT = 10;    // a step line of at most this many fields has no check field
const QByteArray ENDE("EndeProgramm");
const QByteArray ZEILENENDE("\r\n");

// A record text and its check field "%04d:".
QByteArray MitPruefFeld(const QByteArray &satz) { return satz + sFkt_PruefFeld(satz).toLatin1() + ':'; }

// The length must come to SATZ_SCHRITT: 3 characters for the slot and 9 times 5 for the values, 48
// in all. This holds for values from -999 to 9999.
QByteArray SchrittSatz(int slot, const T_INTEGER32 (&f)[9])
{
    QByteArray satz = QString::asprintf("%02d:", slot).toLatin1();
    for (T_INTEGER32 v : f)
        satz += QString::asprintf("%04d:", int(v)).toLatin1();
    return satz;
}

// Field I of FELDER as a decimal number; a missing field or one that is no
// number reads as 0 and clears OK.
T_INTEGER32 Feld(const QList<QByteArray> &felder, int i, bool &ok)
{
    if (i >= felder.size()) {
        ok = false;
        return 0;
    }
    bool zahl = false;
    const int v = felder[i].trimmed().toInt(&zahl);
    if (!zahl) {
        ok = false;
        return 0;
    }
    return v;
}

// Like Feld, it only ever clears OK, so one flag can collect the faults of a whole file. A
// duration of 650 becomes 500 and clears it. LO must not exceed HI, as std::clamp requires.
T_INTEGER32 Begrenzt(T_INTEGER32 v, T_INTEGER32 lo, T_INTEGER32 hi, bool &ok)
{
    if (v < lo || v > hi)
        ok = false;
    return std::clamp(v, lo, hi);
}

// The lines of a file; a CR in front of each line end is dropped.
QList<QByteArray> Zeilen(const QByteArray &inhalt)
{
    // A file with bare LF line ends reads the same way, and even empty contents give one empty
    // line.
    QList<QByteArray> zeilen = inhalt.split('\n');
    for (QByteArray &z : zeilen) {
        if (z.endsWith('\r'))
            z.chop(1);
    }
    return zeilen;
}

T_INTEGER32 InEinheit(const sProgrammEinheiten &w, T_INTEGER32 gradCF)
{
    return gradCF == 1 ? w.Fahrenheit : gradCF == 2 ? w.Zehntel : w.Grad;
}

} // namespace

// Multiplies before dividing so that the integer division loses little. Examples: 25 degC gives 77
// degF and 250 tenths; 100 degF gives 37 degC and 377 tenths; 255 tenths give 26 degC and 78 degF.
sProgrammEinheiten stFkt_ProgrammEinheiten(T_INTEGER32 v, T_INTEGER32 GradCF)
{
    switch (GradCF) {
    case 1: return {5 * (v - 32) / 9, v, 50 * (v - 32) / 9};
    case 2: return {(v + 5) / 10, (18 * v + 50) / 100 + 32, v};
    default: return {v, (18 * v + 5) / 10 + 32, 10 * v};
    }
}

QByteArray baFkt_ProgrammDateiText(const QString &Beschreibung, const Programm &P, T_INTEGER32 GradCF)
{
    const int schritte = std::clamp(P.StepCount.load(), 0, MAX_SCHRITTE);
    QByteArray text = sFkt_BeschreibungBereinigt(Beschreibung).toUtf8() + ZEILENENDE;
    text += MitPruefFeld(QString::asprintf("%02d:%04d:", schritte, P.Modus.load()).toLatin1()) + ZEILENENDE;
    for (int i = 0; i < MAX_SCHRITTE; ++i) {
        // The values of a spare slot; all slots are written, so the number of lines does not
        // depend on the step count.
        T_INTEGER32 felder[9] = {32, 32, 1, 0, 0, 32, 32, 0, 0};
        if (i < schritte) {
            const sProgramm &s = P.Step[size_t(i)];
            // Example with Einheit 0, GradCF 1 and a start of 25: field 1 gets 77, field 4 gets
            // 25, field 6 gets 77 and field 8 gets 250.
            const sProgrammEinheiten a = stFkt_ProgrammEinheiten(s.StartTemp, P.Einheit);
            const sProgrammEinheiten e = stFkt_ProgrammEinheiten(s.EndTemp, P.Einheit);
            const T_INTEGER32 werte[9] = {InEinheit(a, GradCF), InEinheit(e, GradCF), s.Dauer, a.Grad, e.Grad,
                                          a.Fahrenheit, e.Fahrenheit, a.Zehntel, e.Zehntel};
            std::copy(std::begin(werte), std::end(werte), std::begin(felder));
        }
        text += MitPruefFeld(SchrittSatz(i, felder)) + ZEILENENDE;
    }
    return text + ENDE;
}

bool bFkt_ProgrammDateiLesen(const QByteArray &Inhalt, T_INTEGER32 GradCF, const sProgrammGrenzen &Grenzen,
                             Programm &P)
{
    bool ok = true;
    const QList<QByteArray> zeilen = Zeilen(Inhalt);
    P.PrgName = sFkt_BeschreibungBereinigt(QString::fromUtf8(zeilen.value(0))).trimmed();
    P.Modus = PROGRAMM_AUS;
    P.Einheit = GradCF;

    // Line 2: only its step count is used; its mode and its check field are
    // not evaluated (a loaded program starts with Modus 1).
    int schritte = 0;
    if (zeilen.size() > 1) {
        bool zahl = true;
        // A flag of its own, because a bad count must also drop all steps and not just mark the
        // file as faulty.
        schritte = Feld(zeilen[1].split(':'), 0, zahl);
        if (!zahl || schritte < 0 || schritte > MAX_SCHRITTE) {
            schritte = 0;
            ok = false;
        }
    } else {
        ok = false;
    }

    // Fields of the start and end value in the present unit.
    const int feldStart = GradCF == 1 ? 6 : GradCF == 2 ? 8 : 4;
    for (int i = 0; i < schritte; ++i) {
        const QByteArray zeile = zeilen.value(2 + i);
        // The empty part behind the last colon counts too: a full line gives 12 parts, namely
        // slot, nine values, check field and the empty rest.
        const QList<QByteArray> felder = zeile.split(':');
        T_INTEGER32 start = 0, ende = 0, dauer = 0;
        if (2 + i >= zeilen.size()) {
            ok = false; // the file ends before this step
        } else if (felder.size() <= FELDER_ALT) {
            start = Feld(felder, 1, ok);
            ende = Feld(felder, 2, ok);
            dauer = Feld(felder, 3, ok);
        } else {
            // A mismatch only marks the file; the fields are read all the same.
            if (!bFkt_PruefFeldOk(zeile, SATZ_SCHRITT))
                ok = false;
            start = Feld(felder, feldStart, ok);
            ende = Feld(felder, feldStart + 1, ok);
            dauer = Feld(felder, 3, ok);
        }
        // A missing step arrives here as zeros: its duration stays 0 and its temperatures move to
        // the nearest limit if 0 lies outside the range.
        P.Step[size_t(i)] = sProgramm(Begrenzt(start, Grenzen.TempMin, Grenzen.TempMax, ok),
                                      Begrenzt(ende, Grenzen.TempMin, Grenzen.TempMax, ok),
                                      Begrenzt(dauer, 0, MAX_DAUER_MINUTEN, ok));
    }
    P.StepCount = schritte;
    return ok;
}

bool bFkt_ProgrammSpeichern(const QString &Ordner, QString &Name, const QString &Beschreibung, const Programm &P,
                            T_INTEGER32 GradCF, const QDateTime &Zeit)
{
    if (!QDir().mkpath(Ordner))
        return false;
    // Works on a copy, so the caller's Name changes only after the file has been written.
    QString name = Name;
    if (name.isEmpty())
        name = sFkt_NeuerDateiName(Ordner, sFkt_BeschreibungBereinigt(Beschreibung), Zeit, QStringLiteral(".prog"));
    // Checked for given and generated names alike, before anything is written to the file.
    if (!bFkt_DateiImOrdner(Ordner, name))
        return false;
    if (!bFkt_DateiErsetzen(QDir(Ordner).filePath(name), baFkt_ProgrammDateiText(Beschreibung, P, GradCF)))
        return false;
    // Flushed only after the replacement succeeded, so that the new file is on the medium before
    // success is reported.
    SyncFlash();
    Name = name;
    return true;
}
