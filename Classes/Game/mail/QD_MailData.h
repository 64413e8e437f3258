#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}

/// The mail tables: 1 system, 2 personal, 3 friend requests, 4 ladder
/// battle reports, 5 treasure-robbery reports.
enum kmMailsTable : uint8_t {
    kmMailsTable_System = 1,
    kmMailsTable_Personal = 2,
    kmMailsTable_Friend = 3,
    kmMailsTable_PvpReport = 4,
    kmMailsTable_RobReport = 5,
};

// The mail store.
// So far the login's share (made on first use, released before every
// login, and the first requests it sends) and what the ladder's pages use of
// the battle reports: the request for a table's report list and the unread
// count of each table, kept from the push 11531. Main thread only.
class QD_MailData : public engine::CCObject {
public:
    static constexpr uint16_t kUnreadPush = 11531;

    /// The store, made on first use (it registers for 11531).
    static QD_MailData* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    ~QD_MailData() override;

    /// The unread-mail count: 11420 (no body), reply 11421.
    void cs_mail_unread_num();

    /// The battle-report list of `table`: 11501 {u8 table, u64 0}, reply
    /// 11502, sent only while the table has unread reports or was never
    /// asked.
    void cs_hist_get_list(kmMailsTable table);
    /// The unread count of a table (0 for a table outside 1 to 5).
    int queryMailUnRead(kmMailsTable table) const;
    void setMailUnRead(kmMailsTable table, int count);

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_MailData();

    static bool valid(int table) { return table >= 1 && table <= 5; }

    int m_unread[6] = {};
    bool m_asked[6] = {};
};
