// Alarm-log entries as the alarm-log screen and the export show them.
#include "Application/Regler/AlarmLogBuch.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Tools/NodeProcess.h"

namespace {

constexpr auto rlx = std::memory_order_relaxed;

// Entry numbers count back from the newest entry, which is 0. The range must hold before
// i16Fkt_AlarmLogSlot is called, because that adds the ring size only once: with the write index
// at 3, entry 2 is slot 0 and entry 3 wraps to the last slot.
bool gueltigeNr(int n) { return n >= 0 && n < ALARM_LOG_EINTRAEGE; }

// Text of id in the selected language, in a buffer of this call (so any
// thread may format entries).
QString text(eDFTexte id, int modus)
{
    T_UNSIGNED16 puffer[701];
    vFkt_GetDfString16Lokal(puffer, id, modus);
    // Reads up to the terminating zero and copies, so the result outlives the local buffer.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(puffer));
}

struct Zeile {
    T_INTEGER16 code;
    eDFTexte text;
    eDFTexte hilfe;
    T_UNSIGNED8 prioritaet;
    bool mitZone; // the entry names its circuit or board
};

// The table row of an entry; an index outside its table uses row 0.
Zeile zeileVon(T_INTEGER16 index, T_INTEGER16 zone)
{
    // The same index means different alarms in the two tables, and only the zone tells them apart:
    // index 0 is code 2030 with zone 0 and code 5041 with any other zone.
    if (zone != 0) {
        const sAlarmListeWV &r = AlarmListeWasserVerteiler[(index >= 0 && index < AL_WV_MAX) ? index : 0];
        return {r.CodeNummer, r.DataFlash_ParaTextIndex, r.DataFlash_HilfeTextIndex, r.Prioritaet,
                r.TypZonenBoardAllg != WV_TYP_ALLGEMEIN};
    }
    const sAlarmListe &r = AlarmListe[(index >= 0 && index < AL_MAX) ? index : 0];
    return {r.CodeNummer, r.DataFlash_ParaTextIndex, r.DataFlash_HilfeTextIndex, r.Prioritaet, false};
}

// A distributor text that marks with "#" where its circuit or board number
// goes ("Temperatur zu hoch Kreis #") gets the number there; true when it
// had such a mark.
bool mitNummer(QString &text, int zone)
{
    if (!text.contains(QLatin1Char('#')))
        return false;
    text.replace(QLatin1Char('#'), QString::number(zone));
    return true;
}

} // namespace

T_INTEGER16 GetAlarmIndex(int EintragNr)
{
    if (!gueltigeNr(EintragNr))
        return AL_NO_ALARM;
    // The index alone does not name the alarm; GetAlarmEintragZone tells which table it belongs
    // to.
    return sLogBuch[i16Fkt_AlarmLogSlot(EintragNr)].Al_Index.load(rlx);
}

int GetAlarmEintragZone(int EintragNr)
{
    if (!gueltigeNr(EintragNr))
        return 0;
    const _sLogBuch &e = sLogBuch[i16Fkt_AlarmLogSlot(EintragNr)];
    // 0 stands for a unit alarm as well as for an empty slot.
    return e.Al_Index.load(rlx) == AL_NO_ALARM ? 0 : e.Zone.load(rlx);
}

// Colour number from priority and state: 1 or 2 for priority 2 (active or not), 3 or 4 for
// priority 1, 5 for the rest, 0 for no entry. The state is that of the alarm now, so an older
// entry of an alarm that is active again shows as active too.
int GetEintragFarbe(int EintragNr)
{
    if (!gueltigeNr(EintragNr))
        return 0;
    const _sLogBuch &e = sLogBuch[i16Fkt_AlarmLogSlot(EintragNr)];
    const int index = e.Al_Index.load(rlx);
    const int zone = e.Zone.load(rlx);
    if (index == AL_NO_ALARM)
        return 0;
    int prioritaet;
    bool aktiv;
    if (zone == 0) {
        if (index < 0 || index >= AL_MAX)
            return 4;
        prioritaet = AlarmListe[index].Prioritaet;
        aktiv = AlVar[index].AlarmGesetzt.load(rlx);
    } else {
        // Distributor columns start at 1, as the raising functions store iZone + 1.
        if (index < 0 || index >= AL_WV_MAX || zone < 1 || zone >= AL_WV_SPALTEN)
            return 4;
        prioritaet = AlarmListeWasserVerteiler[index].Prioritaet;
        aktiv = AlVarWV[index][zone].AlarmGesetzt.load(rlx);
    }
    if (prioritaet == 2)
        return aktiv ? 1 : 2;
    if (prioritaet == 1)
        return aktiv ? 3 : 4;
    return 5;
}

T_BOOL CreateAlarmEintragString(QString &RefString, int EintragNr, int AnzeigeArt)
{
    if (!gueltigeNr(EintragNr)) {
        RefString.clear();
        return FALSE;
    }
    const _sLogBuch &e = sLogBuch[i16Fkt_AlarmLogSlot(EintragNr)];
    const T_INTEGER16 index = e.Al_Index.load(rlx);
    if (index == AL_NO_ALARM) {
        RefString.clear();
        return FALSE;
    }
    const T_INTEGER16 zone = e.Zone.load(rlx);
    const T_INTEGER16 zusatz = e.Zusatz.load(rlx);
    const int tag = e.M_d.Tag(), monat = e.M_d.Monat();
    const int stunde = e.h_min.Stunde(), minute = e.h_min.Minute();
    const Zeile z = zeileVon(index, zone);
    // A zero extra value counts as none; 7 becomes " 0007".
    const QString mitZusatz = zusatz != 0 ? QString::asprintf(" %04d", zusatz) : QString();

    switch (AnzeigeArt) {
    case 0:
        RefString = QString::asprintf(" %2d.%02d.\n %02d:%02d ", tag, monat, stunde, minute);
        break;
    case 1:
        RefString = QString::number(z.code);
        break;
    case 2:
        RefString = text(z.text, 1);
        // The number is appended only when the text had no mark for it.
        if (z.mitZone && !mitNummer(RefString, zone))
            RefString += QString::asprintf(" %d", zone);
        RefString += mitZusatz;
        break;
    case 3: {
        QString t = text(z.text, 1);
        // Unlike case 2, this form numbers every distributor entry, whatever its kind, and appends
        // without a space.
        if (zone != 0 && !mitNummer(t, zone))
            t += QString::number(zone);
        RefString = QString::asprintf(" %2d.%02d. %02d:%02d  ", tag, monat, stunde, minute)
                    + QString::asprintf("Code: %4d,  ", z.code) + t + mitZusatz + QStringLiteral("\r\n");
        break;
    }
    case 4:
        RefString = text(z.hilfe, 0);
        break;
    default:
        // An unknown form leaves RefString as it was and still returns TRUE.
        break;
    }
    return TRUE;
}
