// The EtherNet/IP thread against the netX51 chip model with its EtherNet/IP
// firmware in this process (behind "/dev/spidev0.0"): the start through the
// remote interface's life cycle, the configuration on the chip, waiting for
// the scanner, cyclic exchange and FELDBUS_STATUS, explicit requests, the
// stop, and an application that ends by itself.
#include "Application/Regler/Drproto.h"
#include "Application/Regler/Drstruct.h"
#include "Application/Regler/EthernetIP/EthernetIP.h"
#include "Application/Regler/Feldbusse.h"
#include "Application/Regler/Profibus/Prozessabbild.h"
#include "Application/Regler/SioProtokolle.h"
#include "Application/Regler/SollwertAuswahl.h"
#include "NetxEthernetIP.h"
#include "support/HostRoot.h"
#include "support/NetxChip.h"
#include "support/ParameterUmgebung.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Warte(const std::function<bool()> &bedingung, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!bedingung()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

T_INTEGER32 Status()
{
    CreateFeldbusStatus();
    return para(FELDBUS_STATUS);
}

class EthernetIPThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetzeParameterZurueck();
        vProzessabbildZuruecksetzen();
        vFeldbusseZuruecksetzen();
        vFeldbusPauseSetzen([](int) {});
        vEthernetIPAnmelden();
        put_parameter(SIO_REMOTE_STATUS, 0, 1, NUR_RAM, FALSE);
    }
    void TearDown() override
    {
        put_parameter(SIO_PROTOKOLL, 0, 0, NUR_RAM, FALSE);
        vInitFeldbusse();
        EXPECT_FALSE(bFkt_EthernetIPLaeuft());
        vFeldbusPauseSetzen(nullptr);
    }
    void starten()
    {
        put_parameter(SIO_PROTOKOLL, 0, 13, NUR_RAM, FALSE);
        vInitFeldbusse();
    }
    bool konfiguriert()
    {
        return Warte([&] { return chip.befehl("packets?").find("cmd=0x2F30") != std::string::npos; });
    }

    HostRoot root;
    NetxChip chip{std::make_unique<sim::NetxEthernetIP>()};
};

} // namespace

TEST_F(EthernetIPThread, ConfiguresWaitsForTheScannerAndExchanges)
{
    starten();
    ASSERT_TRUE(konfiguriert()) << chip.befehl("packets?");
    ASSERT_TRUE(Warte([] { return Status() == 3; })) << Status(); // waiting for the scanner
    EXPECT_EQ(chip.befehl("in?"), std::string(238, '0') + "\nok\n");

    const T_INTEGER32 soll = get_scan_grenze(SOLLWERT1, 0, true) - 3;
    char aus[7];
    std::snprintf(aus, sizeof aus, "%04X81", unsigned(soll));
    chip.befehl("connect");
    chip.befehl(std::string("out ") + aus); // set point, on (bit 7 is ignored)
    ASSERT_TRUE(Warte([] { return Status() == 2; }));
    ASSERT_TRUE(Warte([&] { return para(SOLLWERT1) == soll; }));
    // The image the scanner reads, built by an exchange after the one that
    // took the set point. The thread's own buffers are not read here: it
    // writes them all the time.
    const uint64_t bisher = EipStatistik().austausche;
    ASSERT_TRUE(Warte([&] { return EipStatistik().austausche >= bisher + 2; }));
    const std::string in = chip.befehl("in?");
    ASSERT_EQ(in.size(), 2 * sizeof(sEIPBuf::EIP_sndbuf) + 4) << in;
    std::vector<int> bild;
    for (size_t i = 0; i < sizeof(sEIPBuf::EIP_sndbuf); ++i)
        bild.push_back(std::stoi(in.substr(2 * i, 2), nullptr, 16));
    const auto wort = [&](int i) { return T_INTEGER16(bild[i] << 8 | bild[i + 1]); };
    EXPECT_EQ(bild[0], 0) << "set point taken";
    EXPECT_EQ(wort(1), IstWertFuerProfibus.load());
    const eParameterTabelle werte[] = {ISTWERT_RUECKLAUF, ISTWERT_DURCHFLUSS, ISTWERT_DRUCK_VL, LEISTUNG_ISTWERT,
                                       ISTWERT_FILM};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(wort(3 + 2 * i), para(werte[i])) << werte[i];
    EXPECT_EQ(bild[16] & 0x04, 0) << "bit 7 of the scanner's byte 2 is no bus sensor here";
    for (int i : {17, 18, 19, 20, 21, 22, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118})
        EXPECT_EQ(bild[i], 0) << i;

    // An explicit read of the set point and a write of it in RAM.
    char erwartetLesen[64];
    std::snprintf(erwartetLesen, sizeof erwartetLesen, "grc=0x00 len=3 data=%04X%02X\nok\n", unsigned(soll),
                  unsigned(i8Fkt_GetScanExp(SOLLWERT1)));
    EXPECT_EQ(chip.befehl("cl3 0x0e 0x0f 33 5"), erwartetLesen);
    EXPECT_EQ(chip.befehl("cl3 0x0e 0x0f 3 5"), "grc=0x05 len=0 data=\nok\n");

    chip.befehl("disconnect");
    EXPECT_TRUE(Warte([] { return Status() == 3; }));
    EXPECT_TRUE(bFkt_EthernetIPLaeuft());
}

TEST_F(EthernetIPThread, ResetDeletesAndConfiguresAgain)
{
    starten();
    ASSERT_TRUE(konfiguriert());
    chip.befehl("reset 1");
    ASSERT_TRUE(Warte([&] {
        const std::string p = chip.befehl("packets?");
        return std::count(p.begin(), p.end(), '\n') >= 8 + 2 + 7 + 1 &&
               p.rfind("cmd=0x2F30") > p.find("cmd=0x1A25");
    })) << chip.befehl("packets?");
    const std::string p = chip.befehl("packets?");
    EXPECT_LT(p.find("cmd=0x2F14"), p.find("cmd=0x1A25"));
}

TEST_F(EthernetIPThread, RefusedConfigurationEndsTheApplicationAsAHardwareError)
{
    chip.befehl("fail 0x3612 0xC0000001");
    starten();
    ASSERT_TRUE(Warte([] { return !bFkt_EthernetIPLaeuft(); }));
    EXPECT_EQ(fRunning.load(), 1);
    EXPECT_EQ(NetX_BusState.load(), 0xC0000001u);
    EXPECT_EQ(Status(), 1);
    const std::string p = chip.befehl("packets?");
    EXPECT_EQ(p.find("cmd=0x2F80"), std::string::npos); // nothing after the set
    EXPECT_NE(p.find("cmd=0x3612"), std::string::npos);

    // The same selection again starts nothing until the interface stopped.
    vInitFeldbusse();
    EXPECT_FALSE(bFkt_EthernetIPLaeuft());
    put_parameter(SIO_PROTOKOLL, 0, 0, NUR_RAM, FALSE);
    vInitFeldbusse();
    EXPECT_EQ(Status(), 0);
    chip.befehl("fail 0x3612 0");
    starten();
    EXPECT_TRUE(konfiguriert());
}
