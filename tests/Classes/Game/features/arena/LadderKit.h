#pragma once

// What the ladder tests share: the main-scene fixture (fake game server,
// running scene, reply feeding), ladder list and fight reply bodies, the
// pop-ups on the scene, and a battle played to its result layer.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/features/battle/FightBytes.h"
#include "Classes/Game/features/main/MainSceneKit.h"
#include "features/arena/JN_Championship.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "features/arena/QD_LayerResultPVPRanking.h"
#include "model/battle/JN_BattleConfigData.h"
#include "model/battle/QD_ActionData.h"
#include "features/battle/QD_ActionManager.h"
#include "features/battle/QD_SceneGame.h"
#include "cocoa/CCArray.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "model/mail/QD_MailData.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "shell/main/SocketHeartBit.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_RechargeSystem.h"
#include "support/CCUserDefault.h"
#include "support/GameTestSeams.h"

namespace laddertest {

using mainscenetest::Body;
using testsupport::ByteVector;

/// One entry of a 10802 body.
struct Entry {
    uint32_t roleId;
    uint16_t rank;
    std::string name = "Rival";
    uint8_t level = 30;
    uint8_t title = 1;
    uint8_t isMale = 1;
    uint64_t power = 12345;
    uint32_t head = 0;
};

inline Entry entryAt(uint16_t rank) { return Entry{1000u + rank, rank, "Rival" + std::to_string(rank)}; }

/// A 10802 body: own rank, then the entries.
inline ByteVector listBody(uint16_t own, const std::vector<Entry>& entries)
{
    Body body;
    body.u16(own).u16(entries.size());
    for (const Entry& e : entries)
        body.u32(e.roleId).u8(e.isMale).u8(e.level).u8(e.title).str(e.name).u64(e.power).u16(e.rank).u32(e.head);
    return body.bytes;
}

/// The fight body of the worked campaign frame (two fighters, three rows)
/// with the fight's result byte set to `result`.
inline ByteVector fightBody(uint8_t result)
{
    const fighttest::Bytes frame = fighttest::workedFrame();
    // Header (5), result and skipped u16 (3); fighters 2 + 2 x 24, rows
    // 2 + 10 + 10 + 11, the result byte.
    constexpr size_t kStart = 8;
    constexpr size_t kLength = 2 + 48 + 2 + 31 + 1;
    ByteVector body(frame.begin() + kStart, frame.begin() + kStart + kLength);
    body.back() = result;
    return body;
}

/// A 10805 body of result 1 with a fight.
inline ByteVector fightReply(uint8_t won, uint16_t newRank, uint16_t flag = 1)
{
    Body body;
    body.u8(1).u16(flag);
    const ByteVector fight = fightBody(won);
    body.bytes.insert(body.bytes.end(), fight.begin(), fight.end());
    body.u16(newRank);
    return body.bytes;
}

class LadderTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setUID(77);
        role->setName("Myra");
        role->setLevel(31);
        role->setSex(0);
        role->setTitle(2);
        role->setVipLevel(0);
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("speedup77", false);
    }
    void TearDown() override
    {
        if (engine::CCDirector::hasSharedDirector()) {
            while (director()->getRunningScene() != scene && director()->getRunningScene()) {
                director()->popScene();
                frame();
            }
        }
        installGameTestSeams();  // the game's own result windows again
        QD_DataPVPManager::destroyInstance();
        QD_MailData::destroyInstance();
        JN_RechargeSystem::destroyInstance();
        QD_ActionManager::purgeFileCache();
        QD_ActionData::destroyInstance();
        JN_BattleConfigData::destroyInstance();
        MainSceneTest::TearDown();
    }

    static QD_DataPVPManager* ladder() { return QD_DataPVPManager::getInstance(); }
    static QD_DataPVPRank* entry(unsigned int i)
    {
        return static_cast<QD_DataPVPRank*>(ladder()->getRankList()->objectAtIndex(i));
    }
    static unsigned int entries() { return ladder()->getRankList()->count(); }

    /// The running scene now (the battle after a push, once a frame ran).
    static engine::CCScene* running() { return director()->getRunningScene(); }
    /// The battle layer of the running scene, or null.
    static QD_SceneGame* battle()
    {
        engine::CCScene* now = running();
        if (!now || !now->getChildren() || now->getChildren()->count() == 0) return nullptr;
        return dynamic_cast<QD_SceneGame*>(now->getChildren()->objectAtIndex(0));
    }
    /// The ladder result layer on `layer`, or null.
    static QD_LayerResultPVPRanking* resultOf(QD_SceneGame* layer)
    {
        engine::CCArray* children = layer ? layer->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* r = dynamic_cast<QD_LayerResultPVPRanking*>(children->objectAtIndex(i))) return r;
        return nullptr;
    }
    /// Skips the running battle and steps frames until its result layer
    /// stands (or a bounded number of frames passed).
    QD_LayerResultPVPRanking* playToResult()
    {
        frame();
        QD_SceneGame* layer = battle();
        if (!layer) return nullptr;
        layer->onMainOver(nullptr);
        for (int i = 0; i < 200 && !resultOf(layer); ++i) frame(0.1);
        return resultOf(layer);
    }

    /// The popped-to scene is running again after the pop's frame.
    bool backHome()
    {
        frame();
        return running() == scene;
    }

    /// Title and text of the one box on the running scene; empty when none.
    std::pair<std::string, std::string> boxTexts() const
    {
        auto* box = dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag));
        if (!box) return {};
        return {box->getTitleLabel()->getString(), box->getTextLabel()->getString()};
    }
    bool waiting() const
    {
        return dynamic_cast<QD_MessageBox3*>(running()->getChildByTag(popup::kBoxTag)) != nullptr;
    }
    std::string toastText() const
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(running()->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }

    /// Connects (the connection's first frame is the heartbeat, whose reply
    /// the test has set up to carry `now`) and steps frames until the
    /// client's server clock reads `now`; false when it never does.
    bool waitForServerTime(uint32_t now)
    {
        sentSoFar();
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (SocketClient::getInstance()->getServerTime() != now && std::chrono::steady_clock::now() < deadline) {
            server.waitForFrames(1, std::chrono::milliseconds(1));
            frame(0.001);
        }
        return SocketClient::getInstance()->getServerTime() == now;
    }

    /// Frames `id` the client sent (after everything sent so far arrived).
    std::vector<ByteVector> sentBodies(uint16_t id)
    {
        std::vector<ByteVector> bodies;
        sentSoFar();
        for (const auto& f : server.received())
            if (f.id == id) bodies.push_back(f.body);
        return bodies;
    }
};

/// The ladder fixture with the server clock at `Now`: the fake server's
/// heartbeat replies carry it, and the set-up waits until the client reads it.
template <uint32_t Now>
class ClockedLadderTest : public LadderTest {
protected:
    void SetUp() override
    {
        SocketClient::setHeartbeatFactory(&SocketHeartBit::create);
        LadderTest::SetUp();
        server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, Body().u32(Now).bytes);
        ASSERT_TRUE(waitForServerTime(Now));
    }
    void TearDown() override
    {
        QD_MailData::destroyInstance();
        LadderTest::TearDown();
        SocketClient::setHeartbeatFactory(nullptr);
    }
};

}  // namespace laddertest
