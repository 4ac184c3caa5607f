// The alarm tables of the unit and of the water distributors.
// Row order is the index order of eAlarmIndex and eAlarmWVIndex.
#include "Application/Regler/AlarmLogBuch.h"

// code, text, priority, delay, latching, help text
const sAlarmListe AlarmListe[AL_MAX] = {
    {2030, T393_H2030_DurchflussLowWarnung, 1, 10, 0, T677_H2030_HILFE_DF_min}, // AL_DURCHFLUSS_WARNUNG
    {2031, T637_H2031_MaxDurchflUeberschritten, 1, 2, 0, T678_H2031_HILFE_DF_max}, // AL_DURCHFLUSS_MAX
    {2160, T638_H2160_MinDruckUnterschritten, 1, 0, 0, T679_H2160_HILFE_Druck_min}, // AL_DRUCK_LOW
    {2161, T333_H2215_Alarm_Druck, 1, 0, 0, T680_H2161_HILFE_Druck_max}, // AL_DRUCK_HIGH
    {830, T237_H830_DurchflussLow, 2, 10, 0, T681_H0830_HILFE_DF_min2}, // AL_DURCHFLUSS_MIN
    {831, T643_H831_DurchflussSensorDefekt, 2, 0, 0, T645_H0831_HILFE_DF_def}, // AL_DURCHFLUSS_DEFEKT
    {1026, T254_H1026_Alarm_Filmtemperatur, 2, 60, 1, T682_H1026_HILFE_Film_max}, // AL_FILM
    {1027, T639_H1027_VorlaufUeberschritten, 2, 3, 0, T683_H1027_HILFE_VL_max}, // AL_VORLAUF_MAX
    {2059, T386_H2059_AlarmMeldungDeltaT, 1, 10, 0, T685_H2059_HILFE_dT_max}, // AL_DELTAT
    {2101, T244_H2101_UnterschreitungLimit, 1, 10, 0, T686_H2101_HILFE_Temp_min}, // AL_LIMIT_LOW
    {2102, T245_H2102_UeberschreitungLimit, 1, 10, 0, T687_H2102_HILFE_Temp_max}, // AL_LIMIT_HIGH
    {2112, T253_H2112_Alarm_Ruecklauf, 1, 200, 0, T688_H2112_HILFE_RL_max}, // AL_RUECK
    {2020, T641_H2020_NivFastLeerUnterschritten, 1, 64, 0, T689_H2020_HILFE_BeinaheLeer_min}, // AL_BEINAHE_LEER
    {800, T232_H800_SchwimmerschalterDefekt, 2, 60, 0, T690_H0800_HILFE_NiveauDefekt}, // AL_SCHWIMMERSCHALTER_DEFEKT
    {810, T233_H810_MaxFuelldauerUeberschritten, 2, 2, 0, T691_H0810_HILFE_MaxFuelldauer_max}, // AL_FUELLDAUER_UEBERSCHR
    {811, T234_H811_AnlageUeberfuellt, 2, 20, 1, T692_H0811_HILFE_Niveau_max}, // AL_NIVEAU_MAX
    {812, T235_H812_AnlageLeer, 2, 20, 0, T693_H0812_HILFE_Niveau_min}, // AL_NIVEAU_MIN
    {820, T236_H820_Leckage, 2, 0, 0, T694_H0820_HILFE_Leckage_min}, // AL_LECKAGE
    {1001, T239_H1001_RegelFuehlerKurzschluss, 2, 10, 0, T695_Hxxxx_HILFE_SENSOR_min}, // AL_REGEL_SENSOR_DEFEKT_MIN
    {1002, T642_H1002_SensorRegelungErrHigh, 2, 10, 0, T696_Hxxxx_HILFE_SENSOR_max}, // AL_REGEL_SENSOR_DEFEKT_MAX
    {1022, T240_H1022_FilmFuehlerKurzschluss, 2, 3, 0, T695_Hxxxx_HILFE_SENSOR_min}, // AL_FILM_SENSOR_DEFEKT_MIN
    {1023, T644_H1023_SensorFilmErrHigh, 2, 3, 0, T696_Hxxxx_HILFE_SENSOR_max}, // AL_FILM_SENSOR_DEFEKT_MAX
    {1060, T646_H2060_SensorVorlaufKurzschluss, 2, 10, 0, T695_Hxxxx_HILFE_SENSOR_min}, // AL_VL_SENSOR_DEFEKT_MIN
    {1061, T647_H2061_SensorVorlaufErrHigh, 2, 10, 0, T696_Hxxxx_HILFE_SENSOR_max}, // AL_VL_SENSOR_DEFEKT_MAX
    {2070, T241_H2070_SensorRuecklaufKurzschluss, 1, 33, 0, T695_Hxxxx_HILFE_SENSOR_min}, // AL_RUECKLAUF_SENSOR_DEFEKT_MIN
    {2071, T649_H2071_SensorRuecklaufErrHigh, 1, 33, 0, T696_Hxxxx_HILFE_SENSOR_max}, // AL_RUECKLAUF_SENSOR_DEFEKT_MAX
    {2075, T651_H2075_SensorExtKurzschluss, 1, 33, 0, T695_Hxxxx_HILFE_SENSOR_min}, // AL_EXTERNER_SENSOR_DEFEKT_MIN
    {2076, T652_H2076_SensorExtErrHigh, 1, 33, 0, T696_Hxxxx_HILFE_SENSOR_max}, // AL_EXTERNER_SENSOR_DEFEKT_MAX
    {2078, T1137_H2078_KuehlwZulaufKurzschluss, 1, 33, 0, T1138_H207x_8x_HILFE_Kurzschluss}, // AL_KW_ZUL_SENSOR_DEFEKT_MIN
    {2079, T1139_H2079_KuehlwZulaufUnterbrochen, 1, 33, 0, T1140_H207x_8x_HILFE_Unterbrechung}, // AL_KW_ZUL_SENSOR_DEFEKT_MAX
    {2081, T1141_H2081_KuehlwAbflussKurzschluss, 1, 33, 0, T1138_H207x_8x_HILFE_Kurzschluss}, // AL_KW_ABFL_SENSOR_DEFEKT_MIN
    {2082, T1142_H2082_KuehlwAbflussUnterbrechung, 1, 33, 0, T1140_H207x_8x_HILFE_Unterbrechung}, // AL_KW_ABFL_SENSOR_DEFEKT_MAX
    {2084, T1143_H2084_MotortempKurzschluss, 1, 33, 0, T1138_H207x_8x_HILFE_Kurzschluss}, // AL_MOTORTEMP_SENSOR_DEFEKT_MIN
    {2085, T1144_H2085_MotortempUnterbrechung, 1, 33, 0, T1140_H207x_8x_HILFE_Unterbrechung}, // AL_MOTORTEMP_SENSOR_DEFEKT_MAX
    {2086, T1184_H2086_Tank_MB_unterschritten, 1, 33, 0, T1138_H207x_8x_HILFE_Kurzschluss}, // AL_TANK_SENSOR_DEFEKT_MIN
    {2087, T1185_H2087_Tank_MB_unterschritten, 1, 33, 0, T1140_H207x_8x_HILFE_Unterbrechung}, // AL_TANK_SENSOR_DEFEKT_MAX
    {2130, T654_H2130_SensorRegelungFuerExt, 0, 0, 0, T698_H2130_HILFE_IntFuerExt}, // AL_SENSOR_REGEL_FUER_EXT
    {2131, T655_H2131_SensorRegelungFuerRL, 0, 0, 0, T699_H2131_HILFE_IntFuerRL}, // AL_SENSOR_REGEL_FUER_RL
    {2132, T656_H2132_SensorVLFuerRegelung, 0, 0, 0, T700_H2132_HILFE_VLFuerIntern}, // AL_SENSOR_VL_FUER_REGEL
    {2133, T657_H2133_KeinTemperaturSensorGeraetAus, 2, 0, 1, T701_H2133_HILFE_NoSensor}, // AL_KEIN_TEMPERATUR_SIGNAL
    {0, T001_Leertext, 0, 0, 0, T001_Leertext}, // 40: no alarm
    {2135, T813_H2135_RuecklaufFuerRegelung, 0, 0, 0, T814_H2135_HILFE_RL_fuerRegelung}, // AL_SENSOR_RL_FUER_REGEL
    {100, T659_H0100_PhaseFehlt, 2, 60, 0, T703_H0100_HILFE_Phase}, // AL_PHASE_FEHLT
    {101, T660_H0101_FehlerDrehfeld, 2, 60, 0, T704_H0101_HILFE_Drehfeld}, // AL_FALSCHE_DREHR
    {2010, T242_H2010_ExtGeraeteFreigabeFehlt, 1, 0, 0, T705_H2010_HILFE_ExtFreigabe}, // AL_EXT_GER_FREIGABE_FEHLT
    {600, T231_H600_MotorschutzFUausgeloest, 2, 40, 0, T706_H0600_HILFE_Motorschutz}, // AL_MOTORSCHUTZ
    {601, T661_H0601_MotorschutzSchalter_2, 1, 10, 0, T707_H0601_HILFE_Motorschutz2}, // AL_MOTORSCHUTZ_2
    {2301, T662_H2301_IstwertPBAusserMB, 2, 0, 0, T001_Leertext}, // AL_ISTWERT_PB_MB
    {2050, T397_H2050_ExtSollwertFehlerMin, 1, 200, 0, T708_H205x_HILFE_SollwVorg}, // AL_EXT_SOLLWERT_ERR_MIN
    {2051, T663_H2051_ObereSollwertGrUeberschr, 1, 200, 0, T708_H205x_HILFE_SollwVorg}, // AL_SOLLWERTBEGRENZUNG
    {2040, T243_H2040_WartungsintervallAbgelaufen, 1, 0, 0, T709_H2040_HILFE_Wartung}, // AL_WARTUNGSINTERVALL
    {2041, T1212_H2041_SiVentilPruefen, 0, 0, 0, T1213_H2041_Hilfe_SicherheitsVentilPruefen}, // AL_SICHERHEITSVENTIL_TAGE_ABGELAUFEN
    {1080, T664_H1080_DFKleiner4mA, 2, 6, 0, T710_H108x_HILFE_SensorPruefen}, // AL_VOLUMEN_UNTER_4MA
    {1083, T665_H1083_DruckAusdehnbKleiner4mA, 2, 6, 0, T710_H108x_HILFE_SensorPruefen}, // AL_DRUCK_AUSDEHN_UNTER_4MA
    {1084, T666_H1084_DruckVLKleiner4mA, 2, 6, 0, T710_H108x_HILFE_SensorPruefen}, // AL_DRUCK_VL_UNTER_4MA
    {2200, T248_H2200_AbbruchSelbtoptimierung, 1, 0, 0, T711_H2200_HILFE_OptError}, // AL_OPTIMIERUNG
    {2213, T255_H2213_Alarm_StroemungsWaechter, 2, 12, 1, T712_H2213_HILFE_Stroemungsw}, // AL_FLOW_STROEMUNGSWAECHTER
    {710, T667_H0710_PressostatHochdruck, 2, 1, 0, T713_H0710_HILFE_Pressostat}, // AL_PRESSOSTAT
    {720, T668_H0720_FrostschutzWaechter, 2, 1, 0, T714_H0720_HILFE_FrostSchutz}, // AL_FROSTSCHUTZ
    {725, T975_H0725_AlarmPressostatNiederdruck, 2, 1, 0, T001_Leertext}, // AL_PRESSOSTAT_NIEDERDUCK
    {730, T671_H0730_STB_Ausgeloest, 2, 4, 0, T717_H0730_HILFE_STB}, // AL_STB
    {4001, T672_H4001_TemperaturSchaltsZuHoch, 1, 10, 0, T718_H4001_HILFE_DiagnTemSchaltschrank}, // AL_TEMPERATUR_SCHALTSCHRANK
    {4002, T673_H4002_LeckageErkannt, 1, 10, 0, T719_H4002_HILFE_DiagnLeckage}, // AL_LECKAGE_DIA_BOARD
    {4003, T674_H4003_MotorTempZuHoch, 1, 10, 0, T720_H4003_HILFE_DiagnMotorTemp}, // AL_MOTOR_TEMPERATUR
    {4004, T675_H4004_DiffDruckKuehlwZuNiedrig, 1, 10, 0, T721_H4004_HILFE_DiagnDiffDrKuehlWasser}, // AL_DIFF_KUEHLW
    {4005, T676_H4005_SchmutzfaengerVoll, 1, 10, 0, T722_H4005_HILFE_DiagnSchmutzfaenger}, // AL_SCHMUTZFAENGER
    {2140, T246_H2140_USBNichtEingebunden, 1, 20, 0, T723_H2140_HILFE_USB_Stick}, // AL_USB
    {2141, T247_H2141_FehlerImportExport, 1, 0, 0, T001_Leertext}, // AL_IMPORT_EXPORT
    {2210, T249_H2210_FehlerEAROM, 1, 0, 0, T001_Leertext}, // AL_EAROM
    {2211, T1126_PROFIBUS_HW_ERROR, 1, 0, 0, T001_Leertext}, // AL_PROFIBUS
    {2212, T251_H2212_Fehler_ERR0, 2, 0, 0, T001_Leertext}, // AL_ERR0_IO
    {990, T238_H990_IO_Board_Missing, 2, 2, 0, T001_Leertext}, // AL_IO_BOARD
    {991, T982_H991_DiagnoseBoard_Missing, 2, 12, 0, T983_H991_HILFE_DiagnBoardFehlt}, // AL_DIAGNOSE_BOARD
    {992, T1085_H0992_HybridZuHeiss, 2, 12, 0, T1086_HILFE_HybridZuHeiss}, // AL_HYBRID_HOT
    {993, T1187_H0993_IO_BoardConnectWarnung, 1, 16, 0, T1188_H0993_HILFE_IO_BoardConnectWarnung}, // AL_IO_ERR_CONNECTION
    {994, T1189_H0994_ZRP2_Eingeschaltet, 0, 0, 0, T1190_H0994_HILFE_ZRP2_Reset}, // AL_ZRP2_RESET
    {2216, T412_H2216_FirmwareUpdateVonV, 0, 0, 0, T001_Leertext}, // AL_NEUE_FIRMWARE
    {4006, T1237_H4006_WaermetauscherPruefen, 1, 0, 0, T001_Leertext}, // AL_WAERMETAUSCHER_PRUEFEN
    {2162, T1249_H2162_SystemmindesdruckUnterschritten, 1, 30, 0, T1251_H2162_Hilfe_SystemminDruckUnter}, // AL_SYSTEMDRUCK_UNTERSCHRITTEN
    {2163, T1250_H2163_SystemmaximaldruckUeberschritten, 2, 0, 1, T1252_H2163_Hilfe_SystemmaxDruckUeber}, // AL_SYSTEMDRUCK_UEBERSCHRITTEN
    {1114, T1416_H1114_FehlerProgrammliste, 0, 0, 1, T1417_H1114_HILFE_ProgrammlisteVerlorenOder}, // AL_PROGRAMM_DATEI
    {1030, T1444_H1030_OPCUATempUnterMinLimit, 1, 10, 0, T1446_H1030_HILFE_TempUnterMin}, // AL_OPC_TOLERANCE_LOW
    {1031, T1445_H1031_OPCUATempUeberMaxLimit, 1, 10, 0, T1447_H1031_HILFE_TempUeberMax}, // AL_OPC_TOLERANCE_HIGH
    {2060, T1469_ZulAbw_VL_FilmUeberschritten, 2, 3, 1, T1470_H1031_HILFE_ZulAbw_VL_FilmUeberschritten}, // AL_ABW_VL_FILM_ZU_GROSS
    {2302, T650_H2302_IstwertOPCUAAusserMB, 2, 0, 0, T669_H2302_HILFE_IstwertOPCUAAusserMB}, // AL_ISTWERT_OPCUA_MB
};

// code, text, kind, priority, delay, latching, help text
const sAlarmListeWV AlarmListeWasserVerteiler[AL_WV_MAX] = {
    {5041, T1333_H5041_FuehlerKurzOderMBunterschrInZoneX, 1, 1, 33, 0, T1349_H5041_HILFE_BitteAnschlussDesFuehlersUeberpruefen}, // AL_WV_FUEHLER_KURZSCHLUSS_ZONE_X
    {5042, T1334_H5042_FuehlerUnterbrNAngeschlOdMBUeberInZoneX, 1, 1, 33, 0, T1350_H5042_HILFE_DefektFuehlerUeberpruefenGgfsAustauschen}, // AL_WV_FUHLER_BRUCH_ZONE_X
    {5043, T1335_H5043_FuehlerKurzOderMBUnterschrInZulaufWV_Y, 2, 1, 33, 0, T1349_H5041_HILFE_BitteAnschlussDesFuehlersUeberpruefen}, // AL_WV_KURZSCHLUSS_WV_Y
    {5044, T1336_H5044_FuehlerUnterbNAngeschlOrMBUeberInZulaufWV_Y, 2, 1, 33, 0, T1350_H5042_HILFE_DefektFuehlerUeberpruefenGgfsAustauschen}, // AL_WV_BRUCH_WV_Y
    {5010, T1337_H5010_TempUnterMiniLimitImKreisX, 1, 1, 12, 0, T1351_H5010_HILFE}, // AL_WV_TEMP_UNTER_MIN_KREIS_X
    {5011, T1338_H5011_TempUeberMaxLimitImKreisX, 1, 1, 12, 0, T1352_H5011_HILFE}, // AL_WV_TEMP_UEBER_MAX_KREIS_X
    {5012, T1339_H5012_TempUnterMinLimitImZulaufWV_Y, 2, 1, 12, 0, T1353_H5012_HILFE}, // AL_WV_TEMP_ZULAUF_UNTER_MIN_WV_Y
    {5013, T1340_H5013_TempUeberMaxLimitInZulaufWV_Y, 2, 1, 12, 0, T1354_H5013_HILFE}, // AL_WV_TEMP_ZULAUF_UEBER_MAX_WV_Y
    {5020, T1341_H5020_StromLleiner4mASensorDFZoneX, 1, 1, 12, 0, T1355_H5020_HILFE_UeberprElektrAnschluss}, // AL_WV_STROM_KLEINER_4MA_X
    {5021, T1342_H5021_UDurchflussmengeUnterschrZoneX, 1, 1, 12, 0, T1356_H5021_22_HILFE_UberprufenSieDenSchmutzfaenger}, // AL_WV_DF_LOW_X
    {5022, T1343_H5022_UDurchflussmengeUnterschrWV_Y, 2, 1, 12, 0, T1356_H5021_22_HILFE_UberprufenSieDenSchmutzfaenger}, // AL_WV_DF_LOW_Y
    {5030, T1344_H5030_StromSensorDruckVLKleiner4mA_WV_Y, 2, 1, 12, 0, T1357_H5030_31_HILFE_SensorUeberpruefen}, // AL_WV_STROM_DRUCK_VL_KLEINER_4MA_Y
    {5031, T1345_H5031_StromSensorDruckRLkleiner4mAWV_Y, 2, 1, 12, 0, T1357_H5030_31_HILFE_SensorUeberpruefen}, // AL_WV_STROM_DRUCK_RL_KLEINER_4MA_Y
    {5032, T1346_H5032_MinDruckUnterschrittenWV_Y, 2, 1, 12, 0, T1358_H5032_HILFE_UrsachenFuerDruckverlustPruefen}, // AL_WV_MIN_DRUCK_LOW_Y
    {5033, T1347_H5033_MaxDruckUeberschrittenWV_Y, 2, 1, 12, 0, T1359_H5033_HILFE_UrsachenFuerHohenDruckPruefen}, // AL_WV_MAX_DRUCK_HIGH_Y
    {5050, T1348_H5050_AbbrRegelungWgFuehlerfehler, 1, 1, 33, 0, T001_Leertext}, // AL_WV_ABBRUCH_REGELUNG_WG_FUEHLERFEHLER
    {5060, T1366_H5060_RegTempSchwNichtErfolgreich, 3, 1, 0, 0, T1367_HILFE_H5060_RegTempSchwNichtErfolgreich}, // AL_WV_ABBRUCH_REGELUNG_WG_TEMP_SCHWANKUNGEN
    {995, T1396_H995_WasserverteilerBoardMissing, 2, 2, 6, 0, T1397_H995_HILFE_WVBoardFehlt}, // AL_WV_BOARD
    {2214, T1403_WV_H2214_Fehler_ERR0, 2, 2, 0, 0, T001_Leertext}, // AL_WV_ERR0_IO
    {5070, T1436_MinDurchflussWQXerreicht, 2, 2, 33, 0, T001_Leertext}, // AL_WV_MIN_FLOW_UNTER_ZONE_X
    {5071, T1437_MaxDurchflussWQXerreicht, 2, 2, 16, 0, T1438_MaxDurchflussWQXerreichtZerstoerung}, // AL_WV_MAX_FLOW_UEBER_ZONE_X
    {5072, T1439_MinTempWQXerreicht, 2, 2, 16, 0, T1441_MaxTempFCerreichtZerstoerung}, // AL_WV_MIN_TEMP_UNTER_ZONE_X
    {5073, T1440_MaxTempWQXerreicht, 2, 2, 16, 0, T1441_MaxTempFCerreichtZerstoerung}, // AL_WV_MAX_TEMP_UEBER_ZONE_X
};
