// The parameter-set file "LogPara.bin": written to the stick and checked by
// an independent checker against the EEPROM images, read back into the
// operator and service parameters, and refused whole when damaged.
#include "Application/PC/EaStack.h"
#include "Application/Menu.h"
#include "Application/PC/Earom.h"
#include "Application/Regler/Crc16.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/ParameterLaden.h"
#include "Application/Regler/ParameterPre.h"
#include "Application/Regler/Sprachen.h"
#include "Application/Regler/USB_Parametersatz.h"
#include "support/Bediener.h"
#include "support/Bildschirm.h"
#include "support/EinheitenHaken.h"
#include "support/ParameterUmgebung.h"
#include "support/UsbStick.h"

#include <QFile>
#include <QMutexLocker>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Satz {
    int pos, zeile, adresse, index, wert;
};

// The records of a file as the writer lays them out.
std::vector<Satz> Saetze(const QByteArray &d)
{
    std::vector<Satz> s;
    for (int pos = 13; pos + 28 <= d.size(); pos += 28)
        s.push_back({pos, d.mid(pos, 4).toInt(), d.mid(pos + 5, 4).toInt(), d.mid(pos + 10, 4).toInt(),
                     d.mid(pos + 15, 6).toInt()});
    return s;
}

// A record with its check field; WERT is the value field as it stands.
QByteArray Record(int zeile, int adresse, int index, const QByteArray &wert)
{
    const QByteArray text = QString::asprintf("%04d:%04d:%04d:", zeile, adresse, index).toLatin1() + wert + ":";
    return text + sFkt_PruefFeld(text).toLatin1() + "\r\n";
}
QByteArray Record(int zeile, int adresse, int index, int wert)
{
    return Record(zeile, adresse, index, QString::asprintf("%06d", wert).toLatin1());
}

QByteArray Ersetzt(QByteArray d, const Satz &s, const QByteArray &neu) { return d.replace(s.pos, 28, neu); }

// The parameters of the set in table order: the items of MenuListe with a
// stored unit parameter, then, with a distributor, those of MenuListeWV with
// a stored distributor parameter; never the unit number or the lock code.
std::vector<int> Tabellenfolge(bool verteiler)
{
    std::vector<int> folge;
    auto pass = [&](const sMenu *const *menues, int anzahl, bool wv) {
        for (int m = 0; m < anzahl; ++m)
            for (int i = 0; i < menues[m]->i32CountOfMenuItems; ++i) {
                const int p = menues[m]->pMenuItems[i].ParamIndex;
                if (p < 0 || dr_parameter[p].earom_adr < 0 || p == DEVICE_NR_LO || p == DEVICE_NR_HI || p == SPERR_CODE
                    || ((dr_parameter[p].status_betriebsart & 0x600000u) != 0) != wv)
                    continue;
                folge.push_back(p);
            }
    };
    pass(MenuListe, LaengeMenuListe, false);
    if (verteiler)
        pass(MenuListeWV, LaengeMenuListeWV, true);
    return folge;
}

std::vector<int> Indexe(const std::vector<Satz> &s)
{
    std::vector<int> i;
    for (size_t k = 1; k < s.size(); ++k)
        i.push_back(s[k].index);
    return i;
}

const Satz *Von(const std::vector<Satz> &s, int index)
{
    for (const Satz &x : s)
        if (x.zeile > 1 && x.index == index)
            return &x;
    return nullptr;
}

QByteArray Datei(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sixteen more records of the parameter of record S right behind it.
QByteArray SechzehnDazu(const Satz &s)
{
    QByteArray mehr;
    for (int k = 1; k <= 16; ++k)
        mehr += Record(s.zeile + k, s.adresse, s.index, 0);
    return mehr;
}

class Parametersatz : public ::testing::Test {
protected:
    void TearDown() override { rz[0].status_betriebsart.fetch_and(~KONF_VERTEILER_1); }
    // Writes the set, queue flushed first, and returns it from the stick.
    QByteArray Export()
    {
        CheckStackCountDelay();
        EXPECT_TRUE(SpeichereParametersatz2());
        EXPECT_TRUE(stick.Frei());
        return stick.Lies("LogPara.bin");
    }
    // The checker's verdict on the stick's file against the EEPROM files.
    QString Pruefer()
    {
        QStringList proZone;
        for (int i = 0; i < PARAMETER_MAX_2; ++i)
            if (!istParameterAllg(T_INTEGER16(i)))
                proZone << QString::number(i);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {qEnvironmentVariable("ZRP2_SOURCE_DIR") + QStringLiteral("/tests/support/logpara_pruefer.py"),
                 stick.Datei("LogPara.bin"), EaromDateiName(), ExtEaromDateiName(), proZone.join(QLatin1Char(','))});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Imports FILE as the operator; the EEPROM queue flushed afterwards.
    T_BOOL Import(const QByteArray &datei, QString *nichtUebernommen = nullptr)
    {
        stick.Schreibe("LogPara.bin", datei);
        const T_BOOL r = LeseParametersatz2(nichtUebernommen);
        EXPECT_TRUE(stick.Frei());
        CheckStackCountDelay();
        return r;
    }
    T_INTEGER16 Gespeichert(eParameterTabelle p, T_INTEGER16 zone = 0)
    {
        return T_INTEGER16(get_parameter(p, zone, LESE_EAROM_WERT));
    }

    // Every value of file D the operator import takes is the file's, in RAM
    // and stored, zone by zone as the reader counts them.
    void WieInDerDatei(const QByteArray &d)
    {
        int letzter = -1, zone = 0, verglichen = 0;
        for (const Satz &x : Saetze(d)) {
            if (x.zeile == 1)
                continue;
            zone = x.index == letzter ? zone + 1 : 0;
            letzter = x.index;
            if (dr_parameter[x.index].status_parameter & (0x1 | 0x4) || x.index == SPERR_CODE)
                continue;
            EXPECT_EQ(get_parameter(T_INTEGER16(x.index), T_INTEGER16(zone), LESE_RAM), x.wert)
                << "parameter " << x.index << " zone " << zone;
            EXPECT_EQ(get_parameter(T_INTEGER16(x.index), T_INTEGER16(zone), LESE_EAROM_WERT), x.wert)
                << "stored " << x.index << " zone " << zone;
            ++verglichen;
        }
        EXPECT_GT(verglichen, 100);
    }
    // A unit setting written as the operator writes it, stored once the
    // write-behind queue has drained.
    static void Einstellen(T_INTEGER16 index, T_INTEGER16 wert)
    {
        put_parameter_pre(index, 0, wert, SPEICHERN, false, true);
        CheckStackCountDelay();
    }

    Bildschirm b;
    UsbStick stick{b.root};
};

TEST_F(Parametersatz, WritesEveryStoredSetParameterInTableOrderAsTheCheckerConfirms)
{
    put_parameter(SOLLWERT1, 0, 61, SPEICHERN_SOFORT, FALSE);
    put_parameter(OFFSET_1_REGEL, 0, -12, SPEICHERN_SOFORT, FALSE);
    // A live 32-bit counter beyond six characters: the record keeps the stored 16-bit word.
    put_parameter(TIMER_LOW, 0, -1, SPEICHERN_SOFORT, FALSE);
    put_parameter(TIMER_HIGH, 0, 15, SPEICHERN_SOFORT, FALSE);
    const QByteArray d = Export();
    EXPECT_EQ(Pruefer(), QStringLiteral("records=288"));
    const std::vector<Satz> s = Saetze(d);
    ASSERT_EQ(s.size(), 288u);
    EXPECT_EQ(Indexe(s), Tabellenfolge(false));
    EXPECT_EQ(d.mid(13, 28), Record(1, 0, 0, int(get_parameter(SW_VERSION, 0, LESE_RAM))));
    ASSERT_NE(Von(s, TIMER_LOW), nullptr);
    EXPECT_EQ(Von(s, TIMER_LOW)->wert, -1);
    ASSERT_NE(Von(s, OFFSET_1_REGEL), nullptr);
    EXPECT_EQ(d.mid(Von(s, OFFSET_1_REGEL)->pos + 15, 6), QByteArray("-00012"));
    for (int p : {DEVICE_NR_LO, DEVICE_NR_HI, SPERR_CODE})
        EXPECT_EQ(Von(s, p), nullptr) << p;
    int alarmLimit = 0;
    for (const Satz &x : s)
        alarmLimit += x.index == ALARM_LIMIT ? 1 : 0;
    EXPECT_EQ(alarmLimit, 2) << "listed in two menus, written twice";

    // With a distributor the circuit parameters follow, sixteen zones in a row.
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    for (T_INTEGER16 z = 0; z < 16; ++z)
        put_parameter(VALVE_STELLWERT_X, z, T_INTEGER16(100 + z), SPEICHERN_SOFORT, FALSE);
    const QByteArray mit = Export();
    EXPECT_EQ(Pruefer(), QStringLiteral("records=464"));
    const std::vector<Satz> sv = Saetze(mit);
    EXPECT_EQ(Indexe(sv), Tabellenfolge(true));
    const Satz *erster = Von(sv, VALVE_STELLWERT_X);
    ASSERT_NE(erster, nullptr);
    for (int z = 0; z < 16; ++z) {
        const Satz &x = sv[size_t((erster->pos - 13) / 28 + z)];
        EXPECT_EQ(x.index, VALVE_STELLWERT_X);
        EXPECT_EQ(x.wert, 100 + z);
    }
}

// A set exported while a unit change is being made carries its units and
// values as they are after the change: GRAD_C_F 1 beside the set point
// 40 degC as 104, never 1 beside 40.
TEST_F(Parametersatz, AnExportDuringAUnitChangeCarriesItWhole)
{
    put_parameter(SOLLWERT1, 0, 40, NUR_RAM, FALSE);
    vFkt_EinheitenMerken();
    const QByteArray waehrend =
        LiesWaehrendEinesWechsels([] { put_parameter_pre(GRAD_C_F, 0, 1, NUR_RAM, false, false); }, [&] { return Export(); });
    const QByteArray danach = Export();
    put_parameter_pre(GRAD_C_F, 0, 0, NUR_RAM, false, false);
    EXPECT_EQ(waehrend.toStdString(), danach.toStdString());
    const std::vector<Satz> s = Saetze(danach);
    ASSERT_TRUE(Von(s, GRAD_C_F) && Von(s, SOLLWERT1));
    EXPECT_EQ(Von(s, GRAD_C_F)->wert, 1);
    EXPECT_EQ(Von(s, SOLLWERT1)->wert, 104);
}

TEST_F(Parametersatz, ImportTakesEditedValuesByAddressIntoRamAndEeprom)
{
    const QByteArray d = Export();
    const std::vector<Satz> s = Saetze(d);
    const Satz *sp = Von(s, SOLLWERT1);
    const Satz *aus = Von(s, OFFSET_1_REGEL);
    ASSERT_TRUE(sp && aus);
    // SOLLWERT1 edited; OFFSET_1_REGEL under a shifted index (another release).
    QByteArray neu = Ersetzt(d, *sp, Record(sp->zeile, sp->adresse, sp->index, 77));
    neu = Ersetzt(neu, *aus, Record(aus->zeile, aus->adresse, 470, -12));
    ASSERT_EQ(Import(neu), 0);
    EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_RAM), 77);
    EXPECT_EQ(Gespeichert(SOLLWERT1), 77);
    EXPECT_EQ(Gespeichert(OFFSET_1_REGEL), -12);
    EXPECT_EQ(get_parameter(470, 0, LESE_RAM), dr_parameter[470].initial_wert) << "nothing lands on index 470";

    // A value beyond its present limit is clamped to it.
    const int oben = get_scan_grenze(SOLLWERT1, 0, true);
    ASSERT_EQ(Import(Ersetzt(d, *sp, Record(sp->zeile, sp->adresse, sp->index, oben + 50))), 0);
    EXPECT_EQ(Gespeichert(SOLLWERT1), oben);
}

TEST_F(Parametersatz, SixteenCircuitRecordsGoToZonesZeroToFifteen)
{
    rz[0].status_betriebsart.fetch_or(KONF_VERTEILER_1);
    QByteArray d = Export();
    const std::vector<Satz> s = Saetze(d);
    const Satz *erster = Von(s, VALVE_STELLWERT_X);
    ASSERT_NE(erster, nullptr);
    const size_t k = size_t((erster->pos - 13) / 28);
    for (int z = 0; z < 16; ++z) {
        const Satz &x = s[k + size_t(z)];
        d = Ersetzt(d, x, Record(x.zeile, x.adresse, x.index, 50 + z));
    }
    ASSERT_EQ(Import(d), 0);
    for (T_INTEGER16 z = 0; z < 16; ++z)
        EXPECT_EQ(Gespeichert(VALVE_STELLWERT_X, z), 50 + z) << z;
}

// A parameter in the file with any of STATUSBITS, and its record.
const Satz *MitStatus(const std::vector<Satz> &s, T_UNSIGNED16 bits)
{
    for (const Satz &x : s)
        if (x.zeile > 1 && (dr_parameter[x.index].status_parameter & bits) && dr_parameter[x.index].earom_adr >= 0
            && get_scan_grenze(T_INTEGER16(x.index), 0, true) > x.wert)
            return &x;
    return nullptr;
}

TEST_F(Parametersatz, OperatorImportLeavesDeviceAndServiceParametersServiceImportTakesOnlyThose)
{
    const QByteArray d = Export();
    const std::vector<Satz> s = Saetze(d);
    const Satz *geraet = MitStatus(s, 0x1);
    const Satz *sofort = MitStatus(s, 0x4);
    const Satz *service = MitStatus(s, 0x20 | 0x40 | 0x80 | 0x100);
    const Satz *sp = Von(s, SOLLWERT1);
    ASSERT_TRUE(geraet && sofort && service && sp);
    QByteArray neu = d;
    for (const Satz *x : {geraet, sofort, service, sp})
        neu = Ersetzt(neu, *x, Record(x->zeile, x->adresse, x->index, x->wert + 1));
    // A crafted record of the lock code is never taken.
    neu.insert(neu.size() - 11, Record(int(s.size()) + 1, dr_parameter[SPERR_CODE].earom_adr, SPERR_CODE, 4711));

    ASSERT_EQ(Import(neu), 0);
    EXPECT_EQ(Gespeichert(SOLLWERT1), sp->wert + 1);
    for (const Satz *x : {geraet, sofort})
        EXPECT_EQ(Gespeichert(eParameterTabelle(x->index)), x->wert) << x->index;
    EXPECT_EQ(Gespeichert(SPERR_CODE), dr_parameter[SPERR_CODE].initial_wert);

    // The service import, with the stick held and mounted by its caller.
    put_parameter(SOLLWERT1, 0, T_INTEGER16(sp->wert), SPEICHERN_SOFORT, FALSE);
    {
        QMutexLocker lock(&mutexUSB);
        ASSERT_TRUE(stick.kanal.MountStick());
        EXPECT_EQ(LeseServiceParametersatz(), 0);
        stick.kanal.UnMountStick();
    }
    CheckStackCountDelay();
    EXPECT_EQ(Gespeichert(eParameterTabelle(service->index)), service->wert + 1);
    EXPECT_EQ(Gespeichert(SOLLWERT1), sp->wert) << "an operator parameter";
    EXPECT_EQ(Gespeichert(SPERR_CODE), dr_parameter[SPERR_CODE].initial_wert);
}

TEST_F(Parametersatz, DamagedFilesChangeNothing)
{
    const QByteArray d = Export();
    const std::vector<Satz> s = Saetze(d);
    const Satz *sp = Von(s, SOLLWERT1);
    ASSERT_NE(sp, nullptr);
    const Satz &letzter = s.back();
    // Every damaged file carries a good edit of SOLLWERT1 that must not land.
    const QByteArray gut = Ersetzt(d, *sp, Record(sp->zeile, sp->adresse, sp->index, 77));
    struct Fall {
        const char *name;
        QByteArray datei;
    };
    const Fall faelle[] = {
        {"trailer cut off", gut.left(gut.size() - 11)},
        {"trailer cut short", gut.left(gut.size() - 1)},
        {"trailer followed by more", gut + "\r\n"},
        {"unknown address", Ersetzt(gut, letzter, Record(letzter.zeile, 9999, letzter.index, letzter.wert))},
        {"line out of sequence", Ersetzt(gut, letzter, Record(letzter.zeile + 1, letzter.adresse, letzter.index, 0))},
        {"value 070000", Ersetzt(gut, letzter, Record(letzter.zeile, letzter.adresse, letzter.index, "070000"))},
        {"value -40000", Ersetzt(gut, letzter, Record(letzter.zeile, letzter.adresse, letzter.index, "-40000"))},
        {"check field", QByteArray(gut).replace(letzter.pos + 25, 1, gut.mid(letzter.pos + 25, 1) == "1" ? "2" : "1")},
        {"header", QByteArray(gut).replace(1, 1, "x")},
        {"record 1 names another parameter", Ersetzt(gut, s[0], Record(1, 0, 5, 2524))},
        {"seventeen zones", QByteArray(gut).insert(letzter.pos + 28, SechzehnDazu(letzter))},
        {"empty", QByteArray()},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const QByteArray haupt = Datei(EaromDateiName()), extern_ = Datei(ExtEaromDateiName());
        EXPECT_EQ(Import(f.datei), 1);
        EXPECT_EQ(get_parameter(SOLLWERT1, 0, LESE_RAM), sp->wert);
        EXPECT_EQ(Datei(EaromDateiName()), haupt);
        EXPECT_EQ(Datei(ExtEaromDateiName()), extern_);
    }
    // No file at all.
    QFile::remove(stick.Datei("LogPara.bin"));
    EXPECT_EQ(LeseParametersatz2(), 1);
    EXPECT_TRUE(stick.Frei());
}

TEST_F(Parametersatz, AnotherSoftwareVersionAsksFirst)
{
    const QByteArray d = Export();
    const std::vector<Satz> s = Saetze(d);
    const Satz *sp = Von(s, SOLLWERT1);
    ASSERT_NE(sp, nullptr);
    QByteArray alt = Ersetzt(d, s[0], Record(1, 0, 0, 2523));
    alt = Ersetzt(alt, *sp, Record(sp->zeile, sp->adresse, sp->index, 66));
    {
        Bediener nein(Bediener::Links);
        EXPECT_EQ(Import(alt), 1);
        ASSERT_EQ(nein.gesehen.size(), 1u);
        EXPECT_EQ(nein.gesehen[0], TextVon(T349_USB_SWStimmtNichtTrotzdem).replace('#', "25/23"));
        EXPECT_EQ(Gespeichert(SOLLWERT1), sp->wert);
    }
    Bediener ja(Bediener::Rechts);
    EXPECT_EQ(Import(alt), 0);
    EXPECT_EQ(Gespeichert(SOLLWERT1), 66);
    EXPECT_EQ(Gespeichert(SW_VERSION), 2524) << "the unit's own version stays";
    // The same version asks nothing.
    ja.gesehen.clear();
    EXPECT_EQ(Import(d), 0);
    EXPECT_TRUE(ja.gesehen.empty());
}

// A set exported in one temperature unit and imported on a unit in another,
// every pair of degC, degF and 0.1 degC: the unit takes the file's unit,
// every value the import takes equals the file's, and what the file does
// not carry (the factory set-point limits, the distributor ranges) reads in
// the file's unit as a unit change converts it; nothing is named as not
// taken. Then a value no limit of the unit admits is clamped and named.
TEST_F(Parametersatz, ImportAcrossTemperatureUnitsTakesTheFilesValuesAndConvertsTheRest)
{
    for (T_INTEGER16 datei = 0; datei < 3; ++datei) {
        for (T_INTEGER16 geraet = 0; geraet < 3; ++geraet) {
            SCOPED_TRACE(QStringLiteral("file %1 on unit %2").arg(datei).arg(geraet).toStdString());
            SetzeParameterZurueck();
            vFkt_EinheitenMerken();
            SetzeTemperaturEinheit(datei);
            EXPECT_EQ(TemperaturWerkswerteAbweichungen(datei), "");
            const QByteArray d = Export();
            SetzeTemperaturEinheit(geraet);

            QString nicht = QStringLiteral("unset");
            ASSERT_EQ(Import(d, &nicht), 0);
            EXPECT_EQ(nicht, QString());
            EXPECT_EQ(TemperaturWerkswerteAbweichungen(datei), "");
            WieInDerDatei(d);
        }
    }

    // A degC file whose SP_MAX lies above the unit's factory limit (100
    // degC, not in the file): clamped to it and named.
    SetzeParameterZurueck();
    vFkt_EinheitenMerken();
    const QByteArray d = Export();
    const std::vector<Satz> saetze = Saetze(d);
    const Satz *spMax = Von(saetze, SP_MAX);
    ASSERT_NE(spMax, nullptr);
    SetzeTemperaturEinheit(1);
    QString nicht;
    ASSERT_EQ(Import(Ersetzt(d, *spMax, Record(spMax->zeile, spMax->adresse, SP_MAX, 150)), &nicht), 0);
    EXPECT_EQ(para(GRAD_C_F), 0);
    EXPECT_EQ(Gespeichert(SP_MAX), 100);
    EXPECT_TRUE(nicht.contains(QStringLiteral("150"))) << nicht.toStdString();
    EXPECT_TRUE(nicht.contains(QStringLiteral("-> 100"))) << nicht.toStdString();
    EXPECT_EQ(nicht.count(QLatin1Char('\n')), 0) << "one value: " << nicht.toStdString();
}

// The service import keeps the unit's unit: a degC file's factory limits
// land on a degF unit converted, and nothing the file does not carry moves.
TEST_F(Parametersatz, ServiceImportConvertsTheFilesValuesIntoTheUnitsUnit)
{
    SetzeParameterZurueck();
    vFkt_EinheitenMerken();
    put_parameter(OBERE_GRENZE_SOLLWERT, 0, 90, SPEICHERN_SOFORT, FALSE);
    const QByteArray d = Export();
    put_parameter(OBERE_GRENZE_SOLLWERT, 0, 100, SPEICHERN_SOFORT, FALSE);
    SetzeTemperaturEinheit(1);
    put_parameter(SOLLWERT1, 0, 75, SPEICHERN_SOFORT, FALSE); // 75 degF, not a service value
    ASSERT_EQ(para(OBERE_GRENZE_SOLLWERT), 212);
    stick.Schreibe("LogPara.bin", d);
    QString nicht;
    {
        QMutexLocker lock(&mutexUSB);
        ASSERT_TRUE(stick.kanal.MountStick());
        EXPECT_EQ(LeseServiceParametersatz(&nicht), 0);
        stick.kanal.UnMountStick();
    }
    CheckStackCountDelay();
    EXPECT_EQ(nicht, QString());
    EXPECT_EQ(para(GRAD_C_F), 1);
    EXPECT_EQ(Gespeichert(OBERE_GRENZE_SOLLWERT), 194) << "90 degC";
    EXPECT_EQ(Gespeichert(UNTERE_GRENZE_SOLLWERT), -22) << "-30 degC";
    EXPECT_EQ(Gespeichert(SOLLWERT1), 75);
}

// A set exported in one pressure and flow unit and imported on a unit in
// others: the unit takes the file's units, every value taken is the file's,
// and what the file does not carry (the distributor's pressure range
// CAL_PRESS_MAX, 16.0 bar at the factory, and flow range KONF_DF_FLOW_HIGH,
// 18.0 l/min) reads in the file's units, converted from what the unit held
// in its own. Written by hand: 16.0 bar is 232 psi; 18.0 l/min is 0.3 of
// the 60 l/min that 3.6 m3/h and 15.8 gal/min stand for: 1.1 m3/h and 4.7
// gal/min, whatever unit the unit held it in meanwhile: each is converted
// from the 18.0 l/min it came from (not 18.3 l/min back from 1.1 m3/h, nor
// 4.8 gal/min through it).
TEST_F(Parametersatz, ImportAcrossPressureAndFlowUnitsTakesTheFilesUnits)
{
    const T_INTEGER16 calPressMax[3] = {160, 160, 232}; // by DRUCK_EINHEITEN
    // By the unit's DURCHFLUSS_EINHEITEN, then the file's.
    const T_INTEGER16 flowHigh[4][4] = {{}, {0, 180, 11, 47}, {0, 180, 11, 47}, {0, 180, 11, 47}};
    const struct {
        T_INTEGER16 druck, fluss;
    } einheiten[] = {{1, 1}, {2, 2}, {1, 3}, {2, 1}};
    for (const auto &datei : einheiten) {
        for (const auto &geraet : einheiten) {
            if (datei.druck == geraet.druck && datei.fluss == geraet.fluss)
                continue;
            SCOPED_TRACE(QStringLiteral("file %1/%2 on unit %3/%4")
                             .arg(datei.druck)
                             .arg(datei.fluss)
                             .arg(geraet.druck)
                             .arg(geraet.fluss)
                             .toStdString());
            SetzeParameterZurueck();
            vFkt_EinheitenMerken();
            Einstellen(DRUCK_EINHEITEN, datei.druck);
            Einstellen(DURCHFLUSS_EINHEITEN, datei.fluss);
            const QByteArray d = Export();
            Einstellen(DRUCK_EINHEITEN, geraet.druck);
            Einstellen(DURCHFLUSS_EINHEITEN, geraet.fluss);

            QString nicht = QStringLiteral("unset");
            ASSERT_EQ(Import(d, &nicht), 0);
            EXPECT_EQ(nicht, QString());
            EXPECT_EQ(para(DRUCK_EINHEITEN), datei.druck);
            EXPECT_EQ(para(DURCHFLUSS_EINHEITEN), datei.fluss);
            EXPECT_EQ(Gespeichert(CAL_PRESS_MAX), calPressMax[datei.druck]);
            EXPECT_EQ(para(CAL_PRESS_MAX), calPressMax[datei.druck]);
            EXPECT_EQ(Gespeichert(KONF_DF_FLOW_HIGH), flowHigh[geraet.fluss][datei.fluss]);
            EXPECT_EQ(para(KONF_DF_FLOW_HIGH), flowHigh[geraet.fluss][datei.fluss]);
            WieInDerDatei(d);
        }
    }
}

// A set saved in German imported while the unit speaks English: the unit
// speaks German, stored and in RAM, its texts German. A set naming a
// language the unit has no texts for: the running language stays, stored
// and in RAM.
TEST_F(Parametersatz, ImportedLanguageIsTakenAsTheSettingsTakeItOrTheRunningOneStays)
{
    SetzeParameterZurueck();
    const QString nein = sFkt_DfText(T113_DIALOG_NEIN, DF_ERSTE_ZEILE);
    const QByteArray deutsch = Export();
    Einstellen(SPRACHE_WAHL, 1);
    const QString no = sFkt_DfText(T113_DIALOG_NEIN, DF_ERSTE_ZEILE);
    ASSERT_NE(no, nein) << "English texts loaded";

    ASSERT_EQ(Import(deutsch), 0);
    EXPECT_EQ(para(SPRACHE_WAHL), 0);
    EXPECT_EQ(Gespeichert(SPRACHE_WAHL), 0);
    EXPECT_EQ(sFkt_DfText(T113_DIALOG_NEIN, DF_ERSTE_ZEILE), nein);

    // Language 20: within the limits, but not in the text file.
    Einstellen(SPRACHE_WAHL, 1);
    const std::vector<Satz> saetze = Saetze(deutsch);
    const Satz *sprache = Von(saetze, SPRACHE_WAHL);
    ASSERT_NE(sprache, nullptr);
    ASSERT_EQ(Import(Ersetzt(deutsch, *sprache, Record(sprache->zeile, sprache->adresse, SPRACHE_WAHL, 20))), 0);
    EXPECT_EQ(para(SPRACHE_WAHL), 1);
    EXPECT_EQ(Gespeichert(SPRACHE_WAHL), 1);
    EXPECT_EQ(sFkt_DfText(T113_DIALOG_NEIN, DF_ERSTE_ZEILE), no);
}

// A distributor limit far below any OFF value (-30000) in a file is taken
// as OFF, the lower limit of now, and so exported again; a limit at the
// factory's OFF value (-1) stays as it is.
TEST_F(Parametersatz, DistributorLimitFarBelowOffIsTakenAsOff)
{
    SetzeParameterZurueck();
    put_parameter(GER_KONF_QVM_WQX, 0, 1, SPEICHERN_SOFORT, FALSE); // a unit with distributor 1
    load_mb_konstanten(0);
    load_mb_konstanten(0);
    const QByteArray d = Export();
    const std::vector<Satz> saetze = Saetze(d);
    const Satz *min1 = Von(saetze, ALARM_TEMP_MIN_1), *max1 = Von(saetze, ALARM_TEMP_MAX_1);
    ASSERT_NE(min1, nullptr);
    ASSERT_NE(max1, nullptr);
    ASSERT_EQ(max1->wert, -1);
    QByteArray datei = Ersetzt(d, *min1, Record(min1->zeile, min1->adresse, ALARM_TEMP_MIN_1, -30000));
    QString nicht = QStringLiteral("unset");
    ASSERT_EQ(Import(datei, &nicht), 0);
    EXPECT_EQ(nicht, QString()) << "OFF either way: nothing to name";
    const T_INTEGER16 aus = T_INTEGER16(para(TEMP_MIN) - 1);
    EXPECT_EQ(para(ALARM_TEMP_MIN_1), aus);
    EXPECT_EQ(Gespeichert(ALARM_TEMP_MIN_1), aus);
    EXPECT_EQ(para(ALARM_TEMP_MAX_1), -1);
    const std::vector<Satz> wiederSaetze = Saetze(Export());
    const Satz *wieder = Von(wiederSaetze, ALARM_TEMP_MIN_1);
    ASSERT_NE(wieder, nullptr);
    EXPECT_EQ(wieder->wert, aus);
}

} // namespace


// A unit at 30 degC imports a set saved at 86 degF, and the write steps
// are stopped after each: what a start would find (the device file, with
// the journal it replays over it) holds the stored unit and set point
// both as before or both as the set's, never 86 beside degC; in the end
// the set's.
TEST_F(Parametersatz, AnImportAcrossUnitsIsStoredWholeAtEveryWriteStep)
{
    SetzeParameterZurueck();
    vFkt_EinheitenMerken();
    Einstellen(SOLLWERT1, 30);
    SetzeTemperaturEinheit(1);
    ASSERT_EQ(para(SOLLWERT1), 86);
    const QByteArray d = Export();
    SetzeTemperaturEinheit(0);
    ASSERT_EQ(Gespeichert(SOLLWERT1), 30);
    ASSERT_EQ(Gespeichert(GRAD_C_F), 0);

    const int wGrad = int(i32Fkt_ParameterWort(GRAD_C_F, 0)), wSoll = int(i32Fkt_ParameterWort(SOLLWERT1, 0));
    const QString journal = b.root.file(QStringLiteral("/home/root/EaSammel.dat"));
    // The value word at W as a start finds it.
    const auto beimStart = [&](int w) {
        const QByteArray j = Datei(journal);
        const int i = j.indexOf(QString::asprintf("\n%05d:", w).toLatin1());
        if (i >= 0)
            return j.mid(i + 7, 6).toInt();
        const QByteArray e = Datei(EaromDateiName());
        return int(T_INTEGER16(T_UNSIGNED16(T_UNSIGNED8(e[2 * w])) | T_UNSIGNED16(T_UNSIGNED8(e[2 * w + 1])) << 8));
    };
    stick.Schreibe("LogPara.bin", d);
    ASSERT_EQ(LeseParametersatz2(nullptr), 0);
    ASSERT_TRUE(stick.Frei());
    int schritte = 0;
    for (;; ++schritte) {
        const std::pair<int, int> start{beimStart(wGrad), beimStart(wSoll)};
        EXPECT_TRUE(start == std::make_pair(0, 30) || start == std::make_pair(1, 86))
            << "after " << schritte << " write steps a start finds unit " << start.first << ", set point "
            << start.second;
        if (schritte > 200 || (i16Fkt_EAStackAnzahl() == 0 && !QFile::exists(journal)))
            break;
        main_EAStack();
    }
    EXPECT_EQ(beimStart(wGrad), 1);
    EXPECT_EQ(beimStart(wSoll), 86);
}
