#pragma once

// What the emperor tournament's window tests share: the ladder fixture with
// the server clock on a Friday at 19:59 UTC and the device's zone pinned,
// state reply bodies, the bracket page opened through the main scene's PVP
// hub, and finding a window anywhere under the running scene.

#include <time.h>

#include <string>
#include <vector>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "Classes/Game/features/arena/LadderKit.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "features/emperor/QD_LayerEmperor.h"
#include "features/arena/QD_LayerPVP.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/ScopedEnv.h"

namespace emperortest {

using laddertest::ByteVector;
using mainscenetest::Body;
using mainscenetest::deliver;

/// Friday 2026-12-11 19:59:00 UTC.
constexpr uint32_t kNow = 1797019140u;

struct Player {
    uint32_t roleId;
    std::string name;
    uint8_t roundNum = 1;
    uint8_t title = 1;
    uint8_t sex = 1;
};

struct State {
    uint8_t round = 1;
    uint8_t lround = 1;
    uint16_t isBet = 2;
    uint32_t betMoney = 0;
    uint32_t betRoleId = 0;
    uint32_t emperorId = 0;
    std::vector<Player> players;
    int64_t secondsLeft = 60;
};

/// Eight players 101..108 named P1..P8, all in the first stage.
inline std::vector<Player> eightPlayers()
{
    std::vector<Player> players;
    for (uint32_t k = 1; k <= 8; ++k) players.push_back({100 + k, "P" + std::to_string(k), 1, 1, uint8_t(k % 2)});
    return players;
}

/// A 12804 body of result 1 for `s`, its countdown ending `secondsLeft` after `now`.
inline ByteVector stateBody(const State& s, uint32_t now = kNow)
{
    Body body;
    body.u8(1).u8(3).u8(s.round).u8(s.lround).u16(s.isBet).u32(s.betMoney).u32(s.betRoleId).u32(s.emperorId);
    body.u16(s.players.size());
    for (const Player& p : s.players) body.u32(p.roleId).str(p.name).u8(p.title).u8(p.roundNum).u8(p.sex);
    body.u64(static_cast<uint64_t>(static_cast<int64_t>(now) + s.secondsLeft));
    return body.bytes;
}

class EmperorTest : public laddertest::ClockedLadderTest<kNow> {
protected:
    void SetUp() override
    {
        pinZone("UTC0");
        ClockedLadderTest::SetUp();
    }
    void TearDown() override
    {
        ClockedLadderTest::TearDown();
        QD_EmperorDataManager::destoryInstance();
        m_zone.reset();
        tzset();
    }
    /// The device's zone for localtime.
    void pinZone(const char* zone)
    {
        m_zone.reset();
        m_zone = std::make_unique<testsupport::ScopedEnv>("TZ", zone);
        tzset();
    }
    static QD_EmperorDataManager* emperor() { return QD_EmperorDataManager::getInstance(); }

    /// The state `s` as the server sends it, its countdown counted from the
    /// client's server clock now: the manager reads it first, then the page
    /// (whose refresh runs on its next tick).
    void sendState(const State& s, QD_LayerEmperor* page = nullptr)
    {
        const ByteVector body = stateBody(s, SocketClient::getInstance()->getServerTime());
        deliver(emperor(), 12804, body);
        if (page) {
            deliver(page, 12804, body);
            page->onResetWnd();
        }
    }

    /// The bracket page in the PVP hub of the running main scene.
    QD_LayerEmperor* openPage()
    {
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        emperor();
        main->enterPvpHub(QD_LayerPVP::kEmperor);
        auto* hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
        QD_LayerEmperor* page = hub ? dynamic_cast<QD_LayerEmperor*>(hub->getSubLayer()) : nullptr;
        frame();
        return page;
    }

    /// The first node of class T under `root` (depth first), or null.
    template <typename T>
    static T* find(engine::CCNode* root)
    {
        if (!root) return nullptr;
        if (auto* hit = dynamic_cast<T*>(root)) return hit;
        engine::CCArray* children = root->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* hit = find<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return hit;
        return nullptr;
    }
    template <typename T>
    T* shown() const
    {
        return find<T>(director()->getRunningScene());
    }
    /// Takes the toast standing on the running scene away.
    static void clearToast()
    {
        while (engine::CCNode* toast = director()->getRunningScene()->getChildByTag(popup::kToastTag))
            toast->removeFromParentAndCleanup(true);
    }
    /// Two frames showing the same part of the same texture.
    static bool sameFrame(engine::CCSpriteFrame* a, engine::CCSpriteFrame* b)
    {
        return a && b && a->getTexture() == b->getTexture() && a->getRect().equals(b->getRect());
    }
    static bool visible(const engine::CCNode* node) { return node && node->isVisible(); }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

    /// Which of the page's seven replay (or bet) buttons are visible, as "1234567" with '-' for hidden.
    static std::string buttons(QD_LayerEmperor* page, bool bet)
    {
        std::string out;
        for (int pos = 1; pos <= 7; ++pos) {
            engine::CCNode* b = bet ? static_cast<engine::CCNode*>(page->getBetButton(pos))
                                    : static_cast<engine::CCNode*>(page->getReplayButton(pos));
            out += visible(b) ? char('0' + pos) : '-';
        }
        return out;
    }

private:
    std::unique_ptr<testsupport::ScopedEnv> m_zone;
};

}  // namespace emperortest
