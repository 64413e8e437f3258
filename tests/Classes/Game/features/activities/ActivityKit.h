#pragma once

// What the activity tests share: the main-scene fixture with a server clock
// the test sets and a fixed time zone, the activities manager, and the
// bodies of its replies.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/features/main/MainSceneKit.h"
#include "Common/SocketClientHeartbeat.h"
#include "model/base/PopupTags.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "support/ScopedEnv.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/activities/QD_MoneyEevntManager.h"

namespace activitytest {

using mainscenetest::Body;
using testsupport::ByteVector;

/// 2014-05-14 16:53:20 UTC on the server clock.
constexpr unsigned int kNow = 1400086400u;

inline unsigned int& serverNow()
{
    static unsigned int now = kNow;
    return now;
}

class TestClock : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return serverNow(); }
};

/// One activity of a list reply.
struct Listed {
    uint16_t id;
    std::string icon;
    std::string name;
};

/// Reply 11902.
inline ByteVector listBody(const std::vector<Listed>& activities)
{
    Body body;
    body.u16(activities.size());
    for (const Listed& a : activities) body.u16(a.id).str(a.icon).str(a.name);
    return body.bytes;
}

/// One cost of a detail reply: the kind and its payload as written.
struct Cost {
    uint8_t kind;
    uint32_t a = 0;  // amount (kinds 1-5) or type id (6, 7)
    uint16_t b = 0;  // number (6, 7)
};

struct Item {
    uint16_t type;
    uint8_t level;
    uint8_t rank;
    uint16_t count;
};

struct General {
    uint16_t rank;
    uint16_t level;
    uint16_t type;
};

/// One entry of a detail reply.
struct Entry {
    uint16_t drawId = 1;
    std::string text = "兑换一次";
    int16_t maxTimes = 5;
    uint16_t already = 0;
    uint16_t can = 1;
    uint32_t coin = 0, roleExp = 0, gerExp = 0, gold = 0, reputation = 0;
    std::vector<Item> items;
    std::vector<General> generals;
    std::vector<Cost> costs;
};

inline void writeEntry(Body& body, const Entry& e)
{
    body.u16(e.drawId).str(e.text).u16(static_cast<uint16_t>(e.maxTimes)).u16(e.already).u16(e.can);
    body.u32(e.coin).u32(e.roleExp).u32(e.gerExp).u32(e.gold).u32(e.reputation);
    body.u16(e.items.size());
    for (const Item& i : e.items) body.u16(i.type).u8(i.level).u8(i.rank).u16(i.count);
    body.u16(e.generals.size());
    for (const General& g : e.generals) body.u16(g.rank).u16(g.level).u16(g.type);
    body.u16(e.costs.size());
    for (const Cost& c : e.costs) {
        body.u8(c.kind);
        if (c.kind >= 1 && c.kind <= 5) body.u32(c.a);
        else if (c.kind == 6 || c.kind == 7) body.u16(c.a).u16(c.b);
    }
}

/// Reply 11911.
struct Detail {
    uint16_t id;
    uint8_t type = 1;
    std::string description = "活动说明";
    std::vector<Entry> entries;
    uint32_t start = kNow - 3600, stop = kNow + 86400, typeValue = 0;
    uint8_t permanent = 0;
};

inline ByteVector detailBody(const Detail& d)
{
    Body body;
    body.u16(d.id).u8(d.type).str(d.description).u16(d.entries.size());
    for (const Entry& e : d.entries) writeEntry(body, e);
    body.u32(d.start).u32(d.stop).u32(d.typeValue).u8(d.permanent).u8(0);
    return body.bytes;
}

/// One energy window of 11944.
struct Window {
    uint32_t start, end;
    uint8_t energy, state;
};

inline ByteVector energyBody(const std::vector<Window>& windows)
{
    Body body;
    body.u16(windows.size());
    for (const Window& w : windows) body.u32(w.start).u32(w.end).u8(w.energy).u8(w.state);
    return body.bytes;
}

class ActivityTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        serverNow() = kNow;
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new TestClock(); });
        MainSceneTest::SetUp();
        QD_Message::sharedQD_Message();
    }
    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        QD_MoneyEevntManager::destroyInstance();
        MainSceneTest::TearDown();
        SocketClient::setHeartbeatFactory(nullptr);
    }

    static QD_MoneyEevntManager* manager() { return QD_MoneyEevntManager::getInstance(); }
    /// Feeds a reply to the manager as the socket client does.
    static void reply(uint16_t id, const ByteVector& body) { mainscenetest::deliver(manager(), id, body); }

    void clearPopups()
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    }

    /// The registry's interface of `type`.
    template <typename T>
    static T* function(int type)
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<T>(type);
    }
    /// The window in the main scene's content slot.
    static QD_LayerWindow* shown() { return NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd(); }
    /// `n` bag items of template `itemId` in one stack.
    static void addItems(uint16_t itemId, uint16_t n, uint64_t uid)
    {
        ItemManager* items = ItemManager::getInstance();
        auto* item = new ItemData();
        item->setItemUID(uid);
        item->setItemID(itemId);
        item->setItemType(1);
        item->setItemNumber(n);
        items->m_pItemArray->addObject(item);
        item->release();
        items->updateSubArray();
    }

    testsupport::ScopedEnv timeZone{"TZ", "UTC"};
};

}  // namespace activitytest
