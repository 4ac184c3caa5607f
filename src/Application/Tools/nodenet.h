#pragma once
// The parameters the companion program may read and write: four constant
// tables of public ids (unit process values, unit settings, distributor
// process values, distributor settings; in drnodepara.cpp), and NodeNet,
// which builds the two lists the companion asks for from the live values.
//
// Every list is text: lines ended by CR LF, fields separated by ";",
// numbers in decimal. The bridge sends it as UTF-8.
//
// Value list ("get_param_data"), one line per parameter:
//
//   field            content
//   TIMESTAMP        ms since 1970-01-01 UTC when the line was built
//   PARA_IDX         public id (circuit rows: id + "_00" .. "_15")
//   PARA_WERT        value as get_parameter_pre gives it (live values
//                    included; network addresses as last looked up, no
//                    tool run), scaled by the decimals; zone 0, or the circuit
//   PARA_MIN         lower limit (zone 0)
//   PARA_MAX         upper limit (zone 0)
//   PARA_EINH_TEXT   unit text up to its first line break, in the selected
//                    language; empty for a parameter without unit
//   PARA_NK_DIGIT    number of decimals
//
// Metadata list ("get_param_metadata"), one line per parameter:
//
//   PARA_IDX;TEXT_POINTER;SEMANTIC_TYPE;KPI_TYPE;SCOPE
//   id; label text id; parameterTypes; parameterState; parameterAdjustingType
//
// The unit's lists hold a header and 330 lines (process values, then
// settings); the distributors' lists are empty unless distributor board 1
// is configured, then a header of their own and 275 lines. A circuit row
// (zone_para) gives 16 lines, for circuits 0 to 15, whatever the number of
// circuits fitted.
//
// The lock code SPERR_CODE is listed with the value 0: it is not sent in
// clear. Two settings rows name no parameter of the table (EN_DAVOZER,
// EN_PUMP_CONTROL): they keep their place; their value line reads 0 with
// limits 0 and 0, no unit and no decimals, and they cannot be written.
//
// Threads: the companion thread builds the lists; the tables are constant
// and may be read from any thread.

#include "Application/Regler/Drpara.h"
#include "eDFTexte.h"

#include <QString>

// Kind of quantity, sent as SEMANTIC_TYPE.
enum parameterTypes : int {
    binary = 0,
    temperature = 1,
    flow = 2,
    pressure = 3,
    enumeration = 4,
    percentage = 5,
    power = 6,
    voltage = 7,
    number = 8,
    duration = 9,
    omm_boolean = 10,
    date = 11,
    zid_time = 12,
    zid_clock = 13,
    temperatur_ramp = 14,
    standard_signal_unit = 15,
    volume = 16,
    relative_temperature = 17,
};

// Sent as KPI_TYPE.
enum parameterState : int {
    NONE = 0,
    DYNAMIC = 1,
    STATIC_KPI = 2,
};

// Who may adjust a parameter, sent as SCOPE. Advice to the companion's
// parties: the unit itself does not enforce it.
enum parameterAdjustingType : int {
    view_parameter = 0, // read only
    set_para_customer = 1,
    set_para_harlow_temp = 2,
    set_para_quandor = 3,
};

// One value for the unit, or one per distributor circuit.
enum parameterZoneType : int {
    zone_para = 0,
    common_para = 1,
};

constexpr int NODE_ID_LAENGE = 48; // id field, terminator included

struct node_parameter_satz {
    eParameterTabelle ParamIndex;    // KEIN_PARA_INDEX: the row names no parameter
    char id[NODE_ID_LAENGE];         // public id, ASCII
    eDFTexte translationKey;         // label text id, sent as TEXT_POINTER
    parameterTypes type;
    parameterState kpiType;
    parameterAdjustingType AdjustType;
    parameterZoneType ZoneType;
};

constexpr int LengthNodeParameterListProcess = 40;
constexpr int LengthNodeParameterListFix = 290;
constexpr int LengthNodeParameterList_wqx_Process = 19;
constexpr int LengthNodeParameterList_wqx_Fix = 60;

extern const node_parameter_satz dr_node_parameter_process[LengthNodeParameterListProcess];
extern const node_parameter_satz dr_node_parameter_fix[LengthNodeParameterListFix];
extern const node_parameter_satz dr_node_parameter_wqx_process[LengthNodeParameterList_wqx_Process];
extern const node_parameter_satz dr_node_parameter_wqx_fix[LengthNodeParameterList_wqx_Fix];

// One of the lists above with its length.
struct NodeParameterListe {
    const node_parameter_satz *zeilen;
    int anzahl;
};
// All four: the unit's fixed and process rows, then the distributors'.
extern const NodeParameterListe NodeParameterListen[4];

class NodeNet {
public:
    // Value and metadata lists of the unit: header, then the process
    // values, then the settings, in table order.
    QString ExportListe();
    QString ExportMetaDataList();
    // The same for the distributors; empty text without distributor board 1.
    QString ExportListeWqx();
    QString ExportMetaDataListWqx();

private:
    QString qTextString; // the list being built
};
