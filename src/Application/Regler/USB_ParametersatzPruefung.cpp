// Checking the content of a parameter-set file (see USB_Parametersatz.h):
// pure, apart from the parameter table it reads.

#include "Application/Regler/Crc16.h"
#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/USB_Parametersatz.h"

namespace {

// Walks a parameter-set file record by record and yields index, zone and value triples, or a
// result that is not Ok. stFkt_PruefeParametersatz cuts fixed 28-byte slices, has
// bFkt_SatzFeldZahl parse the fields, iFkt_ParameterZuAdresse find the table row and nimmt decide
// whether this import keeps the value. Zones are counted from repeated records, so record order
// matters.
const QByteArray KENNUNG = QByteArrayLiteral("LogPara.bin");
constexpr int KOPF_BYTES = 13;
constexpr int SATZ_BYTES = 28;
constexpr int SATZ_TEXT_BYTES = 22; // covered by the check field

bool nimmt(eSatzArt art, T_INTEGER16 index)
{
    const T_UNSIGNED16 status = dr_parameter[index].status_parameter;
    if (bFkt_ReistNieImParametersatz(index))
        return false;
    if (art == SATZ_SERVICE)
        return (status & (0x20 | 0x40 | 0x80 | 0x100)) != 0;
    // Both kinds of import can take the same parameter: a row with bit 0x20 and neither of these
    // two bits passes both tests.
    return (status & (SPEICHER_GERAETESPEZIFISCH | SPEICHER_SOFORT)) == 0;
}

} // namespace

bool bFkt_SatzFeldZahl(const QByteArray &Satz, int Von, int Laenge, int &Wert)
{
    if (Von < 0 || Laenge <= 0 || Von + Laenge > Satz.size())
        return false;
    const QByteArray feld = Satz.mid(Von, Laenge);
    int i = feld.startsWith('-') ? 1 : 0;
    if (i >= feld.size())
        return false;
    // toInt alone would also accept a plus sign or leading blanks. "-00012" is checked from i = 1
    // and gives -12.
    for (int k = i; k < feld.size(); ++k)
        if (feld[k] < '0' || feld[k] > '9')
            return false;
    Wert = feld.toInt();
    return true;
}

int iFkt_ParameterZuAdresse(int Adresse, int Index)
{
    // The index comes from the file and can be as large as 9999, so it is bounded before the table
    // is read. Trying it first keeps rows that share an address apart.
    if (Index >= 0 && Index < PARAMETER_MAX_2 && dr_parameter[Index].earom_adr == Adresse)
        return Index;
    for (int i = 0; i < PARAMETER_MAX_2; ++i)
        if (dr_parameter[i].earom_adr == Adresse)
            return i;
    return -1;
}

bool bFkt_ReistNieImParametersatz(T_INTEGER16 index)
{
    return index == DEVICE_NR_LO || index == DEVICE_NR_HI || index == SPERR_CODE;
}

sSatzPruefung stFkt_PruefeParametersatz(const QByteArray &Datei, eSatzArt Art)
{
    sSatzPruefung p;
    if (Datei.size() < KOPF_BYTES || !Datei.startsWith(KENNUNG))
        return p;
    int zeile = 1, letzterIndex = -1, letzteAdresse = -1, letzteZone = -1;
    for (int pos = KOPF_BYTES;; pos += SATZ_BYTES) {
        const int rest = Datei.size() - pos;
        if (rest == KENNUNG.size() && Datei.mid(pos) == KENNUNG) {
            p.Ok = zeile > 1; // record 1 at least
            break;
        }
        if (rest < SATZ_BYTES)
            break;
        const QByteArray s = Datei.mid(pos, SATZ_BYTES);
        int nummer = 0, adresse = 0, index = 0, wert = 0;
        // The range test has to come before the narrowing casts below, since six characters can
        // hold 999999.
        if (!bFkt_PruefFeldOk(s, SATZ_TEXT_BYTES) || s[4] != ':' || s[9] != ':' || s[14] != ':' || s[21] != ':'
            || !bFkt_SatzFeldZahl(s, 0, 4, nummer) || nummer != zeile || !bFkt_SatzFeldZahl(s, 5, 4, adresse)
            || !bFkt_SatzFeldZahl(s, 10, 4, index) || !bFkt_SatzFeldZahl(s, 15, 6, wert) || wert < -32768 || wert > 32767)
            break;
        ++zeile;
        if (nummer == 1) {
            if (index != 0)
                break;
            p.Version = T_INTEGER16(wert);
            continue;
        }
        // Must precede the lookup, which would match -1 to a row without an address.
        if (adresse == -1)
            continue; // a parameter without address: nothing to take
        index = iFkt_ParameterZuAdresse(adresse, index);
        if (index < 0)
            break;
        // Three successive records with the same row and address give zones 0, 1 and 2; another
        // parameter in between restarts at 0.
        const int zone = index == letzterIndex && adresse == letzteAdresse ? letzteZone + 1 : 0;
        if (zone >= ANZ_ZONEN)
            break;
        letzterIndex = index;
        letzteAdresse = adresse;
        letzteZone = zone;
        if (zone == 0 && index == GRAD_C_F)
            p.Grad = T_INTEGER16(wert);
        else if (zone == 0 && index == DRUCK_EINHEITEN)
            p.Druck = T_INTEGER16(wert);
        else if (zone == 0 && index == DURCHFLUSS_EINHEITEN)
            p.Fluss = T_INTEGER16(wert);
        if (nimmt(Art, T_INTEGER16(index)))
            p.Werte.push_back(sSatzWert{T_INTEGER16(index), T_INTEGER16(zone), T_INTEGER16(wert)});
    }
    // Version and the units may stay filled from records before the failure, so callers must test
    // Ok first.
    if (!p.Ok)
        p.Werte.clear();
    return p;
}
