// The IO-board simulator: frames, board answers, plant, faults, EEPROM,
// console and the unit-sim command on pseudo-terminals.

#include "BusFrame.h"
#include "Plant.h"
#include "SensorSignal.h"
#include "SimConsole.h"
#include "Simulator.h"
#include "support/Verbinden.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

using namespace sim;

namespace {

// Builds one encoded request as raw bytes. Arguments left out go into the frame as 0, outWord and
// outErw included, so a frame that names no outputs carries all output bits off. The encoded frame
// is 17 bytes long, with the card at index 10 and the command at index 11, which other tests rely
// on.
std::vector<uint8_t> request(uint8_t card, uint8_t command, uint16_t value = 0, uint8_t writeByte = 0,
    uint16_t outWord = 0, uint8_t outErw = 0)
{
    Request r;
    r.card = card;
    r.command = command;
    r.value = value;
    r.writeByte = writeByte;
    r.outWord = outWord;
    r.outWordErw = outErw;
    return encodeRequest(r);
}

// Sends one request and hands back the decoded reply. It is meant for cards that should answer: a
// reply that does not decode is recorded as a failure, yet the test goes on with a default Reply,
// because a function that returns a value cannot use ASSERT. The extension word cannot be passed
// here and goes out as 0.
Reply ask(Simulator &s, int port, uint8_t card, uint8_t command, uint16_t value = 0, uint8_t writeByte = 0,
    uint16_t outWord = 0)
{
    const auto f = request(card, command, value, writeByte, outWord);
    const auto bytes = s.handleRequest(port, f.data(), f.size());
    Reply r;
    EXPECT_TRUE(decodeReply(bytes.data(), bytes.size(), r)) << "card " << int(card) << " cmd " << int(command);
    return r;
}

// Tells whether a request gets any reply bytes at all, without decoding them. Tests use it where
// silence is a valid result, which ask would report as a failure.
bool answers(Simulator &s, int port, const std::vector<uint8_t> &f)
{
    return !s.handleRequest(port, f.data(), f.size()).empty();
}

// Runs the bus as the unit does: one request every 10 ms carrying OUTWORD,
// for SECONDS of simulated time.
void run(Simulator &s, double seconds, uint16_t outWord)
{
    // Adding 0.5 before the cast rounds to the nearest tick instead of cutting off. For example
    // 0.29 x 100 is 28.999... in floating point and would give 28 ticks; with the 0.5 it gives 29.
    const int ticks = static_cast<int>(seconds * 100.0 + 0.5);
    // Card 1 does not reply on this bus, but its request still carries the output word to the
    // plant. The frame is the same for every tick, so it is built once.
    const auto f = request(1, 0x10, 0, 0, outWord);
    for (int i = 0; i < ticks; ++i) {
        // The request comes before the step, so the plant already moves with these outputs in the
        // first 10 ms. Repeating it on each tick also keeps the boards' watchdog from dropping the
        // outputs.
        s.handleRequest(0, f.data(), f.size());
        s.step(0.01);
    }
}

// Reads the water temperature the way the unit does: value1 of the base board's 0x10 reply,
// converted on the wide Pt100 range. No simulated time passes, but the request carries an output
// word of 0, so call it between runs, where the next run sends its own outputs.
double waterReading(Simulator &s)
{
    return temperatureFromRaw(TempSensor::Pt100Wide, ask(s, 0, 0, 0x10).value1);
}

} // namespace

// The check string gives one known result for this CRC, so a wrong polynomial, start value or bit
// order would each show up here.
TEST(SimFrame, Crc16ModbusOfCheckString)
{
    const char *text = "123456789";
    EXPECT_EQ(0x4B37, crc16Modbus(reinterpret_cast<const uint8_t *>(text), 9));
}

// Pins the 16 reply bytes one by one. 1.0f is 0x3F800000 and goes out as 00 00 80 3F, -2.0f is
// 0xC0000000 and goes out as 00 00 00 C0, while the word 0x1234 goes out high byte first as 12 34.
// The CRC covers the first 14 bytes and follows low byte first.
TEST(SimFrame, ReplyLayoutIsLittleEndianFloatsAndBigEndianWord)
{
    Reply r;
    r.card = 8;
    r.command = 0x58;
    r.value1 = 1.0f;
    r.value2 = -2.0f;
    r.status = 0x21;
    r.word = 0x1234;
    const auto f = encodeReply(r);
    ASSERT_EQ(16u, f.size());
    const std::vector<uint8_t> head = {8, 0x70, 0x58, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x21, 0x12, 0x34};
    EXPECT_EQ(head, std::vector<uint8_t>(f.begin(), f.begin() + 14));
    const uint16_t crc = crc16Modbus(f.data(), 14);
    EXPECT_EQ(crc & 0xFF, f[14]);
    EXPECT_EQ(crc >> 8, f[15]);
}

TEST(SimFrame, FramerFindsFramesAfterNoiseAndDropsStalePartials)
{
    // The framer is given a 5 ms limit for gaps. Feeding at 0.0 and then at 0.030 lies well beyond
    // it, which is what makes the partial frame stale.
    RequestFramer framer(0.005);
    const auto f = request(0, 0x10, 0x1001);
    // One call gets 3 junk bytes, a complete 17-byte frame and the first 5 bytes of another.
    // Exactly one frame may come out, and it must equal the original byte for byte.
    std::vector<uint8_t> noisy = {0x55, 0x00, 0x70};
    noisy.insert(noisy.end(), f.begin(), f.end());
    noisy.insert(noisy.end(), f.begin(), f.begin() + 5);
    const auto frames = framer.feed(noisy.data(), noisy.size(), 0.0);
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(f, frames[0]);
    // The rest of the second frame arrives 30 ms later: the partial frame
    // was stale and is dropped, the complete one after it is found.
    std::vector<uint8_t> late(f.begin() + 5, f.end());
    late.insert(late.end(), f.begin(), f.end());
    EXPECT_EQ(1u, framer.feed(late.data(), late.size(), 0.030).size());
    // The 12 leftover bytes of the broken second frame must not stay in the buffer either, or they
    // would stand in front of the next request.
    EXPECT_EQ(0u, framer.pending());
}

TEST(SimSensor, RawValuesGiveThePlantTemperatureBack)
{
    // The unit's own example: raw 0.5 on a Pt100 -30..400 channel is 61 degC.
    EXPECT_NEAR(61.0, temperatureFromRaw(TempSensor::Pt100Wide, 0.5), 0.5);
    // Each sensor kind with the temperature range over which its conversion has to be reversible.
    struct Case {
        TempSensor sensor;
        double lo, hi;
    } cases[] = {{TempSensor::Pt100Wide, -30, 400}, {TempSensor::Pt100Narrow, -30, 200},
        {TempSensor::TcJ, -10, 400}, {TempSensor::TcL, -10, 400}, {TempSensor::TcK, -10, 400}};
    for (const auto &c : cases) {
        // Steps of 7.3 K land mostly between whole degrees. From -30 to 400 that makes 59 points,
        // the last at 393.4.
        for (double t = c.lo; t <= c.hi; t += 7.3) {
            // Converts to raw and back. Both directions get the same third argument, 31.0; with
            // different values the round trip would not close for a sensor whose conversion
            // depends on it.
            const double raw = rawFromTemperature(c.sensor, t, 31.0);
            EXPECT_NEAR(t, temperatureFromRaw(c.sensor, raw, 31.0), 0.01) << int(c.sensor) << " at " << t;
        }
    }
    // A transmitter for 0..10 on 4..20 mA, read by an input with 20 mA full scale. The value 0
    // gives 4 / 20 = 0.2, and 5 gives 12 / 20 = 0.6.
    AnalogSignal current{0.0, 10.0, 4.0, 20.0, 20.0};
    EXPECT_DOUBLE_EQ(0.2, current.raw(0.0));
    EXPECT_DOUBLE_EQ(0.6, current.raw(5.0));
}

TEST(SimBus, AnswersOnlyValidRequestsToFittedBoardsOnTheirPort)
{
    Simulator s;
    auto bad = request(0, 0x10);
    // Flipping all bits of byte 15 is certain to change it. It is one of the last two bytes, so
    // the frame keeps its length and contents and fails on the checksum alone.
    bad[15] ^= 0xFF;
    auto badMarker = request(0, 0x10);
    badMarker[1] = 0x71;
    const auto good = request(0, 0x10);
    const std::vector<uint8_t> shortFrame(good.begin(), good.end() - 1);
    // One frame, the port it arrives on and whether a reply is due. The list pairs good and
    // damaged frames, and cards on their own and on the other port, on one simulator with default
    // settings.
    struct Case {
        const char *what;
        int port;
        std::vector<uint8_t> frame;
        bool reply;
    } cases[] = {
        {"base board", 0, good, true},
        {"base board on the distributor port", 1, good, false},
        {"bad CRC", 0, bad, false},
        {"bad marker", 0, badMarker, false},
        {"short frame", 0, shortFrame, false},
        {"card 1", 0, request(1, 0x10), false},
        {"card 5", 0, request(5, 0x30), false},
        {"diagnosis board", 0, request(4, 0x30), true},
        {"card 8 on its port", 0, request(8, 0x50), true},
        {"card 8 on the other port", 1, request(8, 0x50), false},
        {"card 9 on its port", 1, request(9, 0x50), true},
        {"card 9 on the other port", 0, request(9, 0x50), false},
        {"idle distributor slot", 0, request(8, 0x00), true},
    };
    for (const auto &c : cases) {
        const auto reply = s.handleRequest(c.port, c.frame.data(), c.frame.size());
        EXPECT_EQ(c.reply, !reply.empty()) << c.what;
        if (!reply.empty()) {
            Reply r;
            ASSERT_TRUE(decodeReply(reply.data(), reply.size(), r)) << c.what;
            // A reply has to name the card and command it answers, taken from bytes 10 and 11 of
            // the request.
            EXPECT_EQ(c.frame[10], r.card) << c.what;
            EXPECT_EQ(c.frame[11], r.command) << c.what;
        }
    }

    // The port of each distributor board and the presence of the diagnosis board come from the
    // settings, so card 8 must move to port 1, card 9 to port 0, and card 4 must fall silent.
    BoardSettings swapped;
    swapped.wv1Port = 1;
    swapped.wv2Port = 0;
    swapped.diagnosisBoard = 0;
    Simulator t(swapped);
    EXPECT_TRUE(answers(t, 1, request(8, 0x50)));
    EXPECT_FALSE(answers(t, 0, request(8, 0x50)));
    EXPECT_TRUE(answers(t, 0, request(9, 0x50)));
    EXPECT_FALSE(answers(t, 0, request(4, 0x30)));
}

// The word field of a reply means something different for each command: the module id, a software
// version, input bits, or the terminal temperature in hundredths of a degree. 3000 is therefore
// 30.00 degC, and the tolerance of 200 is 2 K.
TEST(SimBus, BaseBoardWordsFollowTheCommand)
{
    BoardSettings b;
    b.baseModuleId = 5;
    b.baseSwVersion = 231;
    b.diagnosisSwVersion = 118;
    Simulator s(b);
    EXPECT_EQ(5, ask(s, 0, 0, 0x21).word);
    EXPECT_EQ(231, ask(s, 0, 0, 0x22).word);
    EXPECT_EQ(118, ask(s, 0, 4, 0x42).word);
    EXPECT_EQ(0x0003, ask(s, 0, 4, 0x30).word & 0x0003);
    EXPECT_NEAR(3000, ask(s, 0, 0, 0x20).word, 200); // terminal block about 30 degC
    // Tank at 7 of 10 l: lower and middle float switches wet, upper dry;
    // motor protection closed, limiter not tripped.
    const uint16_t in = ask(s, 0, 0, 0x10).word;
    // The mask picks out the bits under test and ignores the rest of the input word. Of the float
    // switches 0x0002 is the lower, 0x4000 the middle and 0x0004 the upper, so a half-full tank
    // sets the first two. 0x0010 would mean a tripped limiter.
    EXPECT_EQ(0x4000 | 0x0002 | 0x0020 | 0x0040, in & (0x4000 | 0x0004 | 0x0002 | 0x0010 | 0x0020 | 0x0040));
}

// The unit's factory calibration of each analog channel, restated from its
// parameters' initial values: what the unit makes of a raw value R (the
// input's full scale 1.0), before its display rounding.
double FabrikLesung(int ch, double r)
{
    // Restates the unit's arithmetic apart from the simulator, so a scaling error there cannot
    // cancel itself out. For channel 5 a raw value of 0.3184 gives 20 + 268.4 / 300 x 380 = 360
    // tenths, or 36.0 l/min. A channel not listed returns 0.
    switch (ch) {
    case 5: // FLOW_INPUT 2, KONF_DF_0_10V_LOW/HIGH 50/350, KONF_DF_GRENZE_LOW/HIGH 20/400 (0.1 l/min)
        return std::clamp(20.0 + (r * 1000.0 - 50.0) / 300.0 * 380.0, 20.0, 400.0) / 10.0;
    case 6: return (r * 1000.0 - 50.0) / 300.0 * 100.0; // KONF_TEMP_0_10V_LOW/HIGH 50/350, degC
    case 7: return r * 25.0;                              // IN_PRESS 2, CAL_PRESS_VL 25.0 bar
    case 8: return r * 10.0;                              // CAL_PRESS_VESSEL 10.0 bar
    case 9: return r * 100.0;                             // ANALOG_IN_04_20MA_02_10V 0 (0-20 mA), 0..100
    case 13: return (r * 1000.0 - 50.0) / 400.0 * 6.0;   // KF_DIFFPR_0/HIGH 50/450, DIFFPR_MAX 6.0 bar
    case 14: return (r * 1000.0 - 50.0) / 300.0 * 10.0;  // DRUCK_FUELL_LOW/HIGH 50/350, CAL_PR_FILL 10.0 bar
    default: return 0.0;
    }
}

TEST(SimBoards, AnalogChannelsSpeakWhatTheUnitsFactoryCalibrationReads)
{
    // wert and liest differ where the unit's reading is clamped. On channel 5 a flow of 0 puts out
    // 0.5 V, which reads as the lower limit of 2.0 l/min; 60 l/min puts out 5.079 V, which works
    // out at 60 but is cut to 40.0.
    struct Fall {
        int ch;
        double wert;  // engineering value held on the channel
        double liest; // what the factory-calibrated unit reads
        double signal; // volts or milliamperes on the board's input
    } faelle[] = {
        {5, 36.0, 36.0, 3.184}, {5, 0.0, 2.0, 0.5}, {5, 60.0, 40.0, 5.079}, {6, 50.0, 50.0, 2.0},
        {7, 3.0, 3.0, 1.2},     {8, 1.5, 1.5, 1.5}, {9, 40.0, 40.0, 8.0},   {13, 3.0, 3.0, 2.5},
        {13, 0.0, 0.0, 0.5},    {14, 4.0, 4.0, 1.7},
    };
    // Each case gets a new simulator, so a value held on one channel cannot carry over into the
    // next case.
    for (const Fall &f : faelle) {
        Simulator s;
        ASSERT_TRUE(s.setChannel(f.ch, f.wert));
        const double r = s.rawValue(f.ch);
        EXPECT_NEAR(f.liest, FabrikLesung(f.ch, r), 0.01) << "channel " << f.ch << " at " << f.wert;
        // Turns the raw fraction back into the electrical signal: full scale is 20 mA on a current
        // input and 10 V otherwise. Channel 9 at 40 has raw 0.4 and so 8.0 mA.
        EXPECT_NEAR(f.signal, r * (s.signal(f.ch) == Simulator::Signal::Current ? 20.0 : 10.0), 0.001)
            << "channel " << f.ch << " at " << f.wert;
    }

    // Other transmitters through the settings, and the input kind the unit
    // configures: a 4-20 mA flow-line pressure sensor over 0..10 bar.
    Simulator s;
    std::string fehler;
    PlantParameters plant;
    ASSERT_TRUE(setSimParameter(plant, s.settings(), "press_vl_hi", 10.0, &fehler)) << fehler;
    // A lower end of 21 mA is refused. The settings keep their earlier value, which the 0.6
    // further down depends on.
    EXPECT_FALSE(setSimParameter(plant, s.settings(), "press_vl_lo_ma", 21.0, &fehler));
    ASSERT_TRUE(s.setChannel(7, 5.0));
    EXPECT_DOUBLE_EQ(0.5, s.rawValue(7));
    // The held pressure of 5 bar stays the same; this request changes just the kind of signal.
    // Before it, 5 of 10 bar is 5 V of 10, raw 0.5. After it, the same pressure is sent as 4 + 0.5
    // x 16 = 12 mA.
    ask(s, 0, 0, 0x10, 0x1001); // input 0x10 (channel 7): current
    EXPECT_EQ(Simulator::Signal::Current, s.signal(7));
    EXPECT_DOUBLE_EQ(0.6, s.rawValue(7)); // 12 mA of 20
}

TEST(SimPlant, HeatingRaisesAndCoolingLowersTheWaterTemperature)
{
    Plant p;
    PlantOutputs heat;
    heat.outWord = out::Pump | out::MainContactor | out::Heater1 | out::Heater2;
    p.setOutputs(heat);
    p.step(600.0);
    // 9 kW into water and a 200 kg mould for 10 min: tens of kelvin, and the
    // mould lags behind the water.
    EXPECT_GT(p.waterTemp(), 50.0);
    EXPECT_LT(p.waterTemp(), 110.0);
    EXPECT_GT(p.mouldTemp(), 30.0);
    EXPECT_LT(p.mouldTemp(), p.waterTemp());
    EXPECT_NEAR(p.waterTemp(), p.reading(Quantity::WaterTemp), 1.0);
    EXPECT_NEAR(PlantParameters().pumpMaxLpm, p.flowLpm(), 1.0);

    // Without the main contactor the stages give no heat.
    Plant q;
    PlantOutputs noContactor = heat;
    noContactor.outWord &= ~out::MainContactor;
    q.setOutputs(noContactor);
    q.step(600.0);
    EXPECT_LT(q.waterTemp(), 30.0);

    // The cooling phase carries on with the heated plant. Its output word has neither contactor
    // nor heater bits, so the temperature falls by the cooling valve alone, and the cooling
    // water's own temperature is the floor it cannot pass.
    const double hot = p.waterTemp();
    PlantOutputs cool;
    cool.outWord = out::Pump | out::Cooling1;
    p.setOutputs(cool);
    p.step(300.0);
    EXPECT_LT(p.waterTemp(), hot - 20.0);
    EXPECT_GT(p.waterTemp(), p.parameters().coolingWaterC);
    EXPECT_GT(p.reading(Quantity::CoolingOutTemp), p.parameters().coolingWaterC + 1.0);
}

// The heat path between heater and sensor, against the single-lump plant.
namespace {

// Plant parameters for exact comparisons: sensor noise is off, since tolerances of 0.01 K would
// not hold with it. lumped selects the single-lump plant, where the heater element and the flow
// line add no storage or delay of their own; the switch is a double like the other parameters.
PlantParameters quiet(bool lumped)
{
    PlantParameters p;
    p.noiseC = 0.0;
    p.heatPath.lumped = lumped ? 1.0 : 0.0;
    return p;
}

// Outputs with the pump and main contactor on in either case. Passing false takes away just the
// heater stages, so the water keeps circulating after a switch-off. pumpAnalog is in per mille,
// and 0 stands for full speed.
PlantOutputs heating(bool heaters, int pumpAnalog = 0)
{
    PlantOutputs o;
    o.outWord = out::Pump | out::MainContactor | (heaters ? out::Heater1 | out::Heater2 : 0);
    o.pumpAnalog = pumpAnalog;
    return o;
}

} // namespace

TEST(SimPlant, HeaterElementStoresHeatAndGivesItToTheWaterAfterSwitchOff)
{
    // Water alone (no mould, losses or pump heat), so the element's heat
    // shows whole: after the switch-off element and water end at their
    // common temperature.
    for (const bool lumped : {false, true}) {
        PlantParameters q = quiet(lumped);
        // With mould, losses and pump heat at zero, the heater is the one source and the water the
        // one sink. The energy balance below holds only under this condition.
        q.mouldUaWk = q.lossWk = q.pumpKw = 0.0;
        Plant p(q);
        p.setTemperatures(40.0, 40.0);
        p.setOutputs(heating(true));
        p.step(120.0);
        // How far the element runs above the water. Once it has settled this is 25.7 K less about
        // 1.1 K, so roughly 24.6 K; in the lumped plant the element has no temperature of its own
        // and the difference is 0.
        const double ueber = p.elementTemp() - p.waterTemp();
        // 9 kW through 350 W/K is 25.7 K, less what the rising water takes
        // back (2500 J/K x 0.16 K/s / 350 W/K).
        EXPECT_NEAR(ueber, lumped ? 0.0 : 9000.0 / 350.0 - 2500.0 * 0.16 / 350.0, 0.2) << lumped;
        // Heat capacity of all the water in J/K, tank included, because the tank warms along with
        // the circuit.
        const double wasser = (q.waterVolumeL + p.tankLitres()) * 4186.0;
        const double element = lumped ? 0.0 : q.heatPath.elementHeatJk;
        const double aus = p.waterTemp();
        p.setOutputs(heating(false));
        // The element gives its heat away with a time constant of about 2500 / 350 = 7 s, so 60 s
        // leaves less than 0.01 K between element and water.
        p.step(60.0);
        // The element's excess heat spreads over water and element together. 9 kW raising the
        // water by 0.16 K/s means about 56000 J/K in total, so the water still climbs by roughly
        // 2500 x 24.6 / 56000 = 1.1 K after the heaters are off. The lumped plant stores nothing
        // and must stay level.
        EXPECT_NEAR(p.waterTemp() - aus, element * ueber / (wasser + element), 0.01) << lumped;
        EXPECT_NEAR(p.elementTemp(), p.waterTemp(), 0.01) << lumped;
    }
}

TEST(SimPlant, SensorTrailsTheWaterByFlowLineWellAndItsOwnLag)
{
    // The expected lags are sums: 1.5 + 8 + 2 = 11.5 s at full speed and 3 + 8 + 2 = 13 s at half
    // speed, as the line takes twice as long to pass. The lumped plant keeps just the 2 s of the
    // sensor.
    struct Fall {
        bool lumped;
        int pumpAnalog; // per mille, 0 = full speed (36 l/min)
        double lagS;    // time the reading trails the rising water
    };
    // 0.9 l of flow line (1.5 s at 36 l/min, 3 s at 18 l/min), 8 s well,
    // 2 s sensor.
    for (const Fall &f : {Fall{true, 0, 2.0}, Fall{false, 0, 11.5}, Fall{false, 500, 13.0}}) {
        Plant p(quiet(f.lumped));
        p.setTemperatures(30.0, 30.0);
        p.setOutputs(heating(true, f.pumpAnalog));
        // The long first step lets the delays settle, so that the reading climbs in parallel with
        // the water. The rate is then taken over the last 10 s.
        p.step(290.0);
        const double before = p.waterTemp();
        p.step(10.0);
        const double rate = (p.waterTemp() - before) / 10.0;
        // The lag is the temperature gap divided by the rate, so a rate near zero would make it
        // meaningless. On a rise of 0.1 K/s, for example, a gap of 1.15 K is a lag of 11.5 s.
        ASSERT_GT(rate, 0.02);
        EXPECT_NEAR((p.waterTemp() - p.reading(Quantity::WaterTemp)) / rate, f.lagS, 0.5) << f.lumped << " "
                                                                                            << f.pumpAnalog;
    }

    // Without flow the sensors keep seeing the water that stands in the line.
    Plant p(quiet(false));
    p.setTemperatures(30.0, 30.0);
    PlantOutputs still = heating(true);
    still.outWord &= ~out::Pump;
    p.setOutputs(still);
    p.step(60.0);
    EXPECT_GT(p.waterTemp(), 35.0);
    EXPECT_NEAR(p.reading(Quantity::WaterTemp), 30.0, 0.01);
    EXPECT_NEAR(p.reading(Quantity::FlowLineTemp), 30.0, 0.01);
}

TEST(SimPlant, HeatPathKeysAreTakenAndCheckedLikeTheOthers)
{
    PlantParameters p;
    std::vector<std::string> errors;
    // One bad line makes the whole call return false, but the good lines before and after it still
    // take effect, and the refused key keeps its default.
    EXPECT_FALSE(parsePlantConfig("well_lag_s = 3\nlumped_plant = 2\nflow_line_volume_l = 0.5\n", p, &errors));
    EXPECT_EQ(3.0, p.heatPath.wellLagS);
    EXPECT_EQ(0.5, p.heatPath.flowLineVolumeL);
    EXPECT_EQ(0.0, p.heatPath.lumped);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("line 2: lumped_plant must lie in 0..1", errors[0]);
    double v = 0;
    ASSERT_TRUE(getPlantParameter(p, "element_heat_j_per_k", &v));
    EXPECT_EQ(2500.0, v);
}

TEST(SimPlant, TankFollowsFillingDrainingAndStuckValves)
{
    Plant p;
    PlantOutputs fill;
    fill.outWord = out::Filling;
    p.setOutputs(fill);
    // The tank starts at 7 l, below the upper float switch. Filling to 9 l has to switch it on.
    EXPECT_FALSE(p.floatHigh());
    p.step(20.0); // 6 l/min: 2 l
    EXPECT_NEAR(9.0, p.tankLitres(), 0.01);
    EXPECT_TRUE(p.floatHigh());

    // The filling output stays on while the valve is stuck closed, so an unchanged level shows
    // that the fault overrides the output.
    p.faults().valves[static_cast<size_t>(Valve::Filling)] = Stuck::Closed;
    p.step(20.0);
    EXPECT_NEAR(9.0, p.tankLitres(), 0.01);

    PlantOutputs drain;
    drain.outWord = out::Emptying;
    p.setOutputs(drain);
    p.step(120.0); // 4 l/min: 8 l
    EXPECT_NEAR(1.0, p.tankLitres(), 0.01);
    EXPECT_FALSE(p.floatLow());
}

// The water and air side: with all outputs off the defaults read as they
// did before it existed; an empty unit reads 0 bar.
TEST(SimPlant, DefaultsKeepTheIdleReadingsAndAnEmptyUnitReadsZero)
{
    Plant p;
    p.step(60.0);
    const PlantParameters &d = p.parameters();
    EXPECT_DOUBLE_EQ(d.staticBar, p.reading(Quantity::VesselPressure));
    EXPECT_DOUBLE_EQ(d.staticBar, p.reading(Quantity::FlowLinePressure));
    EXPECT_DOUBLE_EQ(d.mainsBar, p.reading(Quantity::FillPressure));
    EXPECT_DOUBLE_EQ(d.coolingWaterDiffBar, p.reading(Quantity::CoolingDiffPressure));
    EXPECT_NEAR(d.coolingWaterC, p.reading(Quantity::CoolingInTemp), 0.1);
    EXPECT_DOUBLE_EQ(d.tankStartL, p.tankLitres());
    // By default the circuit starts full. Tests that need an empty unit therefore have to set
    // circuitStartL to 0 as well as tankStartL.
    EXPECT_DOUBLE_EQ(d.circuitVolumeL, p.circuitLitres());

    PlantParameters leer;
    leer.tankStartL = 0.0;
    leer.circuitStartL = 0.0;
    Plant e(leer);
    e.step(60.0);
    EXPECT_DOUBLE_EQ(0.0, e.reading(Quantity::VesselPressure));
    EXPECT_DOUBLE_EQ(0.0, e.reading(Quantity::FlowLinePressure));
}

// A closed system's vessel rises with water from the filling valve and with
// compressed air through the emptying valve; 0x100 vents it; the stuck
// faults act as the valves would.
TEST(SimPlant, ClosedVesselRisesWithWaterAndAirAndTheClosureValveVentsIt)
{
    PlantParameters leer;
    leer.tankStartL = 0.0;
    leer.circuitStartL = 0.0;
    auto vessel = [](Plant &p) { return p.reading(Quantity::VesselPressure); };
    // One fault slot per case. Cases that need no fault name Cooling2 with Stuck::No, which
    // changes nothing. rises tells whether the vessel must show pressure at the end or stay at
    // exactly 0.
    const struct {
        const char *name;
        uint16_t outWord;
        Valve stuck;
        Stuck how;
        bool air;
        bool rises;
    } cases[] = {
        {"filling valve, system closed", out::Filling, Valve::Cooling2, Stuck::No, false, true},
        {"filling valve, system open", out::Filling | out::SystemClosure, Valve::Cooling2, Stuck::No, false, false},
        {"filling valve stuck open", 0, Valve::Filling, Stuck::Open, false, true},
        {"filling valve stuck open, closure stuck open", 0, Valve::Filling, Stuck::Open, false, false},
        {"emptying valve with air", out::Emptying, Valve::Cooling2, Stuck::No, true, true},
        {"emptying valve without air", out::Emptying, Valve::Cooling2, Stuck::No, false, false},
        {"emptying valve stuck open with air", 0, Valve::Emptying, Stuck::Open, true, true},
        {"air, emptying valve stuck closed", out::Emptying, Valve::Emptying, Stuck::Closed, true, false},
        {"nothing", 0, Valve::Cooling2, Stuck::No, true, false},
    };
    for (const auto &c : cases) {
        Plant p(leer);
        p.faults().valves[static_cast<size_t>(c.stuck)] = c.how;
        // A row has room for one stuck valve, so the second fault of the closure case is switched
        // on by its name. Changing that text would leave the closure valve working, the vessel
        // would rise, and the case would fail.
        if (std::string(c.name).find("closure stuck") != std::string::npos)
            p.faults().valves[static_cast<size_t>(Valve::SystemClosure)] = Stuck::Open;
        p.connectCompressedAir(c.air);
        PlantOutputs o;
        o.outWord = c.outWord;
        p.setOutputs(o);
        // At 6 l/min, 30 s brings in 3 l and squeezes 15 l of gas into 12 l. That gives 1.013 x 15
        // / 12 - 1.013 = 0.25 bar, just above the limit of 0.2, so a shorter step would break the
        // filling cases.
        p.step(30.0);
        if (c.rises)
            EXPECT_GT(vessel(p), 0.2) << c.name;
        else
            EXPECT_DOUBLE_EQ(0.0, vessel(p)) << c.name;
    }

    // Water in the closed system, then vented: 0 bar at once.
    Plant p(leer);
    PlantOutputs fill;
    fill.outWord = out::Filling;
    p.setOutputs(fill);
    // Before the first step no water has moved, so the fill line still shows the full mains
    // pressure. The drop appears once the valve has passed water.
    EXPECT_DOUBLE_EQ(leer.mainsBar, p.fillLineBar());
    p.step(20.0);
    EXPECT_DOUBLE_EQ(leer.mainsBar - leer.fillLineDropBar, p.reading(Quantity::FillPressure)) << "falls while it flows";
    EXPECT_NEAR(2.0, p.tankLitres(), 0.01);
    const double gefuellt = vessel(p);
    // Gas at constant temperature: 2 l of water shrink the gas from 15 l to 13 l, and 1.013 x 15 /
    // 13 = 1.169 bar absolute is 0.156 bar above the surroundings.
    EXPECT_NEAR(1.013 * 15.0 / 13.0 - 1.013, gefuellt, 0.01) << "15 l of gas squeezed into 13 l";
    PlantOutputs offen;
    offen.outWord = out::SystemClosure;
    p.setOutputs(offen);
    // A tenth of a second is enough: venting goes straight to 0, with no gradual fall.
    p.step(0.1);
    EXPECT_DOUBLE_EQ(0.0, vessel(p));
    EXPECT_DOUBLE_EQ(leer.mainsBar, p.reading(Quantity::FillPressure));
}

// The running pump draws the tank into the empty circuit (pressure builds
// once it is full); compressed air blows the circuit empty.
TEST(SimPlant, PumpPrimesTheCircuitFromTheTankAndAirBlowsItEmpty)
{
    PlantParameters pp;
    pp.tankStartL = 8.0;
    pp.circuitStartL = 0.0;
    pp.noiseC = 0.0;
    Plant p(pp);
    PlantOutputs pumpe;
    pumpe.outWord = out::Pump;
    p.setOutputs(pumpe);
    // After 1 s the circuit is still filling, so the pump has almost nothing to push against. 9 s
    // later it is full, and the same pump must show more than 1.5 bar above the vessel.
    p.step(1.0);
    const double vessel = p.reading(Quantity::VesselPressure);
    EXPECT_LT(p.reading(Quantity::FlowLinePressure), vessel + 0.2) << "little pressure while priming";
    p.step(9.0);
    EXPECT_DOUBLE_EQ(pp.circuitVolumeL, p.circuitLitres());
    // What the circuit gained the tank has lost. The tight tolerance checks that no water appears
    // or vanishes while priming.
    EXPECT_NEAR(8.0 - pp.circuitVolumeL, p.tankLitres(), 1e-9);
    EXPECT_GT(p.reading(Quantity::FlowLinePressure), vessel + 1.5);
    EXPECT_NEAR(vessel, p.reading(Quantity::VesselPressure), 1e-9) << "priming moves no water into the closed system";

    p.connectCompressedAir(true);
    PlantOutputs blasen;
    // The new output word drops the pump bit, so the circuit is emptied by the compressed air
    // coming in through the emptying valve.
    blasen.outWord = out::Emptying;
    p.setOutputs(blasen);
    p.step(60.0);
    EXPECT_DOUBLE_EQ(0.0, p.circuitLitres());
}

// A unit with empty tank and circuit and no cooling water connected. Any litre that turns up in
// the tank must then come from a supply connected later.
PlantParameters LeeresGeraetOhneWasser()
{
    PlantParameters p;
    p.tankStartL = 0.0;
    p.circuitStartL = 0.0;
    p.coolingWaterConnected = 0.0;
    return p;
}

TEST(SimPlant, WithoutCoolingWaterNoDifferentialPressureAndNoCooling)
{
    PlantParameters pp;
    pp.coolingWaterConnected = 0.0;
    Plant p(pp);
    p.setTemperatures(80.0, 60.0);
    PlantOutputs kuehlen;
    // The cooling valve is open from the start and stays open. Connecting the supply is the one
    // change between the two halves: the water stays above 70 degC without it and falls below 50
    // degC within 60 s with it.
    kuehlen.outWord = out::Pump | out::Cooling1;
    p.setOutputs(kuehlen);
    p.step(60.0);
    EXPECT_DOUBLE_EQ(0.0, p.reading(Quantity::CoolingDiffPressure));
    EXPECT_NEAR(pp.ambientC, p.reading(Quantity::CoolingInTemp), 0.1);
    EXPECT_GT(p.waterTemp(), 70.0) << "no cooling";
    p.connectCoolingWater(true);
    p.step(60.0);
    EXPECT_NEAR(pp.coolingWaterDiffBar * pp.coolingWaterOpenRatio, p.reading(Quantity::CoolingDiffPressure), 1e-9)
        << "the open cooling valve lowers the differential pressure";
    EXPECT_LT(p.waterTemp(), 50.0);

    // The unit fills from the cooling-water supply.
    Plant leer(LeeresGeraetOhneWasser());
    PlantOutputs fuellen;
    fuellen.outWord = out::Filling;
    leer.setOutputs(fuellen);
    leer.step(10.0);
    EXPECT_DOUBLE_EQ(0.0, leer.reading(Quantity::FillPressure));
    EXPECT_DOUBLE_EQ(0.0, leer.tankLitres());
    // The filling valve has been open all along. Nothing flows in the first 10 s; once the supply
    // is connected, 6 l/min for 10 s brings 1 l.
    leer.connectCoolingWater(true);
    leer.step(10.0);
    EXPECT_NEAR(1.0, leer.tankLitres(), 0.01);
}

// The consumer path of the running pump: the shut-off valve of the
// short-circuit hose and the DavOzer valve (extension bit 0x04, energised:
// only its bypass stays open), each also as a stuck fault. The flow goes
// with the square root of the openness, the head the pump builds above the
// vessel with (1 - 0.6 x openness).
TEST(SimPlant, StopcockAndDavOzerValveThrottleTheFlowAndRaiseTheHead)
{
    const PlantParameters d;
    // Flow goes with the square root of the openness, so squaring makes davozerBypass the fraction
    // of flow itself. A bypass of 0.1 is an openness of 0.01 and a flow of 0.1 of the full value.
    const double bypass = d.davozerBypass * d.davozerBypass; // openness through the bypass
    // stuck names the position the valve is held in regardless of its bit: stuck open acts like
    // energised, leaving just the bypass, and stuck closed leaves the consumer path fully open. A
    // closed stopcock brings the flow to 0 in either position.
    const struct {
        const char *name;
        bool stopcock;
        bool davozerBit;
        Stuck davozer;
        double openness;
    } cases[] = {
        {"open circuit", false, false, Stuck::No, 1.0},
        {"stopcock closed", true, false, Stuck::No, 0.0},
        {"DavOzer energised", false, true, Stuck::No, bypass},
        {"DavOzer energised, stopcock closed", true, true, Stuck::No, 0.0},
        {"DavOzer stuck open, not energised", false, false, Stuck::Open, bypass},
        {"DavOzer stuck closed, energised", false, true, Stuck::Closed, 1.0},
    };
    for (const auto &c : cases) {
        Plant p;
        p.step(5.0);
        // With the pump off the flow line shows the vessel pressure. Subtracting it later leaves
        // the head the pump builds: with the default of 5 bar that is 5 x 0.4 = 2 bar in the open
        // circuit and the full 5 bar against a closed stopcock.
        const double vessel = p.reading(Quantity::FlowLinePressure); // pump off
        p.closeStopcock(c.stopcock);
        p.faults().valves[static_cast<size_t>(Valve::DavOzer)] = c.davozer;
        PlantOutputs o;
        o.outWord = out::Pump;
        o.outWordErw = c.davozerBit ? out::ErwDavOzer : 0;
        p.setOutputs(o);
        p.step(30.0);
        EXPECT_NEAR(d.pumpMaxLpm * std::sqrt(c.openness), p.flowLpm(), 0.01) << c.name;
        EXPECT_NEAR(d.pumpMaxLpm * std::sqrt(c.openness), p.reading(Quantity::Flow), 0.01) << c.name;
        EXPECT_NEAR(d.pumpMaxBar * (1.0 - 0.6 * c.openness), p.reading(Quantity::FlowLinePressure) - vessel, 0.01)
            << c.name;
    }

    // Opened again, the flow comes back; the bypass is a plant parameter.
    Plant p;
    PlantOutputs o;
    o.outWord = out::Pump;
    p.closeStopcock(true);
    p.setOutputs(o);
    p.step(30.0);
    EXPECT_NEAR(0.0, p.flowLpm(), 0.01);
    p.closeStopcock(false);
    p.step(30.0);
    EXPECT_NEAR(d.pumpMaxLpm, p.flowLpm(), 0.01);
    // The parameter is changed on a plant that is already running and takes effect with the next
    // steps.
    p.parameters().davozerBypass = 0.3;
    o.outWordErw = out::ErwDavOzer;
    p.setOutputs(o);
    p.step(30.0);
    EXPECT_NEAR(0.3 * d.pumpMaxLpm, p.flowLpm(), 0.01);
}

// The cooling water's differential pressure with the cooling valves: closed
// the full value, open the fraction cooling_water_open_ratio, the second
// valve counting half and a proportional valve as far as it opens; a stuck
// valve acts as its position; no cooling water, nothing.
TEST(SimPlant, CoolingWaterDifferentialPressureFallsAsTheCoolingValveOpens)
{
    const PlantParameters d;
    // faktor is 1 - (1 - ratio) x opening. The second valve alone counts as half open: 1 - 0.3 x
    // 0.5 = 0.85. A proportional valve at 500 per mille gives the same 0.85. Both valves together
    // stop at 0.7, no lower than the first alone.
    const struct {
        const char *name;
        uint16_t outWord;
        uint8_t outWordErw;
        int coolingAnalog;
        bool proportional;
        Stuck cooling;
        double ratio;  // cooling_water_open_ratio
        double faktor; // of the full differential pressure
    } cases[] = {
        {"valves closed", out::Pump, 0, 0, false, Stuck::No, 0.7, 1.0},
        {"cooling valve open", out::Pump | out::Cooling1, 0, 0, false, Stuck::No, 0.7, 0.7},
        {"other ratio", out::Pump | out::Cooling1, 0, 0, false, Stuck::No, 0.5, 0.5},
        {"second valve alone", out::Pump, out::ErwCooling2, 0, false, Stuck::No, 0.7, 0.85},
        {"both valves", out::Pump | out::Cooling1, out::ErwCooling2, 0, false, Stuck::No, 0.7, 0.7},
        {"proportional valve half open", out::Pump | out::Cooling1, 0, 500, true, Stuck::No, 0.7, 0.85},
        {"cooling valve stuck closed", out::Pump | out::Cooling1, 0, 0, false, Stuck::Closed, 0.7, 1.0},
        {"cooling valve stuck open", out::Pump, 0, 0, false, Stuck::Open, 0.7, 0.7},
    };
    for (const auto &c : cases) {
        Plant p;
        p.parameters().coolingWaterOpenRatio = c.ratio;
        p.parameters().coolingValveProportional = c.proportional ? 1.0 : 0.0;
        p.faults().valves[static_cast<size_t>(Valve::Cooling)] = c.cooling;
        PlantOutputs o;
        o.outWord = c.outWord;
        o.outWordErw = c.outWordErw;
        o.coolingAnalog = c.coolingAnalog;
        p.setOutputs(o);
        // The reading follows with the sensor's lag; 20 s is long enough for it to come within
        // 1e-6 of its final value.
        p.step(20.0);
        EXPECT_NEAR(d.coolingWaterDiffBar * c.faktor, p.reading(Quantity::CoolingDiffPressure), 1e-6) << c.name;
    }

    // The valve closes again: the full value within the sensor's lag.
    Plant p;
    PlantOutputs o;
    o.outWord = out::Pump | out::Cooling1;
    p.setOutputs(o);
    p.step(20.0);
    o.outWord = out::Pump;
    p.setOutputs(o);
    p.step(20.0);
    EXPECT_NEAR(d.coolingWaterDiffBar, p.reading(Quantity::CoolingDiffPressure), 1e-6);
    p.connectCoolingWater(false);
    o.outWord = out::Pump | out::Cooling1;
    p.setOutputs(o);
    p.step(20.0);
    EXPECT_DOUBLE_EQ(0.0, p.reading(Quantity::CoolingDiffPressure));
}

TEST(SimPlant, ConfigTakesGoodLinesAndNamesBadOnes)
{
    PlantParameters p;
    BoardSettings b;
    std::vector<std::string> errors;
    const std::string text = "# 12 kW unit\n"
                             "heater1_kw = 8   # stage 1\n"
                             "wv1_port=1\n"
                             "heater2_kw = lots\n"
                             "no_such_key = 1\n"
                             "pump_max_bar = 99\n"
                             "just words\n";
    EXPECT_FALSE(parseSimConfig(text, p, b, &errors));
    EXPECT_EQ(8.0, p.heater1Kw);
    EXPECT_EQ(1.0, b.wv1Port);
    // Refused lines leave the defaults in place: 3 kW for the text value and 5 bar for the one out
    // of range.
    EXPECT_EQ(3.0, p.heater2Kw);
    EXPECT_EQ(5.0, p.pumpMaxBar);
    ASSERT_EQ(4u, errors.size());
    // rfind with position 0 finds a match just at the start, so this is a prefix test. Line
    // numbers count from 1 and include the comment line, which puts the first bad line at 4.
    EXPECT_EQ(0u, errors[0].rfind("line 4:", 0)) << errors[0];
    EXPECT_EQ(0u, errors[1].rfind("line 5:", 0)) << errors[1];
    EXPECT_EQ(0u, errors[2].rfind("line 6:", 0)) << errors[2];
    EXPECT_EQ(0u, errors[3].rfind("line 7:", 0)) << errors[3];
}

TEST(SimBoards, RequestsDriveThePlantInSteppedTime)
{
    Simulator s;
    const double before = waterReading(s);
    run(s, 120.0, out::Pump | out::MainContactor | out::Heater1 | out::Heater2);
    const double heated = waterReading(s);
    EXPECT_GT(heated, before + 10.0);
    run(s, 120.0, out::Pump | out::Cooling1);
    EXPECT_LT(waterReading(s), heated - 5.0);

    // No request for longer than the boards' watchdog: outputs drop.
    run(s, 1.0, out::Pump);
    EXPECT_EQ(1.0, s.plant().pumpSpeed());
    // This step advances time without a request, unlike run. The last output word is then a second
    // old, and the pump must stop although nothing has switched it off.
    s.step(1.0);
    EXPECT_EQ(0.0, s.plant().pumpSpeed());
}

TEST(SimBoards, SensorFaultsSetStatusBitsAndSilentCardsStopAnswering)
{
    Simulator s;
    ASSERT_TRUE(s.injectFault(Fault::SensorBreak, 0));
    Reply r = ask(s, 0, 0, 0x10);
    EXPECT_EQ(0x01, r.status);
    // A broken sensor drives the raw value to full scale, 1.0, in addition to setting its status
    // bit.
    EXPECT_FLOAT_EQ(1.0f, r.value1);
    ASSERT_TRUE(s.injectFault(Fault::SensorShort, 9));
    EXPECT_EQ(0x02, ask(s, 0, 0, 0x24).status);
    EXPECT_EQ(0x00, ask(s, 0, 0, 0x14).status);
    ASSERT_TRUE(s.injectFault(Fault::DistributorSensorBreak, 11));
    ASSERT_TRUE(s.injectFault(Fault::DistributorSensorShort, 27));
    // One status byte covers both values of the reply: the low half belongs to value1, the flow,
    // and the high half to value2, the temperature. Command 0x53 on card 9 is circuit 12, with
    // temperature channel 11 and flow channel 16 + 11 = 27. Break counts 1 and short counts 2,
    // hence 0x12.
    EXPECT_EQ(0x12, ask(s, 1, 9, 0x53).status);

    // Faults on a channel past 15 or on a card that cannot be silenced are refused and must not
    // enter the list of active faults.
    EXPECT_FALSE(s.injectFault(Fault::SensorBreak, 16));
    EXPECT_FALSE(s.injectFault(Fault::CardSilent, 1));
    ASSERT_TRUE(s.injectFault(Fault::CardSilent, 8));
    EXPECT_FALSE(answers(s, 0, request(8, 0x50)));
    EXPECT_TRUE(answers(s, 1, request(9, 0x50)));
    s.injectFault(Fault::CardSilent, 8, false);
    EXPECT_TRUE(answers(s, 0, request(8, 0x50)));
    // Two base board sensors and two distributor sensors are still faulty. The silent card was
    // taken back just before and no longer counts.
    EXPECT_EQ(4u, s.activeFaults().size());
    s.clearFaults();
    EXPECT_TRUE(s.activeFaults().empty());
    EXPECT_EQ(0x00, ask(s, 0, 0, 0x10).status);
}

TEST(SimBoards, PlantFaultsShowInInputsAndStatus)
{
    Simulator s;
    // setWhenActive gives the polarity of the bit. The motor protection and level inputs are set
    // in normal operation and go to 0 with the fault; the others go to 1.
    struct Case {
        Fault fault;
        bool inputs; // else the status word
        uint16_t bit;
        bool setWhenActive;
    } cases[] = {
        {Fault::MotorProtection, true, 0x0020, false},
        {Fault::MotorProtection2, true, 0x0040, false},
        {Fault::LimiterTripped, true, 0x0010, true},
        {Fault::LowLevel, true, 0x0002, false},
        {Fault::PhaseMissing, false, 0x0004, true},
        {Fault::WrongRotation, false, 0x0008, true},
        {Fault::HybridHot, false, 0x0010, true},
    };
    for (const auto &c : cases) {
        auto word = [&] { return c.inputs ? ask(s, 0, 0, 0x10).word : ask(s, 0, 0, 0x13).word; };
        // The bit is checked before and after the fault, so one that is stuck at the expected
        // level does not pass. The fault is then cleared, as all cases share one simulator.
        EXPECT_NE(c.setWhenActive, (word() & c.bit) != 0) << faultText(c.fault, 0);
        s.injectFault(c.fault);
        EXPECT_EQ(c.setWhenActive, (word() & c.bit) != 0) << faultText(c.fault, 0);
        s.injectFault(c.fault, 0, false);
    }
    // Motor protection stops the pump as well.
    s.injectFault(Fault::MotorProtection);
    run(s, 1.0, out::Pump);
    EXPECT_EQ(0.0, s.plant().pumpSpeed());
}

TEST(SimBoards, ErrorLatchResetsOnlyOnceTheCauseIsGone)
{
    Simulator s;
    s.injectFault(Fault::ErrorLatch);
    EXPECT_EQ(0x0080, ask(s, 0, 0, 0x13).word & 0x0080);
    // A write byte of 1 with command 0x24 is the reset. It has no effect while the cause is
    // present, and removing the cause alone does not clear the bit either; it takes the reset
    // afterwards.
    ask(s, 0, 0, 0x24, 1);
    EXPECT_EQ(0x0080, ask(s, 0, 0, 0x13).word & 0x0080);
    s.injectFault(Fault::ErrorLatch, 0, false);
    EXPECT_EQ(0x0080, ask(s, 0, 0, 0x13).word & 0x0080);
    ask(s, 0, 0, 0x24, 1);
    EXPECT_EQ(0x0000, ask(s, 0, 0, 0x13).word & 0x0080);
}

TEST(SimBoards, DistributorReadingsUseTheBoardScaling)
{
    Simulator s;
    // Distributor channels are numbered by kind: circuit temperatures from 0, circuit flows from
    // 16, inlet pressures from 32 and inlet temperatures from 36. A circuit's flow arrives in
    // value1 and its temperature in value2.
    ASSERT_TRUE(s.setDistributorChannel(16, 9.5)); // circuit 1 flow, l/min
    ASSERT_TRUE(s.setDistributorChannel(0, 65.0)); // circuit 1 temperature
    ASSERT_TRUE(s.setDistributorChannel(32, 8.0)); // inlet pressure, bar
    ASSERT_TRUE(s.setDistributorChannel(36, 42.0)); // inlet temperature
    // As the board leaves the factory: flows 1.0..18.0 l/min on 0.50..4.10 V
    // (9.5 l/min is half way: 2.30 V of 10), circuit temperatures
    // 10..120 degC on 0.80..4.10 V (65 degC: 2.45 V), pressures 0..16.0 bar
    // on 0.50..3.50 V (8 bar: 2.00 V), inlet temperatures Pt100.
    Reply r = ask(s, 0, 8, 0x50, 500);
    EXPECT_NEAR(0.230, r.value1, 1e-6);
    EXPECT_NEAR(0.245, r.value2, 1e-6);
    r = ask(s, 0, 8, 0x58);
    EXPECT_NEAR(0.200, r.value1, 1e-6);
    EXPECT_NEAR(42.0, temperatureFromRaw(TempSensor::Pt100Narrow, r.value2), 0.01);
    EXPECT_EQ(105, r.word);
    EXPECT_EQ(10, ask(s, 0, 8, 0x59).word);
    // The value sent with a circuit's command is its valve setting, so asking for a reading also
    // moves the valve.
    EXPECT_EQ(500, s.plant().outputs().circuitValve[0]);

    // Words of other sensors and the kinds the unit configures: 4..20 mA for
    // 0..40.0 l/min (20 l/min is 12 mA of 20), a Pt100 circuit sensor, 4-20 mA
    // pressures over 0..10.0 bar.
    for (const auto &w : std::vector<std::pair<int, int>>{{40, 400}, {41, 2000}, {42, 0}, {43, 400}, {51, 100}})
        ASSERT_TRUE(s.setEepromWord(0, w.first, uint16_t(w.second)));
    ask(s, 0, 8, 0x58, 0x1101);
    ask(s, 0, 8, 0x58, 0x1002);
    ask(s, 0, 8, 0x58, 0x1301);
    ASSERT_TRUE(s.setDistributorChannel(16, 20.0));
    ASSERT_TRUE(s.setDistributorChannel(0, 61.0));
    ASSERT_TRUE(s.setDistributorChannel(32, 5.0));
    r = ask(s, 0, 8, 0x50, 500);
    EXPECT_NEAR(0.6, r.value1, 1e-6);
    EXPECT_NEAR(61.0, temperatureFromRaw(TempSensor::Pt100Narrow, r.value2), 0.01);
    // 5 of 10 bar on 4..20 mA is 12 mA. As a fraction of 20 mA that is 0.2 for the 4 mA offset
    // plus half of the remaining 0.8.
    EXPECT_NEAR(0.2 + 0.8 * 0.5, ask(s, 0, 8, 0x58).value1, 1e-6);
}

TEST(SimBoards, ValvesCommandListsEachCircuitsLastValueAndTestBit)
{
    Simulator s;
    SimConsole c(s, std::string());
    ask(s, 0, 8, 0x53, 400);        // circuit 4
    // Commands from 0x50 address the board's circuits counted from 0, and card 9 continues after
    // circuit 8: 0x52 is 8 + 2 + 1 = 11. The test bit is 1 shifted by the same index, so 0x04.
    ask(s, 1, 9, 0x52, 1200, 0x04); // circuit 11, test bit of the board's circuit 2
    const std::string listing = c.execute("valves");
    EXPECT_NE(std::string::npos, listing.find("circuit  4 valve  400 test 0\n")) << listing;
    EXPECT_NE(std::string::npos, listing.find("circuit 11 valve 1200 test 1\n")) << listing;
    EXPECT_NE(std::string::npos, listing.find("circuit  1 valve    0 test 0\n")) << listing;
    EXPECT_EQ(0u, listing.find("circuit  1 "));
    // The listing has to end with its ok line; a client on the socket can tell from it that the
    // answer is complete.
    EXPECT_EQ(listing.size() - 3, listing.rfind("ok\n"));
    EXPECT_NE(std::string::npos, c.execute("valves 3").find("error:"));
}

TEST(SimBoards, EepromCommandsListPresetAndLogTheBoardsWrites)
{
    QTemporaryDir dir;
    const std::string eepromDir = dir.path().toStdString() + "/eeprom";
    Simulator s(BoardSettings(), PlantParameters(), eepromDir);
    SimConsole c(s, dir.path().toStdString());
    EXPECT_EQ("ok\n", c.execute("eeprom 2 36 -2"));
    EXPECT_EQ("ok\n", c.execute("eeprom 1 55 0x0109"));
    // Refused are boards outside 1..2, word 60 where 59 is the last, a value beyond 16 bits and a
    // missing value.
    for (const char *bad : {"eeprom 3", "eeprom 0", "eeprom 1 60 1", "eeprom 1 5 70000", "eeprom 1 5", "wvlog 3"})
        EXPECT_EQ(0u, c.execute(bad).find("error:")) << bad;
    const std::string zwei = c.execute("eeprom 2");
    EXPECT_NE(std::string::npos, zwei.find("word 36 -2 (0xFFFE)\n"));
    EXPECT_NE(std::string::npos, zwei.find("word 59 0 (0x0000)\nok\n"));
    EXPECT_NE(std::string::npos, c.execute("eeprom 1").find("word 55 265 (0x0109)\n"));
    // A second simulator on the same directory reads the value while the first is still alive, so
    // a write must reach the file at once and not at shutdown. Boards count from 1 on the console
    // but from 0 in eepromWord.
    EXPECT_EQ(0xFFFE, Simulator(BoardSettings(), PlantParameters(), eepromDir).eepromWord(1, 36)) << "kept in the file";

    // Writes on the board's own port are logged in order, also one past the
    // EEPROM; the copy on the other port and a read are not.
    ask(s, 0, 8, 0x5B, 0x2005, 1);
    ask(s, 0, 8, 0x5B, 1234, 0);
    ask(s, 0, 8, 0x5B, 7, 60);
    ask(s, 0, 8, 0x5A, 0, 5);
    s.handleRequest(1, request(8, 0x5B, 99, 4).data(), 17);
    EXPECT_EQ("word 1 8197 (0x2005)\nword 0 1234 (0x04D2)\nword 60 7 (0x0007)\nok\n", c.execute("wvlog 1"));
    EXPECT_EQ("ok\n", c.execute("wvlog 2"));
}

TEST(SimPlant, CircuitHeatLoadRaisesTheReturnTheMoreTheLessItFlows)
{
    // Two circuits of equal load at different valve openings: the slower one
    // returns warmer; the heat they carry back warms the water.
    PlantParameters p;
    p.noiseC = 0.0;
    p.circuitLoadW = 1000.0;
    // With mould, losses and pump heat at zero, the circuits' load is the one source of heat, so
    // the water can warm up by nothing else.
    p.mouldUaWk = 0.0;
    p.lossWk = 0.0;
    p.pumpKw = 0.0;
    p.pumpMaxLpm = 10.0;
    Plant plant(p);
    plant.setTemperatures(50.0, 50.0);
    PlantOutputs o;
    o.outWord = out::Pump;
    o.circuitValve[0] = 1000;
    o.circuitValve[1] = 250;
    plant.setOutputs(o);
    plant.step(30.0);
    const double rise0 = plant.circuitTemp(0) - plant.waterTemp();
    const double rise1 = plant.circuitTemp(1) - plant.waterTemp();
    EXPECT_GT(rise0, 0.5);
    EXPECT_GT(rise1, 2.0 * rise0);
    // Load / (flow x heat capacity + 50 W/K).
    const double mc = plant.circuitFlow(0) / 60.0 * 4186.0;
    EXPECT_NEAR(rise0, 1000.0 / (mc + 50.0), 0.3);
    EXPECT_GT(plant.waterTemp(), 50.1);

    // Without a load the returns stay at the water temperature.
    p.circuitLoadW = 0.0;
    Plant ohneLast(p);
    ohneLast.setTemperatures(50.0, 50.0);
    ohneLast.setOutputs(o);
    ohneLast.step(30.0);
    EXPECT_NEAR(ohneLast.circuitTemp(1), 50.0, 0.01);
}

TEST(SimBoards, DistributorEepromWriteReadsBackAndPersists)
{
    QTemporaryDir dir;
    const std::string eepromDir = dir.path().toStdString() + "/eeprom";
    {
        Simulator s(BoardSettings(), PlantParameters(), eepromDir);
        ask(s, 0, 8, 0x5B, 0x1234, 5);
        ask(s, 0, 8, 0x5B, 0xBEEF, 9);
        ask(s, 1, 9, 0x5B, 0x4007, 1);
        ask(s, 0, 8, 0x5B, 0x7777, 60); // beyond the EEPROM: ignored
        // A read from word a returns the stored words in the bytes that otherwise hold the two
        // floats, so they have no meaning as numbers. Encoding the reply again gives the bytes
        // back: word 5 sits at bytes 3 and 4, low byte first, and the word field holds word a + 4.
        const Reply r = ask(s, 0, 8, 0x5A, 0, 5);
        const auto bytes = encodeReply(r);
        EXPECT_EQ(0x34, bytes[3]);
        EXPECT_EQ(0x12, bytes[4]);
        EXPECT_EQ(0xBEEF, r.word); // word 9 = a + 4
        // Reading from word 58 puts word 62 into the word field. It lies past the end, so it reads
        // 0.
        EXPECT_EQ(0u, ask(s, 0, 8, 0x5A, 0, 58).word); // words past 59 read 0
    }
    // 60 words of 2 bytes. The write to word 60 must not have made the file longer.
    EXPECT_EQ(120, QFileInfo(QString::fromStdString(eepromDir + "/wv1.eeprom")).size());
    Simulator again(BoardSettings(), PlantParameters(), eepromDir);
    EXPECT_EQ(0x1234, again.eepromWord(0, 5));
    EXPECT_EQ(0xBEEF, again.eepromWord(0, 9));
    EXPECT_EQ(0x4007, again.eepromWord(1, 1));
    // Word 36 was not written in this test, so its factory value has to survive being saved and
    // loaded with the others.
    EXPECT_EQ(8, again.eepromWord(0, 36));
    EXPECT_TRUE(again.eepromError().empty());

    // A damaged file is reported and the board starts from factory contents.
    std::ofstream(eepromDir + "/wv2.eeprom", std::ios::trunc) << "short";
    Simulator damaged(BoardSettings(), PlantParameters(), eepromDir);
    EXPECT_FALSE(damaged.eepromError().empty());
    // This word held 0x4007 before the file was cut short. Reading 0 shows that the board went
    // back to factory contents as a whole.
    EXPECT_EQ(0, damaged.eepromWord(1, 1));
}

TEST(SimConsoleCommands, ExecutesCommandsAndRefusesBadOnes)
{
    QTemporaryDir dir;
    Simulator s;
    SimConsole c(s, dir.path().toStdString());
    struct Case {
        const char *line;
        bool ok;
    } cases[] = {
        {"help", true}, {"set 0 80", true}, {"set 16 80", false}, {"set 0 hot", false}, {"wv 37 55.5", true},
        {"fault break 3", true}, {"fault break", false}, {"fault silent 2", false}, {"fault stuck-open cooling", true},
        {"fault stuck-open tap", false}, {"fault low-level", true}, {"fault low-level 1", false},
        {"clear break 3", true}, {"input 0 0x0400 0x0400", true}, {"input 8 1 1", false},
        {"param heater1_kw 7.5", true}, {"param heater1_kw -1", false}, {"param wv1_port 1", true},
        {"param nothing", false}, {"temp 70 60", true}, {"trace ../escape.csv", false}, {"trace /tmp/x", false},
        {"trace run.csv", true}, {"", false}, {"reboot", false},
    };
    for (const auto &k : cases) {
        const std::string answer = c.execute(k.line);
        // A command has succeeded when its answer ends with an ok line, whatever text comes
        // before. The length check comes first because size() is unsigned and size() - 3 would
        // wrap on a shorter answer.
        const bool ok = answer.size() >= 3 && answer.compare(answer.size() - 3, 3, "ok\n") == 0;
        EXPECT_EQ(k.ok, ok) << k.line << " -> " << answer;
    }
    // Refused commands must leave no trace: the failed set with a text value does not touch the 80
    // set earlier, and the negative heater power does not replace 7.5.
    EXPECT_DOUBLE_EQ(80.0, s.channelValue(0));
    EXPECT_DOUBLE_EQ(55.5, s.distributorChannelValue(37));
    EXPECT_EQ(7.5, s.plant().parameters().heater1Kw);
    EXPECT_EQ(1.0, s.settings().wv1Port);
    EXPECT_EQ(0x0400, s.baseInputs() & 0x0400);
    EXPECT_EQ(70.0, s.plant().waterTemp());
    EXPECT_FALSE(QFile::exists(dir.path() + "/../escape.csv"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/run.csv"));
    EXPECT_NE(std::string::npos, c.statusLine().find("low-level"));
    EXPECT_NE(std::string::npos, c.statusLine().find("stuck-open cooling"));
}

// What the technician does at the unit, and a zero shift as a fault.
TEST(SimConsoleCommands, TechnicianWordsAndTheZeroShift)
{
    QTemporaryDir dir;
    PlantParameters pp;
    pp.tankStartL = 0.0;
    Simulator s(BoardSettings(), pp);
    SimConsole c(s, dir.path().toStdString());
    auto ok = [&](const char *line) {
        const std::string a = c.execute(line);
        return a.size() >= 3 && a.compare(a.size() - 3, 3, "ok\n") == 0;
    };
    const std::string hilfe = c.execute("help");
    for (const char *wort : {"floats up|down", "fill LITRES", "water on|off", "air on|off"})
        EXPECT_NE(std::string::npos, hilfe.find(wort)) << wort;
    EXPECT_NE(std::string::npos, c.execute("faults").find("zero CH VALUE"));

    // 0x4006 holds the bits of all three float switches. The tank starts empty, so they read 0
    // until the command lifts them.
    EXPECT_EQ(0, s.baseInputs() & 0x4006);
    ASSERT_TRUE(ok("floats up"));
    EXPECT_EQ(0x4006, s.baseInputs() & 0x4006);
    // The first number is the mask of forced bits and the second their value. Mask 0x0002 with
    // value 0 holds the lower float down while the other two stay up, and a mask of 0 later
    // releases it.
    ASSERT_TRUE(ok("input 0 0x0002 0"));
    EXPECT_EQ(0x4004, s.baseInputs() & 0x4006) << "a forced input still wins";
    ASSERT_TRUE(ok("floats down"));
    ASSERT_TRUE(ok("input 0 0 0"));
    EXPECT_EQ(0, s.baseInputs() & 0x4006);

    ASSERT_TRUE(ok("fill 2.5"));
    EXPECT_DOUBLE_EQ(2.5, s.plant().tankLitres());
    ASSERT_TRUE(ok("water off"));
    ASSERT_TRUE(ok("air on"));
    EXPECT_EQ(0.0, s.plant().parameters().coolingWaterConnected);
    EXPECT_EQ(1.0, s.plant().parameters().airConnected);

    const double vorher = s.channelValue(7);
    ASSERT_TRUE(ok("fault zero 7 0.50625"));
    EXPECT_DOUBLE_EQ(vorher + 0.50625, s.channelValue(7));
    ASSERT_TRUE(ok("set 1 40"));
    ASSERT_TRUE(ok("fault zero 1 -3.1"));
    EXPECT_DOUBLE_EQ(36.9, s.channelValue(1)) << "the shift applies to a held value too";
    EXPECT_NE(std::string::npos, c.statusLine().find("zero 7 +0.50625"));
    ASSERT_TRUE(ok("clear zero 7"));
    EXPECT_DOUBLE_EQ(vorher, s.channelValue(7));
    ASSERT_TRUE(ok("clear all"));
    // Clearing the faults takes away the shift of -3.1 but not the held value, so the channel
    // returns to 40 and not to the plant's own reading.
    EXPECT_DOUBLE_EQ(40.0, s.channelValue(1));

    for (const char *falsch : {"floats on", "water up", "air", "fill -1", "fill lots", "fault zero 16 1",
                               "fault zero 3 x", "fault zero 3", "floats"})
        EXPECT_FALSE(ok(falsch)) << falsch;
}

// The technician's shut-off valve, the DavOzer faults and the new plant
// parameters through the console, with the unit's requests carrying the
// extension word to the plant.
TEST(SimConsoleCommands, StopcockDavOzerFaultsAndCoolingRatioFromTheConsole)
{
    QTemporaryDir dir;
    Simulator s;
    SimConsole c(s, dir.path().toStdString());
    auto ok = [&](const std::string &line) {
        const std::string a = c.execute(line);
        return a.size() >= 3 && a.compare(a.size() - 3, 3, "ok\n") == 0;
    };
    EXPECT_NE(std::string::npos, c.execute("help").find("stopcock open|closed"));
    EXPECT_NE(std::string::npos, c.execute("faults").find("davozer"));
    const std::string params = c.execute("params");
    for (const char *name : {"stopcock_closed", "davozer_bypass", "cooling_water_open_ratio"})
        EXPECT_NE(std::string::npos, params.find(name)) << name;

    // One request every 10 ms with the output words, as the unit sends them.
    auto bus = [&s](double seconds, uint16_t outWord, uint8_t outErw) {
        const auto f = request(1, 0x10, 0, 0, outWord, outErw);
        for (int i = 0; i < static_cast<int>(seconds * 100.0); ++i) {
            s.handleRequest(0, f.data(), f.size());
            s.step(0.01);
        }
    };
    const double voll = s.plant().parameters().pumpMaxLpm;
    ASSERT_TRUE(ok("stopcock closed"));
    EXPECT_EQ(1.0, s.plant().parameters().stopcockClosed);
    bus(20.0, out::Pump, 0);
    EXPECT_NEAR(0.0, s.plant().flowLpm(), 0.01);
    ASSERT_TRUE(ok("stopcock open"));
    bus(20.0, out::Pump, out::ErwDavOzer);
    EXPECT_NEAR(0.1 * voll, s.plant().flowLpm(), 0.01) << "the bypass of the energised DavOzer valve";
    ASSERT_TRUE(ok("fault stuck-closed davozer"));
    EXPECT_NE(std::string::npos, c.statusLine().find("stuck-closed davozer"));
    bus(20.0, out::Pump, out::ErwDavOzer);
    EXPECT_NEAR(voll, s.plant().flowLpm(), 0.01) << "stuck closed: the consumer path stays open";
    // The stuck-closed fault has to go before the valve is stuck open, so that the next result
    // comes from the new fault alone.
    ASSERT_TRUE(ok("clear all"));
    ASSERT_TRUE(ok("fault stuck-open davozer"));
    bus(20.0, out::Pump, 0);
    EXPECT_NEAR(0.1 * voll, s.plant().flowLpm(), 0.01) << "stuck open: bypass without the bit";
    ASSERT_TRUE(ok("clear stuck-open davozer"));
    bus(20.0, out::Pump, 0);
    EXPECT_NEAR(voll, s.plant().flowLpm(), 0.01);

    ASSERT_TRUE(ok("param cooling_water_open_ratio 0.4"));
    bus(20.0, out::Pump | out::Cooling1, 0);
    EXPECT_NEAR(0.4 * s.plant().parameters().coolingWaterDiffBar,
                s.plant().reading(Quantity::CoolingDiffPressure), 1e-6);
    ASSERT_TRUE(ok("param davozer_bypass 0.2"));
    ASSERT_TRUE(ok("param stopcock_closed 1"));
    EXPECT_EQ(1.0, s.plant().parameters().stopcockClosed);

    for (const char *falsch : {"stopcock", "stopcock shut", "stopcock open closed", "fault stuck-open davoser",
                               "param davozer_bypass 1.5", "param cooling_water_open_ratio -0.1",
                               "param stopcock_closed 2"})
        EXPECT_FALSE(ok(falsch)) << falsch;
    EXPECT_EQ(0.2, s.plant().parameters().davozerBypass) << "a refused value changes nothing";
}

TEST(SimConsoleCommands, TraceHoldsOutputsAndTemperatures)
{
    QTemporaryDir dir;
    Simulator s;
    // The trace keeps the last 3 rows. Of five rows recorded at 1 to 5 s the first two drop out,
    // which is why the file begins at 3.0.
    SimConsole c(s, dir.path().toStdString(), 3);
    for (int i = 0; i < 5; ++i) {
        run(s, 1.0, out::Pump | out::MainContactor | out::Heater1);
        c.record();
    }
    EXPECT_EQ(3u, c.traceRows());
    // The command runs twice, once for its text and once for its length. Nothing is recorded in
    // between, so both answers are alike and both write the same file.
    ASSERT_EQ("ok\n", c.execute("trace t.csv").substr(c.execute("trace t.csv").size() - 3));
    QFile f(dir.path() + "/t.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("time_s,water_c"));
    EXPECT_TRUE(lines[1].startsWith("3.0,"));
    // The output word is the sum of the pump, main contactor and first heater bits, as sent in
    // each run.
    EXPECT_TRUE(lines[3].contains("0x0092"));
}

// unit-sim as a user runs it: pseudo-terminals under a host root and the
// command socket.
TEST(SimCommand, ServesRequestsOnThePseudoTerminalAndCommandsOnTheSocket)
{
    const QString build = qEnvironmentVariable("ZRP2_BUILD_DIR");
    ASSERT_FALSE(build.isEmpty());
    QTemporaryDir root;
    QProcess proc;
    // Error output goes straight to the test's own, while standard output stays readable for the
    // line count at the end.
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start(build + "/bin/unit-sim", {"--root", root.path()});
    ASSERT_TRUE(proc.waitForStarted(5000));
    const QString tty = root.path() + "/dev/ttymxc1";
    const QString sock = root.path() + "/run/unit-sim.sock";
    QElapsedTimer t;
    t.start();
    QString fehler;
    // A started process has not necessarily created its terminal yet, so opening is given up to 10
    // s. O_NOCTTY keeps the terminal from becoming the controlling one of the test.
    const int fd = OeffneGeraet(tty, O_RDWR | O_NOCTTY, 10000, &fehler);
    ASSERT_GE(fd, 0) << qPrintable(fehler);
    termios tio{};
    tcgetattr(fd, &tio);
    // Without raw mode the terminal would hold bytes back until a line end, echo them and treat
    // some values as control characters, which would damage binary frames.
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    const auto f = request(0, 0x22);
    ASSERT_EQ(17, ::write(fd, f.data(), f.size()));
    std::vector<uint8_t> got;
    // A reply may arrive in pieces, so reading goes on until 16 bytes are there. The time limit
    // counts from the start of the clock and keeps a silent process from hanging the test.
    while (got.size() < kReplyLength && t.elapsed() < 15000) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            uint8_t buf[64];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0)
                got.insert(got.end(), buf, buf + n);
        }
    }
    ::close(fd);
    Reply r;
    ASSERT_TRUE(decodeReply(got.data(), got.size(), r));
    EXPECT_EQ(0x22, r.command);
    EXPECT_EQ(123, r.word);

    const int s = VerbindeSockel(sock, SOCK_STREAM, 10000, &fehler);
    ASSERT_GE(s, 0) << qPrintable(fehler);
    const char command[] = "fault silent 4\nstatus\nchannels\n";
    // sizeof counts the closing zero byte, which must not be sent. MSG_NOSIGNAL turns a closed
    // peer into an error return instead of a signal that would end the test.
    ASSERT_EQ(static_cast<ssize_t>(sizeof command - 1), ::send(s, command, sizeof command - 1, MSG_NOSIGNAL));
    QByteArray answer;
    // Three commands were sent in one go, and each answer ends with its own ok line, so three of
    // them mean that everything has arrived.
    while (answer.count("ok\n") < 3 && t.elapsed() < 20000) {
        pollfd p{s, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[512];
            const ssize_t n = ::read(s, buf, sizeof buf);
            if (n <= 0)
                break;
            answer.append(buf, static_cast<int>(n));
        }
    }
    ::close(s);
    EXPECT_TRUE(answer.contains("silent 4")) << answer.constData();
    EXPECT_TRUE(answer.contains("cooling-dp 3.00 bar")) << answer.constData();
    EXPECT_TRUE(QRegularExpression(R"(ch  5 flow +0\.00 l/min +0\.50 V)").match(QString::fromLatin1(answer)).hasMatch())
        << answer.constData();

    // Without --status it prints its start line only, not a status line a
    // second.
    while (t.elapsed() < 2500)
        QThread::msleep(50);
    // The loop ends once nothing has come for 500 ms. With 2.5 s gone by then, a status line per
    // second would have shown up in the count.
    QByteArray ausgabe;
    while (proc.waitForReadyRead(500))
        ausgabe += proc.readAllStandardOutput();
    EXPECT_EQ(1, ausgabe.count('\n')) << ausgabe.constData();
    EXPECT_TRUE(ausgabe.startsWith("unit-sim: ")) << ausgabe.constData();

    // On Unix this sends SIGTERM. A normal exit with code 0 shows that the process handles it and
    // has the chance to remove its link and socket.
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(QProcess::NormalExit, proc.exitStatus());
    EXPECT_EQ(0, proc.exitCode());
    // isSymLink looks at the link itself. A check with exists would follow it and call a link left
    // behind gone, as its target vanishes with the process.
    EXPECT_FALSE(QFileInfo(tty).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(sock));
}
