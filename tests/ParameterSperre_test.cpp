// The edit lock: rules of particular parameters, the key lock at its two
// levels, remote operation, the service level; and the access codes from
// the provisioning file.

#include "Application/Anzeigen/AnzeigeFrage.h"
#include "Application/Anzeigen/ParameterSperre.h"
#include "Application/Menu.h"
#include "Application/Regler/Ablaufsteuerung.h"
#include "Application/Regler/DavozerChiller.h"
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/Formentleerung.h"
#include "Application/Regler/Konfiguration.h"
#include "Application/Regler/Parameter.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Tools/ButtonSimple.h"
#include "support/Bediener.h"
#include "support/HostRoot.h"
#include "support/ParameterUmgebung.h"
#include "support/SprachDatei.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every text a case can expect has to be listed here, because SetUp loads markers for these
// entries alone. A new expected message needs its entry too, or the comparison with Name() fails.
const eDFTexte MELDUNGEN[] = {T124_ParameterGesperrt, T222_DialogMeldungParameterAus,
                              T226_BedienungGesperttTemperaturHoch, T1199_DIALOG_Funktionen_Leckstopp,
                              T1200_DIALOG_Funktionen_Interface, T1201_DIALOG_Funktionen_Draining,
                              T1202_DIALOG_Funktionen_Optim, T1198_DIALOG_Funktionen_Freigabe,
                              T111_ParameterRemote, T114_DIALOG_OK};

// The message box F showed (answered at once), or an empty text for none.
QString Meldung(const std::function<void()> &f)
{
    // A message box blocks F in its own event loop. The timer is started before F and fires inside
    // that loop, where it reads the text and presses the right button, so that F can return.
    QString text;
    QTimer t;
    t.setSingleShot(true);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // Without an AnzeigeFrage on top the text stays empty, which the callers take as "no
        // message".
        if (auto *frage = qobject_cast<AnzeigeFrage *>(QApplication::activeModalWidget())) {
            // The text is read before the key is pressed, since the answer ends the box.
            text = frage->LabelHauptText->text();
            TippeTaste(frage->ButtonRight);
        }
    });
    t.start(0);
    f();
    // If F showed nothing, no event loop ran and the timer is still pending; stopped here, it
    // cannot answer a box that a later call opens.
    t.stop();
    return text;
}

// A marker made of the text's number, so the checks do not depend on the wording in any language.
// SetUp loads the same markers as the texts.
QString Name(eDFTexte t) { return QStringLiteral("M%1").arg(int(t)); }

class Sperre : public ::testing::Test {
protected:
    // The lock reads many globals, so each one a case may change is put back here. The table test
    // also calls this itself before every row.
    void SetUp() override
    {
        QMap<int, QString> texte;
        for (eDFTexte t : MELDUNGEN)
            texte[t] = Name(t);
        ladeTestTexte(texte);
        SetzeParameterZurueck();
        // The open menu takes part in the decision: under the service level the locks do not
        // apply, so a menu left by an earlier test would change the results.
        vFkt_MenuAufStartZustand();
        LOC_Status = 0;
        sio_remote = false;
        // The unit counts as off from here on; the rows "with unit off" rely on this and do not
        // set it themselves.
        ses_ein_flag = false;
        off_60_flag = fo_60_flag = change_flag = false;
        beinahe_leer_flag = closed_flag = false;
        start_wasserwechsel = 0;
        rz[0].optphase = 0;
    }
    void TearDown() override
    {
        sio_remote = false;
        LOC_Status = 0;
        ses_ein_flag = false;
        vFkt_ResetSprachen();
    }
    // Writes zone 0 in RAM alone and cuts the value to 16 bits; nothing is queued for the store.
    static void setze(T_INTEGER16 index, T_INTEGER32 wert) { put_parameter(index, 0, T_INTEGER16(wert), NUR_RAM, FALSE); }

    HostRoot root;
};

// One row of the table. A reason other than 0 means locked, but not always a message: the address
// under DHCP is locked with reason 5 and an empty text.
struct Fall {
    const char *name;
    std::function<void()> zustand;
    eParameterTabelle para;
    int grund;      // expected reason code
    eDFTexte text;  // expected message, T001_Leertext for none
};

TEST_F(Sperre, RulesAndKeyLockGiveTheirReasonAndMessage)
{
    // Replaces all mode bits of zone 0 instead of adding to them, so a row has exactly the options
    // it names plus KONF_DREIPUNKT.
    auto konfig = [](T_UNSIGNED32 bits) { rz[0].status_betriebsart = KONF_DREIPUNKT | bits; };
    const Fall faelle[] = {
        {"no lock", [] {}, SOLLWERT1, 0, T001_Leertext},
        {"LOC 1 locks all", [] { LOC_Status = 1; }, SOLLWERT1, 1, T124_ParameterGesperrt},
        {"LOC 2 passes class bit 0x2", [] { LOC_Status = 2; }, SOLLWERT1, 0, T001_Leertext},
        {"LOC 2 locks LOC itself", [] { LOC_Status = 2; }, LOC, 1, T124_ParameterGesperrt},
        {"optimisation locks set point", [] { rz[0].optphase = 2; }, SOLLWERT2, 1, T124_ParameterGesperrt},
        {"leak-stop not released", [] { setze(EN_LEAKSTOP, 0); }, LECKSTOP_BETRIEB, 10,
         T1198_DIALOG_Funktionen_Freigabe},
        {"leak-stop too hot",
         [] {
             // Leak-stop must be released first, otherwise reason 10 of the row above would come
             // instead of 6.
             setze(EN_LEAKSTOP, 1);
             setze(KONF_OEL_WASSER_KAELTE, 0);
             setze(SYSTEM_CLOSED, 80);
             // 95 lies above the 80 set in SYSTEM_CLOSED, and this is what makes it too hot.
             setze(ISTWERT_DRUCKREG_IN_GRAD_CELSIUS, 95);
         },
         LECKSTOP_BETRIEB, 6, T1199_DIALOG_Funktionen_Leckstopp},
        {"safety valve days off", [] { setze(DAYS_SAFTYVALVE, 0); }, NEXT_SERVICE_SAFETYVALVE, 2,
         T222_DialogMeldungParameterAus},
        {"no interface hardware", [&] { konfig(KONF_TEMPERIERGERAET); }, SIO_REMOTE_STATUS, 7,
         T1200_DIALOG_Funktionen_Interface},
        {"interface present", [&] { konfig(KONF_SCHNITTSTELLE); setze(SIO_PROTOKOLL, 1); }, SIO_REMOTE_STATUS, 0,
         T001_Leertext},
        {"tank almost empty", [] { beinahe_leer_flag = true; }, NIVEAU_STATUS, 1, T124_ParameterGesperrt},
        {"emptying at lock level 2", [] { LOC_Status = 2; }, CHANGE_STATUS, 1, T124_ParameterGesperrt},
        {"emptying not released", [] { setze(EN_DRAINING, 0); }, CHANGE_STATUS, 10, T1198_DIALOG_Funktionen_Freigabe},
        {"emptying time off",
         [] {
             setze(EN_DRAINING, 1);
             // A time at its lower limit counts as switched off, hence reason 8 although emptying
             // is released.
             setze(CHANGE_TIME, get_scan_grenze(CHANGE_TIME, 0, false));
         },
         CHANGE_STATUS, 8, T1201_DIALOG_Funktionen_Draining},
        {"direct cooling locked", [] { setze(CDI_LOC, 0); }, DIRECT_STATUS, 1, T124_ParameterGesperrt},
        {"direct cooling closure shut", [] { setze(CDI_LOC, 1); closed_flag = true; }, DIRECT_STATUS, 4,
         T226_BedienungGesperttTemperaturHoch},
        {"cooling off not released", [] { setze(EN_COOL, 0); }, OFF_KONFIG, 10, T1198_DIALOG_Funktionen_Freigabe},
        {"no pump speed control", [&] { konfig(KONF_TEMPERIERGERAET); }, PUMPE_STEUERUNG_AKTIV, 10,
         T1198_DIALOG_Funktionen_Freigabe},
        {"water change not released", [] { setze(EN_WW, 0); }, WW_AKTIV, 10, T1198_DIALOG_Funktionen_Freigabe},
        {"water change off", [] { setze(EN_WW, 1); setze(WW_KONFI, 0); }, WW_AKTIV, 2, T222_DialogMeldungParameterAus},
        {"water change with unit off",
         [&] {
             // Release, setting and hardware bit are all given, so the unit being off is the one
             // condition left to refuse with reason 1.
             setze(EN_WW, 1);
             setze(WW_KONFI, 1);
             konfig(KONF_WASSERWECHSEL);
         },
         WW_AKTIV, 1, T124_ParameterGesperrt},
        {"DavOzer without input", [] { setze(KONF_EA26, 0); }, DAVOZER_AKTIV, 10, T1198_DIALOG_Funktionen_Freigabe},
        {"optimisation with unit off", [] {}, OPTIMIERUNG, 9, T1202_DIALOG_Funktionen_Optim},
        {"optimisation during cool-down", [] { ses_ein_flag = true; off_60_flag = true; }, OPTIMIERUNG, 9,
         T1202_DIALOG_Funktionen_Optim},
        {"address under DHCP", [] { setze(DHCP_STATUS, 1); }, IP_ADR_LO, 5, T001_Leertext},
        {"gateway without DHCP", [] { setze(DHCP_STATUS, 0); }, STANDARD_GATEWAY_LO, 0, T001_Leertext},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The framework resets once per test, not per row. Without this call a flag such as
        // beinahe_leer_flag or a lock level would carry over into the following rows.
        SetUp();
        f.zustand();
        EXPECT_EQ(i32Fkt_SperrGrund(f.para), f.grund);
        // Asked silently first, outside Meldung: a box opened by mistake here would have nobody to
        // answer it.
        EXPECT_EQ(ParameterGesperrt(f.para, false), f.grund != 0);
        T_BOOL ergebnis = FALSE;
        // The same question with the message flag must give the same answer and, in addition, the
        // text. The result is carried out by reference because Meldung returns the text.
        const QString gezeigt = Meldung([&] { ergebnis = ParameterGesperrt(f.para, true); });
        EXPECT_EQ(ergebnis, f.grund != 0);
        EXPECT_EQ(gezeigt, f.text == T001_Leertext ? QString() : Name(f.text));
    }
}

TEST_F(Sperre, RemoteOperationRefusesAllButItsOwnSwitchServiceLevelNothing)
{
    sio_remote = true;
    EXPECT_EQ(Meldung([] { EXPECT_TRUE(ParameterGesperrt(SOLLWERT1, true)); }), Name(T111_ParameterRemote));
    // The remote switch itself stays free, otherwise the operator could not take the unit back
    // from remote operation.
    EXPECT_EQ(Meldung([] { EXPECT_FALSE(ParameterGesperrt(SIO_REMOTE_STATUS, true)); }), QString());
    // Under protocol 1 remote operation locks the cooling-off switch like other parameters; the
    // next steps change the protocol alone to free it.
    setze(SIO_PROTOKOLL, 1);
    EXPECT_TRUE(ParameterGesperrt(OFF_KONFIG, false));
    setze(SIO_PROTOKOLL, 8); // OPC UA leaves the cooling-off switch to the operator
    // The function has to be released, since a missing release locks OFF_KONFIG with reason 10
    // whatever the protocol is.
    setze(EN_COOL, 1);
    EXPECT_FALSE(ParameterGesperrt(OFF_KONFIG, false));

    // Remote operation is still on, so the service level is checked against both locks at once:
    // the key lock at level 1 and the remote lock.
    LOC_Status = 1;
    AktMenu = &MenuServiceEbeneQzm;
    EXPECT_EQ(Meldung([] { EXPECT_FALSE(ParameterGesperrt(SOLLWERT1, true)); }), QString());
    // The special rules give way as well, not just the general key lock.
    EXPECT_FALSE(ParameterGesperrt(CHANGE_STATUS, false));
    AktMenu = &MenuWerksparameter; // the factory lists are ordinary lists
    EXPECT_TRUE(ParameterGesperrt(SOLLWERT1, false));
}

TEST_F(Sperre, WaterChangeIsRequestedOnlyWhenAllowedAndAsked)
{
    // Everything a water change needs is given here, including the running unit, so each refusal
    // below comes from the one lock that is switched on for it.
    rz[0].status_betriebsart = KONF_DREIPUNKT | KONF_TEMPERIERGERAET | KONF_WASSERWECHSEL;
    setze(EN_WW, 1);
    setze(WW_KONFI, 1);
    setze(KONF_OEL_WASSER_KAELTE, 0);
    setze(NIVEAU_STATUS, 1);
    setze(ISTWERT_INTERN, 0);
    ses_ein_flag = true;
    // ParameterGesperrt has a side effect for WW_AKTIV: asked with the message flag and not
    // refused, it sets start_wasserwechsel. A silent query, such as one for drawing a button, must
    // not start anything.
    EXPECT_FALSE(ParameterGesperrt(WW_AKTIV, false));
    EXPECT_EQ(start_wasserwechsel, 0) << "no request without the message flag";
    LOC_Status = 1;
    // Wrapped in Meldung because a refusal opens a box that has to be answered; the text itself is
    // not checked here.
    Meldung([] { EXPECT_TRUE(ParameterGesperrt(WW_AKTIV, true)); });
    EXPECT_EQ(start_wasserwechsel, 0) << "refused by the key lock";
    LOC_Status = 0;
    sio_remote = true;
    Meldung([] { EXPECT_TRUE(ParameterGesperrt(WW_AKTIV, true)); });
    // Both locks must be decided before the request is set, otherwise a refused key press would
    // still start the water change.
    EXPECT_EQ(start_wasserwechsel, 0) << "refused by remote operation";
    sio_remote = false;
    // With both locks off again, the same call passes without a box and makes the request.
    EXPECT_FALSE(ParameterGesperrt(WW_AKTIV, true));
    EXPECT_EQ(start_wasserwechsel, 1);
}

class Zugang : public ::testing::Test {
protected:
    // Puts the device number back too, which is part of what the codes are made from.
    void SetUp() override { SetzeParameterZurueck(); }
    // Owner-only rights are the default because a file readable by the group or by others is
    // ignored as a whole.
    void schreibe(const QByteArray &inhalt, QFile::Permissions rechte = QFile::ReadOwner | QFile::WriteOwner)
    {
        root.write(QStringLiteral("/home/root/zugang.conf"), inhalt);
        // Set after the write, as the file has to exist before its rights can be changed.
        QFile::setPermissions(sFkt_ZugangsDatei(), rechte);
    }
    HostRoot root;
};

// A complete, accepted file. The rows for bad files keep it and change the rights, or alter one of
// its two entries.
const QByteArray GUELTIG = "# test unit\nservice=123.45\nschluessel=ein-langer-testschluessel-0001\n";

TEST_F(Zugang, WithoutProvisioningNoLevelOpens)
{
    // -1 stands for "no code".
    EXPECT_EQ(GetHarlowCode(), -1);
    EXPECT_EQ(i32Fkt_GetSperrMasterCode(), -1);
    EXPECT_FALSE(bFkt_IstServiceCode(QStringLiteral("123.45")));
    // -1 must not match itself: without a file, GetHarlowCode() gives -1, and a plain comparison
    // would open the level to anyone entering -1.
    EXPECT_FALSE(bFkt_IstWerksCode(-1));
    EXPECT_FALSE(bFkt_IstSperrMasterCode(-1));
}

TEST_F(Zugang, CodesComeFromTheFileAndTheDeviceNumber)
{
    schreibe(GUELTIG);
    EXPECT_TRUE(bFkt_IstServiceCode(QStringLiteral("123.45")));
    // The text must match as a whole, dot included; neither a beginning of the code nor its bare
    // digits will do.
    EXPECT_FALSE(bFkt_IstServiceCode(QStringLiteral("123.4")));
    EXPECT_FALSE(bFkt_IstServiceCode(QStringLiteral("12345")));

    put_parameter(DEVICE_NR_LO, 0, 4711, NUR_RAM, FALSE);
    // Both codes come from the same key and device number, yet must differ, so that knowing one
    // does not give the other.
    const T_INTEGER32 werk = GetHarlowCode(), master = i32Fkt_GetSperrMasterCode();
    EXPECT_GE(werk, 0);
    EXPECT_LE(werk, 9999);
    EXPECT_GE(master, 0);
    EXPECT_LE(master, 9999);
    EXPECT_NE(werk, master);
    EXPECT_EQ(GetHarlowCode(), werk) << "the same device gives the same code";
    EXPECT_TRUE(bFkt_IstWerksCode(werk));
    EXPECT_TRUE(bFkt_IstSperrMasterCode(master));
    put_parameter(DEVICE_NR_LO, 0, 4712, NUR_RAM, FALSE);
    // There are 10000 possible codes, so two devices can share one. The inequality holds for the
    // numbers chosen here and may fail if they are changed.
    EXPECT_NE(GetHarlowCode(), werk) << "another device, another code";

    schreibe("service=123.45\nschluessel=ein-anderer-schluessel-00002\n");
    // Back to the first device number, so that the key is the one difference. The new file counts
    // at once, which means the codes are not kept from the earlier read.
    put_parameter(DEVICE_NR_LO, 0, 4711, NUR_RAM, FALSE);
    EXPECT_NE(GetHarlowCode(), werk) << "another key, another code";
}

TEST_F(Zugang, UnsafeOrMalformedFilesAreIgnored)
{
    // The last row gives its length of 14 explicitly, because the text starts with a zero byte and
    // would otherwise end there.
    const struct {
        const char *name;
        QByteArray inhalt;
        QFile::Permissions rechte;
    } faelle[] = {
        {"readable by others", GUELTIG, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther},
        {"readable by the group", GUELTIG, QFile::ReadOwner | QFile::ReadGroup},
        {"service code not ddd.dd", "service=1234.5\nschluessel=ein-langer-testschluessel-0001\n",
         QFile::ReadOwner | QFile::WriteOwner},
        {"short key", "service=123.45\nschluessel=kurz\n", QFile::ReadOwner | QFile::WriteOwner},
        {"no key", "service=123.45\n", QFile::ReadOwner | QFile::WriteOwner},
        {"binary noise", QByteArray("\0\xff=\n=\n\x01service", 14), QFile::ReadOwner | QFile::WriteOwner},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        schreibe(f.inhalt, f.rechte);
        EXPECT_EQ(GetHarlowCode(), -1);
        // One defect discards the whole file: with a short key the correct service code is refused
        // too, and with a malformed service code no factory code is formed from the good key.
        EXPECT_FALSE(bFkt_IstServiceCode(QStringLiteral("123.45")));
    }
}

} // namespace
