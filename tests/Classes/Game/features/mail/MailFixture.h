#pragma once

// What the mail tests share: the role-record fixture (running scene for the
// pop-ups, fake game server, writable tables) with the mail description
// tables and a few item and general names of their own, the mail model
// released around each test, and writers for the mail and report records.

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "Common/SocketClientHeartbeat.h"
#include "ui/frame/QD_MessageBox3.h"
#include "model/mail/QD_MailData.h"

namespace mailtest {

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

/// One letter as 11402 and 11431 carry it.
struct Letter {
    uint64_t uid = 1;
    uint8_t type = 6;
    uint32_t sender = 0;
    std::string name;
    std::string content;
    uint32_t time = 0;
    uint16_t templ = 0;
    /// Raw parameter list bytes (after its count); `paramCount` the count.
    uint16_t paramCount = 0;
    std::vector<uint8_t> params;
    bool attached = false;
    std::vector<std::pair<uint16_t, uint32_t>> items;
    std::vector<std::pair<uint16_t, uint32_t>> generals;

    void write(Bytes& out) const
    {
        out.u64(uid).u8(type).u32(sender);
        roletest::text(out, name);
        roletest::text(out, content);
        out.u32(time).u16(templ).u16(paramCount).raw(params).u16(attached ? 1 : 0);
        if (!attached) return;
        out.u16(items.size());
        for (const auto& item : items) out.u16(item.first).u32(item.second);
        out.u16(generals.size());
        for (const auto& general : generals) out.u16(general.first).u32(general.second);
    }
};

/// One battle report as 11502 and 11511 carry it.
struct Report {
    uint64_t uid = 1;
    uint8_t flags = 0x90;
    std::string name = "Rival";
    uint32_t sender = 77;
    uint32_t time = 0;
    uint16_t value = 0;

    void write(Bytes& out) const
    {
        out.u64(uid).u8(flags);
        roletest::text(out, name);
        out.u32(sender).u32(time).u16(value);
    }
};

class MailTest : public roletest::RoleTest {
protected:
    static constexpr unsigned int kNow = 1400000000u;

    void SetUp() override
    {
        RoleTest::SetUp();
        serverNow() = kNow;
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
        QD_MailData::destroyInstance();
        table("description/config.xml", "config",
              "<table path=\"gameinfo.xml\"/><table path=\"email_content.xml\"/>"
              "<table path=\"mail_quest_result.xml\"/><table path=\"mail_rewardget_result.xml\"/>"
              "<table path=\"mail_delete_result.xml\"/><table path=\"mail_send_result.xml\"/>"
              "<table path=\"mail_more_result.xml\"/><table path=\"mail_agree_friend_result.xml\"/>");
        table("description/gameinfo.xml", "info",
              "<item index=\"23\" 汉语=\"提示\"/><item index=\"26\" 汉语=\"今天\"/>"
              "<item index=\"27\" 汉语=\"%d天前\"/><item index=\"28\" 汉语=\"输入收件人\"/>"
              "<item index=\"29\" 汉语=\"请输入内容\"/>");
        table("description/email_content.xml", "email",
              "<item index=\"7\" des=\"{prop ffffffff-24}奖励@(0)@个\"/>"
              "<item index=\"144\" des=\"%s 打败了你，排名%d\"/>"
              "<item index=\"208\" des=\"%s 挑战你 %s %n\"/>"
              "<item index=\"32\" des=\"%s 抢走了你的%s\"/>");
        for (const char* key : {"mail_quest_result", "mail_rewardget_result", "mail_delete_result",
                                "mail_send_result", "mail_more_result", "mail_agree_friend_result"})
            table(std::string("description/") + key + ".xml", "t",
                  std::string("<item index=\"1\" 汉语=\"") + key + " 1\"/><item index=\"2\" 汉语=\"" + key +
                      " 2\"/>");
        table("item/item.xml", "Items",
              "<Item Id=\"1\" Type=\"19\" Name=\"晶石\" Icon=\"a.png\" Stack=\"true\"/>"
              "<Item Id=\"3\" Type=\"19\" Name=\"金币\" Icon=\"a.png\" Stack=\"true\"/>"
              "<Item Id=\"2010\" Type=\"20\" Name=\"焰尾狐碎片\" Icon=\"a.png\" Stack=\"true\"/>");
        connect();
    }
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_MailData::destroyInstance();
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
        RoleTest::TearDown();
    }

    QD_MailData* mail() { return QD_MailData::getInstance(); }

    /// Uids of a table, in order.
    std::vector<uint64_t> uids(int table)
    {
        std::vector<uint64_t> out;
        for (const auto& cell : mail()->getMails(table)) out.push_back(cell->uid);
        return out;
    }
    /// Unread counts of tables 1-5.
    std::vector<int> unread()
    {
        std::vector<int> out;
        for (int t = 1; t <= 5; ++t) out.push_back(mail()->queryMailUnRead(t));
        return out;
    }
    /// 11402 result 1 with the letters and unread counts.
    static Bytes mailInfo(uint8_t table, uint8_t replace, const std::vector<Letter>& letters,
                          const std::vector<uint8_t>& counts)
    {
        Bytes body;
        body.u8(1).u8(table).u8(replace).u16(letters.size());
        for (const Letter& letter : letters) letter.write(body);
        body.u16(counts.size()).raw(counts);
        return body;
    }
    /// 11502 with the reports and the unread count.
    static Bytes histList(uint8_t table, uint8_t replace, const std::vector<Report>& reports, uint16_t unreadCount)
    {
        Bytes body;
        body.u8(table).u8(replace).u16(reports.size());
        for (const Report& report : reports) report.write(body);
        body.u16(unreadCount);
        return body;
    }
    /// Whether the waiting indicator is on the scene.
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    /// The frames the server received after the first `skip`, waiting for `count` in all.
    std::vector<testsupport::ReceivedFrame> framesAfter(size_t skip, size_t count)
    {
        std::vector<testsupport::ReceivedFrame> all = receivedFrames(count);
        return std::vector<testsupport::ReceivedFrame>(all.begin() + std::min(skip, all.size()), all.end());
    }
};

}  // namespace mailtest
