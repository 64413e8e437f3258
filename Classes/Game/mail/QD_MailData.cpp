/*
 * Keeps an unread count per mail table, fed by the push that the constructor registers for, and
 * uses it to decide whether a report list is worth requesting. Table numbers index the arrays
 * directly, so valid() has to come before each access.
 */
#include "mail/QD_MailData.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "player/detail/Request.h"
#include "player/detail/WireReader.h"

namespace {

QD_MailData* g_instance = nullptr;

}  // namespace

QD_MailData* QD_MailData::getInstance()
{
    if (!g_instance) g_instance = new QD_MailData();
    return g_instance;
}

void QD_MailData::destroyInstance()
{
    if (g_instance) g_instance->release();
    g_instance = nullptr;
}

QD_MailData::QD_MailData()
{
    SocketClient::getInstance()->registerResponseObject(
            kUnreadPush, static_cast<engine::NodeDataSelector>(&QD_MailData::onServerMsgRecv), this);
}

QD_MailData::~QD_MailData()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kUnreadPush, this);
}

void QD_MailData::cs_mail_unread_num() { playermsg::send(11420, 11421); }

void QD_MailData::cs_hist_get_list(kmMailsTable table)
{
    // The first request for a table is sent even with 0 unread; later ones need a count above 0.
    // Asking twice with 0 unread therefore sends one request.
    if (!valid(table) || (m_unread[table] <= 0 && m_asked[table])) return;
    m_asked[table] = true;
    playermsg::send(11501, 11502, [table](SerBuffer& data) {
        data.WriteUINT8(table);
        data.WriteUINT64(0);
    });
}

int QD_MailData::queryMailUnRead(kmMailsTable table) const { return valid(table) ? m_unread[table] : 0; }

void QD_MailData::setMailUnRead(kmMailsTable table, int count)
{
    if (valid(table)) m_unread[table] = count;
}

void QD_MailData::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    if (playermsg::openReply(data) != kUnreadPush) return;
    playermsg::WireReader in(data);
    uint8_t table = 0;
    uint16_t unread = 0;
    // If either read fails the old count stays; setMailUnRead drops a table number outside the
    // range.
    if (in.u8(table) && in.u16(unread)) setMailUnRead(static_cast<kmMailsTable>(table), unread);
}
