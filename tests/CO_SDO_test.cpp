// The object dictionary and the SDO server: the unit's dictionary over the
// bus, and the callback contract on a small dictionary of the test's own.
#include "Application/Regler/CANopen/CO_SDO.h"
#include "Application/Regler/CANopenNodeBindings/CO_OD.h"
#include "support/CanopenPruefstand.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the dictionary table itself, then the SDO server twice: over the bus against the unit's
// own dictionary, and on a two-entry dictionary with callbacks that record how they are called.
// The bus cases send requests to 0x600 plus the node id and read the answers on 0x580 plus the
// node id. Some use sdoLesen and sdoSchreiben for whole transfers; others send single frames to
// break the protocol on purpose. In an abort answer byte 0 is 0x80 and bytes 4 to 7 hold the code,
// low byte first.
std::string text(const std::vector<uint8_t> &w) { return std::string(w.begin(), w.end()); }

TEST(CO_OD, TableIsSortedWithEachIndexOnceAndEveryEntryConsistent)
{
    for (uint16_t i = 0; i < CO_OD_NoOfElements; ++i) {
        const CO_OD_entry_t &e = CO_OD[i];
        if (i > 0) {
            EXPECT_LT(CO_OD[i - 1].index, e.index) << std::hex << e.index;
        }
        ASSERT_NE(e.pData, nullptr) << std::hex << e.index;
        // A record has neither attribute nor length of its own. Its pData points to a list with
        // one description per sub-index, so the cast below holds only in this case.
        const bool record = e.attribute == 0 && e.length == 0;
        if (record) {
            const auto *sub = static_cast<const CO_OD_entryRecord_t *>(e.pData);
            EXPECT_EQ(sub[0].length, 1) << std::hex << e.index;
            // Sub-index 0 holds the highest sub-index, or a count up to it.
            EXPECT_LE(*static_cast<const uint8_t *>(sub[0].pData), e.maxSubIndex) << std::hex << e.index;
        } else {
            // Write-only objects exist (0x2003, 0x2005, the block resets).
            EXPECT_NE(e.attribute & (CO_ODA_READABLE | CO_ODA_WRITEABLE), 0) << std::hex << e.index;
            EXPECT_GT(e.length, 0) << std::hex << e.index;
        }
    }
    // The number is fixed on purpose: whoever adds or removes an object has to change it here as
    // well.
    EXPECT_EQ(CO_OD_NoOfElements, 395);
    EXPECT_EQ(CO_OD_findEntry(CO_OD, CO_OD_NoOfElements, 0x1017)->length, 2);
    // The three misses cover a gap inside the table, an index below the first entry and one above
    // the last.
    EXPECT_EQ(CO_OD_findEntry(CO_OD, CO_OD_NoOfElements, 0x6610), nullptr);
    EXPECT_EQ(CO_OD_findEntry(CO_OD, CO_OD_NoOfElements, 0x0000), nullptr);
    EXPECT_EQ(CO_OD_findEntry(CO_OD, CO_OD_NoOfElements, 0xFFFF), nullptr);
}

TEST(SdoServer, UploadsTheDeviceNameSegmentedAndNumbersExpedited)
{
    CanopenPruefstand p(5);
    std::vector<uint8_t> w;
    ASSERT_EQ(p.sdoLesen(0x1008, 0, w), 0u);
    // The 15 characters, the two trailing spaces included, do not fit into the 4 bytes of an
    // expedited answer and arrive as segments of 7, 7 and 1.
    EXPECT_EQ(text(w), "QVM Euromap66  ");
    ASSERT_EQ(p.sdoLesen(0x100A, 0, w), 0u);
    EXPECT_EQ(text(w), "SW Z2024-25");
    EXPECT_EQ(p.lesenU32(0x1000, 0), 0x00300194u);
    EXPECT_EQ(p.lesenU32(0x1017, 0), 1000u);
    // Identifiers that carry the node id read with it.
    EXPECT_EQ(p.lesenU32(0x1014, 0), 0x85u);
    // The server's identifiers for node 5: 0x600 + 5 for requests and 0x580 + 5 for answers.
    EXPECT_EQ(p.lesenU32(0x1200, 1), 0x605u);
    EXPECT_EQ(p.lesenU32(0x1200, 2), 0x585u);
    EXPECT_EQ(p.lesenU32(0x1029, 0), 6u);
    EXPECT_EQ(p.lesenU32(0x1029, 2), 1u);
}

TEST(SdoServer, AnswersAccessErrorsWithTheirAbortCodes)
{
    CanopenPruefstand p;
    std::vector<uint8_t> w;
    EXPECT_EQ(p.sdoLesen(0x6610, 0, w), 0x06020000u);
    // 0x1017 is a single variable and has only sub-index 0. The record 0x1018 exists but ends
    // before 5, which gives the same code.
    EXPECT_EQ(p.sdoLesen(0x1017, 1, w), 0x06090011u);
    EXPECT_EQ(p.sdoLesen(0x1018, 5, w), 0x06090011u);
    EXPECT_EQ(p.schreibenU32(0x1000, 0, 1), 0x06010002u);
    EXPECT_EQ(p.schreibenU32(0x1016, 0, 2, 1), 0x06010002u) << "sub-index 0 of an array";
    // Block transfer and unknown commands.
    p.senden(0x601, {0xA0, 0x08, 0x10, 0, 0, 0, 0, 0});
    p.schritt(2);
    auto a = CanopenPruefstand::mitId(p.gesendet(), 0x581);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].data[0], 0x80);
    // 0x05040001 stands for a command the server does not know. Block upload, 0xA0, is refused
    // like any unknown command.
    EXPECT_EQ(CO_getUint32(a[0].data + 4), 0x05040001u);
    // A request of fewer than 8 bytes is not answered.
    p.senden(0x601, {0x40, 0x08, 0x10, 0});
    p.schritt(5);
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x581).empty());
}

// A write is taken only whole: too long, too short for a number, a wrong
// segment count or size all abort and leave the value as it was.
TEST(SdoServer, RefusesDownloadsThatDoNotFitTheObjectAndKeepsTheValue)
{
    struct Fall {
        const char *name;
        uint16_t index;
        std::vector<uint8_t> wert;
        bool segmentiert;
        uint32_t abbruch;
    };
    // The length decides, not the value: the first row carries 0x2710, which is 10000 and would
    // fit into 16 bits, yet its 4 bytes are refused. Too many bytes give 0x06070012, too few
    // 0x06070010.
    const std::vector<Fall> faelle = {
        {"4 bytes into UNSIGNED16", 0x1017, {0x10, 0x27, 0, 0}, false, 0x06070012u},
        {"1 byte into UNSIGNED16", 0x1017, {0x10}, false, 0x06070010u},
        {"10 bytes segmented into UNSIGNED16", 0x1017, std::vector<uint8_t>(10, 1), true, 0x06070012u},
        {"5 bytes segmented into UNSIGNED32", 0x1006, std::vector<uint8_t>(5, 1), true, 0x06070012u},
        {"3 bytes segmented into UNSIGNED32", 0x1006, {1, 2, 3}, true, 0x06070010u},
    };
    for (const Fall &f : faelle) {
        CanopenPruefstand p;
        // Read before the write, so the comparison holds whatever default the object has.
        const uint32_t vorher = p.lesenU32(f.index, 0);
        EXPECT_EQ(p.sdoSchreiben(f.index, 0, f.wert, f.segmentiert), f.abbruch) << f.name;
        EXPECT_EQ(p.lesenU32(f.index, 0), vorher) << f.name;
    }
}

TEST(SdoServer, SegmentedDownloadWithoutSizeStopsAtTheObjectsEnd)
{
    CanopenPruefstand p;
    // Initiate without size, then 7 + 7 bytes into a 4-byte object.
    p.senden(0x601, {0x20, 0x06, 0x10, 0, 0, 0, 0, 0});
    p.schritt(2);
    // 0x60 accepts the download. With no size announced, the server cannot refuse it yet.
    ASSERT_EQ(CanopenPruefstand::mitId(p.gesendet(), 0x581).at(0).data[0], 0x60);
    // Command 0x00 is a segment with toggle 0, seven data bytes and more to come. Seven bytes
    // already exceed the object's four, so the abort comes with this segment and a second one is
    // not needed.
    p.senden(0x601, {0x00, 1, 2, 3, 4, 5, 6, 7});
    p.schritt(2);
    const auto a = CanopenPruefstand::mitId(p.gesendet(), 0x581);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].data[0], 0x80);
    EXPECT_EQ(CO_getUint32(a[0].data + 4), 0x06070012u);
    EXPECT_EQ(p.lesenU32(0x1006, 0), 0u);
}

TEST(SdoServer, SegmentedDownloadStoresAfterTheLastSegment)
{
    CanopenPruefstand p;
    EXPECT_EQ(p.sdoSchreiben(0x1006, 0, {0x40, 0x42, 0x0F, 0x00}, true), 0u);
    // The bytes arrive low byte first: 0x40, 0x42, 0x0F, 0x00 is 0x000F4240, or 1000000.
    EXPECT_EQ(p.lesenU32(0x1006, 0), 1000000u);
    // Eight bytes need two segments, 7 and 1, so this case also covers the change of the toggle
    // bit.
    std::vector<uint8_t> acht = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(p.sdoSchreiben(0x2120, 2, acht, true), 0u);
    std::vector<uint8_t> w;
    ASSERT_EQ(p.sdoLesen(0x2120, 2, w), 0u);
    EXPECT_EQ(w, acht);
}

TEST(SdoServer, AbortsOnAWrongToggleBitAndOnTimeOut)
{
    CanopenPruefstand p;
    p.senden(0x601, {0x40, 0x08, 0x10, 0, 0, 0, 0, 0});
    p.schritt(2);
    // Drops the answer to the initiate request, so that only the reaction to the next frame is
    // counted.
    p.gesendet();
    p.senden(0x601, {0x70, 0, 0, 0, 0, 0, 0, 0}); // toggle 1 first
    p.schritt(2);
    auto a = CanopenPruefstand::mitId(p.gesendet(), 0x581);
    ASSERT_EQ(a.size(), 1u);
    // The first segment request must carry toggle 0. 0x70 is the request 0x60 with the toggle bit
    // 0x10 set, and the abort ends the transfer, so a new one can start below.
    EXPECT_EQ(CO_getUint32(a[0].data + 4), 0x05030000u);

    p.senden(0x601, {0x40, 0x08, 0x10, 0, 0, 0, 0, 0});
    p.schritt(2);
    p.gesendet();
    // The client stays silent in the middle of the upload. With the 2 steps before, this stays
    // just below the time-out of 1000 ms, and the 3 steps that follow exceed it.
    p.schritt(997);
    EXPECT_TRUE(CanopenPruefstand::mitId(p.gesendet(), 0x581).empty());
    p.schritt(3);
    a = CanopenPruefstand::mitId(p.gesendet(), 0x581);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(CO_getUint32(a[0].data + 4), 0x05040000u);
    // The server takes new requests after it.
    EXPECT_EQ(p.lesenU32(0x1017, 0), 1000u);
}

// ---- Callback contract, on a dictionary of the test's own ----

struct Aufruf {
    bool reading;
    uint16_t index;
    uint8_t sub;
    int16_t para;
    uint16_t gespeichert; // the variable when the callback ran
    uint16_t wert;        // the value in the argument
};
std::vector<Aufruf> aufrufe;
// What the callback returns: 0 lets the access go on, any other value is sent to the client as the
// abort code.
uint32_t antwort = 0;
uint16_t var16 = 7;
uint16_t feld[2] = {1, 2};

// Records the call before it changes anything, so wert is the value as the server passed it. On a
// read it then adds 100 in the answer's buffer and not in the variable. Both objects are 16 bits
// wide, which the casts and the two-byte access rely on.
uint32_t merker(CO_ODF_arg_t *a)
{
    aufrufe.push_back({a->reading, a->index, a->subIndex, a->u16ParaIndex, *static_cast<uint16_t *>(a->ODdataStorage),
                       CO_getUint16(a->data)});
    if (a->reading)
        CO_setUint16(a->data, uint16_t(CO_getUint16(a->data) + 100));
    return antwort;
}

// The last column is the parameter index that a callback finds in u16ParaIndex, 42 for the single
// variable and -1 for the array. For an array the length is that of one element, and the column
// after the index gives the highest sub-index.
const CO_OD_entry_t kleinesOD[] = {
    {0x3000, 0, CO_ODA_MEM_RAM | CO_ODA_READABLE | CO_ODA_WRITEABLE | CO_ODA_MB_VALUE, 2, &var16, 42},
    {0x3001, 2, CO_ODA_MEM_RAM | CO_ODA_READABLE | CO_ODA_WRITEABLE | CO_ODA_MB_VALUE, 2, feld, -1},
};

// Runs one SDO server on a loopback bus without the global CO, so that the dictionary and the
// callbacks are entirely the test's own. The test drives every step itself through anfrage;
// nothing runs in the background.
class SdoCallback : public ::testing::Test {
protected:
    void SetUp() override
    {
        aufrufe.clear();
        antwort = 0;
        var16 = 7;
        // Has to come before CO_CANmodule_init, so that the module gets its port from the loopback
        // bus. The lambda holds its own shared pointer to the bus.
        platform::setCanPortFactory([b = bus_](unsigned) { return b->open(); });
        ASSERT_EQ(CO_CANmodule_init(&can_, 1, rx_, 2, tx_, 2, 0), CO_ERROR_NO);
        ASSERT_EQ(CO_SDO_init(&sdo_, 0x601, 0x581, 0, kleinesOD, 2, ext_, 1, &can_, 0, &can_, 0), CO_ERROR_NO);
        CO_CANsetNormalMode(&can_);
        // Callbacks are registered after CO_SDO_init, which gives the server the dictionary and
        // the extension array they are entered in.
        CO_OD_configure(&sdo_, 0x3000, merker, nullptr, nullptr, 0);
        CO_OD_configure(&sdo_, 0x3001, merker, nullptr, nullptr, 0);
        CO_OD_configure(&sdo_, 0x4444, merker, nullptr, nullptr, 0); // not in the dictionary: ignored
    }
    void TearDown() override
    {
        // The module lets go of its port first. Resetting the factory then keeps later tests off
        // this bus.
        CO_CANmodule_disable(&can_);
        platform::setCanPortFactory(nullptr);
    }
    // One request, the answer.
    platform::CanFrame anfrage(std::vector<uint8_t> d)
    {
        platform::CanFrame f;
        f.id = 0x601;
        f.dlc = 8;
        // The copy has no limit of its own: d must not be longer than the 8 data bytes of a frame.
        std::copy(d.begin(), d.end(), f.data);
        bus_->inject(f);
        // Receiving and processing are separate: the first call takes the frame from the port, the
        // second lets the server answer it with 1 ms elapsed and a time-out of 1000 ms.
        CO_CANrxFromPort(&can_);
        CO_SDO_process(&sdo_, true, 1, 1000, nullptr);
        const auto s = bus_->takeSent();
        EXPECT_EQ(s.size(), 1u);
        // An empty frame avoids calling back() on an empty vector. The missing answer has already
        // been reported by the check above.
        return s.empty() ? platform::CanFrame() : s.back().frame;
    }

    std::shared_ptr<platform::CanLoopbackBus> bus_ = std::make_shared<platform::CanLoopbackBus>();
    CO_CANmodule_t can_;
    CO_CANrx_t rx_[2];
    CO_CANtx_t tx_[2];
    CO_SDO_t sdo_;
    CO_OD_extension_t ext_[2];
};

TEST_F(SdoCallback, WriteCallbackRunsBeforeTheStoreWithTheParameterIndexAndMayRefuse)
{
    // 0x2B is an expedited download with two of the four data bytes in use. Index 0x3000 and the
    // value 0x1234 both stand low byte first.
    auto a = anfrage({0x2B, 0x00, 0x30, 0, 0x34, 0x12, 0, 0});
    EXPECT_EQ(a.data[0], 0x60);
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_FALSE(aufrufe[0].reading);
    EXPECT_EQ(aufrufe[0].para, 42);
    EXPECT_EQ(aufrufe[0].gespeichert, 7) << "called before the value is stored";
    EXPECT_EQ(aufrufe[0].wert, 0x1234);
    EXPECT_EQ(var16, 0x1234);

    antwort = 0x08000021u;
    a = anfrage({0x2B, 0x00, 0x30, 0, 0x99, 0, 0, 0});
    // The callback's return value reaches the client unchanged as the abort code.
    EXPECT_EQ(a.data[0], 0x80);
    EXPECT_EQ(CO_getUint32(a.data + 4), 0x08000021u);
    EXPECT_EQ(var16, 0x1234) << "a refused write stores nothing";
}

TEST_F(SdoCallback, ReadCallbackRunsAfterTheCopyAndShapesTheAnswer)
{
    const auto a = anfrage({0x40, 0x01, 0x30, 2, 0, 0, 0, 0});
    // 0x4B announces an expedited answer with two valid bytes.
    EXPECT_EQ(a.data[0], 0x4B);
    EXPECT_EQ(CO_getUint16(a.data + 4), 102) << "element 2 plus what the callback added";
    ASSERT_EQ(aufrufe.size(), 1u);
    EXPECT_TRUE(aufrufe[0].reading);
    EXPECT_EQ(aufrufe[0].sub, 2);
    EXPECT_EQ(aufrufe[0].para, -1);
    // Element 2 as copied from the variable, before the callback added its 100.
    EXPECT_EQ(aufrufe[0].wert, 2);
    EXPECT_EQ(feld[1], 2) << "the variable itself is unchanged";
}

} // namespace
