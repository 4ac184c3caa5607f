// Value and metadata lists for the companion program (see nodenet.h).

#include "Application/Tools/nodenet.h"

#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/TqbEinh.h"
#include "Application/Regler/WertText.h"

#include <QDateTime>

namespace {

const QString kKopfWerte = QStringLiteral("TIMESTAMP;PARA_IDX;PARA_WERT;PARA_MIN;PARA_MAX;PARA_EINH_TEXT;PARA_NK_DIGIT\r\n");
const QString kKopfMeta = QStringLiteral("PARA_IDX;TEXT_POINTER;SEMANTIC_TYPE;KPI_TYPE;SCOPE\r\n");

constexpr int ANZ_KREISE = 16;

using Tabelle = NodeParameterListe;

const Tabelle kEinheit[] = {{dr_node_parameter_process, LengthNodeParameterListProcess},
                            {dr_node_parameter_fix, LengthNodeParameterListFix}};
const Tabelle kVerteiler[] = {{dr_node_parameter_wqx_process, LengthNodeParameterList_wqx_Process},
                              {dr_node_parameter_wqx_fix, LengthNodeParameterList_wqx_Fix}};

bool verteilerVorhanden() { return konf(KONF_VERTEILER_1); }

// The id of a line: circuit lines carry "_00" .. "_15".
void id(QString &s, const node_parameter_satz &z, int kreis)
{
    s += QLatin1String(z.id);
    if (kreis >= 0) {
        s += QLatin1Char('_');
        s += QLatin1Char(char('0' + kreis / 10));
        s += QLatin1Char(char('0' + kreis % 10));
    }
}

// What the value list shows of a parameter, read once per row.
struct Kenndaten {
    T_INTEGER32 min = 0;
    T_INTEGER32 max = 0;
    QString einheit;
    int nachkomma = 0;
};

Kenndaten kenndaten(const node_parameter_satz &z)
{
    Kenndaten k;
    if (z.ParamIndex < 0)
        return k;
    k.min = get_scan_grenze(z.ParamIndex, 0, false);
    k.max = get_scan_grenze(z.ParamIndex, 0, true);
    k.nachkomma = i8Fkt_GetScanExp(z.ParamIndex);
    // The unit the numbers are in (degF, psi, m3/h when in force), not the
    // row's factory text.
    k.einheit = sFkt_EinheitText(z.ParamIndex);
    return k;
}

T_INTEGER32 wert(const node_parameter_satz &z, int zone)
{
    // The lock code is not sent in clear.
    if (z.ParamIndex < 0 || z.ParamIndex == SPERR_CODE)
        return 0;
    // Read as the cyclic refresh does: under DHCP the network addresses are
    // the ones last looked up (at the start, by a screen), so that a list
    // read the companion repeats every few seconds starts no network tool.
    return get_parameter_pre(z.ParamIndex, T_UNSIGNED8(zone), LESE_RAM, true);
}

void werteZeile(QString &s, const node_parameter_satz &z, int kreis, const Kenndaten &k)
{
    s += QString::number(QDateTime::currentMSecsSinceEpoch());
    s += QLatin1Char(';');
    id(s, z, kreis);
    s += QLatin1Char(';');
    s += QString::number(wert(z, kreis < 0 ? 0 : kreis));
    s += QLatin1Char(';');
    s += QString::number(k.min);
    s += QLatin1Char(';');
    s += QString::number(k.max);
    s += QLatin1Char(';');
    s += k.einheit;
    s += QLatin1Char(';');
    s += QString::number(k.nachkomma);
    s += QLatin1String("\r\n");
}

void metaZeile(QString &s, const node_parameter_satz &z, int kreis)
{
    id(s, z, kreis);
    s += QLatin1Char(';');
    s += QString::number(int(z.translationKey));
    s += QLatin1Char(';');
    s += QString::number(int(z.type));
    s += QLatin1Char(';');
    s += QString::number(int(z.kpiType));
    s += QLatin1Char(';');
    s += QString::number(int(z.AdjustType));
    s += QLatin1String("\r\n");
}

// Lines a list of the tables gives, header included.
template <size_t N>
int zeilenAnzahl(const Tabelle (&tabellen)[N])
{
    int n = 1;
    for (const Tabelle &t : tabellen)
        for (int i = 0; i < t.anzahl; ++i)
            n += t.zeilen[i].ZoneType == zone_para ? ANZ_KREISE : 1;
    return n;
}

// Starts a list in S with room for its lines, so that it is not copied while
// it grows; the room is kept for the next list.
template <size_t N>
void beginne(QString &s, const QString &kopf, const Tabelle (&tabellen)[N], int zeichenProZeile)
{
    s.resize(0);
    s.reserve(zeilenAnzahl(tabellen) * zeichenProZeile);
    s += kopf;
}

template <size_t N>
void werteListeBauen(QString &s, const Tabelle (&tabellen)[N])
{
    beginne(s, kKopfWerte, tabellen, 80);
    for (const Tabelle &t : tabellen) {
        for (int i = 0; i < t.anzahl; ++i) {
            const node_parameter_satz &z = t.zeilen[i];
            const Kenndaten k = kenndaten(z);
            if (z.ZoneType == zone_para) {
                for (int kreis = 0; kreis < ANZ_KREISE; ++kreis)
                    werteZeile(s, z, kreis, k);
            } else {
                werteZeile(s, z, -1, k);
            }
        }
    }
}

template <size_t N>
void werteListe(QString &s, const Tabelle (&tabellen)[N])
{
    // Every value with the unit it is in: the whole list lies before or
    // after a unit change.
    vFkt_InEinerEinheit([&] { werteListeBauen(s, tabellen); });
}

template <size_t N>
void metaListe(QString &s, const Tabelle (&tabellen)[N])
{
    beginne(s, kKopfMeta, tabellen, 48);
    for (const Tabelle &t : tabellen) {
        for (int i = 0; i < t.anzahl; ++i) {
            const node_parameter_satz &z = t.zeilen[i];
            if (z.ZoneType == zone_para) {
                for (int kreis = 0; kreis < ANZ_KREISE; ++kreis)
                    metaZeile(s, z, kreis);
            } else {
                metaZeile(s, z, -1);
            }
        }
    }
}

} // namespace

QString NodeNet::ExportListe()
{
    werteListe(qTextString, kEinheit);
    return qTextString;
}

QString NodeNet::ExportMetaDataList()
{
    metaListe(qTextString, kEinheit);
    return qTextString;
}

QString NodeNet::ExportListeWqx()
{
    qTextString.resize(0);
    if (verteilerVorhanden())
        werteListe(qTextString, kVerteiler);
    return qTextString;
}

QString NodeNet::ExportMetaDataListWqx()
{
    qTextString.resize(0);
    if (verteilerVorhanden())
        metaListe(qTextString, kVerteiler);
    return qTextString;
}
