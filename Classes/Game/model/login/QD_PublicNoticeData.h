#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "model/base/QD_DataManager.h"

namespace engine {
class CCNode;
}
struct SerBuffer;

/// One notice from the game server.
struct sNoticeInfo {
    uint32_t id = 0;
    std::string text;  // server-authored rich-text markup, UTF-8
};

// The login notices: every notice received by id, and which of them is the
// title (top) and which the content notice. Re-created before every login by
// the loading barrier, which asks for them (10302, reply 10303). Main thread
// only.
class QD_PublicNoticeData : public QD_DataManager {
public:
    static constexpr uint16_t kNoticeRequest = 10302;
    static constexpr uint16_t kNoticeReply = 10303;

    /// The store, made on first use (it registers for 10303).
    static QD_PublicNoticeData* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    ~QD_PublicNoticeData() override;

    /// 10302 with the largest held notice id (0 when none is held).
    void cs_message_notice();
    /// Reads a 10303 body (after the message id). Ids after the second are
    /// read and dropped; a notice cut short ends the reading, keeping the
    /// notices read whole; an id already held keeps its first text.
    void sc_message_notice(SerBuffer* buf);
    /// Reply handler (data is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);

    /// The text of notice `id`, or "" when there is none.
    std::string getNotice(unsigned id) const;
    std::string getTopNotice() const { return getNotice(m_nTopNoticeId); }
    std::string getContentNotice() const { return getNotice(m_nContentNoticeId); }
    uint32_t getTopNoticeId() const { return m_nTopNoticeId; }
    uint32_t getContentNoticeId() const { return m_nContentNoticeId; }
    std::size_t getNoticeCount() const { return m_notices.size(); }

private:
    QD_PublicNoticeData();

    std::map<uint32_t, sNoticeInfo> m_notices;
    uint32_t m_nTopNoticeId = 0;
    uint32_t m_nContentNoticeId = 0;
};
