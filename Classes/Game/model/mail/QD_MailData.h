#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/mail/QD_MailsOperator.h"
#include "model/mail/sMailCell.h"
#include "model/mail/sNewMail.h"

namespace engine {
class CCNode;
}
struct SerBuffer;

// The mailbox cache: five tables (system, personal and union letters, ladder
// and treasure-robbery battle reports), each newest first with the unread
// count the server last sent; the mail (114xx) and battle-report (115xx)
// messages; the rich text of a mail; the replay of a report.
//
// The model registers for its replies when it is made, before any mail
// window, so a window's handler for the same reply finds the tables already
// updated. Made on first use (the loading barrier's unread request), released
// before every login. Main thread only.
class QD_MailData : public engine::CCObject {
public:
    /// The push of a table's unread count.
    static constexpr uint16_t kUnreadPush = 11531;

    /// The model, made on first use.
    static QD_MailData* getInstance();
    /// Releases the model; the next getInstance() makes a new one.
    static void destroyInstance();
    /// True while the model exists.
    static bool hasInstance();

    // Queries.
    /// The table's cells, newest first; an empty list for an unknown table.
    const QD_MailsOperator::Cells& getMails(int table) const;
    /// The table's unread count; 0 for an unknown table.
    int queryMailUnRead(int table) const;
    /// The first cell with that uid in tables 1 to 5; null if none.
    sMailCell* queryMail(uint64_t uid) const;
    /// The first table (1-5) holding the uid; 2 when none does.
    int queryMailTabel(uint64_t uid) const;
    /// The rich text a cell shows for the mail; empty when no table holds it.
    std::string queryMailRbfContent(uint64_t uid) const;
    /// Every "{" turned into "<" and every "}" into ">".
    static std::string convertToRbfString(std::string text);

    /// Sizes of the header line a kind-5 letter is shown under: the list
    /// cells use the large form, the system-mail detail the small one.
    struct HeaderStyle {
        const char* name;
        const char* body;
    };
    static const HeaderStyle kListHeader;
    static const HeaderStyle kDetailHeader;
    /// The text of a mail from its base text (template or content): the
    /// parameters substituted, the kind-5 header, the report format filled.
    static std::string composeText(const sMailCell& cell, const std::string& base, const HeaderStyle& header);
    /// "name:count;" for each item attachment, then each general attachment,
    /// both ascending by id.
    static std::string rewardText(const sMailCell& cell);

    /// The uid of the last take, delete, agree or replay request; 0 after a
    /// replay reply.
    uint64_t getPendingUid() const { return m_pendingUid; }
    /// The report last asked for a replay, and its table.
    uint64_t getReplayUid() const { return m_replayUid; }
    uint8_t getReplayTable() const { return m_replayTable; }
    /// Whether a list request for the table was ever sent.
    bool wasAsked(int table) const { return isMailTable(table) && m_asked[table - 1] != 0; }

    // Requests. All but cs_mail_unread_num show the waiting indicator (15 s).
    /// 11401 {u8 table, u64 newest uid}: only while the table has unread mail
    /// or was never asked; sets the asked flag.
    void cs_mail_info(int table);
    void cs_mail_draw_reward(uint64_t uid);         ///< 11406 {u64}
    void cs_mail_delete(uint64_t uid);              ///< 11408 {u64, u8 table}
    void cs_mail_new(const sNewMail& mail);         ///< 11410 {u32, string, string}
    void cs_mail_unread_num();                      ///< 11420, no indicator
    void cs_mail_more(int table);                   ///< 11430 {u8 table, u64 oldest uid}, only when not empty
    void cs_mail_agree_friend(uint64_t uid);        ///< 11440 {u64}
    void cs_hist_get_list(int table);               ///< 11501, as 11401
    void cs_hist_more(int table);                   ///< 11510 {u64 oldest uid, u8 table}, only when not empty
    void cs_hist_replay(int table, uint64_t uid);   ///< 11520 {u64, u8 table}

    // Readers: each reads the body after the message id.
    void sc_mail_info(SerBuffer* data);               ///< 11402
    void sc_mail_draw_reward(SerBuffer* data);        ///< 11407
    void sc_mail_delete(SerBuffer* data);             ///< 11409
    void sc_mail_new(SerBuffer* data);                ///< 11411
    void sc_mail_unread_num(SerBuffer* data);         ///< 11421
    void sc_mail_more(SerBuffer* data);               ///< 11431
    void sc_mail_agree_friend(SerBuffer* data);       ///< 11441
    void sc_hist_get_list(SerBuffer* data);           ///< 11502
    void sc_hist_more(SerBuffer* data);               ///< 11511
    void sc_hist_replay(SerBuffer* data);             ///< 11521
    void sc_hist_unreadNum(SerBuffer* data);          ///< 11531 push
    void sc_friend_remove_request(SerBuffer* data);   ///< 11748 push

    /// The reply handler: routes by message id.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_MailData();
    ~QD_MailData() override;

    QD_MailsOperator* table(int id) const { return isMailTable(id) ? m_tables[id - 1] : nullptr; }
    /// Sends a list request (11401 or 11501) under the asked rule.
    void askList(uint16_t id, int table);
    /// Drops the pending uid from every table.
    void removePending();
    /// Reads "u16 k, min(k, 5) x u8" into the unread counts of tables 1, 2, ...
    void readUnreadCounts(SerBuffer* data);
    /// A letter list reply (11402 with its replace byte, 11431 without):
    /// result, table, cells, counts; a refusal shows `failureTable`'s text.
    void readLetters(SerBuffer* data, bool withReplace, const char* failureTable);
    /// A report list reply (11502 with its replace byte, 11511 without).
    void readReports(SerBuffer* data, bool withReplace);

    QD_MailsOperator* m_tables[kMailTableCount] = {};
    uint8_t m_asked[kMailTableCount] = {};
    uint64_t m_pendingUid = 0;
    uint64_t m_replayUid = 0;
    uint8_t m_replayTable = 0;
};
