/*
 * Checks the handbook store: how it reads picture catalogues from XML and how server messages fill
 * the collected lists. A test writes table files or builds a message body, hands it to the store,
 * and compares the resulting list as flat (id, shape, activata) tuples. Message 11602 replaces the
 * list its kind byte selects (1 generals, 2 treasures, 3 equipment), and 11603 appends to it. The
 * store is a singleton shared by the tests, so the fixture destroys it after each one.
 */
#include "model/player/QD_DataShowPic.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "Classes/Game/features/player/PlayerStoreFixture.h"
#include "cocoa/CCArray.h"
#include "model/player/QD_PicShow.h"

namespace {

using playertest::Bytes;
using playertest::deliver;
using Entry = std::tuple<int, int, bool>;  // id, shape, activata

// The cast is unchecked, so a list passed here must hold nothing but QD_PicShow objects.
std::vector<Entry> entries(engine::CCArray* list)
{
    std::vector<Entry> out;
    for (engine::CCObject* object : *list) {
        auto* pic = static_cast<QD_PicShow*>(object);
        out.emplace_back(pic->getID(), pic->getShape(), pic->getActivata());
    }
    return out;
}

class HandbookStore : public playertest::StoreTest {
protected:
    void TearDown() override
    {
        // Without this the next test would start with the lists and catalogues left in the
        // singleton.
        QD_DataShowPic::destroyInstance();
        StoreTest::TearDown();
    }
    QD_DataShowPic* store() { return QD_DataShowPic::getInstance(); }

    /// 11602 (or 11603) body: kind, count, codes.
    static Bytes codes(uint8_t kind, const std::vector<uint32_t>& list)
    {
        Bytes body;
        body.u8(kind).u16(list.size());
        for (uint32_t code : list) body.u32(code);
        return body;
    }
};

TEST_F(HandbookStore, CataloguesGiveShapesByElementAndReadIdThenActivata)
{
    table("pic/monster.xml", "pics",
          "<pic id=\"5\"/>\n<pic1 id=\"7\" Activata=\"0\"/>\n<pic2 id=\"9\" Activata=\"1\"/>\n"
          "<other id=\"3\"/>\n<pic/>\n"
          // Without a leading id the entry keeps id 0; Activata is still read.
          "<pic1 Activata=\"0\" id=\"8\"/>\n");
    table("pic/equip.xml", "pics", "<pic id=\"1001\" Activata=\"0\"/>\n<pic1 id=\"1002\"/>\n");
    // The element name sets the shape: pic is 1, pic1 is 2, pic2 is 3. A missing Activata counts
    // as true, as for id 5. The other element and the pic without attributes give no entry.
    EXPECT_EQ(std::vector<Entry>({{5, 1, true}, {7, 2, false}, {9, 3, true}, {0, 2, false}}),
              entries(store()->getGerTempletes()));
    // The equipment catalogue takes the pic element and passes over pic1, so 1002 is absent.
    EXPECT_EQ(std::vector<Entry>({{1001, 1, false}}), entries(store()->getEquipTempletes()));
    // No treasure file: an empty catalogue, and the reader says so.
    EXPECT_EQ(0u, store()->getTreasureTempletes()->count());
    EXPECT_FALSE(store()->initTreasureTemplete());
}

TEST_F(HandbookStore, ListReplySplitsCodesIntoIdAndShape)
{
    // A code is shape x 10000000 + id: 20000123 gives shape 2 and id 123, while 123 gives shape 0.
    deliver(store(), 11602, codes(1, {20000123, 123}));
    EXPECT_EQ(std::vector<Entry>({{123, 2, false}, {123, 0, false}}), entries(store()->m_pGerGather));
    EXPECT_EQ(0u, store()->m_pEquipGather->count());
    EXPECT_EQ(0u, store()->m_pTreasureGather->count());
}

TEST_F(HandbookStore, PushAppendsAndTheNextListReplaces)
{
    deliver(store(), 11602, codes(3, {1001, 1002}));
    deliver(store(), 11603, codes(3, {1003}));
    EXPECT_EQ(std::vector<Entry>({{1001, 0, false}, {1002, 0, false}, {1003, 0, false}}),
              entries(store()->m_pEquipGather));
    deliver(store(), 11602, codes(3, {1004}));
    EXPECT_EQ(std::vector<Entry>({{1004, 0, false}}), entries(store()->m_pEquipGather));
    deliver(store(), 11602, codes(2, {4001}));
    EXPECT_EQ(std::vector<Entry>({{4001, 0, false}}), entries(store()->m_pTreasureGather));
    // Kind 4 is no list: nothing changes anywhere.
    deliver(store(), 11602, codes(4, {1}));
    deliver(store(), 11603, codes(4, {1}));
    EXPECT_EQ(1u, store()->m_pEquipGather->count());
    EXPECT_EQ(1u, store()->m_pTreasureGather->count());
    EXPECT_EQ(0u, store()->m_pGerGather->count());
}

TEST_F(HandbookStore, BadCodesAndShortBodies)
{
    struct Case {
        const char* what;
        Bytes body;
        std::vector<Entry> expected;
    };
    // 4294967295 splits into shape 429 and id 4967295, which is too wide for 16 bits; 65535 is the
    // largest id kept.
    const std::vector<Case> cases = {
        {"ids past 16 bits are skipped", codes(1, {0, 65536, 4294967295u, 65535}), {{0, 0, false}, {65535, 0, false}}},
        {"a count longer than the body reads what is there", Bytes().u8(1).u16(65535).u32(30000045),
         {{45, 3, false}}},
        {"a half code is skipped", Bytes().u8(1).u16(2).u32(7).u16(1), {{7, 0, false}}},
        {"no count empties the list", Bytes().u8(1), {}},
    };
    for (const Case& c : cases) {
        // Seeds the list with 99, so a reply that failed to replace it would show in the
        // comparison.
        deliver(store(), 11602, codes(1, {99}));
        deliver(store(), 11602, c.body);
        EXPECT_EQ(c.expected, entries(store()->m_pGerGather)) << c.what;
    }
    // A push without codes leaves the list as it was.
    deliver(store(), 11603, Bytes().u8(1));
    // The last case emptied the list, so the check below expects it still empty after both pushes.
    deliver(store(), 11603, codes(1, {}));
    EXPECT_TRUE(entries(store()->m_pGerGather).empty());
}

TEST_F(HandbookStore, DestroyForgetsTheCollectedLists)
{
    deliver(store(), 11602, codes(1, {123}));
    deliver(store(), 11602, codes(2, {4001}));
    QD_DataShowPic::destroyInstance();
    // The old instance is gone, so store() creates a new one here.
    EXPECT_EQ(0u, store()->m_pGerGather->count());
    EXPECT_EQ(0u, store()->m_pTreasureGather->count());
}

}  // namespace
