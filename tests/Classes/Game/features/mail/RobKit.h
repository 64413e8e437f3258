#pragma once

// What the treasure-robbing tests share: the ladder's main-scene fixture with
// the server clock set, the bag's pieces, rob target records, rob fight
// replies, the rob tab opened through the hub, and its pop-ups.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/QD_GameInfo.h"
#include "Classes/Game/features/arena/LadderKit.h"
#include "features/arena/QD_LayerComposeScrollView.h"
#include "features/arena/QD_LayerComposeShow.h"
#include "features/arena/QD_LayerPVP.h"
#include "features/arena/QD_NodeTreasureUint.h"
#include "features/arena/QD_TreasureRobEnemyPanel.h"
#include "features/arena/QD_TreasureRobEnemySubItem.h"
#include "features/arena/QD_TreasureRobResult.h"
#include "features/arena/QD_TreasureRobTable.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "platform/CCFileUtils.h"
#include "model/player/ItemManager.h"
#include "model/social/QD_FriendManager.h"
#include "support/GameTestSeams.h"

namespace robtest {

using mainscenetest::Body;
using mainscenetest::deliver;
using testsupport::ByteVector;

/// 2027-01-15 14:00:00 UTC.
constexpr uint32_t kNow = 1800021600u;

/// The sample table's first treasure (compose id 1, 星辰宝盘 4101) and its
/// pieces 4201 to 4205; the second (id 2, 4102) has pieces 4206 to 4210.
constexpr uint16_t kFirstTreasure = 4101;
constexpr uint16_t kFirstPiece = 4201;
constexpr uint16_t kSecondPiece = 4206;

/// A robbable player of 10913 (and with `piece` of 10921).
struct Target {
    uint32_t roleId;
    std::string name;
    uint16_t piece = kSecondPiece;
    uint16_t level = 33;
    uint8_t title = 1;
    uint8_t isMale = 1;
    uint64_t power = 45678;
};

inline Body& role(Body& body, const Target& t)
{
    return body.u32(t.roleId).u8(t.isMale).u16(t.level).str(t.name).u8(t.title).u64(t.power).u32(7);
}

/// A 10921 body of result 1 with the targets.
inline ByteVector targetsByCompose(const std::vector<Target>& targets)
{
    Body body;
    body.u8(1).u16(targets.size());
    for (const Target& t : targets) role(body, t).u16(t.piece);
    return body.bytes;
}

/// A 10913 body of result 1 with the targets.
inline ByteVector targets(const std::vector<Target>& list)
{
    Body body;
    body.u8(1).u16(list.size());
    for (const Target& t : list) role(body, t);
    return body.bytes;
}

/// A 10916 body of result 1 with a fight the player won or lost and the
/// piece taken (0 for none).
inline ByteVector robFight(uint8_t won, uint16_t pieceGot, uint16_t flag = 1)
{
    Body body;
    body.u32(0).u8(1).u16(flag);
    if (flag == 0) return body.bytes;
    const ByteVector fight = laddertest::fightBody(won);
    body.bytes.insert(body.bytes.end(), fight.begin(), fight.end());
    body.u16(pieceGot);
    return body.bytes;
}

class RobTest : public laddertest::ClockedLadderTest<kNow> {
protected:
    void SetUp() override
    {
        ClockedLadderTest::SetUp();
    }
    void TearDown() override
    {
        installGameTestSeams();  // the game's own result windows again
        QD_TreasureScrambleManager::destroyInstance();
        ClockedLadderTest::TearDown();
    }

    static QD_TreasureScrambleManager* rob() { return QD_TreasureScrambleManager::getInstance(); }

    /// The bag holds one of each of `pieces`.
    static void own(const std::vector<uint16_t>& pieces)
    {
        Body body;
        body.u16(pieces.size());
        uint64_t uid = 900;
        for (uint16_t id : pieces) body.u64(++uid).u16(id).u8(0).u8(0).u16(1).u32(0).u16(0);
        deliver(ItemManager::getInstance(), 10602, body.bytes);
    }
    /// The first treasure's five pieces and four of the second's.
    static void ownOneCompleteAndOneShort()
    {
        own({kFirstPiece, 4202, 4203, 4204, 4205, kSecondPiece, 4207, 4208, 4209});
    }

    /// Writes a compose table that beats the bundle's (before the manager is made).
    void composeTable(const std::string& rows)
    {
        writable.write("xml/item/compose.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ComposeTable>\n" + rows +
                                                       "</ComposeTable>\n");
        engine::CCFileUtils* files = engine::CCFileUtils::sharedFileUtils();
        std::vector<std::string> paths = files->getSearchPaths();
        const std::string first = std::string(writable.path()) + "/";
        if (paths.empty() || paths.front() != first) paths.insert(paths.begin(), first);
        files->setSearchPaths(paths);
    }
    /// `n` entries with ids 1..n, each of the first treasure's pieces.
    static std::string entries(int n)
    {
        std::string rows;
        for (int id = 1; id <= n; ++id)
            rows += "<Compose Composeid=\"" + std::to_string(id) +
                    "\" GenerateItemId=\"4101\" Material1=\"4201\" Material2=\"4202\" Material3=\"4203\""
                    " Material4=\"4204\" Material5=\"4205\"/>\n";
        return rows;
    }

    /// The hub of type 17 in the main scene's place; its rob tab.
    QD_TreasureRobTable* openTab()
    {
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        main->enterPvpHub(QD_LayerPVP::kTreasureRob);
        frame();
        hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
        return hub ? dynamic_cast<QD_TreasureRobTable*>(hub->getSubLayer()) : nullptr;
    }
    /// The slot of place `index` on the tab's compose page, or null.
    static QD_NodeTreasureUint* slotAt(QD_TreasureRobTable* tab, int index)
    {
        engine::CCNode* container = tab ? tab->getContainer() : nullptr;
        engine::CCArray* pages = container ? container->getChildren() : nullptr;
        auto* scroller = pages && pages->count() == 1
                                 ? dynamic_cast<QD_LayerComposeScrollView*>(pages->objectAtIndex(0))
                                 : nullptr;
        engine::CCNode* place = scroller ? scroller->getShow()->getPlace(index) : nullptr;
        engine::CCArray* children = place ? place->getChildren() : nullptr;
        return children && children->count() == 1 ? dynamic_cast<QD_NodeTreasureUint*>(children->objectAtIndex(0))
                                                   : nullptr;
    }
    /// The first node of type T under `root` (depth first), or null.
    template <typename T>
    static T* find(engine::CCNode* root)
    {
        if (!root) return nullptr;
        if (auto* found = dynamic_cast<T*>(root)) return found;
        engine::CCArray* children = root->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* found = find<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
        return nullptr;
    }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<unbound>"; }

    QD_LayerPVP* hub = nullptr;
};

}  // namespace robtest
