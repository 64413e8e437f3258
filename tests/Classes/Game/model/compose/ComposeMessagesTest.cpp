// The compose request as it reaches the game server, and the readers of the
// compose result and of the products it makes, whole and cut short.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/compose/JN_ComposeMgr.h"
#include "model/shop/JN_RewardDataDetail.h"

namespace {

using playertest::Bytes;

/// A reply body as the reader receives it, read position at its start.
SerBuffer bodyOf(const Bytes& bytes)
{
    SerBuffer buffer;
    buffer.m_vecData = bytes.data;
    return buffer;
}

// Holds the four compared values by themselves, so whole product lists can be checked with one
// expectation.
struct Product {
    int templateId, type, level, rank;
    bool operator==(const Product& o) const
    {
        return templateId == o.templateId && type == o.type && level == o.level && rank == o.rank;
    }
};

std::vector<Product> productsOf(const Bytes& bytes, int kind)
{
    SerBuffer body = bodyOf(bytes);
    auto* out = engine::CCArray::create();
    // The reader appends to the array it is given, so a fresh array per call keeps the products of
    // separate bodies apart.
    JN_ComposeMgr::readProducts(&body, kind, out);
    std::vector<Product> products;
    for (engine::CCObject* object : *out) {
        auto* p = static_cast<JN_RewardDataDetail*>(object);
        // Brace initialisation rejects narrowing conversions, hence the explicit cast of the level
        // to int.
        products.push_back({p->getTemplateID(), p->getType(), static_cast<int>(p->getLevel()), p->getRank()});
    }
    return products;
}

class ComposeRequest : public roletest::RoleTest {};

TEST_F(ComposeRequest, CarriesModeFormulaKindCountAndTheUidsInSlotOrder)
{
    connect();
    // The first uid has eight different bytes, so a swapped byte order or a cut to 32 bits would
    // show up in the body.
    const uint64_t random[] = {0x0102030405060708ull, 2, 3, 4, 5};
    JN_ComposeMgr::cs_combine_do(2, 0, 1, random, 5);
    // Descending uids make any sorting on the way out visible: they must arrive as 77, 66, 55.
    const uint64_t formula[] = {77, 66, 55};
    JN_ComposeMgr::cs_combine_do(1, 4001, 2, formula, 3);
    auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);

    EXPECT_EQ(frames[0].id, 13201);
    Bytes randomBody;
    // Without a formula the id is still sent, as 0, so the count and the uids keep their offsets
    // in both modes.
    randomBody.u8(2).u16(0).u8(1).u16(5);
    for (uint64_t uid : random) randomBody.u64(uid);
    EXPECT_EQ(frames[0].body, randomBody.data);

    EXPECT_EQ(frames[1].id, 13201);
    Bytes formulaBody;
    formulaBody.u8(1).u16(4001).u8(2).u16(3).u64(77).u64(66).u64(55);
    EXPECT_EQ(frames[1].body, formulaBody.data);
}

TEST(ComposeResult, EveryCodeUpToTenHasItsToastAndNoneAbove)
{
    const std::vector<std::string> texts = {
        "合成成功",
        "合成失败，错误的配方ID",
        "合成失败，材料不足",
        "合成失败，合成的材料组合与配方不一致",
        "合成失败，缺少配方道具",
        "合成失败，金币不足",
        "合成失败，合成所需的材料数量不对",
        "合成失败，参与合成的材料星等不一致",
        "合成失败，参与合成的材料超过最大星级限制",
        "合成失败，经验卡牌不能参与合成",
        "合成失败，炼金工厂守护神不能参与合成",
    };
    // The position in the list is the result code, so the eleven texts cover codes 0 to 10 and
    // their order must not change.
    for (unsigned int code = 0; code < texts.size(); ++code) {
        // This stops the test before the next line would compare a std::string with a null
        // pointer.
        ASSERT_NE(JN_ComposeMgr::resultText(code), nullptr) << code;
        EXPECT_EQ(texts[code], JN_ComposeMgr::resultText(code)) << code;
    }
    EXPECT_EQ(JN_ComposeMgr::resultText(11), nullptr);
    EXPECT_EQ(JN_ComposeMgr::resultText(255), nullptr);

    // The 9 differs from the 5 read below, so the last check proves that the reader stored the
    // value.
    uint8_t code = 9;
    SerBuffer empty = bodyOf(Bytes());
    EXPECT_FALSE(JN_ComposeMgr::readResultCode(&empty, code));
    SerBuffer five = bodyOf(Bytes().u8(5));
    ASSERT_TRUE(JN_ComposeMgr::readResultCode(&five, code));
    EXPECT_EQ(code, 5);
}

TEST(ComposeProducts, GeneralsAndEquipmentReadTheirOwnLayoutsAndKindsAreReversed)
{
    // A general is a two-byte id, a level and a rank, and kind 1 on the wire becomes type 2 in the
    // product.
    EXPECT_EQ(productsOf(Bytes().u16(2).u16(310).u8(1).u8(0).u16(311).u8(4).u8(12), 1),
              (std::vector<Product>{{310, 2, 1, 0}, {311, 2, 4, 12}}));
    // Equipment has an extra two-byte field after the id. The 0xBEEF must be skipped, or its bytes
    // would turn up as level and rank; kind 2 becomes type 1.
    EXPECT_EQ(productsOf(Bytes().u16(1).u16(5003).u16(0xBEEF).u8(1).u8(3), 2),
              (std::vector<Product>{{5003, 1, 1, 3}}));
}

TEST(ComposeProducts, AProductCutShortIsDroppedAndReadingStopsThere)
{
    // Two whole general products followed by a third cut at every field boundary.
    Bytes generals;
    generals.u16(3).u16(310).u8(1).u8(0).u16(311).u8(2).u8(5);
    const std::vector<Product> wholeGenerals = {{310, 2, 1, 0}, {311, 2, 2, 5}};
    // The third general is four bytes long: cutting 4 removes it entirely, 3 leaves half an id, 2
    // leaves the id alone, and 1 lacks only the rank.
    for (std::size_t cut : {4u, 3u, 2u, 1u}) {
        // Each round cuts a copy, so the cuts do not add up.
        Bytes body = generals;
        body.u16(312).u8(3).u8(10).cut(cut);
        EXPECT_EQ(productsOf(body, 1), wholeGenerals) << "cut " << cut;
    }
    Bytes equipment;
    equipment.u16(2).u16(5001).u16(0).u8(1).u8(0);
    // Equipment takes six bytes, so these cuts leave nothing, the id, the id with its extra field,
    // and all but the rank.
    for (std::size_t cut : {6u, 4u, 2u, 1u}) {
        Bytes body = equipment;
        body.u16(5002).u16(0).u8(1).u8(2).cut(cut);
        EXPECT_EQ(productsOf(body, 2), (std::vector<Product>{{5001, 1, 1, 0}})) << "cut " << cut;
    }
    // A count of 65535 over a short body reads what is there.
    EXPECT_EQ(productsOf(Bytes().u16(65535).u16(7).u8(1).u8(1), 1), (std::vector<Product>{{7, 2, 1, 1}}));
    // One byte is not enough for the two-byte count, so no product is attempted.
    EXPECT_TRUE(productsOf(Bytes().u8(1), 1).empty());
    EXPECT_TRUE(productsOf(Bytes(), 2).empty());
}

}  // namespace
