// The menu tree of the operator interface: 70 menus with 763 items, in the
// record format of Menu.h. Order, texts, parameters, zones and masks decide
// what every screen shows and in which order.

#include "Application/Menu.h"

// Shared by the eight menus whose screens read no items.
const sMenuItem MenuItemsExistiertNochNicht[1] = {
    {T2011_ExistiertNochNicht, 0x1, ALLG, LOC, KEIN_STATUS_BIT, &MenuKeinMenu},
};

// Items 2 to 5 lead to submenus and carry INV_PARA_INDEX in place of a parameter; the other six
// carry a parameter and point to MenuKeinMenu. Callers such as vFkt_WVOeffneUntermenue pick an
// item by its index, so a row inserted in the middle shifts what every later index means. The
// number of rows is repeated in the sMenu record, here 10, and both have to change together.
const sMenuItem MenuItemsIstwerte[10] = {
    {T039_Sollwert1_SP1, 0x1, ALLG, SOLLWERT1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T394_AlarmDurchflussWarn, 0x1, ALLG, ALARM_FLOW2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T221_Pumpensteuerung, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuPumpenSteuerung},
    {T008_MenuKommunikation, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKommunikation},
    {T009_MenuAlarme, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarm},
    {T563_ParameterDavOzer, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuDavOzer},
    {T392_AlarmRuecklauf, 0x1, ALLG, ALARM_RUECK, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T145_AlarmDruckZuHoch, 0x1, ALLG, HOCHDRUCK, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T033_AuswahlIstwert_altExtFuehler, 0x1, ALLG, SENSOR_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T074_FilmtemperaturBegrenzung_APi, 0x1, ALLG, ALARM_FILM, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Values and switching states are mixed here. A value row names a parameter; a state row has
// KEIN_PARA_INDEX and a bit value instead. The bit value alone does not identify a signal: 0x2
// stands in a 0x19 row (T175) and in a 0x29 row (T182), so it has to be read together with the
// second field. T172 appears twice, first as a row without parameter that opens its group, then
// with ISTWERT_DURCHFLUSS. The T001_Leertext rows between the groups take part in the count of 39.
const sMenuItem MenuItemsProzessListe[39] = {
    {T170_ProzesswStellgrad, 0x4, ALLG, Y_AKT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T166_ProzesswSollwert, 0x4, ALLG, SOLLWERT_DYNAMISCH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T026_Umschaltung_Solwert1_2_SEt, 0x1, ALLG, SET_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T165_ProzesswTemperaturen, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T390_ProzessWIstwertIntern, 0x1, ALLG, ISTWERT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T033_AuswahlIstwert_altExtFuehler, 0x1, ALLG, SENSOR_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T167_ProzesswRegelung, 0x1, ALLG, ISTWERT_INTERN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T395_ProzessRuecklauf, 0x1, ALLG, ISTWERT_RUECKLAUF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T396_ProzessExternerFuehler, 0x1, ALLG, ISTWERT_EXT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T168_ProzesswFilmtemperatur, 0x1, ALLG, ISTWERT_FILM, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T174_ProzesswSchwimmerschalter, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T175_ProzesswLeer, 0x19, ALLG, KEIN_PARA_INDEX, 0x2, &MenuKeinMenu},
    {T176_ProzesswVoll, 0x19, ALLG, KEIN_PARA_INDEX, 0x4, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T172_ProzesswDurchfluss, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T172_ProzesswDurchfluss, 0x1, ALLG, ISTWERT_DURCHFLUSS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T230_PumpeStellgrad, 0x1, ALLG, Y_PUMPE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1459_PumpeStellgradVentil, 0x1, ALLG, Y_VALVE2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T173_ProzesswDruck, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T724_Prozesswert_Druck_Vorlauf, 0x1, ALLG, ISTWERT_DRUCK_VL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T725_Prozesswert_Druck_Behaelter, 0x1, ALLG, ISTWERT_DRUCK_BEHAELTER, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T726_Prozesswert_Druck_an_Befuellleitung, 0x1, ALLG, ISTWERT_DRUCK_FUELLLEITUNG, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T727_Prozesswert_Diff_druck_Kuehlwasser, 0x1, ALLG, ISTWERT_DRUCK_DIFF_COOLW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T177_ProzesswMagnetventile, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T179_ProzesswKuehlen, 0x29, ALLG, KEIN_PARA_INDEX, 0x1, &MenuKeinMenu},
    {T180_ProzesswBefuellen, 0x29, ALLG, KEIN_PARA_INDEX, 0x20, &MenuKeinMenu},
    {T178_ProzesswSystemverschluss, 0x29, ALLG, KEIN_PARA_INDEX, 0x100, &MenuKeinMenu},
    {T181_ProzesswEntleerung, 0x29, ALLG, KEIN_PARA_INDEX, 0x2000, &MenuKeinMenu},
    {T729_ProzesswWasserWechsel, 0x29, ALLG, KEIN_PARA_INDEX, 0x8, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T183_ProzesswPumpe, 0x2C, ALLG, KEIN_PARA_INDEX, 0x10, &MenuKeinMenu},
    {T730_ProzesswHeizen, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T182_ProzesswVorkontaktHeizen, 0x29, ALLG, KEIN_PARA_INDEX, 0x2, &MenuKeinMenu},
    {T731_ProzesswSSR, 0x29, ALLG, KEIN_PARA_INDEX, 0x80, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T184_ProzesswMotorschutz_FU, 0x1C, ALLG, KEIN_PARA_INDEX, 0x20, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, KEIN_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Continues the first process list with the same row forms, in four groups that each begin with a
// 0x4 row without parameter. The bit value 0x1 occurs in four rows here, with the second fields
// 0x19, 0x69, 0x119 and 0x229, and means another signal in each. T743 is the one row whose value
// 0xC covers two bits, 0x8 and 0x4. Across both process lists no pair of second field and bit
// value occurs twice; a new state row has to keep it so.
const sMenuItem MenuItemsProzessListe2[38] = {
    {T1205_ProcessUebersWeitereTemp, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T169_ProzesswVorlaufTemperatur, 0x1, ALLG, ISTWERT_VORLAUF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T732_ProzesswKuehlwasserzufluss, 0x1, ALLG, ISTWERT_KW_INLET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T733_ProzesswKuehlwasserabfluss, 0x1, ALLG, ISTWERT_KW_OUTLET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T734_ProzesswTemperaturMotor, 0x1, ALLG, ISTWERT_MOTOR_TEMP, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T735_ProzesswTempSchaltkasten, 0x19, ALLG, KEIN_PARA_INDEX, 0x8, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1206_ProcessUebersAnalogeWerte, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T736_ProzesswSollwertvorgabe_EA9, 0x1, ALLG, SOLLWERT_EXT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T737_ProzesswIstwertausgang_EA_11, 0x1, ALLG, ISTWERT_OUT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T738_ProzesswHeizen_Stetig_EA_48, 0x1, ALLG, Y_AKT_HEIZEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T739_ProzesswKuehlen_Stetig_EA_47, 0x1, ALLG, Y_AKT_KUEHLEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1207_ProcessUebersWeitereEingaenge, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T740_ProzesswDavozer_Eingang_EA_26, 0x19, ALLG, KEIN_PARA_INDEX, 0x1000, &MenuKeinMenu},
    {T742_ProzesswBeinaheLeer, 0x19, ALLG, KEIN_PARA_INDEX, 0x4000, &MenuKeinMenu},
    {T377_ProzessView_ExtEinAus, 0x19, ALLG, KEIN_PARA_INDEX, 0x1, &MenuKeinMenu},
    {T743_ProzesswDrehfeld, 0x59, ALLG, KEIN_PARA_INDEX, 0xC, &MenuKeinMenu},
    {T378_ProzessView_Sollwert2, 0x19, ALLG, KEIN_PARA_INDEX, 0x2000, &MenuKeinMenu},
    {T744_ProzesswMotorschutz_2, 0x19, ALLG, KEIN_PARA_INDEX, 0x40, &MenuKeinMenu},
    {T746_ProzesswExtSollwertAktiv, 0x19, ALLG, KEIN_PARA_INDEX, 0x400, &MenuKeinMenu},
    {T747_ProzesswNiederDruck, 0x19, ALLG, KEIN_PARA_INDEX, 0x800, &MenuKeinMenu},
    {T748_ProzesswSTBAktiv, 0x19, ALLG, KEIN_PARA_INDEX, 0x10, &MenuKeinMenu},
    {T749_ProzesswLeckageSensorAktiv, 0x119, ALLG, KEIN_PARA_INDEX, 0x1, &MenuKeinMenu},
    {T750_ProzesswSchmutzfaenger, 0x119, ALLG, KEIN_PARA_INDEX, 0x2, &MenuKeinMenu},
    {T1208_ProcessUebersWeitereAusgaenge, 0x4, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T741_ProzesswDavozer_Ausgang_EA_44, 0x69, ALLG, KEIN_PARA_INDEX, 0x4, &MenuKeinMenu},
    {T751_ProzesswLeckstopp, 0x29, ALLG, KEIN_PARA_INDEX, 0x4, &MenuKeinMenu},
    {T752_ProzesswHeizen2, 0x29, ALLG, KEIN_PARA_INDEX, 0x40, &MenuKeinMenu},
    {T753_ProzesswKaelte2, 0x69, ALLG, KEIN_PARA_INDEX, 0x1, &MenuKeinMenu},
    {T758_ProzesswSteuerungEin, 0x69, ALLG, KEIN_PARA_INDEX, 0x10, &MenuKeinMenu},
    {T759_ProzesswAusgangKompressor, 0x229, ALLG, KEIN_PARA_INDEX, 0x1, &MenuKeinMenu},
    {T1191_InternePumpe, 0x69, ALLG, KEIN_PARA_INDEX, 0x20, &MenuKeinMenu},
    {T745_ProzesswExtReglerAktiv, 0x69, ALLG, KEIN_PARA_INDEX, 0x2, &MenuKeinMenu},
    {T754_ProzesswAlarm, 0x29, ALLG, KEIN_PARA_INDEX, 0x200, &MenuKeinMenu},
    {T755_ProzesswWarnung, 0x29, ALLG, KEIN_PARA_INDEX, 0x400, &MenuKeinMenu},
    {T756_ProzesswLimitkomparator, 0x29, ALLG, KEIN_PARA_INDEX, 0x800, &MenuKeinMenu},
    {T757_ProzesswEntriegelungTempBegrenzer, 0x29, ALLG, KEIN_PARA_INDEX, 0x1000, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The only item is a way to MenuKontakt at index 0; it has neither a parameter nor a text of its
// own, so it holds nothing to list or edit.
const sMenuItem MenuItemsGraph[1] = {
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKontakt},
};
// Same content as the table of MenuGraph but a separate array, so that a row added for one of the
// two graph screens does not appear in the other.
const sMenuItem MenuItemsGraphZoom[1] = {
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKontakt},
};
// With a single row, index 0 is the only one vFkt_WVOeffneUntermenue accepts for this menu; it
// opens the flow control. Any other index fails its range check and changes nothing.
const sMenuItem MenuItemsWasserVerteilerKreislauf[1] = {
    {T1322_DurchflussRegelung, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWVDurchflussRegelung},
};
// The index of a row is computed from the thing it belongs to, so the order must not change. Items
// 0 to 15 are the circuits counted from 0, item 16 is the flow control, and items 17 and 18 are
// the two boards. Circuit index 4 thus opens MenuAlarmWV_Kreis_5 at item 4, and board index 1
// opens MenuAlarmWV_Board_2 at item 17 + 1 = 18. The board rows are ALLG because their limits are
// not kept per zone.
const sMenuItem MenuItemsWasserVerteilerZonen[19] = {
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_1},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_2},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_3},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_4},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_5},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_6},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_7},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_8},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_9},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_10},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_11},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_12},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_13},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_14},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_15},
    {T001_Leertext, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Kreis_16},
    {T1322_DurchflussRegelung, 0x1, ZONE_X, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWVDurchflussRegelung},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Board_1},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmWV_Board_2},
};
// The three limits of one circuit: lowest temperature, highest temperature, lowest flow. The
// parameter indices are the same in the tables of all sixteen circuits; only the zone column
// selects the circuit. These are also the three parameters bFkt_IstwerteAlsGrenzwerte writes, so
// an edit made here is replaced when the operator saves the current values as limits, unless the
// circuit is skipped there for a sensor fault.
const sMenuItem MenuItemsAlarmWV_Kreis_1[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_1, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_1, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_1, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Differs from the table of circuit 1 in the zone column only. A row copied between these tables
// with the old zone left in would show and edit the limit of the other circuit under this
// circuit's menu.
const sMenuItem MenuItemsAlarmWV_Kreis_2[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_2, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_2, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_2, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_3[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_3, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_3, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_3, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_4[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_4, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_4, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_4, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_5[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_5, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_5, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_5, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_6[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_6, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_6, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_6, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_7[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_7, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_7, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_7, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_8[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_8, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_8, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_8, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The number in the name and the zone run together, circuit 9 using ZONE_9, while the row that
// opens it in MenuItemsWasserVerteilerZonen is item 8, because items count from 0.
const sMenuItem MenuItemsAlarmWV_Kreis_9[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_9, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_9, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_9, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_10[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_10, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_10, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_10, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_11[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_11, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_11, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_11, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_12[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_12, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_12, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_12, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_13[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_13, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_13, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_13, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_14[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_14, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_14, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_14, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
const sMenuItem MenuItemsAlarmWV_Kreis_15[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_15, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_15, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_15, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Last of the sixteen circuit tables. The same 48 settings, 16 circuits by 3 limits, appear a
// second time in the tables of MenuAlarmTempCirMin_x, MenuAlarmTempCirMax_x and
// MenuAlarmFlowCirMin_x, sorted there by limit and not by circuit. A further limit per circuit
// would need a row in each circuit table and one more table of the other kind.
const sMenuItem MenuItemsAlarmWV_Kreis_16[3] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_16, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_16, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_16, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The board is part of the parameter index here (the names end in _1) and not of the zone, so all
// rows are ALLG. The same five parameters are also rows of MenuItemsAlarm, where the settings of
// both boards stand side by side.
const sMenuItem MenuItemsAlarmWV_Board_1[5] = {
    {T1277_DurchflusswarnGesDurchflussBoard1, 0x1, ALLG, ALARM_FLOW_COM_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1270_DruckwarnGemZulaufMinBoard1, 0x1, ALLG, ALARM_PRESS_MIN_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1271_DruckwarnGemZulaufMaxBoard1, 0x1, ALLG, ALARM_PRESS_MAX_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1266_TemperaturwarnGemZulMinB1, 0x1, ALLG, ALARM_TEMP_MIN_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1267_TemperaturwarnGemZulaufMaxB1, 0x1, ALLG, ALARM_TEMP_MAX_1, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Mirrors the table of board 1 row by row: total flow, pressure minimum and maximum, temperature
// minimum and maximum. Besides the parameters the texts differ as well, since each board has its
// own set of them, unlike the circuits, which share theirs.
const sMenuItem MenuItemsAlarmWV_Board_2[5] = {
    {T1278_DurchflusswarnGesDurchflussBoard2, 0x1, ALLG, ALARM_FLOW_COM_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1272_DruckwarnGemZulaufMinBoard2, 0x1, ALLG, ALARM_PRESS_MIN_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1273_DruckwarnGemZulaufMaxBoard2, 0x1, ALLG, ALARM_PRESS_MAX_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1268_TemperaturwarnGemZulMinB2, 0x1, ALLG, ALARM_TEMP_MIN_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1269_TemperaturwarnGemZulaufMaxB2, 0x1, ALLG, ALARM_TEMP_MAX_2, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Opens MenuBasic directly, the same menu that is item 0 of MenuHauptmenu; both paths end in one
// record and therefore in the same rows.
const sMenuItem MenuItemsOptimierung[1] = {
    {T005_MenuBasic, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuBasic},
};
// Items 0 to 6 are values, items 7 to 12 lead to further screens. The six screen rows all have the
// text T001_Leertext and no parameter, so nothing but their position and their target tells them
// apart. A new value belongs before item 7 only if the users of the indices 7 to 12 are changed
// with it. SW_VERSION_WV_1 is listed here, SW_VERSION_WV_2 only in the service table
// MenuItemsServiceEbeneQzm.
const sMenuItem MenuItemsInfo[13] = {
    {T185_InfoGeraeteNr, 0x1, ALLG, DEVICE_NR_LO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T187_InfoSW_Version, 0x1, ALLG, SW_VERSION, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T517_SW_VersionIO_Diagnose, 0x1, ALLG, SW_VERSION_IO_BOARD, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1394_InfoSW_VersionWV_1, 0x1, ALLG, SW_VERSION_WV_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T186_InfoBetriebsstunden, 0x1, ALLG, TIMER_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T565_ServiceIntervallDatum, 0x1, ALLG, NEXT_SERVICE_DATE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T827_INFO_OderIn, 0x1, ALLG, BETRIEBSSTUNDEN_SERVICE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuDiagnose},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKontakt},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuUpDown},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuLogbuch},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuErsatzteile},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuReset},
};
// Has the text of the shared table MenuItemsExistiertNochNicht but INV_PARA_INDEX where that one
// has LOC, so this row refers to no setting.
const sMenuItem MenuItemsDiagnose[1] = {
    {T2011_ExistiertNochNicht, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// AUSWAHL_KONTAKT is also a row of MenuItemsWerksServiceParameter under another text. Both rows
// act on the same parameter, so a choice made there changes what this menu refers to.
const sMenuItem MenuItemsKontakt[1] = {
    {T284_KontaktIntro, 0x1, ALLG, AUSWAHL_KONTAKT, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// No row has a parameter or a submenu: each stands for an action, and only its text and position
// say which one. Reordering the rows therefore needs the same change wherever the position is
// evaluated.
const sMenuItem MenuItemsUpDown[6] = {
    {T326_UPDOWN_Parameter, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T327_UPDOWN_ExportParameterAenderungen, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T328_UPDOWN_ExportManual, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T329_UPDOWN_ExportMeldungen, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T819_UPDOWN_ProzessDaten, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T762_UPDOWN_Logbuch, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Two kinds of rows: items 0 to 2 have no parameter, so what they reset does not follow from the
// table, while items 3 to 6 name theirs. For the three cycle counters only the parameter ending in
// _LOW is entered.
const sMenuItem MenuItemsReset[7] = {
    {T820_RESET_Betriebsstunden_Stunden, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T821_RESET_Betriebsstunden_Date, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T822_RESET_BetriebsstdPumpe, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1151_RESET_ZeitSicherheitVentil, 0x1, ALLG, NEXT_SERVICE_SAFETYVALVE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T823_RESET_ZyklenKuehlenVentil, 0x1, ALLG, COUNTER_VALVECOOLING_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T824_RESET_ZyklenVentilBefuellen, 0x1, ALLG, COUNTER_VALVEFILLING_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T825_RESET_ZyklenVentilDavOzer, 0x1, ALLG, COUNTER_VALVEDAVOZER_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Six rows carry 0x2 in the second field and WW_AKTIV carries 0x80; no other table uses these two
// values there, so they belong to the way this screen treats its rows. ALARM_LIMIT has the
// ordinary 0x1. Items 4 and 7 are not functions but lead on to MenuHauptmenu and MenuOptimierung.
// The settings behind the switches live elsewhere, for example the draining time for CHANGE_STATUS
// in MenuItemsGeraet and the times for DAVOZER_AKTIV in MenuItemsDavOzer.
const sMenuItem MenuItemsGeraetefunktion[10] = {
    {T073_Alarmwert_AL, 0x1, ALLG, ALARM_LIMIT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T029_Leckstopp_LS, 0x2, ALLG, LECKSTOP_BETRIEB, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T068_Automatikbetrieb_rEMo, 0x2, ALLG, SIO_REMOTE_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T020_Werkzeugentleerung_CHG, 0x2, ALLG, CHANGE_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T001_Leertext, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuHauptmenu},
    {T023_AbkuehlenAus_COFF, 0x2, ALLG, OFF_KONFIG, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T088_PumpensteuerungAktiv, 0x2, ALLG, PUMPE_STEUERUNG_AKTIV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T061_Optimierung_OPt, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuOptimierung},
    {T415_Wasserwechsel, 0x80, ALLG, WW_AKTIV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T416_Davozer, 0x2, ALLG, DAVOZER_AKTIV, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// All eleven rows are submenus, so the table holds no setting itself. T007 appears twice, at item
// 2 for MenuRegelung and at item 9 for MenuOffset; a search by text would find the first one for
// both, and the submenu pointer is what tells them apart. The title shown by the opened menu comes
// from its own record and need not equal the row text: MenuOffset has T625.
const sMenuItem MenuItemsHauptmenu[11] = {
    {T005_MenuBasic, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuBasic},
    {T006_MenuGeraet, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuGeraet},
    {T007_MenuRegelungAnalogOffset, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuRegelung},
    {T009_MenuAlarme, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarm},
    {T008_MenuKommunikation, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuKommunikation},
    {T221_Pumpensteuerung, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuPumpenSteuerung},
    {T622_MenueErwProgramm, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuProgramm},
    {T623_MenueErwWerkzeug, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerkzeug},
    {T562_Zeitschaltuhr, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuZeitschaltung},
    {T007_MenuRegelungAnalogOffset, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuOffset},
    {T563_ParameterDavOzer, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuDavOzer},
};
// Item 10 is the only submenu and leads to the labels. The two QUANT_CIRCUITS rows feed
// i32Fkt_KreiseAufBoard, which keeps the count within 2 to 8 for the distributor pages whatever is
// stored. LOC is the parameter that the shared row MenuItemsExistiertNochNicht also names.
const sMenuItem MenuItemsBasic[15] = {
    {T017_Sprache, 0x1, ALLG, SPRACHE_WAHL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T133_Druckeinheit, 0x1, ALLG, DRUCK_EINHEITEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T134_Durchflusseinheit, 0x1, ALLG, DURCHFLUSS_EINHEITEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T018_CelsiusFahrenheit, 0x1, ALLG, GRAD_C_F, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T463_Datum, 0x1, ALLG, SYSTEM_DATE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T464_Uhrzeit, 0x1, ALLG, SYSTEM_TIME, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T465_SommerzeitAktivieren, 0x1, ALLG, SUMMERTIME, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1256_GeraeteKonfiguration, 0x1, ALLG, GER_KONF_QVM_WQX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1287_AnzahlDerKreiseAmB1, 0x1, ALLG, QUANT_CIRCUITS_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1288_AnzahlDerKreiseAmB2, 0x1, ALLG, QUANT_CIRCUITS_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1325_LabelsTexteEinstellen, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuTexteEinstellen},
    {T034_Tastaturverriegelung_LOC, 0x1, ALLG, LOC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T131_Sperrcode, 0x1, ALLG, SPERR_CODE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T132_WerkszugangHarlow, 0x1, ALLG, ZUGANG_HARLOW_SERVICE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1214_PruefInterSicherhVentil, 0x1, ALLG, DAYS_SAFTYVALVE, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The only table with the zones BOARD1 and BOARD2. The two board labels have a parameter each,
// LABEL_COM1 and LABEL_COM2, while the sixteen circuits share LABEL_X and are told apart by the
// zone. Because the boards come first, the label of circuit n stands at item n + 1: circuit 1 at
// item 2 and circuit 16 at item 17.
const sMenuItem MenuItemsTexteEinstellen[18] = {
    {T1327_BezeichnungWVB1, 0x1, BOARD1, LABEL_COM1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1328_BezeichnungWVB2, 0x1, BOARD2, LABEL_COM2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_1, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_2, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_3, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_4, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_5, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_6, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_7, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_8, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_9, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_10, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_11, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_12, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_13, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_14, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_15, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1326_BezeichnungDerKreise, 0x1, ZONE_16, LABEL_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Several settings here only have a meaning with a switch from another table: CHANGE_TIME with
// CHANGE_STATUS, and the three WW_ rows with WW_AKTIV, both in MenuItemsGeraetefunktion.
// SENSOR_STATUS is also a row of MenuItemsIstwerte and, like SET_STATUS, of the first process
// list. A renamed or dropped parameter must therefore be followed through those tables too.
const sMenuItem MenuItemsGeraet[22] = {
    {T025_Entleerenzeit_Cti, 0x1, ALLG, CHANGE_TIME, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T019_Fuellen_Niv, 0x1, ALLG, NIVEAU_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T420_UmschaltungRegelung, 0x1, ALLG, EXT_CONTROL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T021_DirekteKuehlung_Dir, 0x1, ALLG, DIRECT_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T022_EntlueftungsHilfe, 0x1, ALLG, VENT_AID_TIME, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1481_EinschaltVerzoegerung, 0x1, ALLG, EINSCHALT_VERZOEGERUNG, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T024_Abschalttemp_C60, 0x1, ALLG, T_ABSENK, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T026_Umschaltung_Solwert1_2_SEt, 0x1, ALLG, SET_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T033_AuswahlIstwert_altExtFuehler, 0x1, ALLG, SENSOR_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T421_TypExtSensor, 0x1, ALLG, TYPE_EXT_SENSOR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T426_IstwertAusgProfiBus, 0x1, ALLG, OUTPUT_TYPE_SENSOR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T027_AquatimerStartZeit_ASt, 0x1, ALLG, ATI_ZEIT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T028_Aquatimer_Ati, 0x1, ALLG, AQUA_TIMER, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T030_FuelldauerUeberw_FiLL, 0x1, ALLG, FUELLDAUER_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T031_Wiedereinschaltsperre_EMO, 0x1, ALLG, EMO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T032_AusUeberExtKontaktImSchnittstellenbetrieb, 0x1, ALLG, EXT_OFF_SIO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T427_SchreiberSampleZeit, 0x1, ALLG, GRAPH_RES, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T428_WasserWechselKonf, 0x1, ALLG, WW_KONFI, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T429_WasserWechselZeit, 0x1, ALLG, WW_DURATION, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T430_WasserWechselIntervall, 0x1, ALLG, WW_INTERVALL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1483_Impulslaenge_Kuehlenventil, 0x1, ALLG, IMPULS_CV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1484_Intervall_Kuehlenventil, 0x1, ALLG, INTERVALL_CV, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Heating and cooling have separate sets of control parameters, each in the order XP, TV, TN,
// first the _H rows and then the _K rows. The cooling hysteresis exists twice, HYST_HI with
// HYST_LO and HYST_2_HI with HYST_2_LO, with the switch-on row before the switch-off row in both
// pairs. SOLLWERT1 is the same parameter as in item 0 of MenuItemsIstwerte, so both places show
// one value.
const sMenuItem MenuItemsRegelung[23] = {
    {T039_Sollwert1_SP1, 0x1, ALLG, SOLLWERT1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T040_Sollwert2_SP2, 0x1, ALLG, SOLLWERT2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T041_StellgradbegrenzungHeizen_hL, 0x1, ALLG, STELL_MAX_HEIZEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T042_StellgradbegrenzungKuehlen_cL, 0x1, ALLG, STELL_MAX_KUEHLEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T043_XP_Heizen_hP, 0x1, ALLG, XP_H, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T044_TV_Heizen_Hd, 0x1, ALLG, TV_H, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T045_TN_Heizen_hI, 0x1, ALLG, TN_H, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T046_XP_Kuehlen_cP, 0x1, ALLG, XP_K, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T047_TV_Kuehlen_Cd, 0x1, ALLG, TV_K, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T048_TN_Kuehlen_cI, 0x1, ALLG, TN_K, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T049_Hysterese_Heizen_Kuehlen_Db, 0x1, ALLG, DEAD_BAND, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T051_SchaltzykluszeitHeizen_hC, 0x1, ALLG, CYK_H, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T052_SchaltzykluszeitKuehlen_cC, 0x1, ALLG, CYK_K, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T057_RampeSteigend_SPUP, 0x1, ALLG, RAMPE_STEIGEND, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T058_RampeFallendSPDown, 0x1, ALLG, RAMPE_FALLEND, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T059_HystereseKuehlungEin_HYHi, 0x1, ALLG, HYST_HI, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T060_HystereseKuehlungAus_HYLo, 0x1, ALLG, HYST_LO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T433_Hyst2KuehlEin, 0x1, ALLG, HYST_2_HI, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T434_Hyst2KuehlAus, 0x1, ALLG, HYST_2_LO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T381_BegrenzungKaskadenRegelung, 0x1, ALLG, VORLAUF_ALARM_RELATIV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T435_BegrenzungFilmtemp, 0x1, ALLG, FILM_LIMIT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T436_Toleranz_Filmtemp, 0x1, ALLG, FILM_TOLERANCE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T479_DruckKontrolleAktiv, 0x1, ALLG, PRESSURE_CONTROL, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Items 0 to 16 are the limits of the unit itself. Items 17 to 24 are temperature and pressure
// limits of the two distributor boards and items 28 and 29 their total flow; these ten are the
// same parameters as in the two board tables. Items 25 to 27 lead to lists with one row per
// circuit, because a limit kept per zone would need sixteen rows here. ALARM_LIMIT is offered a
// second time in MenuItemsGeraetefunktion.
const sMenuItem MenuItemsAlarm[30] = {
    {T076_KonfigAlarm_C_AL, 0x1, ALLG, ALARM_LIMIT_KONF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T073_Alarmwert_AL, 0x1, ALLG, ALARM_LIMIT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T053_ObereSollwertbegrenzung_SPHi, 0x1, ALLG, SP_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T054_UntereSollwertbegrenzung_SPLO, 0x1, ALLG, SP_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T566_WarnungVorlauf, 0x1, ALLG, ALARM_VL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T074_FilmtemperaturBegrenzung_APi, 0x1, ALLG, ALARM_FILM, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1468_ZulAbw_VL_Film, 0x1, ALLG, ZUL_ABW_VL_FILM, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T392_AlarmRuecklauf, 0x1, ALLG, ALARM_RUECK, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T385_AlarmDeltaT, 0x1, ALLG, DELTA_T, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T055_SystemClosed_SCL, 0x1, ALLG, SYSTEM_CLOSED, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T075_AlarmFlow, 0x1, ALLG, ALARM_FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T394_AlarmDurchflussWarn, 0x1, ALLG, ALARM_FLOW2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T417_WarnOberDurchfl, 0x1, ALLG, ALARM_FLOW_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T145_AlarmDruckZuHoch, 0x1, ALLG, HOCHDRUCK, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T418_AlarmDruckNiedrig, 0x1, ALLG, PRESSURE_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T419_GeraetStopptBeiAlarm, 0x1, ALLG, ALARM_STOP, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T567_MinDiffDruckKW, 0x1, ALLG, MIN_PRESSURE_CW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1266_TemperaturwarnGemZulMinB1, 0x1, ALLG, ALARM_TEMP_MIN_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1267_TemperaturwarnGemZulaufMaxB1, 0x1, ALLG, ALARM_TEMP_MAX_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1268_TemperaturwarnGemZulMinB2, 0x1, ALLG, ALARM_TEMP_MIN_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1269_TemperaturwarnGemZulaufMaxB2, 0x1, ALLG, ALARM_TEMP_MAX_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1270_DruckwarnGemZulaufMinBoard1, 0x1, ALLG, ALARM_PRESS_MIN_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1271_DruckwarnGemZulaufMaxBoard1, 0x1, ALLG, ALARM_PRESS_MAX_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1272_DruckwarnGemZulaufMinBoard2, 0x1, ALLG, ALARM_PRESS_MIN_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1273_DruckwarnGemZulaufMaxBoard2, 0x1, ALLG, ALARM_PRESS_MAX_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmTempCirMin_x},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmTempCirMax_x},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAlarmFlowCirMin_x},
    {T1277_DurchflusswarnGesDurchflussBoard1, 0x1, ALLG, ALARM_FLOW_COM_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1278_DurchflusswarnGesDurchflussBoard2, 0x1, ALLG, ALARM_FLOW_COM_2, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// One limit across all circuits: item i belongs to zone i + 1, so item 0 is ZONE_1 and item 15 is
// ZONE_16. Text and parameter are equal in all rows, and the zone is the only difference. Each row
// is the same setting as the first row of the matching circuit table, so the two views cannot
// disagree.
const sMenuItem MenuItemsAlarmTempCirMin_x[16] = {
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_1, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_2, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_3, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_4, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_5, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_6, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_7, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_8, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_9, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_10, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_11, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_12, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_13, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_14, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_15, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1274_TemperaturwarnEinzelKreislMinTemp, 0x1, ZONE_16, ALARM_TEMP_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Counterpart of the minimum list with the same order of zones, so equal indices in both lists
// belong to one circuit. bFkt_IstwerteAlsGrenzwerte writes this parameter as the current
// temperature plus 3 K, held within the range of ALARM_TEMP_CIR_MIN_X.
const sMenuItem MenuItemsAlarmTempCirMax_x[16] = {
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_1, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_2, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_3, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_4, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_5, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_6, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_7, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_8, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_9, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_10, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_11, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_12, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_13, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_14, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_15, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1275_TemperaturwarnEinzelKreislMaxTemp, 0x1, ZONE_16, ALARM_TEMP_CIR_MAX_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The flow has only a lower limit per circuit, so there is no list for a maximum. Saving the
// current values fills these rows with the flow less a tenth of it, for instance 79 for a reading
// of 87.
const sMenuItem MenuItemsAlarmFlowCirMin_x[16] = {
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_1, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_2, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_3, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_4, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_5, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_6, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_7, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_8, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_9, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_10, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_11, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_12, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_13, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_14, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_15, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1276_DurchflusswarnEinzelKreisl, 0x1, ZONE_16, ALARM_FLOW_CIR_MIN_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The serial and the CAN baud rate share the text T071, at items 3 and 4; the parameter decides
// which one a row edits, so neither may be looked up by text. For address, mask and gateway the
// index ending in _LO is the one entered. INTERFACE_WV_ON stands first, ahead of the settings of
// the serial interface. Whether an interface is released at all is set by the EN_INTERFACE_ rows
// of MenuItemsWerksFreigabeParameter.
const sMenuItem MenuItemsKommunikation[19] = {
    {T1332_WV_SchnittstelleAktiv, 0x1, ALLG, INTERFACE_WV_ON, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T069_Adresse_Adr, 0x1, ALLG, SIO_ADRESSE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T070_Protokoll_Pro, 0x1, ALLG, SIO_PROTOKOLL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T071_Baudrate_b, 0x1, ALLG, SIO_BAUDRATE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T071_Baudrate_b, 0x1, ALLG, CAN_BAUDRATE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T077_Baudrate_Profibus, 0x1, ALLG, DP_BAUDRATE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T072_Datenformat_For, 0x1, ALLG, SIO_FORMAT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T107_StatusFeldbus, 0x1, ALLG, FELDBUS_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1418_AusgabeFuellenzyklus, 0x1, ALLG, EN_ARBURG_NACHFUELLEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1442_OPCUA_UntereToleranzGrenze, 0x1, ALLG, OPC_TOL_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1443_OPCUA_ObereToleranzGrenze, 0x1, ALLG, OPC_TOL_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T830_TTY_Switch, 0x1, ALLG, FELDBUS_HARDWARE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1181_LinkDockZulassen, 0x1, ALLG, LINKDOCK_ZULASSEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T980_PAram_DHCP, 0x1, ALLG, DHCP_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T978_ParaIPAdresse, 0x1, ALLG, IP_ADR_LO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T763_ParaSubnetzMaske, 0x1, ALLG, SUBNET_MASK_LO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T764_ParaStandardGateway, 0x1, ALLG, STANDARD_GATEWAY_LO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1463_VNC_Viewer, 0x1, ALLG, VNC_VIEWER, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1464_VNC_Viewer_Code, 0x1, ALLG, VNC_PASSWD, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// MODUS_PUMPE comes first, followed by the values for the different ways of control: fixed output,
// flow, pressure and temperature difference. The controller set for the flow has the order XP, TV,
// TN used in the other tables as well. Item 11 is not a pump setting but leads to the flow control
// of the distributor, and it stands before the last row, not at the end.
const sMenuItem MenuItemsPumpenSteuerung[13] = {
    {T035_AuswPumpensteuerung, 0x1, ALLG, MODUS_PUMPE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T036_FesterStellwert, 0x1, ALLG, PUMPE_STELLWERT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T037_GewuenschterDurchflusswert, 0x1, ALLG, PUMPE_DURCHFLUSS_WERT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1254_ParaGewuenschterDruckwert, 0x1, ALLG, PUMPE_DRUCK_WERT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T038_Abweichung_DT, 0x1, ALLG, PUMPE_ABWEICHUNG_DT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1410_BegrenzungVorlaufdruck, 0x1, ALLG, PRESS_LIMIT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1412_ToleranzVL_Druck, 0x1, ALLG, PRESS_TOLERANCE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T402_XP_Durchfluss_P, 0x1, ALLG, XP_DF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T403_TV_Durchfluss_d, 0x1, ALLG, TV_DF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T404_TN_Durchfluss_I, 0x1, ALLG, TN_DF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1414_PumpenstWhileAbk, 0x1, ALLG, PUMP_CONTROL_COOL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1322_DurchflussRegelung, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWVDurchflussRegelung},
    {T1461_PumpenstPumpe3Wegeventil, 0x1, ALLG, PUMP_VALVE_MODE, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Mixes settings for the whole distributor with three lists per circuit. Items 2, 3 and 4 open the
// lists for the fixed valve position, the wanted flow and the temperature difference. The
// difference exists in two forms: VALVE_DT_COM at item 1 is one common value, VALVE_DT_X behind
// item 4 is kept per zone. MODUS_WV stands first, as the mode does in the pump table.
const sMenuItem MenuItemsWVDurchflussRegelung[9] = {
    {T1310_AuswahlVentilsteuerung, 0x1, ALLG, MODUS_WV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1314_AbweichungDT_WV, 0x1, ALLG, VALVE_DT_COM, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuValveStellwert_x},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuValveFlowSet_x},
    {T1317_AbweichungDT_WV, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAbweichungDT_x},
    {T1319_XP_Ventile_WV, 0x1, ALLG, XP_DF_WV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1320_TV_Ventile_WV, 0x1, ALLG, TV_DF_WV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1321_TN_Ventile_WV, 0x1, ALLG, TN_DF_WV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1368_ZyklusNeuberDT_RegelungWV, 0x1, ALLG, T_CYCLE_REG_DT, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Fixed position of the motor valve for each circuit, item i for zone i + 1. A circuit without its
// own row here could not be set from the menu, so the list runs through all sixteen zones even
// where a board has fewer circuits.
const sMenuItem MenuItemsValveStellwert_x[16] = {
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_1, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_2, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_3, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_4, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_5, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_6, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_7, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_8, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_9, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_10, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_11, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_12, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_13, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_14, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_15, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1315_FesterStellwDesKreisesX, 0x1, ZONE_16, VALVE_STELLWERT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Wanted flow of each circuit, in the same order of zones as the list of fixed positions, so that
// one index means one circuit in both.
const sMenuItem MenuItemsValveFlowSet_x[16] = {
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_1, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_2, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_3, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_4, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_5, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_6, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_7, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_8, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_9, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_10, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_11, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_12, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_13, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_14, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_15, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1316_GewuenschterDFwertDesKreisesX, 0x1, ZONE_16, VALVE_FLOW_SET_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The temperature difference kept per circuit; the value common to all circuits is VALVE_DT_COM in
// MenuItemsWVDurchflussRegelung, a parameter of its own that these rows do not touch.
const sMenuItem MenuItemsAbweichungDT_x[16] = {
    {T1317_AbweichungDT_WV, 0x1, ZONE_1, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_2, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_3, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_4, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_5, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_6, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_7, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_8, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_9, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_10, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_11, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_12, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_13, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_14, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_15, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1317_AbweichungDT_WV, 0x1, ZONE_16, VALVE_DT_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// After the main switch at item 0 come seven pairs, on before off, from Monday to Sunday. Counting
// the days from 0 for Monday, day d has its switch-on time at item 1 + 2d and its switch-off time
// at item 2 + 2d: Thursday, d = 3, is at items 7 and 8, Sunday at 13 and 14. The pairs must stay
// complete and in this order for that to hold.
const sMenuItem MenuItemsZeitschaltung[15] = {
    {T562_Zeitschaltuhr, 0x1, ALLG, SCHALTUHR_EIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T448_AnMontag, 0x1, ALLG, TIMER_ON_MON, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T449_AusMontag, 0x1, ALLG, TIMER_OFF_MON, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T450_AnDienstag, 0x1, ALLG, TIMER_ON_TUE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T451_AusDienstag, 0x1, ALLG, TIMER_OFF_TUE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T452_AnMittwoch, 0x1, ALLG, TIMER_ON_WED, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T453_AusMittwoch, 0x1, ALLG, TIMER_OFF_WED, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T454_AnDonnerstag, 0x1, ALLG, TIMER_ON_THU, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T455_AusDonnerstag, 0x1, ALLG, TIMER_OFF_THU, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T456_AnFreitag, 0x1, ALLG, TIMER_ON_FRI, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T457_AusFreitag, 0x1, ALLG, TIMER_OFF_FRI, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T458_AnSamstag, 0x1, ALLG, TIMER_ON_SAT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T459_AusSamstag, 0x1, ALLG, TIMER_OFF_SAT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T460_AnSonntag, 0x1, ALLG, TIMER_ON_SUN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T461_AusSonntag, 0x1, ALLG, TIMER_OFF_SUN, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Not every row is an offset: items 6 to 8 set up analog signals and item 10 is the threshold for
// the flow. Items 17 to 22 are the sensors of the two boards, with temperature for both boards
// first and then the pressures board by board. Items 23 and 24 open the lists of the circuit
// offsets, which are kept per zone.
const sMenuItem MenuItemsOffset[25] = {
    {T062_OffsetFuehlerInt_OF1, 0x1, ALLG, OFFSET_1_REGEL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T579_OffsetFuehlerExt, 0x1, ALLG, OFFSET_EXT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T064_OffsetFuehlerRueck, 0x1, ALLG, OFFSET_RL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T437_IstwertOffsetVorlWaechter, 0x1, ALLG, OFFSET_VL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T063_OffsetFuehlerFilm_OF5, 0x1, ALLG, OFFSET_5_FILM, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T438_KuehlenStellgradOffset, 0x1, ALLG, OFFSET_REG_COOL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T330_AuswahlEinheitssignalAnalogeingang, 0x1, ALLG, ANALOG_IN_04_20MA_02_10V, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T066_AnalogTemperaturMBA, 0x1, ALLG, KONF_IST_OUT_GRENZE_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T067_AnalogTemperaturMBE, 0x1, ALLG, KONF_IST_OUT_GRENZE_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T439_OffsetDurchfluss, 0x1, ALLG, OFFSET_FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T585_SchwelleDurchfluss, 0x1, ALLG, SCHWELLE_FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T440_OffsetVL_Druck, 0x1, ALLG, OFFSET_PRESS_VL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T441_OffsetBehaelterDruck, 0x1, ALLG, OFFSET_PRESS_VESSEL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T442_OffsetBefuellDruck, 0x1, ALLG, OFFSET_PRESS_FILL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T443_OffsetDifferenzDruckKuehlwasser, 0x1, ALLG, OFFSET_DIFPRESS_CW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T444_OffsetKuehlwasserTemp, 0x1, ALLG, OFFSET_TEMP_CW_INLET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T648_OFFSET_KW_AbflussTanktemp, 0x1, ALLG, OFFSET_TEMP_CW_OUTLET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1279_OffsetGemeinsFuehlerB1, 0x1, ALLG, OFFSET_TEMP_IN_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1280_OffsetGemeinsFuehlerB2, 0x1, ALLG, OFFSET_TEMP_IN_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1281_OffsetDrucksen_VL_B1, 0x1, ALLG, OFFSET_PRESS_IN_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1282_OffsetDrucksen_RL_B1, 0x1, ALLG, OFFSET_PRESS_OUT_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1283_OffsetDrucksensorVorlaufB2, 0x1, ALLG, OFFSET_PRESS_IN_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1284_OffsetDrucksensorRuecklaufB2, 0x1, ALLG, OFFSET_PRESS_OUT_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuOffsetDurchflusswertX},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuOffsetTemperaturfuehlerX},
};
// Flow offsets of the sixteen circuits, item i for zone i + 1. OFFSET_FLOW in the parent table is
// a different parameter, the one for the unit's own flow.
const sMenuItem MenuItemsOffsetDurchflusswertX[16] = {
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_1, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_2, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_3, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_4, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_5, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_6, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_7, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_8, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_9, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_10, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_11, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_12, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_13, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_14, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_15, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1285_OffsetDurchflusswertX, 0x1, ZONE_16, OFFSET_FLOW_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Temperature offsets of the circuits, built like the flow offsets. The common inlet sensors of
// the boards are not among them; theirs are OFFSET_TEMP_IN_1 and OFFSET_TEMP_IN_2 in the parent
// table.
const sMenuItem MenuItemsOffsetTemperaturfuehlerX[16] = {
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_1, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_2, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_3, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_4, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_5, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_6, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_7, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_8, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_9, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_10, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_11, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_12, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_13, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_14, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_15, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1286_OffsetTemperaturfuehlerX, 0x1, ZONE_16, OFFSET_TEMP_X, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Only the times are set here: start, duration and standby. The function is switched on and off by
// DAVOZER_AKTIV in MenuItemsGeraetefunktion.
const sMenuItem MenuItemsDavOzer[3] = {
    {T445_BeginnNichtKuehlZeit, 0x1, ALLG, DAVOZER_START, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T446_DauerNichtKuehlZeit, 0x1, ALLG, DAVOZER_DURATION, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T447_TimerStandbyModus, 0x1, ALLG, DAVOZER_STANDBY, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Collects software versions, test switches, counters and states for service. Item 8 is the only
// submenu and leads to the service screen. The three EXT_KONTAKTE rows, RELAIS_TEST and RELAIS_NR
// are repeated in the input/output test table; as they are the same parameters, a relay test
// started in one menu is visible in the other. SW_VERSION_IO_BOARD has a different text here than
// in MenuItemsInfo.
const sMenuItem MenuItemsServiceEbeneQzm[19] = {
    {T2026_Fertigungstest, 0x1, ALLG, FERTIGUNGSTEST_START, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2027_Pruefung_Status, 0x1, ALLG, PRUEFUNG_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T187_InfoSW_Version, 0x1, ALLG, SW_VERSION, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T715_InfoSW_VersionIO_Board, 0x1, ALLG, SW_VERSION_IO_BOARD, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T716_InfoSW_VersionDiagnoseBoard, 0x1, ALLG, SW_VERSION_DIAGNOSE_BOARD, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1394_InfoSW_VersionWV_1, 0x1, ALLG, SW_VERSION_WV_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1395_InfoSW_VersionWV_2, 0x1, ALLG, SW_VERSION_WV_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2001_IEA, 0x1, ALLG, IEA, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2005_QUANDOR_SERVICE, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuAnzeigeService},
    {T1124_EXT_KONTAKTE, 0x1, ALLG, EXT_KONTAKTE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1125_EXT_Kontakte_2, 0x1, ALLG, EXT_KONTAKTE_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1128_EXT_Kontakte_3, 0x1, ALLG, EXT_KONTAKTE_3, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2007_RelaisLogikTest, 0x1, ALLG, RELAIS_TEST, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2008_Ausgangsnummer, 0x1, ALLG, RELAIS_NR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T186_InfoBetriebsstunden, 0x1, ALLG, TIMER_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2006_SchaltspieleRelais1, 0x1, ALLG, ZAEHLER_RELAIS_HYBRID, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1163_GeraeteStatus, 0x1, ALLG, GERAETE_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1227_SensorCondition, 0x1, ALLG, SENSOR_CONDITION, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2002_EA_ERR, 0x1, ALLG, EA_ERR, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// All eight rows are submenus. Device and distributor are kept apart for inputs and releases:
// items 1 and 3 are those of the device, items 2 and 4 directly after them those of the
// distributor. The last row is the input/output test, which, unlike the other seven, appears in
// neither MenuListe nor MenuListeWV.
const sMenuItem MenuItemsWerksparameter[8] = {
    {T557_WerkGeraeteGrundParameter, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerksGeraeteGrundParameter},
    {T558_WerkEingangsParameter, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerksEingangsParameter},
    {T1308_VerteilerWerkEingangspara, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerksEingangsParameterVerteiler},
    {T559_WerkFreigaben, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerksFreigabeParameter},
    {T1309_VerteilerWerkFreigaben, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerksFreigabeParameterVerteiler},
    {T560_WerkService, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerksServiceParameter},
    {T561_WerkDiagnose, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuWerksDiagnoseParameter},
    {T2009_MenuIOTest, 0x1, ALLG, INV_PARA_INDEX, KEIN_STATUS_BIT, &MenuIO_TestHarlow},
};
// Basic data of the unit. UNTERE_GRENZE_SOLLWERT and OBERE_GRENZE_SOLLWERT are separate parameters
// from SP_MIN and SP_MAX in MenuItemsAlarm, so there are two pairs of setpoint limits, one in the
// works menus and one in the alarm menu. Related values stand next to each other, such as the
// start-up limit and its time, the pressure control values and the tank control values. DELETE_ALL
// sits among ordinary settings, so take care when moving rows by position.
const sMenuItem MenuItemsWerksGeraeteGrundParameter[28] = {
    {T078_Oelgeraet_COIL, 0x1, ALLG, KONF_OEL_WASSER_KAELTE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T410_AbsSollwertbegrenzungMin, 0x1, ALLG, UNTERE_GRENZE_SOLLWERT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T087_AbsSollwertbegrenzungMax, 0x1, ALLG, OBERE_GRENZE_SOLLWERT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T084_Regelverhalten_Conf, 0x1, ALLG, CONF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T476_AnzKontakteSchwimmerSchalter, 0x1, ALLG, FLOATSW_QUANT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1466_BegrenzungStellgradStartup, 0x1, ALLG, BEGR_STELLG_STARTUP_WERT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1467_BegrenzungZeitStartup, 0x1, ALLG, BEGR_STELLG_STARTUP_ZEIT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T477_MotorLeistungPumpe, 0x1, ALLG, MOTOR_POWER, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T080_Werkzeugentleerung_LuftPumpe_ChL, 0x1, ALLG, CHANGELOGIK_KONF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T580_AlleDatenLoeschen, 0x1, ALLG, DELETE_ALL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T478_FreigabeKuehlWasser, 0x1, ALLG, COOLING_VALVE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1238_SystemdruckAktiviert, 0x1, ALLG, PRESSURE_MONITOR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1239_OffsetSollDruck, 0x1, ALLG, OFFSET_PR_SOLL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1240_GrenzSollDruckMin, 0x1, ALLG, MIN_LIMIT_PR_SOLL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1241_GrenzSollDruckMax, 0x1, ALLG, MAX_LIMIT_PR_SOLL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1242_BandbreiteSystemDruck, 0x1, ALLG, PR_RANGE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1243_Max_SystemDruck, 0x1, ALLG, MAX_SYS_PR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T581AbschaltungKuehlPumpe, 0x1, ALLG, DELAY_COMP, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T481_AbkuehlbegrenzungKuehlen, 0x1, ALLG, AK_ABKUEHLBEGR_KUEHLEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T555_AnteilHeizleistungAmH1, 0x1, ALLG, SHARE_H1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T079_VerriegelungDirektkuehlung_cdi, 0x1, ALLG, CDI_LOC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T962_Tanktemperaturregelung, 0x1, ALLG, TANK_TEMP_CTR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T964_Kaelte_SollwertTank, 0x1, ALLG, TANK_SET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T965_Kaelte_HystereseTank, 0x1, ALLG, TANK_HYS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T653_HeizleistungAmAusgang1, 0x1, ALLG, POWER_HEATING1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T697_HeizleistungAmAusgang2, 0x1, ALLG, POWER_HEATING2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1235_TemperaturVonKritischenZyklen, 0x1, ALLG, TEMP_CRIT_CYC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1236_MaximaleKritischeZyklen, 0x1, ALLG, CRIT_CYC_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The conversions of the inputs go by pairs, the low point before the high one: voltage for the
// smallest and largest flow, then those flows, then the voltages for 0 and 100 degrees.
// ISTWERT_DURCHFLUSS is the one live value among them and lets the effect of a changed scaling be
// seen on the same page. FILTER_PROCESS and FLOW_INPUT are also rows of the distributor table, so
// a change here applies there too.
const sMenuItem MenuItemsWerksEingangsParameter[22] = {
    {T485_MesszeitDurchflussLeistung, 0x1, ALLG, FILTER_FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T482_FilterIstwertAnzeige, 0x1, ALLG, FILTER_PROCESS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T483_EingangDurchfluss, 0x1, ALLG, FLOW_INPUT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T094_Durchflussmessung, 0x1, ALLG, FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T095_SkalierungsfaktorDifferenzdruck, 0x1, ALLG, CAL_FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T172_ProzesswDurchfluss, 0x1, ALLG, ISTWERT_DURCHFLUSS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T096_KorrekturfaktorOel, 0x1, ALLG, DF_OEL_KOR_FAKTOR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T097_SpannungBeiVmin, 0x1, ALLG, KONF_DF_0_10V_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T099_SpannungBeiVMax, 0x1, ALLG, KONF_DF_0_10V_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T098_MinDurchfluss, 0x1, ALLG, KONF_DF_GRENZE_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T100_MaxDurchfluss, 0x1, ALLG, KONF_DF_GRENZE_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1170_SpannungBeiT_0C, 0x1, ALLG, KONF_TEMP_0_10V_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1171_SpannungBeiT_100C, 0x1, ALLG, KONF_TEMP_0_10V_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T164_SkalierungDruck, 0x1, ALLG, CAL_PRESS_VL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T484_DruckEingaenge, 0x1, ALLG, IN_PRESS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T486_SkalierungDruckBehaelter, 0x1, ALLG, CAL_PRESS_VESSEL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T487_Konfig_EA26, 0x1, ALLG, KONF_EA26, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T586_AusgangAnalogHeizen, 0x1, ALLG, KONF_OUT_ANALOG_HEAT_LIVE_ZERO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T587_AusgangAnalogKuehlen, 0x1, ALLG, KONF_OUT_ANALOG_COOL_LIVE_ZERO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T588_AusgangPumpe, 0x1, ALLG, KONF_OUT_PUMP_LIVE_ZERO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1460_AusgangPumpenSteuerung2, 0x1, ALLG, KONF_OUT_VALVE2_LIVE_ZERO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1409_Minimaler_Pumpenstellgrad, 0x1, ALLG, MIN_Y_PUMP, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The input data apply to all circuits in common, hence ALLG and no list per zone. Each conversion
// has its measuring range and the voltages at its ends, separately for flow, circuit temperature,
// inlet temperature and pressure. FILTER_PROCESS and FLOW_INPUT are shared with the device table
// although the texts differ. The last two rows are no measuring data but the copying to
// distributor 1 and 2.
const sMenuItem MenuItemsWerksEingangsParameterVerteiler[23] = {
    {T1435_MinDurchflussDerKreise, 0x1, ALLG, FLOW_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1289_MaxDurchflussDerKreise, 0x1, ALLG, FLOW_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1290_MinTemperaturDerKreise, 0x1, ALLG, TEMP_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1291_MaxTemperaturDerKreise, 0x1, ALLG, TEMP_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1292_FilterIstwertanzeige, 0x1, ALLG, FILTER_PROCESS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1293_EingangDurchfluss, 0x1, ALLG, FLOW_INPUT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1294_SpannungBeiVolMin, 0x1, ALLG, KONF_DF_V_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1295_SpannungBeiVolMax, 0x1, ALLG, KONF_DF_V_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1296_VminOderAmin_StromBeiVolMin, 0x1, ALLG, KONF_DF_FLOW_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1297_VolmaxMessbereichsende, 0x1, ALLG, KONF_DF_FLOW_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1298_TemperaraturmessungInKreisl, 0x1, ALLG, TEMP_CIR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1299_SpannungBeiTEMP_MIN, 0x1, ALLG, KONF_TEMP_V_LOW_CIR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1300_SpannungBeiTEMP_MAX, 0x1, ALLG, KONF_TEMP_V_HIGH_CIR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1301_TemperaraturmessungGemZulauf, 0x1, ALLG, TEMP_IN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1302_SpannungBeiTEMP_MIN, 0x1, ALLG, KONF_TEMP_V_LOW_IN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1303_SpannungBeiTEMP_MAX, 0x1, ALLG, KONF_TEMP_V_HIGH_IN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1304_DruckmessungVLOderRL, 0x1, ALLG, PRESS_COM_INPUT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1305_SkalierungDruck, 0x1, ALLG, CAL_PRESS_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1408_SpannungBeiCAL_PRESS_MIN, 0x1, ALLG, KONF_PRESS_V_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1306_SpannungBeiCAL_PRESS_MAX, 0x1, ALLG, KONF_PRESS_V_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1307_AusgangMotorstellventil, 0x1, ALLG, CAL_MV, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1431_InhaltAufWV1Kopieren, 0x1, ALLG, COPY_TO_WV1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1432_InhaltAufWV2Kopieren, 0x1, ALLG, COPY_TO_WV2, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Releases of optional equipment. All rows are EN_ parameters except LIMIT_COOL and LIMIT_HEAT,
// which are limits. The interfaces form a block of nine rows, from TTY to OPC UA. Many rows have a
// counterpart in other tables, such as EN_LEAKSTOP for LECKSTOP_BETRIEB and EN_WW for WW_AKTIV,
// where the released function is then operated. The releases of the distributor are kept in a
// table of their own.
const sMenuItem MenuItemsWerksFreigabeParameter[39] = {
    {T081_FreigabeLeckstopp_ELS, 0x1, ALLG, EN_LEAKSTOP, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T591_FreigabeEntleeren, 0x1, ALLG, EN_DRAINING, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T598_FreigabeWasserWechsel, 0x1, ALLG, EN_WW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T593_FreigabeRuecklaufSicherung, 0x1, ALLG, EN_RLS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T594_FreigabePhasenueberwachung, 0x1, ALLG, EN_VOLT_MONITOR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T595_FreigabeZweiterMotorschutzschalter, 0x1, ALLG, EN_MS_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T488_FreigabeDruckMessungVorlauf, 0x1, ALLG, EN_PRESSURE_VL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T489_FreigabeDruckMessungBehaelter, 0x1, ALLG, EN_PRESSURE_VESSEL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T089_PumpenVentilAktiv, 0x1, ALLG, EN_PUMP_VALVE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T491_FreigabeDurchflussMessung, 0x1, ALLG, EN_FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T492_FreigabeFuehlerImDFSensor, 0x1, ALLG, EN_SENSOR_T_FLOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T493_FreigabeFuehlerVorlaufWaechter, 0x1, ALLG, EN_SENSOR_VL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T494_FreigabeRuecklaufFuehler, 0x1, ALLG, EN_SENSOR_RL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T413_FilmTemperaturSensor, 0x1, ALLG, EN_SENSOR_FILM, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T496_FreigabeExtFuehler, 0x1, ALLG, EN_SENSOR_EXT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T497_FreigabeSchaltschrankTemperatur, 0x1, ALLG, EN_MONITOR_CAB, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T498_Freigabe_TTY, 0x1, ALLG, EN_INTERFACE_TTY, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T499_Freigabe_RS232, 0x1, ALLG, EN_INTERFACE_RS232, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T500_Freigabe_RS485, 0x1, ALLG, EN_INTERFACE_RS485, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T501_Freigabe_Profibus, 0x1, ALLG, EN_INTERFACE_PB, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T502_Freigabe_Profinet, 0x1, ALLG, EN_INTERFACE_PN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1479_Freigabe_EIP, 0x1, ALLG, EN_INTERFACE_EIP, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T503_Freigabe_Ethernet, 0x1, ALLG, EN_INTERFACE_ETHERNET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T504_Freigabe_CAN, 0x1, ALLG, EN_INTERFACE_CAN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1215_FreigabeOPCUA, 0x1, ALLG, EN_INTERFACE_OPC_UA, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T505_BegrenzungKuehlen, 0x1, ALLG, LIMIT_COOL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T506_BegrenzungHeizen, 0x1, ALLG, LIMIT_HEAT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T596_FreigabeKuehlen, 0x1, ALLG, EN_COOL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T508_FreigabeAusgHeizen2, 0x1, ALLG, EN_HEAT2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1244_FreigabeDruckKontrolle, 0x1, ALLG, EN_PRESSURE_CONTROL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1082_FreigabeDiagnoseBoard, 0x1, ALLG, EN_DIA_BOARD, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T509_FreigabeLeckageMelder, 0x1, ALLG, EN_MONITOR_LEAK, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T510_FreigabeMotorTemperatur, 0x1, ALLG, EN_MONITOR_MOTOR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T513_FreigabeTempMessKWZufluss, 0x1, ALLG, EN_CW_INLET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T514_FreigabeTempMessKWAbfluss, 0x1, ALLG, EN_CW_OUTLET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T511_FreigabeDruckMessungBefuellung, 0x1, ALLG, EN_PRESS_FILL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T512_FreigabeDifferenzdruckKuehlWasser, 0x1, ALLG, EN_DIFFPRESS_CW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T597_FreigabeDiagnoselauf, 0x1, ALLG, EN_DIAGN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T515_FreigabeSchmutzfaengerUeberw, 0x1, ALLG, EN_MONITOR_TRAP, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// EN_MOTOR_VALVE has a direct effect on the distributor pages: sWVAnsicht::Takt toggles between
// flows and valve openings only while it is not 0. The remaining rows release the common sensors,
// the circuit temperatures and the magnetic valve.
const sMenuItem MenuItemsWerksFreigabeParameterVerteiler[6] = {
    {T1260_FreigabeGemTemperaturVorlauf, 0x1, ALLG, EN_TEMP_IN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1261_FreigabeGemDruckVorlauf, 0x1, ALLG, EN_PRESS_IN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1262_FreigabeGemDruckRuecklauf, 0x1, ALLG, EN_PRESS_OUT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1263_FreigabeTemperaturmInDenEinzKreisen, 0x1, ALLG, EN_TEMP_CIR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1264_FreigabeMagnetventil, 0x1, ALLG, EN_MAGNETIC_VALVE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1265_FreigabeMotorventil, 0x1, ALLG, EN_MOTOR_VALVE, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Five of the nine parameters are also rows of MenuItemsInfo: device number, service date, service
// hours, operating hours and software version. They refer to the same data under partly different
// texts. The last row, PARAMETER_STORE, stands after the settings because it saves the works
// parameters.
const sMenuItem MenuItemsWerksServiceParameter[9] = {
    {T082_Geraetenummer1, 0x1, ALLG, DEVICE_NR_LO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T565_ServiceIntervallDatum, 0x1, ALLG, NEXT_SERVICE_DATE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1149_NaechsteServiceMeldunginStunden, 0x1, ALLG, NEXTSERVICE_HOURS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T090_WarnmeldungWartung, 0x1, ALLG, BETRIEBSSTUNDEN_SERVICE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1150_ServiceintervallTage, 0x1, ALLG, DAYS_SERVICE_INTERVALL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T091_KontaktdatenHarlow, 0x1, ALLG, AUSWAHL_KONTAKT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T186_InfoBetriebsstunden, 0x1, ALLG, TIMER_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T187_InfoSW_Version, 0x1, ALLG, SW_VERSION, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T085_SpeichernVonWerksparametern_PSI, 0x1, ALLG, PARAMETER_STORE, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// The longest table, with 54 rows. Scalings and tolerances come first, then the reference values,
// and from T800 on mostly the results of the last diagnosis, under short names such as PVLS or
// FLS. Reference and result are therefore separate parameters: FLOW_OPEN is the reference for the
// flow in short circuit and FLS the value of the last run. LIMIT_TEMP_MOTOR follows at the very
// end and is again a limit.
const sMenuItem MenuItemsWerksDiagnoseParameter[54] = {
    {T1474_DIA_BefuellDruckPruefen, 0x1, ALLG, EN_PFILL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1475_DIA_WerteDurchfluss, 0x1, ALLG, FL_ECO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T765_DIA_SkalierungDruckBefuellung, 0x1, ALLG, CAL_PR_FILL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1428_DIA_EingangFuellDruck, 0x1, ALLG, FUELLDRUCK_INPUT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1429_DIA_SpannungBeiFuellDruckMin, 0x1, ALLG, DRUCK_FUELL_LOW, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T684_DIA_SpannungBeiFuellDruckMax, 0x1, ALLG, DRUCK_FUELL_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T766_DIA_SpannungDiffDruckbei0bar, 0x1, ALLG, KF_DIFFPR_0, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T767_DIA_SpannungDiffDruckBeiMax, 0x1, ALLG, KF_DIFFPR_HIGH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T768_DIA_MaxDiffDruck, 0x1, ALLG, DIFFPR_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T769_DIA_ReferenzbetriebDurchlaufen, 0x1, ALLG, REF_OK, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T770_DIA_ToleranzAbwFuehler, 0x1, ALLG, TOLERANCE_SENSOR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T771_DIA_MaxOffsetDruckDurchfl, 0x1, ALLG, MAX_OFFSET, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T772_DIA_DruckBefuellenZu, 0x1, ALLG, PR_FILL_OFF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T773_DIA_DiffDruckKuehlwZu, 0x1, ALLG, DIFFPR_COOL_OFF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T774_DIA_MinBefuellDruck, 0x1, ALLG, PR_FILL_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T775_DIA_MinDiffDruckKuehlung, 0x1, ALLG, DIFFPR_COOL_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T776_DIA_MaxDiffDruckKuehlung, 0x1, ALLG, DIFFPR_COOL_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T777_DIA_DruckBefuellungAuf, 0x1, ALLG, PR_FILL_ON, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T778_DIA_RefDruckBefuellungAuf, 0x1, ALLG, PR_REF_FILL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T779_DIA_DiagnoseModus, 0x1, ALLG, DIAGN_MODE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T780_DIA_SollzeitSchwSchMinRefWert, 0x1, ALLG, DURATION_FILL_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T781_DIA_SollzeitSchwSchMaxRefWert, 0x1, ALLG, DURATION_FILL_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T782_DIA_VorlaufdruckLeerlaufRefWert, 0x1, ALLG, PR_VL_OPEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T783_DIA_BefuellmengeMinKontakt, 0x1, ALLG, FILL_VOLUME_MIN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T784_DIA_BefuellungMaxKontakt, 0x1, ALLG, FILL_VOLUME_MAX, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T785_DIA_ManEntlueftungNotwendig, 0x1, ALLG, MODE_DEGASING_DIAGN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T786_DIA_DurchflMessungKurzsRefWert, 0x1, ALLG, FLOW_OPEN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T787_DIA_VorlaufdruckGeschlRefWert, 0x1, ALLG, PR_VL_CLOSE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T788_DIA_LeistungPumpe, 0x1, ALLG, PERFORMANCE_PUMP, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T789_DIA_DruckAbfallDiffDruckKuehlAufZu, 0x1, ALLG, DIFFPRDIFF_COOL_ONOFF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T790_DIA_DurchflDavozerAufZu, 0x1, ALLG, FLOW_ECO_ON_OFF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T791_DIA_AufheizzeitImReferenzbetrieb, 0x1, ALLG, DURATION_HEAT_DIAGN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T792_DIA_UebertempFilmRef, 0x1, ALLG, FILM_OVERTEMP, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T793_DIA_LeistungHeizen, 0x1, ALLG, PERFORMANCE_HEAT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T794_DIA_TimerHeatingOn, 0x1, ALLG, THO, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T795_DIA_AbkuehlzeitRefBetrieb, 0x1, ALLG, DURATION_COOL_DIAGN, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T796_DIA_LeistungKuehlung, 0x1, ALLG, PERFORMANCE_COOL, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T797_DIA_RefTempKuehlwasser, 0x1, ALLG, CW_INLET_REF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T798_DIA_MaxMoeglKuehlDauer, 0x1, ALLG, TMAXC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T799_DIA_MaxMoeglAufheizDauer, 0x1, ALLG, TMAXH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T800_DIA_PressureVLShaortCutBeiLetztDiagnose, 0x1, ALLG, PVLS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T801_DIA_FlowShortCutBeiLetztDiagnose, 0x1, ALLG, FLS, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T802_DIA_DruckVorlaufClosed, 0x1, ALLG, PVLC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T803_DIA_DruckBehaelterKurzschl, 0x1, ALLG, PVES, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T966_FlowClosed, 0x1, ALLG, FLC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T804_DIA_DruckBehaelterClosed, 0x1, ALLG, PVEC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T805_DIA_DruckVLDavozerOn, 0x1, ALLG, PVLE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T806_DIA_FlowDavozerOn, 0x1, ALLG, FLE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T807_DIA_DiffPressCoolWaterOff, 0x1, ALLG, DPCW_OFF, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T808_DIA_DiffPressCoolWaterOn, 0x1, ALLG, DPCW_ON, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T809_DIA_UebertempFilmLetztDiagnose, 0x1, ALLG, FILM_OT, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T810_DIA_ZeitDauerHeizung50_85, 0x1, ALLG, TDH, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T811_DIA_ZeitDauerKuehlen80auf50, 0x1, ALLG, TDC, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T812_DIA_Pumpentemperatur, 0x1, ALLG, LIMIT_TEMP_MOTOR, KEIN_STATUS_BIT, &MenuKeinMenu},
};
// Items 0 to 4 repeat parameters of MenuItemsServiceEbeneQzm, the contacts and the relay test; the
// four AUSGAENGE rows and the SD card state are found only here. Contacts and outputs are numbered
// words, so several signals share one row.
const sMenuItem MenuItemsIO_TestHarlow[10] = {
    {T1124_EXT_KONTAKTE, 0x1, ALLG, EXT_KONTAKTE, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1125_EXT_Kontakte_2, 0x1, ALLG, EXT_KONTAKTE_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1128_EXT_Kontakte_3, 0x1, ALLG, EXT_KONTAKTE_3, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2007_RelaisLogikTest, 0x1, ALLG, RELAIS_TEST, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2008_Ausgangsnummer, 0x1, ALLG, RELAIS_NR, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1129_AUSGAENGE_1, 0x1, ALLG, AUSGAENGE_1, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1130_AUSGAENGE_2, 0x1, ALLG, AUSGAENGE_2, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1131_AUSGAENGE_3, 0x1, ALLG, AUSGAENGE_3, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T1404_AUSGAENGE_4, 0x1, ALLG, AUSGAENGE_4, KEIN_STATUS_BIT, &MenuKeinMenu},
    {T2038_SDKarte, 0x1, ALLG, SD_CARD_STATUS, KEIN_STATUS_BIT, &MenuKeinMenu},
};

// The fields are title, rows, number of rows, screen and mask. The number has to match the array
// above: vFkt_WVOeffneUntermenue checks its index against it, so a number too large would let
// reads run past the array and one too small would hide the last rows. No item points to this
// menu, so it is a starting point of the tree and not a submenu.
const sMenu MenuIstwerte = {T039_Sollwert1_SP1, MenuItemsIstwerte, 10, ISTWERTE_UEBERSICHT, 0x00000003u};
// Has the title of the second process list as well; the screen constant and the rows are what
// separate the two.
const sMenu MenuProzessListe = {T2005_Process, MenuItemsProzessListe, 39, ANZEIGE_PROZESSLISTE, 0x00000003u};
// One row shorter than the first list, 38 against 39. The numbers are independent, so a row moved
// from one list to the other changes both records.
const sMenu MenuProzessListe2 = {T2005_Process, MenuItemsProzessListe2, 38, ANZEIGE_PROZESSLISTE2, 0x00000003u};
// The title is T001_Leertext, as for other screens that are more than a plain list of rows.
const sMenu MenuGraph = {T001_Leertext, MenuItemsGraph, 1, ANZEIGE_GRAPH, 0x00000003u};
// Differs from MenuGraph in the screen constant and in having its own row array. Neither graph
// menu is the target of an item.
const sMenu MenuGraphZoom = {T001_Leertext, MenuItemsGraphZoom, 1, ANZEIGE_GRAPH_2, 0x00000003u};
// Screen of the circuits page. Its mask is 0x00000003, whereas the flow control menu it leads to
// has 0x80200000.
const sMenu MenuWasserVerteilerKreislauf = {T001_Leertext, MenuItemsWasserVerteilerKreislauf, 1, WASSER_VERTEILER_KREISLAUF_MENU, 0x00000003u};
// Parent of the sixteen circuit menus and the two board menus. The 19 rows are 16 circuits, the
// flow control and 2 boards.
const sMenu MenuWasserVerteilerZonen = {T001_Leertext, MenuItemsWasserVerteilerZonen, 19, WASSER_VERTEILER_ZONEN_MENU, 0x00000003u};
// An ordinary LISTEN_MENU, so a circuit needs no screen of its own. The title is the text of the
// first row and equal for all sixteen circuits; it does not say which circuit is open, only the
// zones in the rows do. The mask 0x80200000 is common to the circuit and board menus.
const sMenu MenuAlarmWV_Kreis_1 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_1, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_2 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_2, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_3 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_3, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_4 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_4, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_5 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_5, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_6 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_6, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_7 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_7, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_8 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_8, 3, LISTEN_MENU, 0x80200000u};
// Name, row array and zone number have to agree. A record that took the array of a neighbouring
// circuit would still compile, since all these arrays have three rows of the same type.
const sMenu MenuAlarmWV_Kreis_9 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_9, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_10 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_10, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_11 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_11, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_12 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_12, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_13 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_13, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_14 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_14, 3, LISTEN_MENU, 0x80200000u};
const sMenu MenuAlarmWV_Kreis_15 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_15, 3, LISTEN_MENU, 0x80200000u};
// Reached through item 15 of MenuItemsWasserVerteilerZonen, the last of the circuit rows; the item
// after it is already the flow control.
const sMenu MenuAlarmWV_Kreis_16 = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmWV_Kreis_16, 3, LISTEN_MENU, 0x80200000u};
// Five rows where a circuit has three, because a board has pressure limits and its flow limit is
// the total flow. Opened through item 17 of the zones table.
const sMenu MenuAlarmWV_Board_1 = {T1266_TemperaturwarnGemZulMinB1, MenuItemsAlarmWV_Board_1, 5, LISTEN_MENU, 0x80200000u};
// Opened through item 18, the last one of the zones table. An index of 19 would be refused by the
// range check.
const sMenu MenuAlarmWV_Board_2 = {T1268_TemperaturwarnGemZulMinB2, MenuItemsAlarmWV_Board_2, 5, LISTEN_MENU, 0x80200000u};
// Uses the shared one-row array, whose row the screen does not read. The count is still 1, so the
// record agrees with its array. MenuKeinMenu has the same screen constant, so this menu must be
// recognised by its address and not by the screen.
const sMenu MenuAlarmLogbuch = {T2004_Log, MenuItemsExistiertNochNicht, 1, ANZEIGE_ALARMLOGBUCH, 0x00000003u};
// Reached from item 7 of MenuItemsGeraetefunktion and leads on to MenuBasic only.
const sMenu MenuOptimierung = {T001_Leertext, MenuItemsOptimierung, 1, ANZEIGE_OPT, 0x00000003u};
// Head of the information branch; six of its thirteen rows open the menus for diagnosis, contact,
// transfer, logbook, spare parts and reset.
const sMenu MenuInfo = {T001_Leertext, MenuItemsInfo, 13, INFORMATION_MENU, 0x00000003u};
// Has an array of its own and not the shared one, though it too holds a single placeholder row.
const sMenu MenuDiagnose = {T001_Leertext, MenuItemsDiagnose, 1, DIAGNOSE_MENU, 0x00000003u};
// Target of three menus: both graph screens and the information menu. Whoever returns from here
// cannot derive the previous menu from this record, as it holds no link to a parent.
const sMenu MenuKontakt = {T001_Leertext, MenuItemsKontakt, 1, KONTAKT_MENU, 0x00000003u};
// The count of 6 equals the number of transfer actions; a new action needs a text, a row and a
// higher count.
const sMenu MenuUpDown = {T001_Leertext, MenuItemsUpDown, 6, UP_DOWN_MENU, 0x00000003u};
// Shares title, rows and mask with MenuErsatzteile, and the screen constant is the only field in
// which the two records differ.
const sMenu MenuLogbuch = {T2004_Log, MenuItemsExistiertNochNicht, 1, ANZEIGE_LOGBUCH, 0x00000003u};
// Reached from item 11 of MenuItemsInfo, directly after the logbook; both show data of their own
// and take no rows from the menu.
const sMenu MenuErsatzteile = {T2004_Log, MenuItemsExistiertNochNicht, 1, ANZEIGE_ERSATZTEILE, 0x00000003u};
// Last submenu of the information menu, at its item 12.
const sMenu MenuReset = {T001_Leertext, MenuItemsReset, 7, RESET_MENU, 0x00000003u};
// Not the target of any item but itself the way to MenuHauptmenu, through item 4. It is also
// listed in MenuListe, because its switches are real parameters.
const sMenu MenuGeraetefunktion = {T347_GeraeteFunktionen, MenuItemsGeraetefunktion, 10, GERAETEFU_MENU, 0x00000003u};
// Has a screen of its own and not LISTEN_MENU, since all its rows lead to submenus. As it holds no
// parameter it does not appear in MenuListe; its submenus do, except for the programme and tool
// screens.
const sMenu MenuHauptmenu = {T004_UeberschriftEnhancedParameter, MenuItemsHauptmenu, 11, ENHANCED_PARAMETER_HAUPT_MENU, 0x00000003u};
// First of the plain parameter lists. For LISTEN_MENU the rows alone decide what appears, so a new
// setting needs only a row and the count.
const sMenu MenuBasic = {T616_MenueErwBasiseinstellungen, MenuItemsBasic, 15, LISTEN_MENU, 0x00000003u};
// Carries the mask 0x80200000 like the other distributor lists, although its parent MenuBasic has
// 0x00000003; the mask belongs to the single record and is not taken over from the parent.
const sMenu MenuTexteEinstellen = {T1325_LabelsTexteEinstellen, MenuItemsTexteEinstellen, 18, LISTEN_MENU, 0x80200000u};
// Reached only through MenuHauptmenu, at item 1.
const sMenu MenuGeraet = {T617_MenueErwGeraetesteuerung, MenuItemsGeraet, 22, LISTEN_MENU, 0x00000003u};
// Reached only through MenuHauptmenu, at item 2. The similar row at item 9 with the same text
// opens MenuOffset.
const sMenu MenuRegelung = {T618_MenueErwTemperaturregelung, MenuItemsRegelung, 23, LISTEN_MENU, 0x00000003u};
// Two ways lead here, item 4 of MenuItemsIstwerte and item 3 of MenuItemsHauptmenu. It contains
// device and distributor limits, which is why it stands in MenuListe and in MenuListeWV.
const sMenu MenuAlarm = {T619_MenueErwAlarmeGrenzwerte, MenuItemsAlarm, 30, LISTEN_MENU, 0x00000003u};
// Opened through item 25 of MenuItemsAlarm. The count of 16 is the number of zones, the same in
// all eight lists that run through the circuits.
const sMenu MenuAlarmTempCirMin_x = {T1274_TemperaturwarnEinzelKreislMinTemp, MenuItemsAlarmTempCirMin_x, 16, LISTEN_MENU, 0x80200000u};
// Opened through item 26 of MenuItemsAlarm, directly after the minimum.
const sMenu MenuAlarmTempCirMax_x = {T1275_TemperaturwarnEinzelKreislMaxTemp, MenuItemsAlarmTempCirMax_x, 16, LISTEN_MENU, 0x80200000u};
// Opened through item 27 of MenuItemsAlarm; the common flow limits of the boards follow there at
// items 28 and 29.
const sMenu MenuAlarmFlowCirMin_x = {T619_MenueErwAlarmeGrenzwerte, MenuItemsAlarmFlowCirMin_x, 16, LISTEN_MENU, 0x80200000u};
// Two ways lead here, from the actual values and from the main menu. It is in both parameter
// lists, as INTERFACE_WV_ON concerns the distributor and the other rows the device.
const sMenu MenuKommunikation = {T620_MenueErwKommunikation, MenuItemsKommunikation, 19, LISTEN_MENU, 0x00000003u};
// Also reached from the actual values and from the main menu, and a step on the way to the flow
// control of the distributor.
const sMenu MenuPumpenSteuerung = {T621_MenueErwPumpensteuerung, MenuItemsPumpenSteuerung, 13, LISTEN_MENU, 0x00000003u};
// Opened from three places: the circuits page, item 16 of the zones page and item 11 of the pump
// control. The title T621 is the same as that of MenuPumpenSteuerung, so the title does not tell
// which of the two is open.
const sMenu MenuWVDurchflussRegelung = {T621_MenueErwPumpensteuerung, MenuItemsWVDurchflussRegelung, 9, LISTEN_MENU, 0x80200000u};
// Together with the two following records this forms the level below MenuWVDurchflussRegelung, one
// list per kind of value and sixteen circuits in each.
const sMenu MenuValveStellwert_x = {T1315_FesterStellwDesKreisesX, MenuItemsValveStellwert_x, 16, LISTEN_MENU, 0x80200000u};
// Opened through item 3 of the flow control, between the fixed positions and the temperature
// differences.
const sMenu MenuValveFlowSet_x = {T1316_GewuenschterDFwertDesKreisesX, MenuItemsValveFlowSet_x, 16, LISTEN_MENU, 0x80200000u};
// Opened through item 4 of the flow control. Its title is T1317, the text for the value per
// circuit, and not T1314, which belongs to the common one.
const sMenu MenuAbweichungDT_x = {T1317_AbweichungDT_WV, MenuItemsAbweichungDT_x, 16, LISTEN_MENU, 0x80200000u};
// The mask is 0, as for MenuWerkzeug and MenuKeinMenu and no other menu. The main menu still has a
// row for it.
const sMenu MenuProgramm = {T622_MenueErwProgramm, MenuItemsExistiertNochNicht, 1, ANZEIGE_PROGRAMMREGLER, 0x00000000u};
// Same form as MenuProgramm: shared placeholder row, mask 0 and a screen constant of its own.
const sMenu MenuWerkzeug = {T623_MenueErwWerkzeug, MenuItemsExistiertNochNicht, 1, ANZEIGE_WERKZEUG, 0x00000000u};
// The count of 15 is the main switch plus two times for each of seven days.
const sMenu MenuZeitschaltung = {T624_MenueErwZeitschaltuhr, MenuItemsZeitschaltung, 15, LISTEN_MENU, 0x00000003u};
// Its row in the main menu has the text T007, the title here is T625; the two texts are
// independent.
const sMenu MenuOffset = {T625_MenueErwOffsetwerte, MenuItemsOffset, 25, LISTEN_MENU, 0x00000003u};
// Opened through item 23 of MenuItemsOffset. It belongs to the distributor list MenuListeWV, as
// its parent does.
const sMenu MenuOffsetDurchflusswertX = {T1285_OffsetDurchflusswertX, MenuItemsOffsetDurchflusswertX, 16, LISTEN_MENU, 0x80200000u};
// Opened through item 24 of MenuItemsOffset, the last row there.
const sMenu MenuOffsetTemperaturfuehlerX = {T1286_OffsetTemperaturfuehlerX, MenuItemsOffsetTemperaturfuehlerX, 16, LISTEN_MENU, 0x80200000u};
// Short list with two ways in, item 5 of the actual values and item 10 of the main menu.
const sMenu MenuDavOzer = {T626_MenueErwDAVOZER, MenuItemsDavOzer, 3, LISTEN_MENU, 0x00000003u};
// A starting point for service that no item refers to; its only submenu is MenuAnzeigeService.
const sMenu MenuServiceEbeneQzm = {T2003_QZM_SERVICE, MenuItemsServiceEbeneQzm, 19, LISTEN_MENU, 0x00000003u};
// Takes no rows from the menu, so it uses the shared array. Reached through item 8 of the service
// table.
const sMenu MenuAnzeigeService = {T2005_QUANDOR_SERVICE, MenuItemsExistiertNochNicht, 1, ANZEIGE_SERVICE, 0x00000003u};
// Distributor counterpart of MenuAnzeigeService, with the same shared array. No item points to it,
// so it is not reached by going down the tree.
const sMenu MenuAnzeigeWVService = {T1398_WV_ServiceAnzeige, MenuItemsExistiertNochNicht, 1, ANZWEIGE_WV_SERVICE, 0x00000003u};
// Starting point of the works branch; no item of the operator menus leads here, which keeps its
// eight submenus out of the ordinary paths.
const sMenu MenuWerksparameter = {T010_MenuWerkszugang, MenuItemsWerksparameter, 8, LISTEN_MENU, 0x00000003u};
// Title and row text in MenuItemsWerksparameter are both T557, as with the other works parameter
// groups; only the input/output test has a different title.
const sMenu MenuWerksGeraeteGrundParameter = {T557_WerkGeraeteGrundParameter, MenuItemsWerksGeraeteGrundParameter, 28, LISTEN_MENU, 0x00000003u};
// One of only two menus with the mask 0x80800000; the other is MenuWerksDiagnoseParameter. The
// mask of the distributor version of this menu is 0x80200000.
const sMenu MenuWerksEingangsParameter = {T558_WerkEingangsParameter, MenuItemsWerksEingangsParameter, 22, LISTEN_MENU, 0x80800000u};
// Distributor version of the input parameters. It stands in MenuListeWV, the device version in
// MenuListe, so each list holds one of the two.
const sMenu MenuWerksEingangsParameterVerteiler = {T1308_VerteilerWerkEingangspara, MenuItemsWerksEingangsParameterVerteiler, 23, LISTEN_MENU, 0x80200000u};
// Has the mask 0x00000003 like most lists, while the distributor releases have 0x80200000.
const sMenu MenuWerksFreigabeParameter = {T559_WerkFreigaben, MenuItemsWerksFreigabeParameter, 39, LISTEN_MENU, 0x00000003u};
// The count of 6 covers all distributor releases; EN_MOTOR_VALVE, the last one, also decides what
// the distributor pages show.
const sMenu MenuWerksFreigabeParameterVerteiler = {T1309_VerteilerWerkFreigaben, MenuItemsWerksFreigabeParameterVerteiler, 6, LISTEN_MENU, 0x80200000u};
// Overlaps with MenuInfo in five parameters, but is a list for settings where the other has a
// screen of its own.
const sMenu MenuWerksServiceParameter = {T560_WerkService, MenuItemsWerksServiceParameter, 9, LISTEN_MENU, 0x00000003u};
// The count of 54 is the highest in the tree, so anything sized by the number of rows of a menu
// has to allow for it.
const sMenu MenuWerksDiagnoseParameter = {T561_WerkDiagnose, MenuItemsWerksDiagnoseParameter, 54, LISTEN_MENU, 0x80800000u};
// The screen and the title are the same as those of MenuServiceEbeneQzm; the rows are what
// differs.
const sMenu MenuIO_TestHarlow = {T2003_QZM_SERVICE, MenuItemsIO_TestHarlow, 10, LISTEN_MENU, 0x00000003u};
// Stands for "no submenu": every row that leads nowhere points here, so the submenu pointer of an
// item is not null in any table. Code that wants to know whether a row can be opened compares with
// this address. The title, the single row and the screen constant only fill the record and must
// not be taken for a real log screen.
const sMenu MenuKeinMenu = {T001_Leertext, MenuItemsExistiertNochNicht, 1, ANZEIGE_ALARMLOGBUCH, 0x00000000u};

// All menus in the order of their definitions above, MenuKeinMenu last, so a walk over this array
// reaches every record once, including those no item points to. ANZAHL_MENUES fixes the length:
// too many entries do not compile, but too few leave null pointers at the end without an error. A
// new menu therefore needs its record, an entry here and a higher ANZAHL_MENUES.
const sMenu *const AlleMenues[ANZAHL_MENUES] = {
    &MenuIstwerte, &MenuProzessListe, &MenuProzessListe2,
    &MenuGraph, &MenuGraphZoom, &MenuWasserVerteilerKreislauf,
    &MenuWasserVerteilerZonen, &MenuAlarmWV_Kreis_1, &MenuAlarmWV_Kreis_2,
    &MenuAlarmWV_Kreis_3, &MenuAlarmWV_Kreis_4, &MenuAlarmWV_Kreis_5,
    &MenuAlarmWV_Kreis_6, &MenuAlarmWV_Kreis_7, &MenuAlarmWV_Kreis_8,
    &MenuAlarmWV_Kreis_9, &MenuAlarmWV_Kreis_10, &MenuAlarmWV_Kreis_11,
    &MenuAlarmWV_Kreis_12, &MenuAlarmWV_Kreis_13, &MenuAlarmWV_Kreis_14,
    &MenuAlarmWV_Kreis_15, &MenuAlarmWV_Kreis_16, &MenuAlarmWV_Board_1,
    &MenuAlarmWV_Board_2, &MenuAlarmLogbuch, &MenuOptimierung,
    &MenuInfo, &MenuDiagnose, &MenuKontakt,
    &MenuUpDown, &MenuLogbuch, &MenuErsatzteile,
    &MenuReset, &MenuGeraetefunktion, &MenuHauptmenu,
    &MenuBasic, &MenuTexteEinstellen, &MenuGeraet,
    &MenuRegelung, &MenuAlarm, &MenuAlarmTempCirMin_x,
    &MenuAlarmTempCirMax_x, &MenuAlarmFlowCirMin_x, &MenuKommunikation,
    &MenuPumpenSteuerung, &MenuWVDurchflussRegelung, &MenuValveStellwert_x,
    &MenuValveFlowSet_x, &MenuAbweichungDT_x, &MenuProgramm,
    &MenuWerkzeug, &MenuZeitschaltung, &MenuOffset,
    &MenuOffsetDurchflusswertX, &MenuOffsetTemperaturfuehlerX, &MenuDavOzer,
    &MenuServiceEbeneQzm, &MenuAnzeigeService, &MenuAnzeigeWVService,
    &MenuWerksparameter, &MenuWerksGeraeteGrundParameter, &MenuWerksEingangsParameter,
    &MenuWerksEingangsParameterVerteiler, &MenuWerksFreigabeParameter, &MenuWerksFreigabeParameterVerteiler,
    &MenuWerksServiceParameter, &MenuWerksDiagnoseParameter, &MenuIO_TestHarlow,
    &MenuKeinMenu,
};

// Selection of the fifteen menus that hold the parameters of the device; pure menus of submenus
// such as MenuHauptmenu and MenuWerksparameter are left out, and so are the value screens.
// MenuGeraetefunktion is included for its switches. The order differs from AlleMenues, so an index
// is valid for one of these arrays only. As there, an entry too few would leave a null pointer at
// the end.
const sMenu *const MenuListe[LaengeMenuListe] = {
    &MenuBasic, &MenuGeraet, &MenuRegelung, &MenuAlarm, &MenuKommunikation,
    &MenuPumpenSteuerung, &MenuZeitschaltung, &MenuOffset, &MenuDavOzer, &MenuGeraetefunktion,
    &MenuWerksGeraeteGrundParameter, &MenuWerksEingangsParameter, &MenuWerksFreigabeParameter,
    &MenuWerksServiceParameter, &MenuWerksDiagnoseParameter,
};

// Selection for the distributor, fifteen menus as well. MenuAlarm, MenuKommunikation,
// MenuPumpenSteuerung and MenuOffset are in MenuListe too because they mix device and distributor
// rows; going through both lists therefore meets their parameters twice. The eight lists per
// circuit are named one by one, since they are separate menus and not part of the rows of their
// parents. The menus of the single circuits and boards are not entered: their parameters are
// already covered by MenuAlarm and the lists per limit.
const sMenu *const MenuListeWV[LaengeMenuListeWV] = {
    &MenuAlarm, &MenuKommunikation, &MenuPumpenSteuerung, &MenuOffset, &MenuWVDurchflussRegelung,
    &MenuAlarmTempCirMin_x, &MenuAlarmTempCirMax_x, &MenuAlarmFlowCirMin_x, &MenuValveStellwert_x,
    &MenuValveFlowSet_x, &MenuAbweichungDT_x, &MenuOffsetDurchflusswertX, &MenuOffsetTemperaturfuehlerX,
    &MenuWerksEingangsParameterVerteiler, &MenuWerksFreigabeParameterVerteiler,
};
