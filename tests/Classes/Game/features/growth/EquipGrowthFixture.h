#pragma once

// Fixture of the equipment growth tests: the line-up fixture (sample layouts,
// generals, worn items, the fake game server) with small item tables whose
// numbers the tests name, owned items delivered as the bag reply carries
// them, a recording audio engine, and helpers to find nodes and wait for the
// requests the windows send.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/features/team/LineUpFixture.h"
#include "Classes/Game/model/base/RecordingAudio.h"
#include "ui/frame/QD_LayerWindow.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"

namespace equipgrowthtest {

using playertest::Bytes;
using playertest::deliver;

using gametest::RecordingAudio;

/// Item templates of the tests: swords 1001 (type 1, star 3, attack 50),
/// 1005 (type 1, star 4), helm 1002 (type 2), armour 1003 (type 3); the
/// ring 1103 (type 35, star 3: attack, life, hit 1250); treasures 4001 (type
/// 7, star 4), 4002 (type 8, star 5), 4003 (type 13, star 3: kinds 7, 13, 14,
/// 16 and 40), 4004 (type 9, star 4, kinds 3 to 8); potions 3801 (kind 1),
/// 3802 (kind 2), 3803 (kind 3), 3804 (no limit row); box 2400; stone 1900.
inline const char* growthItems()
{
    return "<Item Id=\"1001\" Type=\"1\" Name=\"Sword\" Desc=\"d\" Star=\"3\" RankMax=\"10\" Cost=\"100\">"
           "<Attribute Type=\"1\" Value=\"50\"/></Item>\n"
           "<Item Id=\"1005\" Type=\"1\" Name=\"Blade\" Star=\"4\" RankMax=\"10\"><Attribute Type=\"1\" Value=\"80\"/></Item>\n"
           "<Item Id=\"1002\" Type=\"2\" Name=\"Helm\" Star=\"4\" RankMax=\"10\"><Attribute Type=\"2\" Value=\"300\"/></Item>\n"
           "<Item Id=\"1003\" Type=\"3\" Name=\"Armour\" Star=\"5\" RankMax=\"10\"><Attribute Type=\"2\" Value=\"600\"/></Item>\n"
           "<Item Id=\"1103\" Type=\"35\" Name=\"Ring\" Star=\"3\" RankMax=\"10\"><Attribute Type=\"13\" Value=\"1250\"/>"
           "<Attribute Type=\"2\" Value=\"120\"/><Attribute Type=\"1\" Value=\"40\"/></Item>\n"
           "<Item Id=\"4001\" Type=\"7\" Name=\"Orb\" Star=\"4\" RankMax=\"9\"><Attribute Type=\"7\" Value=\"0\"/></Item>\n"
           "<Item Id=\"4002\" Type=\"8\" Name=\"Pearl\" Star=\"5\" RankMax=\"9\"><Attribute Type=\"8\" Value=\"0\"/></Item>\n"
           "<Item Id=\"4003\" Type=\"13\" Name=\"Gem\" Star=\"3\" RankMax=\"9\"><Attribute Type=\"40\" Value=\"9\"/>"
           "<Attribute Type=\"7\" Value=\"0\"/><Attribute Type=\"13\" Value=\"0\"/><Attribute Type=\"14\" Value=\"0\"/>"
           "<Attribute Type=\"16\" Value=\"0\"/></Item>\n"
           "<Item Id=\"4004\" Type=\"9\" Name=\"Eye\" Star=\"4\" RankMax=\"9\"><Attribute Type=\"3\" Value=\"0\"/>"
           "<Attribute Type=\"4\" Value=\"0\"/><Attribute Type=\"5\" Value=\"0\"/><Attribute Type=\"6\" Value=\"0\"/>"
           "<Attribute Type=\"7\" Value=\"0\"/><Attribute Type=\"8\" Value=\"0\"/></Item>\n"
           "<Item Id=\"3801\" Type=\"38\" Name=\"Tonic\" Desc=\"Energy tonic\" Star=\"2\" Stack=\"true\"/>\n"
           "<Item Id=\"3802\" Type=\"38\" Name=\"Map\" Desc=\"Explore map\" Star=\"2\" Stack=\"true\"/>\n"
           "<Item Id=\"3803\" Type=\"38\" Name=\"Horn\" Desc=\"Challenge horn\" Star=\"2\" Stack=\"true\"/>\n"
           "<Item Id=\"3804\" Type=\"38\" Name=\"Odd\" Desc=\"No rule\" Star=\"2\" Stack=\"true\"/>\n"
           "<Item Id=\"2400\" Type=\"24\" Name=\"Chest\" Desc=\"Open me\" Star=\"2\" Stack=\"true\"/>\n"
           "<Item Id=\"1900\" Type=\"19\" Name=\"Stone\" Desc=\"A stone\" Star=\"1\" Stack=\"true\"/>\n";
}

class GrowthTest : public lineuptest::LineUpTest {
protected:
    void SetUp() override
    {
        LineUpTest::SetUp();
        QD_Audio::getInstance()->setEngine(&audio);
        table("item/item.xml", "Items", growthItems());
        // Thresholds: rank 2 ends at 30, rank 3 at 60 (5 stars: double).
        table("item/treasure_exp.xml", "treasure_exp",
              "<level value=\"0\" exp=\"10\" exp5=\"20\"/><level value=\"1\" exp=\"20\" exp5=\"40\"/>"
              "<level value=\"2\" exp=\"30\" exp5=\"60\"/><level value=\"3\" exp=\"60\" exp5=\"120\"/>"
              "<level value=\"4\" exp=\"100\" exp5=\"200\"/><level value=\"5\" exp=\"150\" exp5=\"300\"/>"
              "<level value=\"6\" exp=\"210\" exp5=\"420\"/><level value=\"7\" exp=\"280\" exp5=\"560\"/>"
              "<level value=\"8\" exp=\"360\" exp5=\"720\"/><level value=\"9\" exp=\"450\" exp5=\"900\"/>\n");
        table("item/Item_UseTimes.xml", "Item_UseTimes",
              "<times id=\"3801\" times=\"5\" type=\"1\"/><times id=\"3802\" times=\"0\" type=\"2\"/>"
              "<times id=\"3803\" times=\"2\" type=\"3\"/>\n");
        role()->setLevel(50);
        role()->setCoin(100000);
    }

    struct Owned {
        uint64_t uid;
        uint16_t id;
        uint8_t level = 0;
        uint8_t rank = 0;
        uint16_t exp = 0;
        uint16_t number = 1;
    };
    /// The bag (10602): replaces every unworn item.
    static void bag(const std::vector<Owned>& items)
    {
        Bytes body;
        body.u16(items.size());
        for (const Owned& i : items) playertest::itemRecord(body, i.uid, i.id, i.level, i.rank, i.number, 0, i.exp);
        deliver(ItemManager::getInstance(), 10602, body);
    }
    struct Worn {
        uint64_t uid;
        uint16_t id;
        uint64_t wearer;
        uint8_t pos;
        uint8_t level = 0;
        uint8_t rank = 0;
    };
    /// The worn items (10605), with their levels and ranks.
    static void worn(const std::vector<Worn>& list)
    {
        Bytes body;
        body.u16(list.size());
        for (const Worn& w : list) playertest::wornRecord(body, w.uid, w.id, w.wearer, w.pos, w.level, w.rank);
        deliver(ItemManager::getInstance(), 10605, body);
    }
    static ItemManager* items() { return ItemManager::getInstance(); }

    /// Every label text under `root`.
    static std::vector<std::string> texts(engine::CCNode* root)
    {
        std::vector<std::string> out;
        std::function<void(engine::CCNode*)> walk = [&](engine::CCNode* node) {
            if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) out.emplace_back(label->getString());
            if (node->getChildren())
                for (engine::CCObject* child : *node->getChildren()) walk(static_cast<engine::CCNode*>(child));
        };
        walk(root);
        return out;
    }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
    static bool visible(engine::CCNode* node) { return node && node->isVisible(); }
    static bool isRed(engine::CCLabelTTF* label)
    {
        return label && label->getColor().r == 255 && label->getColor().g == 0 && label->getColor().b == 0;
    }

    /// Frames until `count` requests arrived; the requests of `id` among them.
    std::vector<testsupport::ReceivedFrame> requests(uint16_t id, size_t count = 1)
    {
        auto matching = [&] {
            std::vector<testsupport::ReceivedFrame> out;
            for (const auto& f : server.received())
                if (f.id == id) out.push_back(f);
            return out;
        };
        pumpUntil([&] { return matching().size() >= count; });
        return matching();
    }
    size_t requestCount(uint16_t id)
    {
        size_t n = 0;
        for (const auto& f : server.received()) n += f.id == id;
        return n;
    }

    RecordingAudio audio;
};

}  // namespace equipgrowthtest
