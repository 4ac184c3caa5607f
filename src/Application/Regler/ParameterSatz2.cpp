// Backup parameter set and maintenance dates (see ParameterSatz2.h).

#include "Application/Regler/ParameterSatz2.h"

#include "Application/PC/Earom.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/TqbEinh.h"
#include "platform/Clock.h"

// Keeps a second stored copy of the working settings and does the date arithmetic for maintenance.
// Two list walkers pass each entry and zone to a callback, so saving, filling with initial values
// and restoring share one traversal and one address formula. Saving and filling only queue words
// for the EEPROM, while restoring reads the mirrors and writes the working parameters inside a
// single unit change. The date functions pack days into 16-bit codes and take today from a
// replaceable source.
std::atomic<T_UNSIGNED16> u16AktuellesDatum{0};
std::atomic<T_UNSIGNED16> u16AktDatumSafetyVentil{0};

namespace {

constexpr auto rlx = std::memory_order_relaxed;
// 12 months of 31 days each, so every month has the same width and a code splits by plain
// division.
constexpr int TAGE_JE_JAHR_CODE = 372;
constexpr int TAGE_JE_MONAT_CODE = 31;
constexpr int BASIS_JAHR = 2018;

QDate lokalesDatum() { return platform::localNow().date(); }
std::atomic<QDate (*)()> datumQuelle{lokalesDatum};

QDate heute() { return datumQuelle.load(rlx)(); }

T_INTEGER16 ram0(T_INTEGER16 index) { return rz[0].anz_parameter[index].load(rlx); }

bool verteiler1() { return rz[0].status_betriebsart.load(rlx) & KONF_VERTEILER_1; }

// Runs F(entry, zone) for every list entry: zone 0 for the unit's list and
// the general distributor entries, zones 0 to 15 for the per-zone ones.
template <typename F> void fuerHauptliste(F f)
{
    for (const ParameterSatz2 &e : ZweiterParametesatz) {
        // The entry with a negative address ends the list and is never passed on.
        if (e.earom_adr < 0)
            break;
        f(e, T_INTEGER16(0));
    }
}

// This table has no end entry, so the walk covers the whole array.
template <typename F> void fuerVerteilerliste(F f)
{
    for (const ParameterSatz2 &e : WV_WerkzeugParameterTabelle) {
        const T_INTEGER16 zonen = istParameterAllg(e.IndexParameter) ? 1 : ANZ_ZONEN;
        for (T_INTEGER16 z = 0; z < zonen; ++z)
            f(e, z);
    }
}

void queueInitial(const ParameterSatz2 &e, T_INTEGER16 zone)
{
    // In the units in force, as the main set's factory values: a backup
    // restored later lands in the unit it is read in.
    PutParameterSatz2(e.IndexParameter, i16Fkt_Satz2WortIndex(e, zone), i16Fkt_InitialwertInEinheit(e.IndexParameter));
}

void queueRam(const ParameterSatz2 &e, T_INTEGER16 zone)
{
    PutParameterSatz2(e.IndexParameter, i16Fkt_Satz2WortIndex(e, zone),
                      rz[zone].anz_parameter[e.IndexParameter].load(rlx));
}

} // namespace

T_INTEGER16 i16Fkt_Satz2WortIndex(const ParameterSatz2 &e, T_INTEGER16 zone)
{
    const int a = e.earom_adr;
    // Address 300 gives word 900 and general address 1100 gives 3300; per-zone address 1030 in
    // zone 2 gives 1200 + 750 + 3090 = 5040.
    if (a <= 1000 || istParameterAllg(e.IndexParameter))
        return static_cast<T_INTEGER16>(3 * a);
    return static_cast<T_INTEGER16>(1200 + 375 * zone + 3 * a);
}

void InitZweitenParameterSatz() { fuerHauptliste(queueInitial); }
void InitZweitenParameterSatzWV() { fuerVerteilerliste(queueInitial); }

void SchreibeZweitenParameterSatz()
{
    fuerHauptliste(queueRam);
    if (verteiler1())
        fuerVerteilerliste(queueRam);
}

void LadeZweitenParameterSatz()
{
    LeseEaromToRAM();
    // The backup holds its values in the units it was saved in, and its
    // units with them: what it does not carry (the set-point range's
    // limits, the distributor's ranges and scaling) is converted into those
    // units first, as a parameter set's import does, so that no value is
    // left in other units than the ones it is read in.
    auto einheit = [](T_INTEGER16 index) {
        // Stays -1 when the list does not hold the unit parameter.
        T_INTEGER32 wert = -1;
        fuerHauptliste([&](const ParameterSatz2 &e, T_INTEGER16 zone) {
            if (e.IndexParameter == index)
                wert = GetParameterSatz2(i16Fkt_Satz2WortIndex(e, zone), 1);
        });
        return static_cast<T_INTEGER16>(wert);
    };
    // Taken before the first write, so a restored value cannot alter which lists this run
    // restores.
    const bool mitVerteiler = verteiler1();
    {
        // Lives to the end of this block: the units and both lists are written within it, and the
        // units in force are remembered only after it has ended.
        cEinheitenWechsel wechsel;
        vFkt_EinheitenDesSatzes(einheit(GRAD_C_F), einheit(DRUCK_EINHEITEN), einheit(DURCHFLUSS_EINHEITEN), SPEICHERN);
        fuerHauptliste([](const ParameterSatz2 &e, T_INTEGER16 zone) {
            vFkt_SatzWertSchreiben(e.IndexParameter, zone,
                                   static_cast<T_INTEGER16>(GetParameterSatz2(i16Fkt_Satz2WortIndex(e, zone), 1)),
                                   SPEICHERN);
        });
        if (mitVerteiler) {
            fuerVerteilerliste([](const ParameterSatz2 &e, T_INTEGER16 zone) {
                vFkt_SatzWertSchreiben(e.IndexParameter, zone,
                                       static_cast<T_INTEGER16>(GetParameterSatz2WV(i16Fkt_Satz2WortIndex(e, zone), 1)),
                                       SPEICHERN);
            });
        }
    }
    vFkt_EinheitenMerken();
    vFkt_HerkunftVergessen();
}

T_INTEGER32 GetParameterSatz2(T_INTEGER16 wortIndex, int modus)
{
    if (modus <= 0 || modus > 3)
        return -1;
    // Mode 1 reads the word itself, modes 2 and 3 the next two: index 900 in mode 3 reads word
    // 902.
    return earom_read(static_cast<T_INTEGER16>(wortIndex + modus - 1));
}

T_INTEGER32 GetParameterSatz2WV(T_INTEGER16 wortIndex, int modus)
{
    if (modus <= 0 || modus > 3)
        return -1;
    return ext_earom_read(static_cast<T_INTEGER16>(wortIndex - EXT_EAROM_INDEX + modus - 1));
}

void PutParameterSatz2(T_INTEGER16 index, T_INTEGER16 wortIndex, T_INTEGER16 wert)
{
    if (wortIndex < 0 || index < 0 || index >= PARAMETER_MAX_2)
        return;
    // A nonzero result means refused; only the error bit is set, and a list walk goes on with its
    // next entry.
    if (push_EAStack(wortIndex, wert))
        err8 |= 1;
}

T_UNSIGNED16 u16Fkt_TagCode(const QDate &datum)
{
    // 15 March 2024 gives 6 x 372 + 2 x 31 + 14 = 2308.
    return static_cast<T_UNSIGNED16>((datum.year() - BASIS_JAHR) * TAGE_JE_JAHR_CODE
                                     + (datum.month() - 1) * TAGE_JE_MONAT_CODE + (datum.day() - 1));
}

QDate Fkt_DatumAusTagCode(T_UNSIGNED16 code)
{
    const int jahr = BASIS_JAHR + code / TAGE_JE_JAHR_CODE;
    const int monat = (code % TAGE_JE_JAHR_CODE) / TAGE_JE_MONAT_CODE + 1;
    const int tag = (code % TAGE_JE_JAHR_CODE) % TAGE_JE_MONAT_CODE + 1;
    // Built from the first of the month, so the date stays valid: code 2292 (30 February 2024)
    // becomes 1 March 2024.
    return QDate(jahr, monat, 1).addDays(tag - 1);
}

void WartungZaehlerSicherheitsventilZuruecksetzen()
{
    put_parameter(NEXT_SERVICE_SAFETYVALVE, 0, static_cast<T_INTEGER16>(u16Fkt_TagCode(heute())), SPEICHERN, FALSE);
}

T_INTEGER16 GetVerbrauchteTage()
{
    // The cast back to unsigned undoes the signed storage of codes above 32767. The result is
    // negative when the stored date lies ahead of today.
    const QDate seit = Fkt_DatumAusTagCode(static_cast<T_UNSIGNED16>(ram0(NEXT_SERVICE_SAFETYVALVE)));
    return static_cast<T_INTEGER16>(seit.daysTo(heute()));
}

void WartungIntervallZaehlerZuruecksetzen()
{
    const QDate faellig = heute().addDays(ram0(DAYS_SERVICE_INTERVALL));
    put_parameter(NEXT_SERVICE_DATE, 0, static_cast<T_INTEGER16>(u16Fkt_TagCode(faellig)), SPEICHERN, FALSE);
    put_parameter(AL_SERVICE_TIMER_LOW, 0, ram0(TIMER_LOW), SPEICHERN, FALSE);
    put_parameter(AL_SERVICE_TIMER_HIGH, 0, ram0(TIMER_HIGH), SPEICHERN, FALSE);
}

void GetCurrentDate() { u16AktuellesDatum = u16Fkt_TagCode(heute()); }

void GetDateSiVentOver()
{
    const QDate seit = Fkt_DatumAusTagCode(static_cast<T_UNSIGNED16>(ram0(NEXT_SERVICE_SAFETYVALVE)));
    // Days are added to the date, not to the code: 20 February 2024 plus 31 days is 22 March,
    // whereas code 2272 + 31 would name 20 March.
    u16AktDatumSafetyVentil = u16Fkt_TagCode(seit.addDays(ram0(DAYS_SAFTYVALVE)));
}

// A null pointer brings back the unit clock.
void vSetzeDatumQuelle(QDate (*Quelle)()) { datumQuelle = Quelle ? Quelle : lokalesDatum; }
