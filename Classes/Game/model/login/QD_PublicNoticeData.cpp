/*
 * Keeps the login notices received from the game server and looks up their text by id. The store
 * registers with the socket client when it is built, so getInstance() must have run before a reply
 * can reach it. cs_message_notice() sends the request; the reply comes in through
 * onServerMsgRecv(), which takes off the header and hands the body to sc_message_notice(). That
 * fills the map and the two selected ids, which the getters combine on each call.
 */
#include "model/login/QD_PublicNoticeData.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CCFunctionDataSource.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"

namespace {

QD_PublicNoticeData* g_publicNoticeData = nullptr;

/// A u16-prefixed string into `out`; false (position unchanged) when the
/// buffer holds less than the length says.
bool readText(SerBuffer* buf, std::string& out)
{
    const uint32_t start = buf->m_nReadPos;
    uint16_t length = 0;
    if (!buf->ReadUINT16(&length)) return false;
    if (buf->remaining() < length) {
        buf->m_nReadPos = start;
        return false;
    }
    out.resize(length);
    // A zero length skips the read, resize() having already emptied the string.
    if (length > 0 && !buf->Read(&out[0], length)) {
        buf->m_nReadPos = start;
        return false;
    }
    return true;
}

}  // namespace

QD_PublicNoticeData* QD_PublicNoticeData::getInstance()
{
    if (!g_publicNoticeData) g_publicNoticeData = new QD_PublicNoticeData();
    return g_publicNoticeData;
}

void QD_PublicNoticeData::destroyInstance()
{
    if (g_publicNoticeData) g_publicNoticeData->release();
    g_publicNoticeData = nullptr;
}

QD_PublicNoticeData::QD_PublicNoticeData()
{
    SocketClient::getInstance()->registerResponseObject(
        kNoticeReply, static_cast<engine::NodeDataSelector>(&QD_PublicNoticeData::onServerMsgRecv), this);
}

QD_PublicNoticeData::~QD_PublicNoticeData()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kNoticeReply, this);
}

void QD_PublicNoticeData::cs_message_notice()
{
    // The map is ordered by id, so its last key is the largest: with 3 and 7 held, 7 is sent.
    const uint32_t largest = m_notices.empty() ? 0 : m_notices.rbegin()->first;
    playermsg::send(kNoticeRequest, kNoticeReply, [largest](SerBuffer& data) { data.WriteUINT32(largest); });
}

void QD_PublicNoticeData::onServerMsgRecv(engine::CCNode*, void* data)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(data), messageId, body)) return;
    if (messageId == kNoticeReply) sc_message_notice(body);
}

void QD_PublicNoticeData::sc_message_notice(SerBuffer* buf)
{
    if (!buf) return;
    uint16_t idCount = 0;
    if (!buf->ReadUINT16(&idCount)) return;
    for (uint16_t i = 0; i < idCount; ++i) {
        uint32_t id = 0;
        if (!buf->ReadUINT32(&id)) return;
        // Both ids are stored before any notice is read, so they may name one that is not held;
        // getNotice() then gives "". Ids 5, 8, 9 make 5 the top notice and 8 the content notice.
        // With a single id, the content id keeps its former value.
        if (i == 0) m_nTopNoticeId = id;
        if (i == 1) m_nContentNoticeId = id;
        // Ids after the second name nothing shown; they are read so that the
        // notices are read from their place.
    }
    uint16_t noticeCount = 0;
    if (!buf->ReadUINT16(&noticeCount)) return;
    for (uint16_t i = 0; i < noticeCount; ++i) {
        sNoticeInfo notice;
        // Read only to move past the first string of each notice, so that the next read starts at
        // the text.
        std::string unused;
        if (!buf->ReadUINT32(&notice.id) || !readText(buf, unused) || !readText(buf, notice.text)) {
            engine::CCLog("notices: reply cut short after %u of %u notices", static_cast<unsigned>(i),
                          static_cast<unsigned>(noticeCount));
            return;
        }
        m_notices.emplace(notice.id, std::move(notice));
    }
}

std::string QD_PublicNoticeData::getNotice(unsigned id) const
{
    auto found = m_notices.find(id);
    return found == m_notices.end() ? std::string() : found->second.text;
}
