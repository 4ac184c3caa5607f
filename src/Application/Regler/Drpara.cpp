// The parameter table: one row per parameter index, with the choice lists
// its rows point to. Storage addresses and initial values are the layout of
// the values kept in the EEPROMs and must not move.
//
// Columns of a row: display kind, configuration mask, storage bits, unit
// text, choice list, lower limit (pointer, number), upper limit (pointer,
// number), decimals (pointer, number), initial value, fallback value
// (pointer, number), RAM slot, storage address, help text.
// Help texts that have no enumerator in the text table yet are given by
// their text id.

#include "Application/Regler/Drpara.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Sprachen.h"

// Common RAM slot of the rows PR_START_TEMPERATUR, PR_END_TEMPERATUR and PR_DAUER, which have no
// element of their own in anz_parameter. The three rows point at this one value, so a number
// written through one of them is what the other two read afterwards. Nothing that must last or
// differ between them may be kept here. What the rows themselves supply is unit, limits and
// decimals, for example T1117_Minuten and 0 to 500 for PR_DAUER. Being atomic, a single read or
// write cannot be torn.
std::atomic<T_INTEGER16> DummyParameter{0};

namespace {

// Choice lists: entry n is the text id shown for value n.
const T_UNSIGNED16 DFnoDFwithECO_txt[] = {
    T1476_DIAscan_DFbeiECO, T1477_DIAscan_KeinDFbeiECO,
};
// Used by TYPE_EXT_SENSOR, whose upper limit 6 is the last index of this list. Values 0 to 3 are
// temperature sensor types, 4 to 6 are electrical signals: value 4 shows T331_Scan_0_10V and value
// 6 T276_Scan_4_20mA. The initial value 0 is Pt100. The value is kept in the EEPROM as a bare
// number, so an entry inserted in the middle would give units already set up another sensor type;
// a new type belongs at the end, together with a higher limit in the row.
const T_UNSIGNED16 ExtSensorTYPE_txt[] = {
    T422_ScanTyp_Pt100, T423_ScanTyp_FEJ, T424_ScanTyp_FEL,
    T425_ScanTyp_NiK, T331_Scan_0_10V, T275_Scan_0_20mA,
    T276_Scan_4_20mA,
};
// Used by FIRMWARE_UPDATE with the limits 0 and 1. The row has the storage address -1 and the
// initial value 0, so the parameter begins at T105_NichtAusgewaehlt, and the second entry is a
// command rather than a setting. Value 0 must stay the idle entry: with the two exchanged, the
// initial value would already read as T359_UpdateStarten. T105 is also the idle text of
// LINKDOCK_ZULASSEN and of the two copy commands, so changing that text changes all of them.
const T_UNSIGNED16 FirmwareUpdate_txt[] = {
    T105_NichtAusgewaehlt, T359_UpdateStarten,
};
// Used by GRAD_C_F. The value is more than a text: KaelteTanktemperaturV4b converts its reading by
// it, with 1 as Fahrenheit, 2 as tenths of a degree Celsius and otherwise whole degrees Celsius.
// The order here must therefore agree with the numbers compared there. A tank outlet of 10 degC
// reads as 10 with value 0, as 50 with value 1 and as 100 with value 2, and is 100 tenths in each
// case after the conversion.
const T_UNSIGNED16 GradC_GradF_txt[] = {
    T1110_GRAD_CELSIUS, T1111_GRAD_FAHRENHEIT, T1112_ZEHNTEL_CELSIUS,
};
// Shared by the four rows KONF_OUT_ANALOG_HEAT_LIVE_ZERO, KONF_OUT_ANALOG_COOL_LIVE_ZERO,
// KONF_OUT_PUMP_LIVE_ZERO and KONF_OUT_VALVE2_LIVE_ZERO, all with the limits 0 and 1 and the
// initial value 0. Each entry names a voltage and a current range together, since the choice
// concerns only where the range begins: value 0 starts at 0 V or 0 mA, value 1 at 2 V or 4 mA. A
// change of wording or order affects the four outputs at once, although each has its own storage
// address.
const T_UNSIGNED16 I0_0_10V_0_20mA__2_10V_4_20mA_txt[] = {
    T760_Scan_0_10V_0_20mA, T761_Scan_2_10V_4_20mA,
};
// Used by OUTPUT_TYPE_SENSOR with the limits 0 to 2. Value 0, also the initial and fallback value,
// is the active control sensor, so it names no fixed sensor but follows the one in use; 1 is the
// external and 2 the internal sensor. The order differs from Iintern_extern_txt, where 0 is
// internal and 1 external. A value from EXT_CONTROL or SENSOR_STATUS must therefore not be carried
// over into this parameter without conversion: 0 would change its meaning from internal to active.
const T_UNSIGNED16 IAktExtInt_txt[] = {
    T571_AktRegelfuehler, T572_ExtFuehler, T573_IntFuehler,
};
// Used by COOLING_VALVE. Value 0, the initial value, is the binary valve and value 1 the
// continuous one with release. The parameter has the storage bits 0x0021, like
// KONF_OEL_WASSER_KAELTE, CONF and other rows that describe how the unit is built, and the storage
// address 173. The number found there decides which text appears, so exchanging the two entries
// would show the opposite valve on units that are already configured, without any change to the
// stored value.
const T_UNSIGNED16 IBinaerStetig_SmitFreigabe_txt[] = {
    T582_SCAN_Binaer, T584_SCAN_StetigMitFreigabe,
};
// Used by FELDBUS_HARDWARE, with 0 for T831_RS232_RS485 and 1 for T832_TTY_20mA. RS232 and RS485
// share one entry, so this parameter alone cannot tell them apart. The row has the configuration
// mask 0x00000010, the same as SIO_FORMAT and SIO_BAUDRATE, so the three serial settings are
// filtered alike. The limits 0 and 1 cover the whole list, and the initial value 0 selects the
// shared RS232 and RS485 entry.
const T_UNSIGNED16 IFeldBusTTY_Switch_txt[] = {
    T831_RS232_RS485, T832_TTY_20mA,
};
// Used by FELDBUS_STATUS, which reports a state and is not a setting: its storage address is -1
// and it starts at 0. The row's upper limit is 999, far above the last index 4, so the limit does
// not protect this list. Whoever turns the value into a text has to compare it with the result of
// i16Fkt_AuswahlAnzahl, which is 5 here: value 2 shows T108_StatusFB_STAT_DP_DATA_EX, while value
// 5 already lies behind the last entry.
const T_UNSIGNED16 IFeldbusStatus_txt[] = {
    T105_NichtAusgewaehlt, T1126_PROFIBUS_HW_ERROR, T108_StatusFB_STAT_DP_DATA_EX,
    T109_StatusFB_STAT_DP_WART_PAR, T110_StatusFB_STAT_DP_KEINE_VERB,
};
// Used by FERTIGUNGSTEST_START with the limits 0 to 2. Value 0 means no test, 1 the first test and
// 2 the test after a repair, so the same parameter both starts the test and says which kind it is.
// The row has the storage address -1 and the initial value 0, so the parameter begins at off. Off
// shares T130_AUS_LANG with Ioff_on_txt, but value 1 is not the plain on of that list, so the two
// cannot replace each other.
const T_UNSIGNED16 IFertigungstestStart_txt[] = {
    T130_AUS_LANG, T2034_Erstpruefung, T2035_RepPruefung,
};
// Used by MODUS_WV with the limits 0 to 2. Each mode has its own value in another row: 0, a fixed
// position, goes with VALVE_STELLWERT_X in percent; 1, a wanted flow, with VALVE_FLOW_SET_X in
// litres per minute; 2, the automatic mode for equal temperature differences, with VALVE_DT_X or
// VALVE_DT_COM in kelvin. The initial value is 0, and VALVE_STELLWERT_X starts at 100, so the
// initial settings together describe a fixed position of 100 percent.
const T_UNSIGNED16 IFestGewAuto_txt[] = {
    T1311_FesterStellwertWV, T1312_GewuenschterDurchflussWert, T1313_AutoGleichDT_WV,
};
// Used by WV_REG. The entries follow the value, not the text ids: value 0 is the abort text T1402,
// while values 1 to 3 run through T1399, T1400 and T1401 for initialisation, stabilisation and
// active. Sorting the list by id would shift all four states. The row has the initial value 0 and
// the storage address -1. Its display kind is 0x0010, although most rows with a choice list have
// 0x0018, so the presence of a list has to be read from the list pointer and not from the kind.
const T_UNSIGNED16 IInitStabiAktivAbbruch_txt[] = {
    T1402_WV_REG_Abbruch, T1399_WV_REG_Initialisierung, T1400_WV_REG_Stabilisierung,
    T1401_WV_REG_Aktiv,
};
// Used by KONF_EA26, which assigns one optional function. Value 1 is the entry SteuerungDavozer
// asks for: with 0 or 2 it sets DAVOZER_AKTIV back to 0 in RAM at its next call, so the DavOzer
// function cannot stay switched on while this choice says otherwise. Moving T589_SCAN_DavOzer away
// from index 1 would break that link without any compiler message. The initial value 0 is off, so
// DAVOZER_AKTIV cannot remain set until the choice is made.
const T_UNSIGNED16 IOffDavozerFlowIndi_txt[] = {
    T1109_OFF, T589_SCAN_DavOzer, T590_SCAN_FlowIndication,
};
// Used by GRAPH_RES. The value is an index and not a time: the initial value 1 shows
// T575_Scan_10Min, and the upper limit 4 shows T578_Scan_24h. The row also has T1117_Minuten as
// its unit text, so code that took value and unit together would read value 4 as four minutes
// instead of 24 hours. The steps are uneven, 1 and 10 minutes, then 1, 5 and 24 hours, so the time
// cannot be calculated from the index and needs a list of its own.
const T_UNSIGNED16 IRes1m10m1h5h24h_txt[] = {
    T574_Scan_1Min, T575_Scan_10Min, T576_Scan_1h,
    T577_Scan_5h, T578_Scan_24h,
};
// Shared by CDI_LOC and the bulk of the EN_ rows, where 0 is locked and 1 is free. Most of them
// start at 0, so a function is locked until it has been released. EN_SENSOR_FILM, EN_SENSOR_RL and
// EN_SENSOR_EXT have 1 both as initial and as fallback value. EN_TEMP_IN and EN_TEMP_CIR start at
// 1 but have the fallback 0, so for these two it matters which of the columns a caller takes. The
// meaning of 0 must stay locked, since so many rows rely on it.
const T_UNSIGNED16 IVerriegeltFrei_txt[] = {
    T154_VerriegelungGesperrt, T155_VerriegelungFrei,
};
// Used by EN_SENSOR_T_FLOW alone. It has the same locked entry at 0 as IVerriegeltFrei_txt, but
// value 1 shows the return line T834_ScanRuecklauf instead of free: here the release also names
// the source of the temperature. The row otherwise has the limits, storage bits and initial value
// of its neighbours EN_FLOW and EN_SENSOR_VL, so the different list is easily overlooked.
// Replacing it with the common list would hide from the user which sensor is meant.
const T_UNSIGNED16 IVerriegeltRuecklauf_txt[] = {
    T154_VerriegelungGesperrt, T834_ScanRuecklauf,
};
// Used by KONF_OEL_WASSER_KAELTE. The order is fixed by the constants OEL = 1 and KAELTE = 2 in
// DavozerChiller.cpp, which are compared directly with the value. With 1 the water change and the
// venting aid stay inactive; with 2 the tank temperature control and the chiller control can run;
// with 0, the initial value, water change and venting are possible but both chiller functions are
// not. A new medium may only be added at the end.
const T_UNSIGNED16 IWaterOilKaelte_txt[] = {
    T103_Wasser, T104_Oel, T829_Konf_Kaeltegeraet,
};
// Used by DIAGN_MODE with the limits 0 and 1 and the initial value 0, the diagnosis run; 1 is the
// reference run. The result of the reference is a separate parameter, REF_OK, whose list comes
// next. The two initial values fit together: the mode starts as diagnosis, while REF_OK starts at
// its not-OK entry. Both rows have the storage bits 0x0101, as do the limits used for the
// diagnosis around them.
const T_UNSIGNED16 I_Diagnose_Reference_txt[] = {
    T837_ScanDIA_Diagnose, T838_ScanDIA_Reference,
};
// Used by REF_OK. The numbers run against the usual sense of a truth value: 0 shows OK and 1 shows
// false. The row has 1 as initial and fallback value, so the unit begins with a reference that
// does not count as OK. Code that tests the parameter like a bool gets the opposite answer: a
// nonzero value means that the reference is not OK. Exchanging the entries to look more natural
// would turn round the meaning of values already stored.
const T_UNSIGNED16 I_OK_false_txt[] = {
    T836_ScanDIA_OK, T835_ScanDIA_false,
};
// Used by ALARM_LIMIT_KONF. The initial and fallback value is 3, the last entry
// T144_ScanAlarmKonfLimitBereit, and not 0 as in most lists, so this row depends on the list
// having four entries: a shortened list would leave the initial value behind its end. Upper limit,
// initial value and fallback have to be reviewed together when entries are added or removed. The
// parameter has the configuration mask 0x00800000, shared with ALARM_LIMIT, whose limit value it
// belongs to.
const T_UNSIGNED16 Ialarm_konf_txt[] = {
    T141_ScanAlarmkonf_1SignalAusEin, T142_ScanAlarmKonfGrenzAusEin, T143_ScanAlarmKonfLimitEinAusEin,
    T144_ScanAlarmKonfLimitBereit,
};
// Used by CAN_BAUDRATE. The index has to agree with the bit rates that CO_set_bitrate derives from
// the same parameter: 0 is 20000, 3 is 125000, 5 is 500000 and 7 is 1000000. The initial value 5
// shows T1224_CAN_500K, which is also the rate used there for a value it does not know. If an
// entry were inserted here alone, the screen would name another rate than the one set on the
// interface, and the device would not be found on the bus.
const T_UNSIGNED16 Ibaud_txt_Can[] = {
    T1219_CAN_20K, T1220_CAN_50K, T1221_CAN_100K,
    T1222_CAN_125K, T1223_CAN_250K, T1224_CAN_500K,
    T1225_CAN_800K, T1226_CAN_1000K,
};
// Used by DP_BAUDRATE, which shows a rate and is not set: its storage address is -1. The rates
// fall from 12 Mbit/s at 0 to 9.6 kbit/s at 9, the opposite direction to Ibaud_txt_Sio and
// Ibaud_txt_Can. The last entry, 10, stands for a rate that has not been recognised; it is the
// initial and fallback value, so nothing misleading appears before a master has been found. The
// value 0 is a real rate here and must not be used to mean no rate.
const T_UNSIGNED16 Ibaud_txt_Dp[] = {
    T188_DP_12M, T189_DP_6M, T190_DP_3M,
    T191_DP_1M5, T192_DP_500K, T193_DP_187K,
    T194_DP_93K, T195_DP_45K, T196_DP_19K2,
    T197_DP_9K6, T198_DP_NICHT_ERKANNT,
};
// Used by SIO_BAUDRATE with the upper limit 5. Each step doubles the rate, starting with 1200 baud
// at 0, so value n stands for 1200 times 2 to the power n: the initial value 3 gives 9600 and the
// upper limit 5 gives 38400. This holds only as long as the order is kept and no step is left out.
// The value is stored as the index, never as the rate itself, so it must be translated before it
// reaches a serial port.
const T_UNSIGNED16 Ibaud_txt_Sio[] = {
    T202_SIO_1K2, T203_SIO_2K4, T204_SIO_4K8,
    T205_SIO_9K6, T206_SIO_19K2, T207_SIO_38K4,
};
// Used by FLOW, which names the principle of the flow sensor: 0 linear, 1 and 2 two kinds of
// differential pressure sensor. It is separate from FLOW_INPUT, which has the list o_0_4_txt and
// names the electrical signal, so a sensor is described by both parameters together. The initial
// values are 0 here and 2 there, a linear sensor with 0 to 10 V. Both rows have the configuration
// mask 0x00000400, and the limits 0 to 2 cover this list in full.
const T_UNSIGNED16 Iflow_txt[] = {
    T161_DurchflussSensorLinear, T162_DurchflussSensorDP, T163_DurchflussSemsor_DPS,
};
// Used by SIO_FORMAT with the upper limit 8. Each text gives data bits, parity and stop bits.
// Values 0 to 4 have seven data bits, values 5 to 8 eight, but the rows are not a regular grid:
// the combination 7N1 is missing, so the parts of the format cannot be calculated from the index
// and have to be looked up. The initial value 0 is 7E1, while 7 is the common 8N1. The storage
// address 79 keeps the index.
const T_UNSIGNED16 Iformat_txt[] = {
    T208_SIO_7E1, T209_SIO_7O1, T210_SIO_7E2,
    T211_SIO_7O2, T212_SIO_7N2, T213_SIO_8E1,
    T214_SIO_8O1, T215_SIO_8N1, T216_SIO_8N2,
};
// Used by SENSOR_STATUS, the choice of the sensor for the control. The first two entries are those
// of Iintern_extern_txt, so 0 and 1 mean the same in both lists; 2 adds the return line, and 3 to
// 5 are values received through a remote interface. The configuration mask 0x02082200 joins
// several bits, among them 0x0200 of ISTWERT_EXT and 0x2000 of ISTWERT_RUECKLAUF, as the choice is
// of interest as soon as one of these sources exists. The initial value 0 is the internal sensor.
const T_UNSIGNED16 Iintern_extern_rl_profi_txt[] = {
    T568_Intern, T569_Extern, T834_ScanRuecklauf,
    T833_ScanProfibus, T1472_Scan_OPCUA, T1478_Profinet,
};
// Used by EXT_CONTROL with the limits 0 and 1, where 0, the initial value, is internal. It is the
// short form of Iintern_extern_rl_profi_txt, and its two entries must keep the same positions as
// there, so that internal and external have one number in both parameters. IAktExtInt_txt counts
// differently, with external at 1 but internal at 2. Giving EXT_CONTROL the longer list without
// raising its limit would change nothing, because only the first two texts could be reached.
const T_UNSIGNED16 Iintern_extern_txt[] = {
    T568_Intern, T569_Extern,
};
// Used by LOC with the limits 0 to 2. The rising value opens more: 0 is off, 1 covers switching
// the unit on and off only, 2 covers that and the set point. Code may therefore compare with at
// least 1 or at least 2, and a further level belongs at the place that keeps this order, together
// with a conversion of stored values. The initial value 0 leaves it off, and the storage address
// 39 keeps the last choice.
const T_UNSIGNED16 Iloc_txt[] = {
    T227_LOC_Off, T228_LOC_NurGeraetEinAus, T229_LOC_EinAusUndSollwert,
};
// Used by WW_KONFI. Two of the numbers are compared directly in DavozerChiller.cpp: with 2
// WasserWechselFunktion starts a change when the unit is switched on, with 3 WasserwechselSekunde
// starts one each time WW_INTERVALL has elapsed. A request through start_wasserwechsel is served
// there whatever this value is, so neither 0 nor 1 blocks it in that function. The order must stay
// as it is; for example, exchanging the last two entries would show timed operation for a change
// after switching on.
const T_UNSIGNED16 Ioff_man_start_zeit_txt[] = {
    T1109_OFF, T431_WW_Manuell, T570_WW_NachEinschalten,
    T432_WW_ZeitGesteuert,
};
// The common list for switches, with 0 for off and 1 for on, shared by many rows from
// LECKSTOP_BETRIEB to VNC_VIEWER. DHCP_STATUS is a switch that starts as on, whereas
// DAVOZER_AKTIV, TANK_TEMP_CTR and the other functions of the sequence control start as off. Since
// the numbers are used directly as truth values, for instance TANK_TEMP_CTR in
// KaelteTanktemperaturV4b, the off entry must stay at index 0. A special wording for one switch
// needs a list of its own, or it appears in all these rows.
const T_UNSIGNED16 Ioff_on_txt[] = {
    T130_AUS_LANG, T129_EIN_LANG,
};
// Used by SIO_PROTOKOLL with the upper limit 13. The index is the protocol number used elsewhere
// in the program: with value 10, shown as T1216_Euromap66, the unit runs the CANopen thread, and
// CO_set_bitrate checks for the same number before it starts the CAN service again. Value 0 is off
// and also the initial value; 11 is Modbus. The text ids are in no order, so only the position
// counts, and a new protocol can be added only at the end.
const T_UNSIGNED16 Iprotokoll_txt[] = {
    T199_SIO_AUS, T218_SIO_ARBURG, T220_SIO_BOY,
    T219_SIO_ENGEL, T1218_Engel_FC, T405_KraussMaffei,
    T217_SIO_PROT_QZM, T106_ProfibusDP, T1217_OPC_UA,
    T383_SPI_Protokoll, T1216_Euromap66, T411_SIO_MODBUS,
    T1478_Profinet, T1480_EIP,
};
// Used by PRUEFUNG_STATUS, which reports the progress of the production test. Most tests occupy
// three values, the running test and its two results, but the order of the results changes: IO,
// RS485, RS232 and TTY have the error first, for example 3 error and 4 OK; PROFIBUS, CAN, USB and
// the external EEPROM have OK first, for example 18 OK and 19 error; the SD card has the error
// first again, with 28 and 29. The result can therefore not be calculated as test number plus a
// fixed step.
const T_UNSIGNED16 Ischnittstellentest_txt[] = {
    T130_AUS_LANG, T129_EIN_LANG, T2011_SST_PRUFIO,
    T2011_SST_IO_ERR, T2011_SST_IO_OK, T2012_SST_PRUF_RS485,
    T2012_SST_RS485_ERR, T2012_SST_RS485_OK, T2013_SST_PRUF_RS232,
    T2013_SST_RS232_ERR, T2013_SST_RS232_OK, T2014_SST_PRUF_TTY,
    T2014_SST_TTY_ERR, T2012_SST_TTY_OK, T2012_SST_PRUF_PROFIBUS,
    T2012_SST_PROFIBUS_OK, T2015_SST_PROFIBUS_ERR, T2017_SST_PRUF_CAN,
    T2017_SST_CAN_OK, T2017_SST_CAN_ERR, T2018_SST_USB1_Check,
    T2018_SST_USB1_OK, T2019_SST_USB1_ERR, T2020_SST_USB2_Check,
    T2021_SST_USB2_OK, T2022_SST_USB2_ERR, T2022_SST_beide_USB_ERR,
    T2039_PruefungSdKarte, T2040_ErrorSdKarte, T2041_SdOK,
    T2029_SST_Pruef_ExtEeprom, T2030_SST_ExtEeprom_Ok, T2031_SST_ExtEeprom_Err,
    T2023_init_eeprom, T2023_loesche_alarmolog, T2024_SST_Test_beedet,
    T2025_SST_Test_fail, T2026_Fertigungstest, T2027_Pruefung_Status,
};
// Used by MODE_DEGASING_DIAGN. Here 0 is yes and 1 is no, the reverse of Ioff_on_txt and of a
// truth value in C++. The row has 1 as initial and fallback value, so the function is declined
// until somebody selects yes. A test of the form if (value) would take the refusal for consent, so
// the parameter has to be compared with 0 for yes. The order matches that of I_OK_false_txt, where
// the positive answer also has the number 0.
const T_UNSIGNED16 JaNein_txt[] = {
    T112_DIALOG_JA, T113_DIALOG_NEIN,
};
// Used by AUSWAHL_KONTAKT with the limits 0 to 19. The ids run in steps of two from 285, so entry
// n has the id 285 + 2n: n = 0 gives T285, n = 4 gives T293 and n = 19 gives T323. The numbers in
// between are not part of this list. The names count from 1 while the value counts from 0, so
// value 0 selects the contact called Fett1 and value 19 the one called Fett20. The chosen number
// is kept under the storage address 106.
const T_UNSIGNED16 KontaktAdressen_txt[] = {
    T285_KontaktNameFett1, T287_KontaktNameFett2, T289_KontaktNameFett3,
    T291_KontaktNameFett4, T293_KontaktNameFett5, T295_KontaktNameFett6,
    T297_KontaktNameFett7, T299_KontaktNameFett8, T301_KontaktNameFett9,
    T303_KontaktNameFett10, T305_KontaktNameFett11, T307_KontaktNameFett12,
    T309_KontaktNameFett13, T311_KontaktNameFett14, T313_KontaktNameFett15,
    T315_KontaktNameFett16, T317_KontaktNameFett17, T319_KontaktNameFett18,
    T321_KontaktNameFett19, T323_KontaktNameFett20,
};
// Used by LINKDOCK_ZULASSEN with the limits 0 and 1. The second text promises a release for 30
// minutes, so the value 1 describes a temporary state and not a lasting setting; accordingly, the
// row has the storage address -1 and starts at 0. The duration appears here only as text: this
// table has no limit or value for it, so a change of the actual time has to be matched by a change
// of the text T1182_30minFreigeben, and the other way round.
const T_UNSIGNED16 LINKDOCK_ZULASSEN_txt[] = {
    T105_NichtAusgewaehlt, T1182_30minFreigeben,
};
// Used by MODUS_PUMPE with the upper limit 4. Most modes take their target from another row: 0, a
// fixed percentage, from PUMPE_STELLWERT; 1, a fixed flow, from PUMPE_DURCHFLUSS_WERT; 2, the
// automatic mode, goes with the temperature difference PUMPE_ABWEICHUNG_DT; 3, a wanted pressure,
// with PUMPE_DRUCK_WERT. Value 4 was given the next free number and shows T1458_RegelungWQX. With
// the initial values 0 for the mode and 100 for PUMPE_STELLWERT, the settings describe a pump at
// its full 100 percent.
const T_UNSIGNED16 ModusPumpe_txt[] = {
    T278_ScanModusPumpeXProzentFest, T279_ScanModusPumpeXVolFest, T280_ScanModusPumpeAuto,
    T1253_ScanGewuenschterDruckwert, T1458_RegelungWQX,
};
// Used by PARAMETER_STORE with the limits 0 to 3. The entries after 0 are commands on stored data:
// 1 writes the second parameter set and 2 deletes the operating hours. For that reason 0 must
// remain the idle entry, and the row has the storage address -1 and the initial value 0, so that
// no command stands in the parameter at the beginning. An inserted or exchanged entry would let a
// user who picks one text trigger the action of another, possibly one that deletes data.
const T_UNSIGNED16 ParameterStore_txt[] = {
    T354_ParaStoreScanOFF, T355_ParaStoreScan2SatzSchreiben, T356_ParaStoreBetriebsstdLoeschen,
    T357_ParaStore3,
};
// Used by GER_KONF_QVM_WQX with the upper limit 4. The ids do not rise with the value: 0 to 4 are
// T1257, T1258, T1323, T1259 and T1324, so T1323_QVMUnd_2_WV stands at index 2, between two
// older-looking numbers. Sorting by id would exchange the values 2 and 3 and so describe another
// equipment of the unit. The parameter says which devices are fitted, starts at 0 and has the
// storage address 40, so its numbers must be kept for units in the field.
const T_UNSIGNED16 QVM_DKN_txt[] = {
    T1257_GerKonfQVM, T1258_GerKonfQVMundDKN, T1323_QVMUnd_2_WV,
    T1259_GerKonfDKN, T1324_Zwei_WV,
};
// Used by SD_CARD_STATUS, a reported state with the storage address -1: 0 means no card, 1 a card
// present. As with FELDBUS_STATUS, the upper limit of the row is 999 and says nothing about the
// list, which has only two entries. A value of 2 would pass the limit but lies behind the last
// text, so the reader has to check it against i16Fkt_AuswahlAnzahl, which returns 2 for this row,
// and show a text only for values below that number.
const T_UNSIGNED16 SdCardStatus_txt[] = {
    T2037_KeineSDKarte, T2036_SDKarteVorhanden,
};
// Shared by TEMP_CIR, TEMP_IN, PRESS_COM_INPUT and CAL_MV. The rows use different parts of it: the
// two temperature inputs have the upper limit 2 and can select Pt100, while PRESS_COM_INPUT and
// CAL_MV stop at 1, as a Pt100 makes no sense for them. Pt100 must therefore stay the last entry.
// i16Fkt_AuswahlAnzahl returns 3 for all four rows, so a selection offered to the user has to
// respect the row's limit as well. TEMP_IN starts at 2, the others at 0.
const T_UNSIGNED16 VoltmA_Pt100_txt[] = {
    T331_Scan_0_10V, T276_Scan_4_20mA, T422_ScanTyp_Pt100,
};
// Used by CHANGELOGIK_KONF, which says how the mould is emptied: 0 with compressed air, 1 by
// suction. The initial and fallback value is 1, the second entry, so suction is the normal case
// and compressed air has to be chosen. The row has the configuration mask 0x00000800, the same as
// CHANGE_TIME and CHANGE_STATUS, so the method appears only together with the other emptying
// parameters. Exchanging the entries would describe the wrong method for units already set up.
const T_UNSIGNED16 changelogik_txt[] = {
    T156_KonfEntleerungDruckluft, T157_KonfEntleerungAbsaugen,
};
// Used by CONF, which fixes the type of controller: 0 shows T158_ReglerKonfig3P, 1 shows
// T159_ReglerKonfig2PK. The choice stands beside rows whose configuration masks differ in the same
// way: the cooling terms XP_K, TV_K and TN_K have the mask 0x00000001 and the switching
// differences HYST_HI to HYST_2_LO the mask 0x00000002, while most other rows have both bits,
// 0x00000003. The initial value is 0, and the limits 0 and 1 allow no third type without a new
// entry.
const T_UNSIGNED16 conf_txt[] = {
    T158_ReglerKonfig3P, T159_ReglerKonfig2PK,
};
// Shared by COPY_TO_WV1 and COPY_TO_WV2. Value 1 is the command to copy, 0 the idle state; both
// rows start at 0 and have the storage address -1. They differ in the configuration mask,
// 0x00200000 for the first and 0x00400000 for the second, so each command belongs to its own
// distributor and can be hidden when that one is missing. The same two masks separate the other
// pairs of rows, such as OFFSET_TEMP_IN_1 and OFFSET_TEMP_IN_2.
const T_UNSIGNED16 doCopy_txt[] = {
    T105_NichtAusgewaehlt, T1430_Kopieren,
};
// Used by DRUCK_EINHEITEN with the limits 0 to 2. Value 0, the initial value, is off and not a
// unit, so the first real unit, bar, has the number 1 and psi the number 2. In GRAD_C_F, by
// contrast, 0 is already a unit. The unit column of the pressure rows names T1103_bar whatever is
// chosen here, and their limits come from the druck_mb_ members of the zone record, so a new unit
// needs matching scale values there as well as an entry here.
const T_UNSIGNED16 druck_einheiten_txt[] = {
    T1109_OFF, T1103_bar, T1104_psi,
};
// Used by DURCHFLUSS_EINHEITEN with the limits 0 to 3. As in the pressure units, 0 is off; 1 is
// litres per minute, 2 cubic metres per hour and 3 gallons per minute. Initial and fallback value
// differ in this row: it starts with 1, litres per minute, but falls back to 0, off. The flow rows
// name T1105_LiterProMinute as their unit and take upper limit and decimals from the
// durchfluss_mb_ members, so a further unit has to be provided for there too.
const T_UNSIGNED16 durchfluss_einheiten_txt[] = {
    T1109_OFF, T1105_LiterProMinute, T1106_KubikmeterProStunde,
    T1107_GalonenProMinute,
};
// Used by NIVEAU_STATUS, with 0 for filling by hand and 1 for automatic filling.
// WasserWechselFunktion lets a water change run only with the value 1, so with the initial value 0
// the valve stays closed apart from the pressure relief, and a waiting request is cleared. The
// order is therefore more than a matter of display. The maximum filling time is a separate row,
// FUELLDAUER_MAX, in minutes, which starts at 2.
const T_UNSIGNED16 hand_auto_txt[] = {
    T135_FuellenHand, T136_FuellenAuto,
};
// Used by DIRECT_STATUS, with 0 for indirect and 1 for direct cooling. WasserEntlueftenFunktion
// takes the value as a truth value and gives venting aid only when it is not 0, so indirect
// cooling must keep the number 0. If the parameter is changed to 0 while the venting aid is
// running, the aid ends at the next call and its remaining time is lost. The initial and fallback
// value is 0.
const T_UNSIGNED16 indi_dir_txt[] = {
    T137_KuehlungIndirekt, T138_KuehlungDirekt,
};
// Shared by FLOW_INPUT, ANALOG_IN_04_20MA_02_10V, IN_PRESS and FUELLDRUCK_INPUT. The fourth entry,
// 0.5 to 3.5 V, can be chosen only for IN_PRESS, whose upper limit is 3; the others stop at 2, so
// this entry must stay last. The three sensor inputs start at 2, which is 0 to 10 V, while
// ANALOG_IN_04_20MA_02_10V starts at 0, 0 to 20 mA. The order differs from VoltmA_Pt100_txt, where
// 0 to 10 V has the number 0, so values cannot be copied between the two groups.
const T_UNSIGNED16 o_0_4_txt[] = {
    T275_Scan_0_20mA, T276_Scan_4_20mA, T331_Scan_0_10V,
    T583_SCAN_0x5_3x5V,
};
// Used by SET_STATUS, the choice of the active set point: 0 the first, 1 the second, 2 the
// external one. Its upper limit is not a number in the row but the zone record member
// SollwertAuswahlEnde, so the last entry can be offered or withheld while the program runs. The
// list must hold a text for the largest value that member can take; its last index is 2.
// i16Fkt_AuswahlAnzahl returns 3 regardless of the current limit, so both have to be checked.
const T_UNSIGNED16 set_txt[] = {
    T139_ScanSollwert1, T140_ScanSollwert2, T334_ScanSollwertExtern,
};

// Length of each choice list, so that no value reads past its list.
struct sAuswahlLaenge {
    // Identifies the list by its address. The search compares this pointer with the one in the
    // parameter row, not the texts, so a row must point at the very array named here. A copy with
    // the same contents would not be found. Several rows may point at the same array and then
    // share one entry of this table. The arrays have static storage, so the pointer stays valid
    // for the whole run and nothing has to be released.
    const T_UNSIGNED16 *liste;
    // Number of entries, so the valid values are 0 to anzahl - 1: 3 for GradC_GradF_txt allows 0,
    // 1 and 2. It describes the array itself and is independent of the upper limit in a row, which
    // may be lower, as for PRESS_COM_INPUT, or higher, as for FELDBUS_STATUS. The type matches the
    // return type of i16Fkt_AuswahlAnzahl, so the number is passed on without conversion.
    T_INTEGER16 anzahl;
};
// Takes the count from the array type at compile time, so a list that gets another entry is
// measured anew without any change here. For Ibaud_txt_Sio the size is 12 bytes, divided by 2
// bytes per entry, which gives 6. It works only with the array itself: given a pointer, sizeof
// would measure the pointer and the count would be wrong. The cast is needed because sizeof yields
// an unsigned type and braces do not allow a narrowing that the compiler cannot prove harmless.
#define LAENGE(l) {l, T_INTEGER16(sizeof(l) / sizeof(l[0]))}
// Every choice list above has to be entered here. A forgotten one still compiles, but
// i16Fkt_AuswahlAnzahl then returns 0 for its rows, just as for a parameter without a list, and no
// value of it can be recognised as valid. The order of the entries has no meaning, because the
// search goes through the table until the address fits. The table is separate from the rows, so a
// list used by many parameters is measured only once and the rows need no extra column for the
// length.
const sAuswahlLaenge AuswahlLaengen[] = {
    LAENGE(DFnoDFwithECO_txt), LAENGE(ExtSensorTYPE_txt), LAENGE(FirmwareUpdate_txt), LAENGE(GradC_GradF_txt),
    LAENGE(I0_0_10V_0_20mA__2_10V_4_20mA_txt), LAENGE(IAktExtInt_txt), LAENGE(IBinaerStetig_SmitFreigabe_txt),
    LAENGE(IFeldBusTTY_Switch_txt), LAENGE(IFeldbusStatus_txt), LAENGE(IFertigungstestStart_txt),
    LAENGE(IFestGewAuto_txt), LAENGE(IInitStabiAktivAbbruch_txt), LAENGE(IOffDavozerFlowIndi_txt),
    LAENGE(IRes1m10m1h5h24h_txt), LAENGE(IVerriegeltFrei_txt), LAENGE(IVerriegeltRuecklauf_txt),
    LAENGE(IWaterOilKaelte_txt), LAENGE(I_Diagnose_Reference_txt), LAENGE(I_OK_false_txt), LAENGE(Ialarm_konf_txt),
    LAENGE(Ibaud_txt_Can), LAENGE(Ibaud_txt_Dp), LAENGE(Ibaud_txt_Sio), LAENGE(Iflow_txt), LAENGE(Iformat_txt),
    LAENGE(Iintern_extern_rl_profi_txt), LAENGE(Iintern_extern_txt), LAENGE(Iloc_txt),
    LAENGE(Ioff_man_start_zeit_txt), LAENGE(Ioff_on_txt), LAENGE(Iprotokoll_txt), LAENGE(Ischnittstellentest_txt),
    LAENGE(JaNein_txt), LAENGE(KontaktAdressen_txt), LAENGE(LINKDOCK_ZULASSEN_txt), LAENGE(ModusPumpe_txt),
    LAENGE(ParameterStore_txt), LAENGE(QVM_DKN_txt), LAENGE(SdCardStatus_txt), LAENGE(VoltmA_Pt100_txt),
    LAENGE(changelogik_txt), LAENGE(conf_txt), LAENGE(doCopy_txt), LAENGE(druck_einheiten_txt),
    LAENGE(durchfluss_einheiten_txt), LAENGE(hand_auto_txt), LAENGE(indi_dir_txt), LAENGE(o_0_4_txt), LAENGE(set_txt),
};
#undef LAENGE

} // namespace

// Reference parts of the split fields and the RAM slots, all in zone record 0.
#define RAM(i) (&rz[0].anz_parameter[(i)])
// Address of another parameter's current value, used for limits and fallbacks that move with it.
// It expands to the same expression as RAM; the two names only show whether a row means its own
// slot or a foreign one. SP_MAX, for example, has PARA(SP_MIN) as lower limit and SP_MIN has
// PARA(SP_MAX) as upper limit, so neither can be moved past the other, and a change of one is
// effective for the other at once. Only the address is taken here; the value is read when the
// limit is needed.
#define PARA(p) (&rz[0].anz_parameter[(p)])
// Address of a scale member of zone record 0, such as a range end or the number of decimals. These
// members stand for one quantity in the unit and resolution currently displayed, so a row with
// MB(mb_ende) and MB(mb_exp) follows a change of scale, whereas a plain number like 400 does not.
// Limit and decimals of a row should come from the same family: the mb_ members for temperatures,
// druck_mb_ for pressures and durchfluss_mb_ for flows. Mixing them would compare values of
// different resolution.
#define MB(k) (&rz[0].k)

// The position of a row is its parameter index, and access is by that index without a check of the
// name, so free rows such as 92 and 114 stay as placeholders and nothing may be inserted in
// between. Numbers are raw values without the decimal point: TANK_SET has one decimal, so -400 to
// 400 means -40.0 to 40.0 and the initial value 100 means 10.0. In SW_VERSION both limits, initial
// value and fallback are 2524, which leaves that row a single possible value. A new choice list
// also needs an entry in AuswahlLaengen.
const parameter_satz dr_parameter[ANZ_PARAMETER_ZEILEN] = {
    /*   0 SW_VERSION */
    {0x0090, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 2524, nullptr, 2524, nullptr, 2, 2524, nullptr, 2524, RAM(0), 122, T001_Leertext},
    /*   1 SOLLWERT1 */
    {0x0011, 0x00000003u, 0x0012, T1110_GRAD_CELSIUS, nullptr, PARA(SP_MIN), 0, PARA(SP_MAX), 0, MB(mb_exp), 0, 0, PARA(SP_MIN), 0, RAM(1), 10, 1018},
    /*   2 SOLLWERT2 */
    {0x0011, 0x00000003u, 0x0012, T1110_GRAD_CELSIUS, nullptr, PARA(SP_MIN), 0, PARA(SP_MAX), 0, MB(mb_exp), 0, 0, PARA(SP_MIN), 0, RAM(2), 11, 1019},
    /*   3 ALARM_LIMIT */
    {0x0012, 0x00800000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, nullptr, 0, MB(mb_100), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(3), 12, 985},
    /*   4 ALARM_VL */
    {0x0012, 0x00008000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, PARA(OBERE_GRENZE_SOLLWERT), 0, MB(mb_exp), 0, 98, nullptr, 0, RAM(4), 144, 988},
    /*   5 ALARM_FILM */
    {0x0012, 0x00004000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 88, nullptr, 0, RAM(5), 13, 989},
    /*   6 FILM_LIMIT */
    {0x0012, 0x00004000u, 0x0010, T1115_GradCelsiusFest, nullptr, nullptr, 99, nullptr, 400, nullptr, 0, 99, nullptr, 200, RAM(6), 159, 1038},
    /*   7 FILM_TOLERANCE */
    {0x0010, 0x00004000u, 0x0010, T1113_KELVIN, nullptr, nullptr, 1, nullptr, 20, nullptr, 0, 10, nullptr, 10, RAM(7), 160, 1039},
    /*   8 ALARM_RUECK */
    {0x0012, 0x00002000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, -30, MB(mb_anfang), 0, RAM(8), 118, 990},
    /*   9 AQUA_TIMER */
    {0x0012, 0x00000003u, 0x0010, T1101_ZyklenProStunde, nullptr, nullptr, 0, nullptr, 40, nullptr, 0, 5, nullptr, 5, RAM(9), 14, 1010},
    /*  10 CHANGE_TIME */
    {0x0012, 0x00000800u, 0x0010, T1116_Sekunde, nullptr, nullptr, 9, nullptr, 3600, nullptr, 0, 9, nullptr, 9, RAM(10), 15, 1000},
    /*  11 ALARM_FLOW */
    {0x0012, 0x00000008u, 0x0010, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(11), 16, 993},
    /*  12 ALARM_FLOW2 */
    {0x0012, 0x00000008u, 0x0010, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(12), 119, 994},
    /*  13 ALARM_FLOW_HIGH */
    {0x0012, 0x00000008u, 0x0010, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(13), 146, 995},
    /*  14 LECKSTOP_BETRIEB */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(14), 17, T001_Leertext},
    /*  15 STELL_MAX_HEIZEN */
    {0x0010, 0x00000003u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(15), 18, 1020},
    /*  16 STELL_MAX_KUEHLEN */
    {0x0010, 0x00000003u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(16), 19, 1021},
    /*  17 XP_H */
    {0x0012, 0x00000003u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 999, nullptr, 1, 30, nullptr, 30, RAM(17), 20, 1022},
    /*  18 TV_H */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 200, nullptr, 0, 18, nullptr, 18, RAM(18), 21, 1023},
    /*  19 TN_H */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 90, nullptr, 90, RAM(19), 22, 1024},
    /*  20 XP_K */
    {0x0012, 0x00000001u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 999, nullptr, 1, 60, nullptr, 60, RAM(20), 23, 1025},
    /*  21 TV_K */
    {0x0012, 0x00000001u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 200, nullptr, 0, 18, nullptr, 18, RAM(21), 24, 1026},
    /*  22 TN_K */
    {0x0012, 0x00000001u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 90, nullptr, 90, RAM(22), 25, 1027},
    /*  23 DEAD_BAND */
    {0x0012, 0x00000003u, 0x0010, T1113_KELVIN, nullptr, nullptr, 0, MB(mb_100), 0, MB(mb_exp), 1, 0, nullptr, 0, RAM(23), 26, 1028},
    /*  24 CYK_H */
    {0x0010, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 1, nullptr, 240, nullptr, 0, 10, nullptr, 10, RAM(24), 27, 1029},
    /*  25 CYK_K */
    {0x0010, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 1, nullptr, 240, nullptr, 0, 10, nullptr, 10, RAM(25), 28, 1030},
    /*  26 SP_MAX */
    {0x0010, 0x00800000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, PARA(SP_MIN), 0, PARA(OBERE_GRENZE_SOLLWERT), 0, MB(mb_exp), 0, 95, PARA(OBERE_GRENZE_SOLLWERT), 0, RAM(26), 29, 986},
    /*  27 SP_MIN */
    {0x0010, 0x00800000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, PARA(UNTERE_GRENZE_SOLLWERT), 0, PARA(SP_MAX), 0, MB(mb_exp), 0, -30, PARA(UNTERE_GRENZE_SOLLWERT), 0, RAM(27), 30, 987},
    /*  28 SYSTEM_CLOSED */
    {0x0012, 0x00800000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, MB(mb_34), 0, MB(mb_95), 0, MB(mb_exp), 0, 90, MB(mb_90), 0, RAM(28), 31, 992},
    /*  29 DELTA_T */
    {0x0012, 0x00002000u, 0x0010, T1113_KELVIN, nullptr, nullptr, 0, MB(mb_20), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(29), 117, 991},
    /*  30 GRAD_C_F */
    {0x0018, 0x00000003u, 0x0010, T1110_GRAD_CELSIUS, GradC_GradF_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(30), 32, 1079},
    /*  31 RAMPE_STEIGEND */
    {0x0012, 0x00000003u, 0x0010, T1114_KELVIN_PRO_MINUTE, nullptr, nullptr, 0, MB(mb_999), 0, MB(mb_exp), 1, 0, nullptr, 0, RAM(31), 33, 1031},
    /*  32 RAMPE_FALLEND */
    {0x0012, 0x00000003u, 0x0010, T1114_KELVIN_PRO_MINUTE, nullptr, nullptr, 0, MB(mb_999), 0, MB(mb_exp), 1, 0, nullptr, 0, RAM(32), 34, 1032},
    /*  33 HYST_HI */
    {0x0010, 0x00000002u, 0x0010, T1113_KELVIN, nullptr, MB(mb_0p5_hyst), 0, MB(mb_10p0_hyst), 0, MB(mb_exp_hyst), 0, 5, nullptr, 5, RAM(33), 35, 1033},
    /*  34 HYST_LO */
    {0x0010, 0x00000002u, 0x0010, T1113_KELVIN, nullptr, MB(mb_0p5_hyst), 0, MB(mb_10p0_hyst), 0, MB(mb_exp_hyst), 0, 40, nullptr, 40, RAM(34), 36, 1034},
    /*  35 HYST_2_HI */
    {0x0010, 0x00000002u, 0x0010, T1113_KELVIN, nullptr, MB(mb_0p5_hyst), 0, MB(mb_10p0_hyst), 0, MB(mb_exp_hyst), 0, 30, nullptr, 30, RAM(35), 157, 1035},
    /*  36 HYST_2_LO */
    {0x0010, 0x00000002u, 0x0010, T1113_KELVIN, nullptr, MB(mb_0p5_hyst), 0, MB(mb_10p0_hyst), 0, MB(mb_exp_hyst), 0, 30, nullptr, 30, RAM(36), 158, 1036},
    /*  37 SYSTEM_DATE */
    {0x0110, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 31, nullptr, 30503, nullptr, 0, 0, nullptr, 0, RAM(37), -1, T001_Leertext},
    /*  38 SYSTEM_TIME */
    {0x0014, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, 0, nullptr, 1439, nullptr, 0, 0, nullptr, 0, RAM(38), -1, T001_Leertext},
    /*  39 SUMMERTIME */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(39), 277, T001_Leertext},
    /*  40 TIMER_LOW */
    {0x00b0, 0x00000003u, 0x000c, T1118_Stunden, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(40), 37, T001_Leertext},
    /*  41 TIMER_HIGH */
    {0x0011, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(41), 38, T001_Leertext},
    /*  42 NEXT_SERVICE_SAFETYVALVE */
    {0x0010, 0x00000003u, 0x000c, T1148_Tage, nullptr, nullptr, 0, nullptr, 30503, nullptr, 0, 0, nullptr, 0, RAM(42), 289, T001_Leertext},
    /*  43 TEMP_CRIT_CYC */
    {0x0011, 0x00000003u, 0x0021, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 95, MB(mb_95), 0, RAM(43), 84, T001_Leertext},
    /*  44 CRIT_CYC_MAX */
    {0x0012, 0x00000003u, 0x0021, T001_Leertext, nullptr, nullptr, 0, nullptr, 5000, nullptr, 0, 0, nullptr, 0, RAM(44), 86, T001_Leertext},
    /*  45 COUNTER_VALVECOOLING_TEMP_CRIT */
    {0x0091, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(45), 87, T001_Leertext},
    /*  46 COUNTER_VALVECOOLING_LOW */
    {0x0091, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(46), 223, T001_Leertext},
    /*  47 COUNTER_VALVECOOLING_HIGH */
    {0x0011, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(47), 224, T001_Leertext},
    /*  48 COUNTER_VALVEFILLING_LOW */
    {0x0091, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(48), 225, T001_Leertext},
    /*  49 COUNTER_VALVEFILLING_HIGH */
    {0x0011, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(49), 226, T001_Leertext},
    /*  50 COUNTER_VALVEDAVOZER_LOW */
    {0x0091, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(50), 227, T001_Leertext},
    /*  51 COUNTER_VALVEDAVOZER_HIGH */
    {0x0011, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(51), 228, T001_Leertext},
    /*  52 LOC */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Iloc_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(52), 39, 1080},
    /*  53 T_ABSENK */
    {0x0010, 0x00000003u, 0x0010, T1110_GRAD_CELSIUS, nullptr, MB(mb_10), 0, MB(mb_100), 0, MB(mb_exp), 0, 60, MB(mb_60), 0, RAM(53), 41, 1004},
    /*  54 KONF_OEL_WASSER_KAELTE */
    {0x0018, 0x00000003u, 0x0021, T001_Leertext, IWaterOilKaelte_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(54), 42, T001_Leertext},
    /*  55 CDI_LOC */
    {0x0018, 0x00000003u, 0x0021, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(55), 43, T001_Leertext},
    /*  56 TANK_TEMP_CTR */
    {0x0018, 0x00000004u, 0x0021, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(56), 278, T001_Leertext},
    /*  57 TANK_SET */
    {0x0010, 0x00000004u, 0x0021, T1115_GradCelsiusFest, nullptr, nullptr, -400, nullptr, 400, nullptr, 1, 100, nullptr, 100, RAM(57), 280, T001_Leertext},
    /*  58 TANK_HYS */
    {0x0010, 0x00000004u, 0x0021, T1113_KELVIN, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 10, nullptr, 10, RAM(58), 281, T001_Leertext},
    /*  59 POWER_HEATING1 */
    {0x0010, 0x00000003u, 0x0021, T1120_KiloWatt, nullptr, nullptr, 0, nullptr, 2500, nullptr, 1, 0, nullptr, 0, RAM(59), 107, 564},
    /*  60 POWER_HEATING2 */
    {0x0010, 0x00000003u, 0x0021, T1120_KiloWatt, nullptr, nullptr, 0, nullptr, 2500, nullptr, 1, 0, nullptr, 0, RAM(60), 108, 564},
    /*  61 FILTER_FLOW */
    {0x0012, 0x00000400u, 0x0041, T1117_Minuten, nullptr, nullptr, 0, nullptr, 500, nullptr, 0, 0, nullptr, 0, RAM(61), 180, T001_Leertext},
    /*  62 FILTER_PROCESS */
    {0x0012, 0x00000003u, 0x0041, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 600, nullptr, 1, 0, nullptr, 0, RAM(62), 181, T001_Leertext},
    /*  63 FLOW_INPUT */
    {0x0018, 0x00000400u, 0x0041, T001_Leertext, o_0_4_txt, nullptr, 0, nullptr, 2, nullptr, 0, 2, nullptr, 2, RAM(63), 179, T001_Leertext},
    /*  64 FLOW */
    {0x0018, 0x00000400u, 0x0041, T001_Leertext, Iflow_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(64), 44, T001_Leertext},
    /*  65 CAL_FLOW */
    {0x0010, 0x00000400u, 0x0041, T001_Leertext, nullptr, nullptr, 1, nullptr, 25000, nullptr, 2, 100, nullptr, 100, RAM(65), 45, T001_Leertext},
    /*  66 DF_OEL_KOR_FAKTOR */
    {0x0010, 0x00000400u, 0x0041, T001_Leertext, nullptr, nullptr, 0, nullptr, 999, nullptr, 2, 124, nullptr, 124, RAM(66), 46, T001_Leertext},
    /*  67 KONF_DF_0_10V_LOW */
    {0x0010, 0x00000400u, 0x0041, T1119_Volt, nullptr, nullptr, 0, PARA(KONF_DF_0_10V_HIGH), 0, nullptr, 2, 50, nullptr, 0, RAM(67), 47, T001_Leertext},
    /*  68 KONF_DF_0_10V_HIGH */
    {0x0010, 0x00000400u, 0x0041, T1119_Volt, nullptr, PARA(KONF_DF_0_10V_LOW), 0, nullptr, 1000, nullptr, 2, 350, nullptr, 1000, RAM(68), 48, T001_Leertext},
    /*  69 KONF_DF_GRENZE_LOW */
    {0x0010, 0x00000400u, 0x0041, T1122_LITER_PRO_MINUTEfest, nullptr, nullptr, 0, PARA(KONF_DF_GRENZE_HIGH), 0, nullptr, 1, 20, nullptr, 0, RAM(69), 49, T001_Leertext},
    /*  70 KONF_DF_GRENZE_HIGH */
    {0x0010, 0x00000400u, 0x0041, T1122_LITER_PRO_MINUTEfest, nullptr, PARA(KONF_DF_GRENZE_LOW), 0, nullptr, 10000, nullptr, 1, 400, nullptr, 10000, RAM(70), 50, T001_Leertext},
    /*  71 KONF_TEMP_0_10V_LOW */
    {0x0010, 0x00002000u, 0x0041, T1119_Volt, nullptr, nullptr, 0, PARA(KONF_TEMP_0_10V_HIGH), 0, nullptr, 2, 50, nullptr, 50, RAM(71), 292, T001_Leertext},
    /*  72 KONF_TEMP_0_10V_HIGH */
    {0x0010, 0x00002000u, 0x0041, T1119_Volt, nullptr, PARA(KONF_TEMP_0_10V_LOW), 0, nullptr, 1000, nullptr, 2, 350, nullptr, 350, RAM(72), 293, T001_Leertext},
    /*  73 ALARM_LIMIT_KONF */
    {0x0018, 0x00800000u, 0x0010, T001_Leertext, Ialarm_konf_txt, nullptr, 0, nullptr, 3, nullptr, 0, 3, nullptr, 3, RAM(73), 51, 984},
    /*  74 FLOATSW_QUANT */
    {0x0010, 0x00000003u, 0x0021, T001_Leertext, nullptr, nullptr, 1, nullptr, 3, nullptr, 0, 2, nullptr, 2, RAM(74), 171, T001_Leertext},
    /*  75 MOTOR_POWER */
    {0x0010, 0x00000003u, 0x0021, T001_Leertext, nullptr, nullptr, 1, nullptr, 200, nullptr, 1, 10, nullptr, 10, RAM(75), 172, 564},
    /*  76 CHANGELOGIK_KONF */
    {0x0018, 0x00000800u, 0x0021, T001_Leertext, changelogik_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 1, RAM(76), 52, T001_Leertext},
    /*  77 DELETE_ALL */
    {0x0018, 0x00000003u, 0x0001, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(77), -1, T001_Leertext},
    /*  78 COOLING_VALVE */
    {0x0018, 0x00000003u, 0x0021, T001_Leertext, IBinaerStetig_SmitFreigabe_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(78), 173, T001_Leertext},
    /*  79 PRESSURE_MONITOR */
    {0x0018, 0x00000003u, 0x0021, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(79), 450, T001_Leertext},
    /*  80 OFFSET_PR_SOLL */
    {0x0010, 0x00000003u, 0x0021, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 2, 55, nullptr, 55, RAM(80), 451, T001_Leertext},
    /*  81 MIN_LIMIT_PR_SOLL */
    {0x0010, 0x00000003u, 0x0021, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 2, 20, nullptr, 20, RAM(81), 452, T001_Leertext},
    /*  82 MAX_LIMIT_PR_SOLL */
    {0x0010, 0x00000003u, 0x0021, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 2, 60, nullptr, 60, RAM(82), 453, T001_Leertext},
    /*  83 PR_RANGE */
    {0x0010, 0x00000003u, 0x0021, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 2, 20, nullptr, 20, RAM(83), 454, T001_Leertext},
    /*  84 MAX_SYS_PR */
    {0x0010, 0x00000003u, 0x0021, T1103_bar, nullptr, nullptr, 0, nullptr, 5000, nullptr, 2, 540, nullptr, 540, RAM(84), 455, T001_Leertext},
    /*  85 PRESSURE_CONTROL */
    {0x0018, 0x00000003u, 0x0021, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(85), 174, T001_Leertext},
    /*  86 DELAY_COMP */
    {0x0018, 0x00000004u, 0x0021, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(86), 176, 564},
    /*  87 AK_ABKUEHLBEGR_KUEHLEN */
    {0x0012, 0x00000003u, 0x0021, T1114_KELVIN_PRO_MINUTE, nullptr, nullptr, 0, nullptr, 200, nullptr, 1, 0, nullptr, 0, RAM(87), 177, T001_Leertext},
    /*  88 SHARE_H1 */
    {0x0010, 0x00000003u, 0x0021, T1123_PROZENT, nullptr, nullptr, 30, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(88), 178, T001_Leertext},
    /*  89 EN_LEAKSTOP */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(89), 53, T001_Leertext},
    /*  90 EN_DRAINING */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(90), 188, T001_Leertext},
    /*  91 EN_WW */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(91), 189, T001_Leertext},
    /*  92 (frei) */ {0x0000, 0x00000000u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0, RAM(92), -1, T001_Leertext},
    /*  93 EN_RLS */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(93), 191, 564},
    /*  94 EN_VOLT_MONITOR */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(94), 192, T001_Leertext},
    /*  95 EN_MS_2 */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(95), 193, T001_Leertext},
    /*  96 EN_PRESSURE_VL */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(96), 194, T001_Leertext},
    /*  97 EN_PRESSURE_VESSEL */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(97), 195, T001_Leertext},
    /*  98 EN_FLOW */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(98), 196, T001_Leertext},
    /*  99 EN_SENSOR_T_FLOW */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltRuecklauf_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(99), 197, T001_Leertext},
    /* 100 EN_SENSOR_VL */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(100), 198, T001_Leertext},
    /* 101 EN_MONITOR_CAB */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(101), 199, T001_Leertext},
    /* 102 EN_INTERFACE_TTY */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(102), 200, T001_Leertext},
    /* 103 EN_INTERFACE_RS232 */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(103), 201, T001_Leertext},
    /* 104 EN_INTERFACE_RS485 */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(104), 202, T001_Leertext},
    /* 105 EN_INTERFACE_PB */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(105), 203, T001_Leertext},
    /* 106 EN_INTERFACE_PN */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(106), 204, T001_Leertext},
    /* 107 EN_INTERFACE_EIP */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(107), 473, T001_Leertext},
    /* 108 EN_INTERFACE_ETHERNET */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(108), 205, 564},
    /* 109 EN_INTERFACE_CAN */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(109), 206, 564},
    /* 110 EN_INTERFACE_OPC_UA */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(110), 279, 564},
    /* 111 LIMIT_COOL */
    {0x0010, 0x00000003u, 0x0081, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(111), 207, T001_Leertext},
    /* 112 LIMIT_HEAT */
    {0x0010, 0x00000003u, 0x0081, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(112), 208, T001_Leertext},
    /* 113 EN_COOL */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(113), 209, T001_Leertext},
    /* 114 (frei) */ {0x0000, 0x00000000u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0, RAM(114), -1, T001_Leertext},
    /* 115 EN_HEAT2 */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(115), 211, T001_Leertext},
    /* 116 EN_PRESSURE_CONTROL */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(116), 456, T001_Leertext},
    /* 117 EN_DIA_BOARD */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(117), 287, T001_Leertext},
    /* 118 EN_MONITOR_LEAK */
    {0x0018, 0x00020000u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(118), 212, T001_Leertext},
    /* 119 EN_MONITOR_MOTOR */
    {0x0018, 0x00020000u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(119), 213, T001_Leertext},
    /* 120 EN_CW_INLET */
    {0x0018, 0x00020000u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(120), 214, T001_Leertext},
    /* 121 EN_CW_OUTLET */
    {0x0018, 0x00020000u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(121), 215, T001_Leertext},
    /* 122 EN_PRESS_FILL */
    {0x0018, 0x00020000u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(122), 216, T001_Leertext},
    /* 123 EN_DIFFPRESS_CW */
    {0x0018, 0x00020000u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(123), 217, T001_Leertext},
    /* 124 EN_DIAGN */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(124), 218, T001_Leertext},
    /* 125 EN_MONITOR_TRAP */
    {0x0018, 0x00020000u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(125), 219, T001_Leertext},
    /* 126 ATI_ZEIT */
    {0x0010, 0x00000003u, 0x0010, T1117_Minuten, nullptr, nullptr, 5, nullptr, 120, nullptr, 0, 60, nullptr, 60, RAM(126), 54, 1009},
    /* 127 FUELLDAUER_MAX */
    {0x0012, 0x00000003u, 0x0010, T1117_Minuten, nullptr, nullptr, 0, nullptr, 99, nullptr, 0, 2, nullptr, 2, RAM(127), 55, 1011},
    /* 128 EMO */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(128), 56, 1012},
    /* 129 EXT_OFF_SIO */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(129), 297, 101},
    /* 130 OFFSET_1_REGEL */
    {0x0010, 0x00800000u, 0x0010, T1113_KELVIN, nullptr, nullptr, -2000, nullptr, 2000, nullptr, 1, 0, nullptr, 0, RAM(130), 57, 1040},
    /* 131 OFFSET_VL */
    {0x0010, 0x00008000u, 0x0010, T1113_KELVIN, nullptr, nullptr, -2000, nullptr, 2000, nullptr, 1, 0, nullptr, 0, RAM(131), 162, 1043},
    /* 132 OFFSET_EXT */
    {0x0010, 0x00000200u, 0x0010, T1113_KELVIN, nullptr, nullptr, -2000, nullptr, 2000, nullptr, 1, 0, nullptr, 0, RAM(132), 58, 1041},
    /* 133 OFFSET_RL */
    {0x0010, 0x00002000u, 0x0010, T1113_KELVIN, nullptr, nullptr, -2000, nullptr, 2000, nullptr, 1, 0, nullptr, 0, RAM(133), 161, 1042},
    /* 134 OFFSET_5_FILM */
    {0x0010, 0x00004000u, 0x0010, T1113_KELVIN, nullptr, nullptr, -2000, nullptr, 2000, nullptr, 1, 0, nullptr, 0, RAM(134), 59, 1044},
    /* 135 OFFSET_REG_COOL */
    {0x0012, 0x00800000u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 0, nullptr, 0, RAM(135), 163, 1045},
    /* 136 DEVICE_NR_LO */
    {0x0010, 0x00000003u, 0x0001, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(136), 60, T001_Leertext},
    /* 137 DEVICE_NR_HI */
    {0x0010, 0x00000003u, 0x0001, T001_Leertext, nullptr, nullptr, 0, nullptr, 15, nullptr, 0, 0, nullptr, 0, RAM(137), 61, T001_Leertext},
    /* 138 CONF */
    {0x0018, 0x00000003u, 0x0021, T001_Leertext, conf_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(138), 62, T001_Leertext},
    /* 139 PARAMETER_STORE */
    {0x0018, 0x00000003u, 0x0001, T001_Leertext, ParameterStore_txt, nullptr, 0, nullptr, 3, nullptr, 0, 0, nullptr, 0, RAM(139), -1, T001_Leertext},
    /* 140 CONTROL_ON */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(140), 63, T001_Leertext},
    /* 141 MAN_ON */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(141), 91, T001_Leertext},
    /* 142 GERAETE_STATUS */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(142), -1, T001_Leertext},
    /* 143 SENSOR_CONDITION */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(143), -1, T001_Leertext},
    /* 144 SIO_REMOTE_STATUS */
    {0x0018, 0x02180010u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(144), 64, T001_Leertext},
    /* 145 NIVEAU_STATUS */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, hand_auto_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(145), 65, 1001},
    /* 146 CHANGE_STATUS */
    {0x0018, 0x00000800u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(146), 66, T001_Leertext},
    /* 147 DIRECT_STATUS */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, indi_dir_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(147), 67, 1003},
    /* 148 VENT_AID_TIME */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 60, nullptr, 0, 0, nullptr, 0, RAM(148), 299, 1014},
    /* 149 OFF_KONFIG */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(149), 69, T001_Leertext},
    /* 150 OFF_STATUS */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(150), 70, T001_Leertext},
    /* 151 SET_STATUS */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, set_txt, nullptr, 0, MB(SollwertAuswahlEnde), 0, nullptr, 0, 0, nullptr, 0, RAM(151), 71, 1005},
    /* 152 EXT_CONTROL */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Iintern_extern_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(152), 150, 1002},
    /* 153 TYPE_EXT_SENSOR */
    {0x0018, 0x00000200u, 0x0010, T001_Leertext, ExtSensorTYPE_txt, nullptr, 0, nullptr, 6, nullptr, 0, 0, nullptr, 0, RAM(153), 151, 1007},
    /* 154 OUTPUT_TYPE_SENSOR */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, IAktExtInt_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(154), 155, 1008},
    /* 155 ISTWERT_INTERN */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(155), -1, T001_Leertext},
    /* 156 ISTWERT_RUECKLAUF */
    {0x0010, 0x00002000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(156), -1, T001_Leertext},
    /* 157 ISTWERT_EXT */
    {0x0010, 0x00000200u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(157), -1, T001_Leertext},
    /* 158 ISTWERT_FILM */
    {0x0010, 0x00004000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(158), -1, T001_Leertext},
    /* 159 ISTWERT_DRUCKREG_IN_GRAD_CELSIUS */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(159), -1, 564},
    /* 160 ISTWERT_VORLAUF */
    {0x0010, 0x00008000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(160), -1, T001_Leertext},
    /* 161 ISTWERT_DURCHFLUSS */
    {0x0090, 0x00000008u, 0x0000, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(161), -1, T001_Leertext},
    /* 162 ISTWERT_DRUCK_VL */
    {0x0010, 0x00000080u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_var_ende25), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(162), -1, T001_Leertext},
    /* 163 ISTWERT_DRUCK_BEHAELTER */
    {0x0010, 0x00000080u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_var_ende40), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(163), -1, T001_Leertext},
    /* 164 ISTWERT_DRUCK_FUELLLEITUNG */
    {0x0010, 0x00000080u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_var_ende40), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(164), -1, T001_Leertext},
    /* 165 ISTWERT_DRUCK_DIFF_COOLW */
    {0x0010, 0x00000080u, 0x0000, T1103_bar, nullptr, nullptr, 0, PARA(DIFFPR_MAX), 0, nullptr, 1, 0, nullptr, 0, RAM(165), -1, T001_Leertext},
    /* 166 ISTWERT_DIA_RESERVE */
    {0x0010, 0x00000080u, 0x0000, T1119_Volt, nullptr, nullptr, 0, nullptr, 1000, nullptr, 2, 0, nullptr, 0, RAM(166), -1, T001_Leertext},
    /* 167 ISTWERT_KW_INLET */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(167), -1, T001_Leertext},
    /* 168 ISTWERT_KW_OUTLET */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(168), -1, T001_Leertext},
    /* 169 ISTWERT_MOTOR_TEMP */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(169), -1, T001_Leertext},
    /* 170 LEISTUNG_ISTWERT */
    {0x0081, 0x00000008u, 0x0000, T1120_KiloWatt, nullptr, nullptr, -9990, nullptr, 9990, nullptr, 1, 0, nullptr, 0, RAM(170), -1, T001_Leertext},
    /* 171 SOLLWERT_EXT */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(171), -1, T001_Leertext},
    /* 172 PUMPE_STEUERUNG_AKTIV */
    {0x0018, 0x00000020u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(172), 72, T001_Leertext},
    /* 173 WW_AKTIV */
    {0x0018, 0x00001000u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(173), 124, T001_Leertext},
    /* 174 WW_KONFI */
    {0x0018, 0x00001000u, 0x0010, T001_Leertext, Ioff_man_start_zeit_txt, nullptr, 0, nullptr, 3, nullptr, 0, 0, nullptr, 0, RAM(174), 152, 1015},
    /* 175 WW_DURATION */
    {0x0011, 0x00001000u, 0x0010, T1116_Sekunde, nullptr, nullptr, 1, nullptr, 900, nullptr, 0, 5, nullptr, 5, RAM(175), 153, 1016},
    /* 176 WW_INTERVALL */
    {0x0011, 0x00001000u, 0x0010, T1117_Minuten, nullptr, nullptr, 1, nullptr, 300, nullptr, 0, 60, nullptr, 60, RAM(176), 154, 1017},
    /* 177 DAVOZER_AKTIV */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(177), 125, T001_Leertext},
    /* 178 DAVOZER_START */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 10, nullptr, 10, RAM(178), 126, 1056},
    /* 179 DAVOZER_DURATION */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 30, nullptr, 30, RAM(179), 127, 1057},
    /* 180 DAVOZER_STANDBY */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 2000, nullptr, 0, 60, nullptr, 60, RAM(180), 128, 1058},
    /* 181 SCHWELLE_FLOW */
    {0x0012, 0x00000400u, 0x0011, T1102_mV_MilliVolt, nullptr, nullptr, 9, nullptr, 500, nullptr, 0, 20, nullptr, 20, RAM(181), 73, T001_Leertext},
    /* 182 BETRIEBSSTUNDEN_SERVICE */
    {0x0012, 0x00000003u, 0x0001, T1118_Stunden, nullptr, nullptr, -1, nullptr, 10000, nullptr, 0, 4000, nullptr, 4000, RAM(182), 74, T001_Leertext},
    /* 183 NEXT_SERVICE_DATE */
    {0x0112, 0x00000003u, 0x0001, T001_Leertext, nullptr, nullptr, 0, nullptr, 30503, nullptr, 0, 0, nullptr, 0, RAM(183), 222, T001_Leertext},
    /* 184 NEXTSERVICE_HOURS */
    {0x0092, 0x00000003u, 0x0001, T1118_Stunden, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 4000, nullptr, 4000, RAM(184), -1, T001_Leertext},
    /* 185 DAYS_SERVICE_INTERVALL */
    {0x0012, 0x00000003u, 0x0001, T1148_Tage, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 365, nullptr, 365, RAM(185), 291, T001_Leertext},
    /* 186 DAYS_SAFTYVALVE */
    {0x0012, 0x00000003u, 0x0008, T1148_Tage, nullptr, nullptr, 0, nullptr, 2000, nullptr, 0, 0, nullptr, 365, RAM(186), 296, T001_Leertext},
    /* 187 AL_SERVICE_TIMER_LOW */
    {0x0031, 0x00000003u, 0x000c, T1118_Stunden, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(187), 82, T001_Leertext},
    /* 188 AL_SERVICE_TIMER_HIGH */
    {0x0011, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(188), 83, T001_Leertext},
    /* 189 PUMPE_TIMER_LOW */
    {0x0011, 0x00000003u, 0x000c, T1118_Stunden, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(189), 294, T001_Leertext},
    /* 190 PUMPE_TIMER_HIGH */
    {0x0011, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(190), 295, T001_Leertext},
    /* 191 DRUCK_EINHEITEN */
    {0x0018, 0x00000040u, 0x0010, T001_Leertext, druck_einheiten_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(191), 89, 1077},
    /* 192 DURCHFLUSS_EINHEITEN */
    {0x0018, 0x00000400u, 0x0010, T001_Leertext, durchfluss_einheiten_txt, nullptr, 0, nullptr, 3, nullptr, 0, 1, nullptr, 0, RAM(192), 90, 1078},
    /* 193 GRAPH_RES */
    {0x0018, 0x00000003u, 0x0000, T1117_Minuten, IRes1m10m1h5h24h_txt, nullptr, 0, nullptr, 4, nullptr, 0, 1, nullptr, 1, RAM(193), 156, T1013_HILFE_GRAPH_RES},
    /* 194 SENSOR_STATUS */
    {0x0018, 0x02082200u, 0x0010, T001_Leertext, Iintern_extern_rl_profi_txt, nullptr, 0, nullptr, 5, nullptr, 0, 0, nullptr, 0, RAM(194), 92, 1006},
    /* 195 HOCHDRUCK */
    {0x0012, 0x00000080u, 0x0010, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(195), 93, 996},
    /* 196 PRESSURE_LOW */
    {0x0012, 0x00000080u, 0x0010, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(196), 147, 997},
    /* 197 ALARM_STOP */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(197), 148, 998},
    /* 198 MIN_PRESSURE_CW */
    {0x0010, 0x00000080u, 0x0010, T1103_bar, nullptr, nullptr, 1, nullptr, 100, nullptr, 1, 15, nullptr, 15, RAM(198), 149, T999_TEXTE_MAX},
    /* 199 KONF_IST_OUT_GRENZE_LOW */
    {0x0010, 0x00800000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(199), 95, 1047},
    /* 200 KONF_IST_OUT_GRENZE_HIGH */
    {0x0010, 0x00800000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 100, nullptr, 0, RAM(200), 96, 1048},
    /* 201 OFFSET_FLOW */
    {0x0010, 0x00000400u, 0x0010, T1108_Volt_MilliAmpere, nullptr, nullptr, -100, nullptr, 100, nullptr, 2, 0, nullptr, 0, RAM(201), 164, 1049},
    /* 202 OFFSET_PRESS_VL */
    {0x0010, 0x00000080u, 0x0010, T1108_Volt_MilliAmpere, nullptr, nullptr, -100, nullptr, 100, nullptr, 2, 0, nullptr, 0, RAM(202), 165, 1050},
    /* 203 OFFSET_PRESS_VESSEL */
    {0x0010, 0x00000080u, 0x0010, T1108_Volt_MilliAmpere, nullptr, nullptr, -100, nullptr, 100, nullptr, 2, 0, nullptr, 0, RAM(203), 166, 1051},
    /* 204 OFFSET_PRESS_FILL */
    {0x0010, 0x00000080u, 0x0010, T1108_Volt_MilliAmpere, nullptr, nullptr, -100, nullptr, 100, nullptr, 2, 0, nullptr, 0, RAM(204), 167, 1052},
    /* 205 OFFSET_DIFPRESS_CW */
    {0x0010, 0x00000080u, 0x0010, T1108_Volt_MilliAmpere, nullptr, nullptr, -100, nullptr, 100, nullptr, 2, 0, nullptr, 0, RAM(205), 168, 1053},
    /* 206 OFFSET_TEMP_CW_INLET */
    {0x0010, 0x00800000u, 0x0010, T1113_KELVIN, nullptr, nullptr, -100, nullptr, 100, nullptr, 1, 0, nullptr, 0, RAM(206), 169, 1054},
    /* 207 OFFSET_TEMP_CW_OUTLET */
    {0x0010, 0x00800000u, 0x0010, T1113_KELVIN, nullptr, nullptr, -100, nullptr, 100, nullptr, 1, 0, nullptr, 0, RAM(207), 170, 1055},
    /* 208 VORLAUF_ALARM_RELATIV */
    {0x0012, 0x00000200u, 0x0010, T1113_KELVIN, nullptr, nullptr, 0, MB(mb_100), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(208), 115, 1037},
    /* 209 MODUS_PUMPE */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, ModusPumpe_txt, nullptr, 0, nullptr, 4, nullptr, 0, 0, nullptr, 0, RAM(209), 99, 1059},
    /* 210 PUMPE_STELLWERT */
    {0x0010, 0x00000003u, 0x0010, T1123_PROZENT, nullptr, nullptr, 30, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(210), 100, 1060},
    /* 211 PUMPE_DURCHFLUSS_WERT */
    {0x0010, 0x00000008u, 0x0010, T1105_LiterProMinute, nullptr, PARA(ALARM_FLOW), 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 10, PARA(ALARM_FLOW), 0, RAM(211), 101, 1061},
    /* 212 PUMPE_DRUCK_WERT */
    {0x0010, 0x00000080u, 0x0010, T1103_bar, nullptr, MB(druck_mb_0_5), 0, MB(druck_mb_var_ende25), 0, MB(druck_mb_exp), 0, 200, MB(druck_mb_var_ende25), 0, RAM(212), 129, 1255},
    /* 213 PUMPE_ABWEICHUNG_DT */
    {0x0010, 0x00002000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 20, nullptr, 20, RAM(213), 102, 1063},
    /* 214 PRESS_LIMIT */
    {0x0012, 0x00000000u, 0x0010, T1103_bar, nullptr, nullptr, 4, nullptr, 4, nullptr, 1, 4, nullptr, 4, RAM(214), 94, 1411},
    /* 215 PRESS_TOLERANCE */
    {0x0012, 0x00000000u, 0x0010, T1103_bar, nullptr, nullptr, 1, MB(druck_mb_5), 0, MB(druck_mb_exp), 0, 20, nullptr, 20, RAM(215), 116, 1413},
    /* 216 PUMP_CONTROL_COOL */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(216), 298, 1415},
    /* 217 Y_PUMPE */
    {0x0010, 0x00000020u, 0x0000, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 0, nullptr, 0, RAM(217), -1, T001_Leertext},
    /* 218 Y_PUMPE2 */
    {0x0010, 0x00000020u, 0x0000, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 0, nullptr, 0, RAM(218), -1, T001_Leertext},
    /* 219 Y_VALVE2 */
    {0x0010, 0x00000020u, 0x0000, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 0, nullptr, 0, RAM(219), -1, T001_Leertext},
    /* 220 PUMP_VALVE_MODE */
    {0x0018, 0x00000003u, 0x0010, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(220), 465, 1462},
    /* 221 XP_DF */
    {0x0012, 0x00000003u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 9999, nullptr, 1, 2000, nullptr, 2000, RAM(221), 112, 1064},
    /* 222 TV_DF */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 200, nullptr, 0, 0, nullptr, 0, RAM(222), 113, 1065},
    /* 223 TN_DF */
    {0x0012, 0x00000003u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 100, nullptr, 100, RAM(223), 114, 1066},
    /* 224 SCHALTUHR_EIN */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(224), 229, T001_Leertext},
    /* 225 TIMER_ON_MON */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(225), 130, T001_Leertext},
    /* 226 TIMER_OFF_MON */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(226), 131, T001_Leertext},
    /* 227 TIMER_ON_TUE */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(227), 132, T001_Leertext},
    /* 228 TIMER_OFF_TUE */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(228), 133, T001_Leertext},
    /* 229 TIMER_ON_WED */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(229), 134, T001_Leertext},
    /* 230 TIMER_OFF_WED */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(230), 135, T001_Leertext},
    /* 231 TIMER_ON_THU */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(231), 136, T001_Leertext},
    /* 232 TIMER_OFF_THU */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(232), 137, T001_Leertext},
    /* 233 TIMER_ON_FRI */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(233), 138, T001_Leertext},
    /* 234 TIMER_OFF_FRI */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(234), 139, T001_Leertext},
    /* 235 TIMER_ON_SAT */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(235), 140, T001_Leertext},
    /* 236 TIMER_OFF_SAT */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(236), 141, T001_Leertext},
    /* 237 TIMER_ON_SUN */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(237), 142, T001_Leertext},
    /* 238 TIMER_OFF_SUN */
    {0x0016, 0x00000003u, 0x0000, T1118_Stunden, nullptr, nullptr, -1, nullptr, 1439, nullptr, 0, -1, nullptr, -1, RAM(238), 143, T001_Leertext},
    /* 239 STATUS_BUTTONS */
    {0x0010, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 32767, nullptr, 0, 17, nullptr, 0, RAM(239), 283, T001_Leertext},
    /* 240 EN_SENSOR_FILM */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 1, RAM(240), 123, T001_Leertext},
    /* 241 EN_SENSOR_RL */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 1, RAM(241), 103, T001_Leertext},
    /* 242 EN_SENSOR_EXT */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 1, RAM(242), 145, T001_Leertext},
    /* 243 UNTERE_GRENZE_SOLLWERT */
    {0x0010, 0x00000003u, 0x0021, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, PARA(OBERE_GRENZE_SOLLWERT), 0, MB(mb_exp), 0, -30, nullptr, -30, RAM(243), 121, T001_Leertext},
    /* 244 OBERE_GRENZE_SOLLWERT */
    {0x0010, 0x00000003u, 0x0021, T1110_GRAD_CELSIUS, nullptr, PARA(UNTERE_GRENZE_SOLLWERT), 0, MB(mb_ende), 0, MB(mb_exp), 0, 100, MB(mb_100), 0, RAM(244), 104, T001_Leertext},
    /* 245 (frei) */ {0x0000, 0x00000000u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0, RAM(245), -1, T001_Leertext},
    /* 246 EN_PUMP_VALVE */
    {0x0018, 0x00000003u, 0x0081, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(246), 464, T001_Leertext},
    /* 247 AUSWAHL_KONTAKT */
    {0x0018, 0x00000003u, 0x0001, T001_Leertext, KontaktAdressen_txt, nullptr, 0, nullptr, 19, nullptr, 0, 0, nullptr, 0, RAM(247), 106, T001_Leertext},
    /* 248 ANALOG_IN_04_20MA_02_10V */
    {0x0018, 0x00010000u, 0x0010, T001_Leertext, o_0_4_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(248), 109, 1046},
    /* 249 CAL_PRESS_VL */
    {0x0010, 0x00000040u, 0x0041, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 250, MB(druck_mb_ende_40bar), 0, RAM(249), 110, T001_Leertext},
    /* 250 IN_PRESS */
    {0x0018, 0x00000040u, 0x0041, T001_Leertext, o_0_4_txt, nullptr, 0, nullptr, 3, nullptr, 0, 2, nullptr, 2, RAM(250), 182, T001_Leertext},
    /* 251 CAL_PRESS_VESSEL */
    {0x0010, 0x00000040u, 0x0041, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 100, MB(druck_mb_10), 0, RAM(251), 183, T001_Leertext},
    /* 252 KONF_EA26 */
    {0x0018, 0x00010000u, 0x0041, T001_Leertext, IOffDavozerFlowIndi_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(252), 184, T001_Leertext},
    /* 253 KONF_OUT_ANALOG_HEAT_LIVE_ZERO */
    {0x0018, 0x00010000u, 0x0041, T001_Leertext, I0_0_10V_0_20mA__2_10V_4_20mA_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(253), 186, T001_Leertext},
    /* 254 KONF_OUT_ANALOG_COOL_LIVE_ZERO */
    {0x0018, 0x00000003u, 0x0041, T001_Leertext, I0_0_10V_0_20mA__2_10V_4_20mA_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(254), 187, T001_Leertext},
    /* 255 KONF_OUT_PUMP_LIVE_ZERO */
    {0x0018, 0x00000020u, 0x0041, T001_Leertext, I0_0_10V_0_20mA__2_10V_4_20mA_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(255), 185, T001_Leertext},
    /* 256 KONF_OUT_VALVE2_LIVE_ZERO */
    {0x0018, 0x00000020u, 0x0041, T001_Leertext, I0_0_10V_0_20mA__2_10V_4_20mA_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(256), 463, T001_Leertext},
    /* 257 MIN_Y_PUMP */
    {0x0010, 0x00000003u, 0x0041, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 500, nullptr, 1, 300, nullptr, 300, RAM(257), 290, T001_Leertext},
    /* 258 SP_SWITCH */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(258), -1, T001_Leertext},
    /* 259 ALARM1_8_STATUS */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 255, nullptr, 0, 0, nullptr, 0, RAM(259), -1, T001_Leertext},
    /* 260 Y_AKT */
    {0x0011, 0x00000003u, 0x0000, T1123_PROZENT, nullptr, nullptr, -100, nullptr, 100, nullptr, 0, 0, nullptr, 0, RAM(260), -1, T001_Leertext},
    /* 261 Y_AKT_HEIZEN */
    {0x0011, 0x00000003u, 0x0000, T1119_Volt, nullptr, nullptr, 0, nullptr, 1000, nullptr, 2, 0, nullptr, 0, RAM(261), -1, T001_Leertext},
    /* 262 Y_AKT_KUEHLEN */
    {0x0011, 0x00000003u, 0x0000, T1119_Volt, nullptr, nullptr, 0, nullptr, 1000, nullptr, 2, 0, nullptr, 0, RAM(262), -1, T001_Leertext},
    /* 263 ISTWERT_OUT */
    {0x0011, 0x00000003u, 0x0000, T1119_Volt, nullptr, nullptr, 0, nullptr, 1000, nullptr, 2, 0, nullptr, 0, RAM(263), -1, T001_Leertext},
    /* 264 OPTIMIERUNG */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(264), -1, T001_Leertext},
    /* 265 CAL_PR_FILL */
    {0x0010, 0x00000040u, 0x0101, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_10), 0, MB(druck_mb_exp), 0, 100, MB(druck_mb_10), 0, RAM(265), 220, T001_Leertext},
    /* 266 FUELLDRUCK_INPUT */
    {0x0018, 0x00000400u, 0x0041, T001_Leertext, o_0_4_txt, nullptr, 0, nullptr, 2, nullptr, 0, 2, nullptr, 2, RAM(266), 458, T001_Leertext},
    /* 267 DRUCK_FUELL_LOW */
    {0x0010, 0x00000003u, 0x0101, T1108_Volt_MilliAmpere, nullptr, nullptr, 0, nullptr, 2000, nullptr, 2, 50, nullptr, 50, RAM(267), 459, T001_Leertext},
    /* 268 DRUCK_FUELL_HIGH */
    {0x0010, 0x00000003u, 0x0101, T1108_Volt_MilliAmpere, nullptr, nullptr, 0, nullptr, 2000, nullptr, 2, 350, nullptr, 350, RAM(268), 460, T001_Leertext},
    /* 269 KF_DIFFPR_0 */
    {0x0010, 0x00000003u, 0x0101, T1119_Volt, nullptr, nullptr, 0, nullptr, 350, nullptr, 2, 50, nullptr, 50, RAM(269), 230, T001_Leertext},
    /* 270 KF_DIFFPR_HIGH */
    {0x0010, 0x00000003u, 0x0101, T1119_Volt, nullptr, nullptr, 0, nullptr, 1000, nullptr, 2, 450, nullptr, 450, RAM(270), 231, T001_Leertext},
    /* 271 DIFFPR_MAX */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 60, nullptr, 1, 60, nullptr, 60, RAM(271), 232, 564},
    /* 272 REF_OK */
    {0x0018, 0x00000003u, 0x0101, T001_Leertext, I_OK_false_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 1, RAM(272), 233, T001_Leertext},
    /* 273 TOLERANCE_SENSOR */
    {0x0010, 0x00000003u, 0x0101, T1113_KELVIN, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 30, nullptr, 30, RAM(273), 234, T001_Leertext},
    /* 274 MAX_OFFSET */
    {0x0010, 0x00000003u, 0x0101, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 5, nullptr, 5, RAM(274), 235, T001_Leertext},
    /* 275 PR_FILL_OFF */
    {0x0010, 0x00020000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 30, nullptr, 30, RAM(275), 236, T001_Leertext},
    /* 276 DIFFPR_COOL_OFF */
    {0x0010, 0x00020000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 30, nullptr, 30, RAM(276), 237, T001_Leertext},
    /* 277 PR_FILL_MIN */
    {0x0010, 0x00020000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 10, nullptr, 10, RAM(277), 238, T001_Leertext},
    /* 278 DIFFPR_COOL_MIN */
    {0x0010, 0x00020000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 10, nullptr, 10, RAM(278), 239, T001_Leertext},
    /* 279 DIFFPR_COOL_MAX */
    {0x0010, 0x00020000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 10, nullptr, 10, RAM(279), 240, T001_Leertext},
    /* 280 PR_FILL_ON */
    {0x0010, 0x00020000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 10, nullptr, 10, RAM(280), 241, T001_Leertext},
    /* 281 PR_REF_FILL */
    {0x0010, 0x00020000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 100, nullptr, 1, 10, nullptr, 10, RAM(281), 242, T001_Leertext},
    /* 282 DIAGN_MODE */
    {0x0018, 0x00000003u, 0x0101, T001_Leertext, I_Diagnose_Reference_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(282), 243, T001_Leertext},
    /* 283 DURATION_FILL_MIN */
    {0x0010, 0x00000003u, 0x0101, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 100, nullptr, 100, RAM(283), 244, T001_Leertext},
    /* 284 DURATION_FILL_MAX */
    {0x0010, 0x00000003u, 0x0101, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 100, nullptr, 100, RAM(284), 245, T001_Leertext},
    /* 285 PR_VL_OPEN */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 150, nullptr, 1, 30, nullptr, 30, RAM(285), 246, T001_Leertext},
    /* 286 FILL_VOLUME_MIN */
    {0x0010, 0x00000003u, 0x0101, T1121_Liter, nullptr, nullptr, 0, nullptr, 1000, nullptr, 1, 20, nullptr, 20, RAM(286), 247, T001_Leertext},
    /* 287 FILL_VOLUME_MAX */
    {0x0010, 0x00000003u, 0x0101, T1121_Liter, nullptr, nullptr, 0, nullptr, 1000, nullptr, 1, 10, nullptr, 10, RAM(287), 248, T001_Leertext},
    /* 288 MODE_DEGASING_DIAGN */
    {0x0018, 0x00000003u, 0x0101, T001_Leertext, JaNein_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 1, RAM(288), 249, T001_Leertext},
    /* 289 FLOW_OPEN */
    {0x0010, 0x00000003u, 0x0101, T1105_LiterProMinute, nullptr, nullptr, 0, nullptr, 20000, nullptr, 1, 300, nullptr, 300, RAM(289), 250, T001_Leertext},
    /* 290 PR_VL_CLOSE */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 150, nullptr, 1, 40, nullptr, 40, RAM(290), 251, T001_Leertext},
    /* 291 PERFORMANCE_PUMP */
    {0x0010, 0x00000003u, 0x0101, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(291), 252, T001_Leertext},
    /* 292 DIFFPRDIFF_COOL_ONOFF */
    {0x0010, 0x00020000u, 0x0101, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 50, nullptr, 50, RAM(292), 253, T001_Leertext},
    /* 293 FLOW_ECO_ON_OFF */
    {0x0010, 0x00040000u, 0x0101, T001_Leertext, nullptr, nullptr, 0, nullptr, 30, nullptr, 1, 10, nullptr, 10, RAM(293), 254, T001_Leertext},
    /* 294 DURATION_HEAT_DIAGN */
    {0x0010, 0x00000003u, 0x0101, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 3000, nullptr, 0, 0, nullptr, 0, RAM(294), 255, T001_Leertext},
    /* 295 FILM_OVERTEMP */
    {0x0010, 0x00004000u, 0x0101, T1113_KELVIN, nullptr, nullptr, 0, nullptr, 50, nullptr, 0, 10, nullptr, 10, RAM(295), 256, T001_Leertext},
    /* 296 PERFORMANCE_HEAT */
    {0x0010, 0x00000003u, 0x0101, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(296), 257, T001_Leertext},
    /* 297 THO */
    {0x0010, 0x00000003u, 0x0101, T1117_Minuten, nullptr, nullptr, 5, nullptr, 120, nullptr, 0, 10, nullptr, 10, RAM(297), 258, T001_Leertext},
    /* 298 DURATION_COOL_DIAGN */
    {0x0010, 0x00000003u, 0x0101, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 3000, nullptr, 0, 0, nullptr, 0, RAM(298), 259, T001_Leertext},
    /* 299 PERFORMANCE_COOL */
    {0x0010, 0x00000003u, 0x0101, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(299), 260, T001_Leertext},
    /* 300 CW_INLET_REF */
    {0x0010, 0x00000003u, 0x0101, T1110_GRAD_CELSIUS, nullptr, nullptr, 0, nullptr, 50, nullptr, 0, 20, nullptr, 20, RAM(300), 261, T001_Leertext},
    /* 301 TMAXC */
    {0x0010, 0x00000003u, 0x0101, T1117_Minuten, nullptr, nullptr, 1, nullptr, 60, nullptr, 0, 15, nullptr, 15, RAM(301), 262, T001_Leertext},
    /* 302 TMAXH */
    {0x0010, 0x00000003u, 0x0101, T1117_Minuten, nullptr, nullptr, 1, nullptr, 60, nullptr, 0, 15, nullptr, 15, RAM(302), 263, T001_Leertext},
    /* 303 PVLS */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 250, nullptr, 1, 0, nullptr, 0, RAM(303), 264, T001_Leertext},
    /* 304 FLS */
    {0x0010, 0x00000003u, 0x0101, T1105_LiterProMinute, nullptr, nullptr, 0, nullptr, 20000, nullptr, 1, 30, nullptr, 30, RAM(304), 265, T001_Leertext},
    /* 305 PVLC */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 250, nullptr, 1, 0, nullptr, 0, RAM(305), 266, T001_Leertext},
    /* 306 PVES */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 250, nullptr, 1, 0, nullptr, 0, RAM(306), 267, T001_Leertext},
    /* 307 FLC */
    {0x0010, 0x00000003u, 0x0101, T1105_LiterProMinute, nullptr, nullptr, 0, nullptr, 20000, nullptr, 1, 0, nullptr, 0, RAM(307), 282, T001_Leertext},
    /* 308 PVEC */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 250, nullptr, 1, 0, nullptr, 0, RAM(308), 268, T001_Leertext},
    /* 309 PVLE */
    {0x0010, 0x00040000u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 250, nullptr, 1, 0, nullptr, 0, RAM(309), 269, T001_Leertext},
    /* 310 FLE */
    {0x0010, 0x00040000u, 0x0101, T1105_LiterProMinute, nullptr, nullptr, 0, nullptr, 20000, nullptr, 1, 0, nullptr, 0, RAM(310), 270, T001_Leertext},
    /* 311 DPCW_OFF */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 250, nullptr, 1, 0, nullptr, 0, RAM(311), 271, T001_Leertext},
    /* 312 DPCW_ON */
    {0x0010, 0x00000003u, 0x0101, T1103_bar, nullptr, nullptr, 0, nullptr, 250, nullptr, 1, 0, nullptr, 0, RAM(312), 272, T001_Leertext},
    /* 313 FILM_OT */
    {0x0010, 0x00004000u, 0x0101, T1113_KELVIN, nullptr, nullptr, 0, nullptr, 1000, nullptr, 1, 0, nullptr, 0, RAM(313), 273, T001_Leertext},
    /* 314 TDH */
    {0x0010, 0x00000003u, 0x0101, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 2000, nullptr, 0, 30, nullptr, 30, RAM(314), 274, T001_Leertext},
    /* 315 TDC */
    {0x0010, 0x00000003u, 0x0101, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 2000, nullptr, 0, 30, nullptr, 30, RAM(315), 275, 564},
    /* 316 LIMIT_TEMP_MOTOR */
    {0x0010, 0x00020000u, 0x0101, T1110_GRAD_CELSIUS, nullptr, MB(mb_0), 0, MB(mb_200), 0, MB(mb_exp), 0, 50, nullptr, 50, RAM(316), 276, T001_Leertext},
    /* 317 IEA */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 12, nullptr, 0, 0, nullptr, 0, RAM(317), -1, T001_Leertext},
    /* 318 FERTIGUNGSTEST_START */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, IFertigungstestStart_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(318), -1, T001_Leertext},
    /* 319 PRUEFUNG_STATUS */
    {0x0098, 0x00000003u, 0x0000, T001_Leertext, Ischnittstellentest_txt, nullptr, 0, nullptr, 10, nullptr, 0, 0, nullptr, 0, RAM(319), -1, T001_Leertext},
    /* 320 SPRACHE_WAHL */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 20, nullptr, 0, 0, nullptr, 0, RAM(320), 76, 1076},
    /* 321 FIRMWARE_UPDATE */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, FirmwareUpdate_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(321), -1, T001_Leertext},
    /* 322 FELDBUS_STATUS */
    {0x0098, 0x00000003u, 0x0000, T001_Leertext, IFeldbusStatus_txt, nullptr, 0, nullptr, 999, nullptr, 0, 0, nullptr, 0, RAM(322), -1, T001_Leertext},
    /* 323 SIO_PROTOKOLL */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Iprotokoll_txt, nullptr, 0, nullptr, 13, nullptr, 0, 0, nullptr, 0, RAM(323), 77, 1068},
    /* 324 SIO_ADRESSE */
    {0x0011, 0x00180010u, 0x0000, T001_Leertext, nullptr, nullptr, 1, nullptr, 255, nullptr, 0, 1, nullptr, 1, RAM(324), 78, 1067},
    /* 325 SIO_FORMAT */
    {0x0018, 0x00000010u, 0x0000, T001_Leertext, Iformat_txt, nullptr, 0, nullptr, 8, nullptr, 0, 0, nullptr, 0, RAM(325), 79, 1071},
    /* 326 SIO_BAUDRATE */
    {0x0018, 0x00000010u, 0x0000, T001_Leertext, Ibaud_txt_Sio, nullptr, 0, nullptr, 5, nullptr, 0, 3, nullptr, 3, RAM(326), 80, 1069},
    /* 327 EN_ARBURG_NACHFUELLEN */
    {0x0018, 0x00000010u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(327), 457, 1419},
    /* 328 DP_BAUDRATE */
    {0x0098, 0x00080000u, 0x0000, T001_Leertext, Ibaud_txt_Dp, nullptr, 0, nullptr, 10, nullptr, 0, 10, nullptr, 10, RAM(328), -1, 1070},
    /* 329 CAN_BAUDRATE */
    {0x0018, 0x00100000u, 0x0000, T001_Leertext, Ibaud_txt_Can, nullptr, 0, nullptr, 7, nullptr, 0, 5, nullptr, 5, RAM(329), 98, T001_Leertext},
    /* 330 GERAETEKENNUNG */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 8500, nullptr, 8600, nullptr, 0, 8500, nullptr, 8500, RAM(330), -1, T001_Leertext},
    /* 331 FELDBUS_HARDWARE */
    {0x0018, 0x00000010u, 0x0000, T001_Leertext, IFeldBusTTY_Switch_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(331), 111, 1072},
    /* 332 LINKDOCK_ZULASSEN */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, LINKDOCK_ZULASSEN_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(332), -1, T001_Leertext},
    /* 333 OPC_TOL_LOW */
    {0x0012, 0x01000000u, 0x0000, T1113_KELVIN, nullptr, nullptr, -1, nullptr, 1000, MB(mb_exp), 0, -1, nullptr, 0, RAM(333), 461, T001_Leertext},
    /* 334 OPC_TOL_HIGH */
    {0x0012, 0x01000000u, 0x0000, T1113_KELVIN, nullptr, nullptr, -1, nullptr, 1000, MB(mb_exp), 0, -1, nullptr, 0, RAM(334), 462, T001_Leertext},
    /* 335 SW_VERSION_IO_BOARD */
    {0x0090, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 9999, nullptr, 2, 0, nullptr, 0, RAM(335), -1, T001_Leertext},
    /* 336 SW_VERSION_DIAGNOSE_BOARD */
    {0x0090, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 9999, nullptr, 0, 0, nullptr, 0, RAM(336), -1, T001_Leertext},
    /* 337 SW_VERSION_WV_1 */
    {0x0090, 0x00200000u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 9999, nullptr, 2, 0, nullptr, 0, RAM(337), -1, T001_Leertext},
    /* 338 SW_VERSION_WV_2 */
    {0x0090, 0x00400000u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 9999, nullptr, 2, 0, nullptr, 0, RAM(338), -1, T001_Leertext},
    /* 339 SOLLWERT_AKT */
    {0x0011, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, PARA(SP_MIN), 0, PARA(SP_MAX), 0, MB(mb_exp), 0, 0, PARA(SP_MIN), 0, RAM(339), -1, T001_Leertext},
    /* 340 SOLLWERT_DYNAMISCH */
    {0x0011, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, PARA(SP_MIN), 0, PARA(SP_MAX), 0, MB(mb_exp), 0, 0, PARA(SP_MIN), 0, RAM(340), -1, T001_Leertext},
    /* 341 SOLLWERT_SIO */
    {0x0011, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, PARA(SP_MIN), 0, PARA(SP_MAX), 0, MB(mb_exp), 0, 0, PARA(SP_MIN), 0, RAM(341), -1, T001_Leertext},
    /* 342 STATUSWORT1 */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0, RAM(342), -1, T001_Leertext},
    /* 343 STATUSWORT2 */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0, RAM(343), -1, T001_Leertext},
    /* 344 EXT_KONTAKTE */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(344), -1, T001_Leertext},
    /* 345 EXT_KONTAKTE_2 */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(345), -1, T001_Leertext},
    /* 346 EXT_KONTAKTE_3 */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(346), -1, T001_Leertext},
    /* 347 AUSGAENGE_1 */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(347), -1, T001_Leertext},
    /* 348 AUSGAENGE_2 */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(348), -1, T001_Leertext},
    /* 349 AUSGAENGE_3 */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(349), -1, T001_Leertext},
    /* 350 RELAIS_TEST */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(350), -1, T001_Leertext},
    /* 351 RELAIS_NR */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 22, nullptr, 0, 0, nullptr, 0, RAM(351), -1, T001_Leertext},
    /* 352 ISTWERT */
    {0x0011, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, nullptr, -32768, nullptr, 32767, MB(mb_exp), 0, 0, nullptr, 0, RAM(352), -1, T001_Leertext},
    /* 353 EA_ERR */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(353), 85, T001_Leertext},
    /* 354 ZAEHLER_RELAIS_HYBRID */
    {0x0091, 0x00000003u, 0x000c, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(354), -1, T001_Leertext},
    /* 355 CONTROLLER_STATUS */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -128, nullptr, 127, nullptr, 0, 0, nullptr, 0, RAM(355), -1, T001_Leertext},
    /* 356 CLEAR_ERROR */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(356), -1, T001_Leertext},
    /* 357 ZUGANG_HARLOW_SERVICE */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(357), -1, 1081},
    /* 358 SPERR_CODE */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 9999, nullptr, 0, 0, nullptr, 0, RAM(358), 68, T001_Leertext},
    /* 359 SPERRE_EIN */
    {0x0019, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(359), 75, T001_Leertext},
    /* 360 LOGBUCH_ZEIGER */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 72, nullptr, 0, 0, nullptr, 0, RAM(360), 81, T001_Leertext},
    /* 361 DHCP_STATUS */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 1, RAM(361), 286, 1233},
    /* 362 IP_ADR_LO */
    {0x0410, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 0, nullptr, 0, RAM(362), 284, 1230},
    /* 363 IP_ADR_HIGH */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 3, -16216, nullptr, 0, RAM(363), 285, T001_Leertext},
    /* 364 SUBNET_MASK_LO */
    {0x0410, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, -256, nullptr, 0, RAM(364), 97, 1231},
    /* 365 SUBNET_MASK_HIGH */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 3, -1, nullptr, 0, RAM(365), 120, T001_Leertext},
    /* 366 STANDARD_GATEWAY_LO */
    {0x0410, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 0, 1, nullptr, 0, RAM(366), 221, 1232},
    /* 367 STANDARD_GATEWAY_HIGH */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -32768, nullptr, 32767, nullptr, 3, -16216, nullptr, 0, RAM(367), 175, T001_Leertext},
    /* 368 VNC_VIEWER */
    {0x0018, 0x00000003u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(368), 467, T001_Leertext},
    /* 369 VNC_PASSWD */
    {0x0011, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, 1000, nullptr, 9999, nullptr, 0, 5739, nullptr, 5739, RAM(369), 466, T001_Leertext},
    /* 370 WERKZEUG_NR_AKTIV */
    {0x0091, 0x00000003u, 0x0000, T001_Leertext, nullptr, nullptr, -1, nullptr, 19, nullptr, 0, -1, nullptr, -1, RAM(370), 288, T001_Leertext},
    /* 371 GER_KONF_QVM_WQX */
    {0x0018, 0x00000003u, 0x0004, T001_Leertext, QVM_DKN_txt, nullptr, 0, nullptr, 4, nullptr, 0, 0, nullptr, 0, RAM(371), 40, 1427},
    /* 372 BEGR_STELLG_STARTUP_WERT */
    {0x0010, 0x00000003u, 0x0004, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 15, nullptr, 15, RAM(372), 468, T001_Leertext},
    /* 373 BEGR_STELLG_STARTUP_ZEIT */
    {0x0012, 0x00000003u, 0x0004, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 600, nullptr, 0, 120, nullptr, 120, RAM(373), 469, T001_Leertext},
    /* 374 ZUL_ABW_VL_FILM */
    {0x0012, 0x00000003u, 0x0004, T1113_KELVIN, nullptr, nullptr, 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(374), 470, T001_Leertext},
    /* 375 ISTWERT_OPC_UA */
    {0x0011, 0x00000003u, 0x0002, T1110_GRAD_CELSIUS, nullptr, PARA(SP_MIN), 0, PARA(SP_MAX), 0, MB(mb_exp), 0, 0, PARA(SP_MIN), 0, RAM(375), -1, T001_Leertext},
    /* 376 CTRL_COOL_EVACUATE_OFF */
    {0x0011, 0x00000003u, 0x0002, T001_Leertext, nullptr, nullptr, 0, nullptr, 7, nullptr, 0, 0, nullptr, 0, RAM(376), -1, T001_Leertext},
    /* 377 EN_TEMP_IN */
    {0x0018, 0x00200000u, 0x0681, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 0, RAM(377), 1001, T001_Leertext},
    /* 378 EN_PRESS_IN */
    {0x0018, 0x00200000u, 0x0681, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(378), 1002, T001_Leertext},
    /* 379 EN_PRESS_OUT */
    {0x0018, 0x00200000u, 0x0681, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(379), 1003, T001_Leertext},
    /* 380 EN_TEMP_CIR */
    {0x0018, 0x00200000u, 0x0681, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 1, nullptr, 0, RAM(380), 1004, T001_Leertext},
    /* 381 EN_MAGNETIC_VALVE */
    {0x0018, 0x00200000u, 0x0681, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(381), 1005, 564},
    /* 382 EN_MOTOR_VALVE */
    {0x0018, 0x00200000u, 0x0681, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(382), 1006, T001_Leertext},
    /* 383 IST_FLOW_X */
    {0x0001, 0x00200000u, 0x0000, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(383), -1, T001_Leertext},
    /* 384 IST_TEMP_CIR_X */
    {0x0001, 0x00200000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(384), -1, T001_Leertext},
    /* 385 IST_FLOW_COM_1 */
    {0x0010, 0x00200000u, 0x0000, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(385), -1, T001_Leertext},
    /* 386 IST_FLOW_COM_2 */
    {0x0010, 0x00400000u, 0x0000, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(386), -1, T001_Leertext},
    /* 387 IST_PRESS_IN_1 */
    {0x0010, 0x00200000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(387), -1, T001_Leertext},
    /* 388 IST_PRESS_OUT_1 */
    {0x0010, 0x00200000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(388), -1, T001_Leertext},
    /* 389 IST_TEMP_IN_1 */
    {0x0010, 0x00200000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(389), -1, T001_Leertext},
    /* 390 IST_PRESS_IN_2 */
    {0x0010, 0x00400000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(390), -1, T001_Leertext},
    /* 391 IST_PRESS_OUT_2 */
    {0x0010, 0x00200000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(391), -1, T001_Leertext},
    /* 392 IST_TEMP_IN_2 */
    {0x0010, 0x00400000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(392), -1, T001_Leertext},
    /* 393 Y_AKT_X */
    {0x0001, 0x00000003u, 0x0000, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 1000, nullptr, 1, 0, nullptr, 0, RAM(393), -1, T001_Leertext},
    /* 394 WV_REG */
    {0x0010, 0x00000003u, 0x0000, T001_Leertext, IInitStabiAktivAbbruch_txt, nullptr, 0, nullptr, 3, nullptr, 0, 0, nullptr, 0, RAM(394), -1, T001_Leertext},
    /* 395 AV_IST_TEMP_IN_1 */
    {0x0010, 0x00200000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(395), -1, T001_Leertext},
    /* 396 AV_IST_TEMP_IN_2 */
    {0x0010, 0x00400000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(396), -1, T001_Leertext},
    /* 397 AV_IST_TEMP_OUT */
    {0x0010, 0x00200000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(397), -1, T001_Leertext},
    /* 398 IST_TEMP_OUT */
    {0x0010, 0x00200000u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_200), 0, MB(mb_exp), 0, 0, nullptr, 0, RAM(398), -1, T001_Leertext},
    /* 399 PRESS_VL_100_1 */
    {0x0010, 0x00200000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar_C), 0, MB(druck_mb_exp), 1, 0, nullptr, 0, RAM(399), -1, T001_Leertext},
    /* 400 PRESS_RL_100_1 */
    {0x0010, 0x00200000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar_C), 0, MB(druck_mb_exp), 1, 0, nullptr, 0, RAM(400), -1, T001_Leertext},
    /* 401 PRESS_VL_100_2 */
    {0x0010, 0x00400000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar_C), 0, MB(druck_mb_exp), 1, 0, nullptr, 0, RAM(401), -1, T001_Leertext},
    /* 402 PRESS_RL_100_2 */
    {0x0010, 0x00400000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar_C), 0, MB(druck_mb_exp), 1, 0, nullptr, 0, RAM(402), -1, T001_Leertext},
    /* 403 FLOW_100_X */
    {0x0001, 0x00200000u, 0x0000, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(403), -1, T001_Leertext},
    /* 404 VALVE_PRESS_SET_X */
    {0x0001, 0x00200000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(404), -1, T001_Leertext},
    /* 405 PUMPE_SET_DPRESS */
    {0x0010, 0x00200000u, 0x0000, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(405), -1, T001_Leertext},
    /* 406 INTERFACE_WV_ON */
    {0x0018, 0x00200000u, 0x0000, T001_Leertext, Ioff_on_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(406), 1048, 564},
    /* 407 OFFSET_TEMP_IN_1 */
    {0x0010, 0x00200000u, 0x0210, T1113_KELVIN, nullptr, nullptr, -200, nullptr, 200, nullptr, 1, 0, nullptr, 0, RAM(407), 1007, T001_Leertext},
    /* 408 OFFSET_TEMP_IN_2 */
    {0x0010, 0x00400000u, 0x0410, T1113_KELVIN, nullptr, nullptr, -200, nullptr, 200, nullptr, 1, 0, nullptr, 0, RAM(408), 1008, T001_Leertext},
    /* 409 OFFSET_PRESS_IN_1 */
    {0x0010, 0x00200000u, 0x0210, T1103_bar, nullptr, MB(druck_mb_minus10), 0, MB(druck_mb_10), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(409), 1009, T001_Leertext},
    /* 410 OFFSET_PRESS_OUT_1 */
    {0x0010, 0x00200000u, 0x0210, T1103_bar, nullptr, MB(druck_mb_minus10), 0, MB(druck_mb_10), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(410), 1010, T001_Leertext},
    /* 411 OFFSET_PRESS_IN_2 */
    {0x0010, 0x00400000u, 0x0410, T1103_bar, nullptr, MB(druck_mb_minus10), 0, MB(druck_mb_10), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(411), 1011, T001_Leertext},
    /* 412 OFFSET_PRESS_OUT_2 */
    {0x0010, 0x00400000u, 0x0410, T1103_bar, nullptr, MB(druck_mb_minus10), 0, MB(druck_mb_10), 0, MB(druck_mb_exp), 0, 0, nullptr, 0, RAM(412), 1012, T001_Leertext},
    /* 413 OFFSET_FLOW_X */
    {0x0001, 0x00200000u, 0x0610, T1105_LiterProMinute, nullptr, MB(durchfluss_mb_m99), 0, MB(durchfluss_mb_99), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(413), 1001, T001_Leertext},
    /* 414 OFFSET_TEMP_X */
    {0x0001, 0x00200000u, 0x0610, T1113_KELVIN, nullptr, nullptr, -200, nullptr, 200, nullptr, 1, 0, nullptr, 0, RAM(414), 1002, T001_Leertext},
    /* 415 ALARM_TEMP_MIN_1 */
    {0x0012, 0x00200000u, 0x0210, T1110_GRAD_CELSIUS, nullptr, PARA(TEMP_MIN), -1, PARA(TEMP_MAX), 0, MB(mb_exp), 0, -1, PARA(TEMP_MIN), -1, RAM(415), 1014, T001_Leertext},
    /* 416 ALARM_TEMP_MAX_1 */
    {0x0012, 0x00200000u, 0x0210, T1110_GRAD_CELSIUS, nullptr, PARA(TEMP_MIN), -1, PARA(TEMP_MAX), 0, MB(mb_exp), 0, -1, PARA(TEMP_MIN), -1, RAM(416), 1015, T001_Leertext},
    /* 417 ALARM_TEMP_MIN_2 */
    {0x0012, 0x00400000u, 0x0410, T1110_GRAD_CELSIUS, nullptr, PARA(TEMP_MIN), -1, PARA(TEMP_MAX), 0, MB(mb_exp), 0, -1, PARA(TEMP_MIN), -1, RAM(417), 1016, T001_Leertext},
    /* 418 ALARM_TEMP_MAX_2 */
    {0x0012, 0x00400000u, 0x0410, T1110_GRAD_CELSIUS, nullptr, PARA(TEMP_MIN), -1, PARA(TEMP_MAX), 0, MB(mb_exp), 0, -1, PARA(TEMP_MIN), -1, RAM(418), 1017, T001_Leertext},
    /* 419 ALARM_PRESS_MIN_1 */
    {0x0012, 0x00200000u, 0x0210, T1103_bar, nullptr, nullptr, -1, PARA(CAL_PRESS_MAX), 0, MB(druck_mb_exp), 0, -1, nullptr, -1, RAM(419), 1018, T001_Leertext},
    /* 420 ALARM_PRESS_MAX_1 */
    {0x0012, 0x00200000u, 0x0210, T1103_bar, nullptr, nullptr, -1, PARA(CAL_PRESS_MAX), 0, MB(druck_mb_exp), 0, -1, nullptr, -1, RAM(420), 1019, T001_Leertext},
    /* 421 ALARM_PRESS_MIN_2 */
    {0x0012, 0x00400000u, 0x0410, T1103_bar, nullptr, nullptr, -1, PARA(CAL_PRESS_MAX), 0, MB(druck_mb_exp), 0, -1, nullptr, -1, RAM(421), 1020, T001_Leertext},
    /* 422 ALARM_PRESS_MAX_2 */
    {0x0012, 0x00400000u, 0x0410, T1103_bar, nullptr, nullptr, -1, PARA(CAL_PRESS_MAX), 0, MB(druck_mb_exp), 0, -1, nullptr, -1, RAM(422), 1021, T001_Leertext},
    /* 423 ALARM_TEMP_CIR_MIN_X */
    {0x0002, 0x00200000u, 0x0610, T1110_GRAD_CELSIUS, nullptr, PARA(TEMP_MIN), -1, PARA(TEMP_MAX), 0, MB(mb_exp), 0, -1, PARA(TEMP_MIN), -1, RAM(423), 1003, T001_Leertext},
    /* 424 ALARM_TEMP_CIR_MAX_X */
    {0x0002, 0x00200000u, 0x0010, T1110_GRAD_CELSIUS, nullptr, PARA(TEMP_MIN), -1, PARA(TEMP_MAX), 0, MB(mb_exp), 0, -1, PARA(TEMP_MIN), -1, RAM(424), 1004, T001_Leertext},
    /* 425 ALARM_FLOW_CIR_MIN_X */
    {0x0002, 0x00200000u, 0x0610, T1105_LiterProMinute, nullptr, PARA(FLOW_MIN), -1, PARA(FLOW_MAX), 0, MB(durchfluss_mb_exp), 0, 20, PARA(FLOW_MIN), -1, RAM(425), 1005, T001_Leertext},
    /* 426 ALARM_FLOW_COM_1 */
    {0x0012, 0x00200000u, 0x0210, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(426), 1022, T001_Leertext},
    /* 427 ALARM_FLOW_COM_2 */
    {0x0012, 0x00400000u, 0x0410, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 0, nullptr, 0, RAM(427), 1023, T001_Leertext},
    /* 428 QUANT_CIRCUITS_1 */
    {0x0010, 0x00200000u, 0x0210, T001_Leertext, nullptr, nullptr, 2, nullptr, 8, nullptr, 0, 8, nullptr, 8, RAM(428), 1024, T001_Leertext},
    /* 429 QUANT_CIRCUITS_2 */
    {0x0010, 0x00400000u, 0x0410, T001_Leertext, nullptr, nullptr, 2, nullptr, 8, nullptr, 0, 8, nullptr, 8, RAM(429), 1025, T001_Leertext},
    /* 430 FLOW_MIN */
    {0x0010, 0x00200000u, 0x0610, T1105_LiterProMinute, nullptr, PARA(KONF_DF_FLOW_LOW), 0, PARA(FLOW_MAX), 0, MB(durchfluss_mb_exp), 0, 20, PARA(KONF_DF_FLOW_LOW), 0, RAM(430), 1050, T001_Leertext},
    /* 431 FLOW_MAX */
    {0x0010, 0x00200000u, 0x0610, T1105_LiterProMinute, nullptr, PARA(FLOW_MIN), 0, PARA(KONF_DF_FLOW_HIGH), 0, MB(durchfluss_mb_exp), 0, 170, PARA(KONF_DF_FLOW_HIGH), 0, RAM(431), 1026, T001_Leertext},
    /* 432 TEMP_MIN */
    {0x0010, 0x00200000u, 0x0610, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, PARA(TEMP_MAX), 0, MB(mb_exp), 0, 10, MB(mb_anfang), 0, RAM(432), 1027, T001_Leertext},
    /* 433 TEMP_MAX */
    {0x0010, 0x00200000u, 0x0600, T1110_GRAD_CELSIUS, nullptr, PARA(TEMP_MIN), 0, MB(mb_200), 0, MB(mb_exp), 0, 120, MB(mb_100), 0, RAM(433), 1028, T001_Leertext},
    /* 434 KONF_DF_V_LOW */
    {0x0011, 0x00200000u, 0x0600, T1108_Volt_MilliAmpere, nullptr, nullptr, 0, nullptr, 400, nullptr, 2, 50, nullptr, 50, RAM(434), 1029, T001_Leertext},
    /* 435 KONF_DF_V_HIGH */
    {0x0011, 0x00200000u, 0x0600, T1108_Volt_MilliAmpere, nullptr, nullptr, 350, nullptr, 2000, nullptr, 2, 410, nullptr, 410, RAM(435), 1030, T001_Leertext},
    /* 436 KONF_DF_FLOW_LOW */
    {0x0011, 0x00200000u, 0x0600, T1105_LiterProMinute, nullptr, nullptr, 0, MB(durchfluss_mb_ende40), 0, MB(durchfluss_mb_exp), 0, 10, nullptr, 10, RAM(436), 1031, T001_Leertext},
    /* 437 KONF_DF_FLOW_HIGH */
    {0x0011, 0x00200000u, 0x0600, T1105_LiterProMinute, nullptr, MB(durchfluss_mb_anfang), 0, MB(durchfluss_mb_ende), 0, MB(durchfluss_mb_exp), 0, 180, nullptr, 180, RAM(437), 1032, T001_Leertext},
    /* 438 TEMP_CIR */
    {0x0018, 0x00200000u, 0x0600, T001_Leertext, VoltmA_Pt100_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(438), 1033, T001_Leertext},
    /* 439 KONF_TEMP_V_LOW_CIR */
    {0x0011, 0x00200000u, 0x0600, T1108_Volt_MilliAmpere, nullptr, nullptr, 0, nullptr, 400, nullptr, 2, 80, nullptr, 80, RAM(439), 1034, T001_Leertext},
    /* 440 KONF_TEMP_V_HIGH_CIR */
    {0x0011, 0x00200000u, 0x0600, T1108_Volt_MilliAmpere, nullptr, nullptr, 350, nullptr, 2000, nullptr, 2, 410, nullptr, 410, RAM(440), 1035, T001_Leertext},
    /* 441 TEMP_IN */
    {0x0018, 0x00200000u, 0x0600, T001_Leertext, VoltmA_Pt100_txt, nullptr, 0, nullptr, 2, nullptr, 0, 2, nullptr, 2, RAM(441), 1036, T001_Leertext},
    /* 442 KONF_TEMP_V_LOW_IN */
    {0x0011, 0x00200000u, 0x0600, T1108_Volt_MilliAmpere, nullptr, nullptr, 0, nullptr, 400, nullptr, 2, 50, nullptr, 50, RAM(442), 1037, T001_Leertext},
    /* 443 KONF_TEMP_V_HIGH_IN */
    {0x0011, 0x00200000u, 0x0600, T1108_Volt_MilliAmpere, nullptr, nullptr, 50, nullptr, 2000, nullptr, 2, 350, nullptr, 350, RAM(443), 1038, T001_Leertext},
    /* 444 PRESS_COM_INPUT */
    {0x0018, 0x00200000u, 0x0600, T001_Leertext, VoltmA_Pt100_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(444), 1039, T001_Leertext},
    /* 445 CAL_PRESS_MAX */
    {0x0011, 0x00200000u, 0x0600, T1103_bar, nullptr, nullptr, 0, MB(druck_mb_ende_40bar), 0, MB(druck_mb_exp), 0, 160, nullptr, 160, RAM(445), 1040, T001_Leertext},
    /* 446 KONF_PRESS_V_MIN */
    {0x0011, 0x00200000u, 0x0600, T1119_Volt, nullptr, nullptr, 50, nullptr, 400, nullptr, 2, 50, nullptr, 50, RAM(446), 1049, T001_Leertext},
    /* 447 KONF_PRESS_V_MAX */
    {0x0011, 0x00200000u, 0x0600, T1119_Volt, nullptr, nullptr, 50, nullptr, 1000, nullptr, 2, 350, nullptr, 350, RAM(447), 1041, T001_Leertext},
    /* 448 CAL_MV */
    {0x0018, 0x00200000u, 0x0600, T001_Leertext, VoltmA_Pt100_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(448), 1042, T001_Leertext},
    /* 449 MODUS_WV */
    {0x0018, 0x00200000u, 0x0000, T001_Leertext, IFestGewAuto_txt, nullptr, 0, nullptr, 2, nullptr, 0, 0, nullptr, 0, RAM(449), 1043, T001_Leertext},
    /* 450 VALVE_DT_COM */
    {0x0012, 0x00200000u, 0x0010, T1113_KELVIN, nullptr, MB(mb_2K), -1, MB(mb_10_rel), 0, MB(mb_exp), 0, 3, MB(mb_3K), 0, RAM(450), 1044, T001_Leertext},
    /* 451 VALVE_STELLWERT_X */
    {0x0001, 0x00200000u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 100, nullptr, 0, 100, nullptr, 100, RAM(451), 1006, T001_Leertext},
    /* 452 VALVE_FLOW_SET_X */
    {0x0001, 0x00200000u, 0x0010, T1105_LiterProMinute, nullptr, PARA(FLOW_MIN), 0, PARA(FLOW_MAX), 0, MB(durchfluss_mb_exp), 0, 50, PARA(FLOW_MIN), 0, RAM(452), 1007, T001_Leertext},
    /* 453 VALVE_DT_X */
    {0x0001, 0x00200000u, 0x0010, T1113_KELVIN, nullptr, MB(mb_2K), 0, MB(mb_10_rel), 0, MB(mb_exp), 0, 3, MB(mb_3K), 0, RAM(453), 1008, T001_Leertext},
    /* 454 TEMP_TOL */
    {0x0012, 0x00200000u, 0x0010, T1113_KELVIN, nullptr, nullptr, -1, MB(mb_10_rel), 0, MB(mb_exp), 0, 3, MB(mb_3K), 0, RAM(454), 1051, T001_Leertext},
    /* 455 XP_DF_WV */
    {0x0012, 0x00200000u, 0x0010, T1123_PROZENT, nullptr, nullptr, 0, nullptr, 9999, nullptr, 1, 30, nullptr, 30, RAM(455), 1045, T001_Leertext},
    /* 456 TV_DF_WV */
    {0x0012, 0x00200000u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 200, nullptr, 0, 18, nullptr, 18, RAM(456), 1046, T001_Leertext},
    /* 457 TN_DF_WV */
    {0x0012, 0x00200000u, 0x0010, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 90, nullptr, 90, RAM(457), 1047, T001_Leertext},
    /* 458 T_CYCLE_REG_DT */
    {0x0012, 0x00200000u, 0x0010, T1117_Minuten, nullptr, nullptr, 0, nullptr, 20, nullptr, 0, 3, nullptr, 3, RAM(458), 1013, 1369},
    /* 459 COPY_TO_WV1 */
    {0x0018, 0x00200000u, 0x0000, T001_Leertext, doCopy_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(459), -1, T001_Leertext},
    /* 460 COPY_TO_WV2 */
    {0x0018, 0x00400000u, 0x0000, T001_Leertext, doCopy_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(460), -1, T001_Leertext},
    /* 461 AUSGAENGE_4 */
    {0x0011, 0x00200000u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 17, nullptr, 0, 0, nullptr, 0, RAM(461), -1, T001_Leertext},
    /* 462 LABEL_COM1 */
    {0x0810, 0x00200000u, 0x0010, T001_Leertext, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 0, nullptr, 0, RAM(462), -1, T001_Leertext},
    /* 463 LABEL_COM2 */
    {0x0810, 0x00200000u, 0x0010, T001_Leertext, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 0, nullptr, 0, RAM(463), -1, T001_Leertext},
    /* 464 LABEL_X */
    {0x0801, 0x00200000u, 0x0010, T001_Leertext, nullptr, nullptr, 0, nullptr, 1000, nullptr, 0, 0, nullptr, 0, RAM(464), -1, T001_Leertext},
    /* 465 EN_PFILL */
    {0x0018, 0x00000003u, 0x0101, T001_Leertext, IVerriegeltFrei_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(465), 471, T001_Leertext},
    /* 466 FL_ECO */
    {0x0018, 0x00000003u, 0x0101, T001_Leertext, DFnoDFwithECO_txt, nullptr, 0, nullptr, 1, nullptr, 0, 0, nullptr, 0, RAM(466), 472, T001_Leertext},
    /* 467 SD_CARD_STATUS */
    {0x0098, 0x00000003u, 0x0000, T001_Leertext, SdCardStatus_txt, nullptr, 0, nullptr, 999, nullptr, 0, 0, nullptr, 0, RAM(467), -1, T001_Leertext},
    /* 468 EINSCHALT_VERZOEGERUNG */
    {0x0012, 0x00000003u, 0x0000, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 60, nullptr, 0, 0, nullptr, 0, RAM(468), 474, T001_Leertext},
    /* 469 IMPULS_CV */
    {0x0010, 0x00000003u, 0x0000, T1116_Sekunde, nullptr, nullptr, 1, nullptr, 60, nullptr, 0, 1, nullptr, 1, RAM(469), 475, T001_Leertext},
    /* 470 INTERVALL_CV */
    {0x0012, 0x00000003u, 0x0000, T1116_Sekunde, nullptr, nullptr, 0, nullptr, 600, nullptr, 0, 0, nullptr, 0, RAM(470), 476, T001_Leertext},
    /* 471 PARAMETER_MAX_2 */
    {0x0000, 0x00000000u, 0x0000, T001_Leertext, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr, 0, nullptr, -1, T001_Leertext},
    /* 472 PR_START_TEMPERATUR */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, &DummyParameter, -1, T001_Leertext},
    /* 473 PR_END_TEMPERATUR */
    {0x0010, 0x00000003u, 0x0000, T1110_GRAD_CELSIUS, nullptr, MB(mb_anfang), 0, MB(mb_ende), 0, MB(mb_exp), 0, 0, nullptr, 0, &DummyParameter, -1, T001_Leertext},
    /* 474 PR_DAUER */
    {0x0012, 0x00000003u, 0x0001, T1117_Minuten, nullptr, nullptr, 0, nullptr, 500, nullptr, 0, 0, nullptr, 0, &DummyParameter, -1, T001_Leertext},
};

#undef RAM
#undef PARA
#undef MB

// Returns how many texts the choice list of a parameter has, or 0 when there is nothing to choose
// from. Callers can use one comparison for every case: a text may be read only while the value is
// at least 0 and below the result. GRAD_C_F, index 30, gives 3, so 2 is the last usable value;
// TANK_SET, index 57, has no list and gives 0, so no value passes. The result is the length of the
// list, not the row's upper limit, which has to be checked separately.
T_INTEGER16 i16Fkt_AuswahlAnzahl(T_INTEGER16 index)
{
    // The range is tested first, and the evaluation stops at the first condition that is true, so
    // the row is read only with a valid index. In another order an index of -1 or one at the end
    // of the table would read memory outside dr_parameter. The index is signed, which is why the
    // lower bound needs its own test. A valid row without a list is sorted out here too, before
    // the search, because a null pointer can match no entry.
    if (index < 0 || index >= ANZ_PARAMETER_ZEILEN || !dr_parameter[index].p16_TextIndexSonderTxt)
        return 0;
    // A plain search from the start, ending at the first entry with the same address. For
    // FELDBUS_STATUS the row points at IFeldbusStatus_txt, the search passes the entries of the
    // other lists and returns 5, although the upper limit of that row is 999. Rows that share a
    // list, such as TEMP_CIR and CAL_MV, get the same answer. The table is small and constant, so
    // the search needs no lock and changes nothing; its cost grows with the number of lists, not
    // with the number of parameters.
    for (const auto &l : AuswahlLaengen)
        if (l.liste == dr_parameter[index].p16_TextIndexSonderTxt)
            return l.anzahl;
    // Reached only when a row points at a list that has no entry in AuswahlLaengen. The answer 0
    // makes such a list look empty, so a caller that checks the value against the count shows no
    // text instead of reading past an array of unknown length. It cannot be told apart from an
    // invalid index or a parameter without a list; if a new choice parameter shows no texts, the
    // missing table entry is the first thing to look for.
    return 0;
}
