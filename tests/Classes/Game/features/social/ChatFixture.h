#pragma once

// What the chat tests share: the role-record fixture (running scene for the
// pop-ups, fake game server, writable tables) with a server clock the test
// sets, the chat store released around each test, and writers of the chat
// records as the server sends them.

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "Common/SocketClientHeartbeat.h"
#include "cocoa/CCString.h"
#include "ui/frame/QD_MessageBox3.h"
#include "model/social/QD_ChatData.h"
#include "model/social/QD_ChatDataManager.h"

namespace chattest {

using playertest::Bytes;
using playertest::deliver;

/// The server clock the tests set (seconds).
inline unsigned int& serverNow()
{
    static unsigned int now = 0;
    return now;
}

class FixedHeartbeat : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return serverNow(); }
};

/// One message as the push 12603 carries it (after the channel).
struct Line {
    std::string name = "Wren";
    std::string text = "hello";
    uint8_t title = 0;
    uint64_t time = 0;
    uint32_t roleId = 77;
    std::string location;
    uint8_t familyTitle = 0;

    /// 12603's body: channel, name, text, title, time, role id, location.
    Bytes push(uint8_t channel) const
    {
        Bytes out;
        out.u8(channel);
        roletest::text(out, name);
        roletest::text(out, text);
        out.u8(title).u64(time).u32(roleId);
        roletest::text(out, location);
        return out;
    }
    /// One record of 12609: skipped byte, name, text, title, time, role id,
    /// family title, location.
    void record(Bytes& out) const
    {
        out.u8(9);
        roletest::text(out, name);
        roletest::text(out, text);
        out.u8(title).u64(time).u32(roleId).u8(familyTitle);
        roletest::text(out, location);
    }
};

/// 12609's body.
inline Bytes recent(uint8_t channel, const std::vector<Line>& lines)
{
    Bytes out;
    out.u8(channel).u16(lines.size());
    for (const Line& line : lines) line.record(out);
    return out;
}

class ChatTest : public roletest::RoleTest {
protected:
    static constexpr unsigned int kNow = 1400000000u;

    void SetUp() override
    {
        RoleTest::SetUp();
        serverNow() = kNow;
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
        QD_ChatDataManager::destroyInstance();
        role()->setName("Ash");
        role()->setUID(5);
        connect();
    }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_ChatDataManager::destroyInstance();
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
        RoleTest::TearDown();
    }

    QD_ChatDataManager* chat() { return QD_ChatDataManager::getInstance(); }

    /// Sender names of a channel's list, oldest first.
    std::vector<std::string> names(uint8_t channel)
    {
        std::vector<std::string> out;
        if (engine::CCArray* list = chat()->getChatListByType(channel))
            for (unsigned int i = 0; i < list->count(); ++i)
                out.push_back(static_cast<QD_ChatData*>(list->objectAtIndex(i))->m_name);
        return out;
    }
    std::vector<std::string> gagged()
    {
        std::vector<std::string> out;
        engine::CCArray* list = chat()->getGagArray();
        for (unsigned int i = 0; i < list->count(); ++i)
            out.push_back(static_cast<engine::CCString*>(list->objectAtIndex(i))->getCString());
        return out;
    }
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
};

}  // namespace chattest
