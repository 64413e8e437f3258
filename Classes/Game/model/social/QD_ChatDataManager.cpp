/*
 * Keeps the chat state of the client: two message lists, a list of muted names, the send cooldown
 * and the message templates. Requests leave through playermsg::send, and their replies and the
 * server's pushes come back to onServerMsgRecv, which picks a reader that updates the lists or the
 * cooldown. Creating the manager registers it with the socket client and its destructor undoes
 * that. The template and cooldown files are each read at the first getter that needs them.
 */
#include "model/social/QD_ChatDataManager.h"

#include <libxml/tree.h>

#include <cstdlib>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/NewArray.h"
#include "model/base/QD_Message.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/player/detail/XmlRows.h"
#include "model/social/QD_ChatData.h"

namespace {

QD_ChatDataManager* g_chatDataManager = nullptr;

/// Replies and pushes the store reads, in registration order.
constexpr uint16_t kChatReplyIds[] = {12602, 12603, 12607, 12609};

constexpr const char* kTempleteFile = "xml/description/chat_content.xml";
constexpr const char* kIntervalFile = "xml/talk_interval.xml";
constexpr float kChatWaitSeconds = 15.0f;

/// The toasts of 12602's refusals 2 to 6.
constexpr const char* kTalkRefusals[] = {"钻石不足", "说话太快了", "内容太长了", "等级太低，未解锁该功能", "被GM禁言了"};

int chatServerNow() { return static_cast<int>(SocketClient::getInstance()->getServerTime()); }

// Shared by the mute and unmute requests; a null name is sent as an empty one.
void sendName(uint16_t id, const char* name)
{
    const std::string text = name ? name : "";
    playermsg::send(id, 0, [&text](SerBuffer& data) { data.Write(text.data(), static_cast<uint32_t>(text.size())); });
}

}  // namespace

// Used as a printf format, this takes three strings followed by three integers, so a changed text
// must keep that order.
const char* const QD_ChatDataManager::kDefaultTemplete =
    "{prop fffbbe03-24}[%s]{prop ffc3800a-24}[%s]{prop fffbbe03-24}说：{prop ffffffff-24}%s。"
    "{prop ffffffff-24}[%02d:%02d:%02d] ";

QD_ChatDataManager* QD_ChatDataManager::getInstance()
{
    if (!g_chatDataManager) {
        g_chatDataManager = new QD_ChatDataManager();
        SocketClient* socket = SocketClient::getInstance();
        const auto handler = static_cast<engine::NodeDataSelector>(&QD_ChatDataManager::onServerMsgRecv);
        // The destructor unregisters by walking the same id array, so an id added there is covered
        // at both ends.
        for (uint16_t id : kChatReplyIds) socket->registerResponseObject(id, handler, g_chatDataManager);
    }
    return g_chatDataManager;
}

void QD_ChatDataManager::destroyInstance()
{
    if (!g_chatDataManager) return;
    QD_ChatDataManager* instance = g_chatDataManager;
    // Cleared before the release, so hasInstance already answers false while the destructor runs.
    g_chatDataManager = nullptr;
    instance->release();
}

bool QD_ChatDataManager::hasInstance() { return g_chatDataManager != nullptr; }

QD_ChatDataManager::QD_ChatDataManager()
    : m_pWorldList(modelbase::newArray()), m_pChannel3List(modelbase::newArray()), m_pGagList(modelbase::newArray())
{}

QD_ChatDataManager::~QD_ChatDataManager()
{
    // The socket client may be gone first at shutdown; asking isAlive avoids reaching for it
    // through getInstance then.
    if (SocketClient::isAlive())
        for (uint16_t id : kChatReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pWorldList->release();
    m_pChannel3List->release();
    m_pGagList->release();
}

void QD_ChatDataManager::readTempletes() const
{
    // Set before the read, so a missing file is tried once and not again at each lookup.
    m_bTempletesRead = true;
    xmlDoc* doc = QD_XmlReader::readXml(kTempleteFile);
    if (!doc) return;
    if (const xmlNode* root = xmlDocGetRootElement(doc))
        for (const xmlNode* row = root->children; row; row = row->next) {
            if (!playerxml::isElement(row, "chat") || !playerxml::hasAttributes(row)) continue;
            const auto id = static_cast<uint16_t>(std::strtoul(playerxml::attribute(row, "cid").c_str(), nullptr, 10));
            m_templetes.emplace(id, QD_ChatTemplete(id, playerxml::attribute(row, "des")));  // the first of an id stays
        }
    xmlFreeDoc(doc);
}

void QD_ChatDataManager::readLimitSeconds() const
{
    // Also set first: when the file or its first row is missing, the limit keeps its initial value
    // and no retry follows.
    m_bLimitRead = true;
    engine::CCArray* nodes = engine::CCArray::create();
    if (!QD_XmlFile::readNodesFromFile(kIntervalFile, "talk|talk", nodes) || nodes->count() == 0) return;
    auto* node = static_cast<QD_XmlNode*>(nodes->objectAtIndex(0));
    // atoi turns text that is not a number into 0, which makes the cooldown end at once.
    if (engine::CCString* limit = node->queryAttributeByName("limit")) m_nLimitSeconds = std::atoi(limit->getCString());
}

void QD_ChatDataManager::onLoadingScene()
{
    cs_get_gag_list();
    cs_talk_recent_list(1);
    cs_talk_recent_list(3);
}

// ---- Sending and the cooldown

void QD_ChatDataManager::cs_talk_world(uint8_t channel, const char* text)
{
    // Goes up before the request and is taken down by sc_talk_world. The cooldown does not start
    // here but when the server accepts the message.
    QD_Message::sharedQD_Message()->showMessage("", kChatWaitSeconds);
    const std::string body = text ? text : "";
    playermsg::send(12601, 12602, [channel, &body](SerBuffer& data) {
        data.WriteUINT8(channel);
        data.Write(body.data(), static_cast<uint32_t>(body.size()));
    });
}

bool QD_ChatDataManager::talkCDFinished() const
{
    // With a last send at 1000 and a limit of 10, this is false at 1009 and true at 1010. The
    // widening keeps the subtraction from overflowing an int.
    return static_cast<long long>(chatServerNow()) - getLastSendTime() >= getLimitSeconds();
}

int QD_ChatDataManager::getLimitSeconds() const
{
    if (!m_bLimitRead) readLimitSeconds();
    return m_nLimitSeconds;
}

// Not clamped: for a last send at 1000 and a limit of 10 it gives 6 at 1004 and -5 at 1015.
int QD_ChatDataManager::getLeftCDTime() const { return getLastSendTime() + getLimitSeconds() - chatServerNow(); }

// ---- Lists

void QD_ChatDataManager::append(engine::CCArray* list, QD_ChatData* message)
{
    while (list->count() >= kMaxMessages) list->removeObjectAtIndex(0);
    // The oldest messages were dropped first, so the list never ends above kMaxMessages. The list
    // takes its own reference and the caller's stays with the caller.
    list->addObject(message);
}

// Consumes the caller's reference, unlike append. It is released even when the channel has no
// list, so the message must not be used after the call unless it is retained elsewhere.
void QD_ChatDataManager::insertMessage(uint8_t channel, QD_ChatData* message)
{
    if (!message) return;
    if (engine::CCArray* list = getChatListByType(channel)) append(list, message);
    message->release();
}

// Returns the live list, not a copy, and null for a channel other than 1 or 3.
engine::CCArray* QD_ChatDataManager::getChatListByType(uint8_t channel) const
{
    if (channel == 1) return m_pWorldList;
    if (channel == 3) return m_pChannel3List;
    return nullptr;
}

// ---- Mute list

void QD_ChatDataManager::cs_gag_one(const char* name)
{
    sendName(12604, name);
    // The local list changes at once, without waiting for a reply. A name already muted is sent
    // again but not listed twice.
    if (!isCheckIsInGAG(name)) m_pGagList->addObject(engine::CCString::create(name ? name : ""));
}

void QD_ChatDataManager::cs_ungag_one(const char* name)
{
    sendName(12605, name);
    const std::string wanted = name ? name : "";
    for (unsigned int i = 0; i < m_pGagList->count(); ++i)
        if (static_cast<engine::CCString*>(m_pGagList->objectAtIndex(i))->getCString() == wanted) {
            // Only the first match goes, and the loop must end here because the removal shifts the
            // later indexes.
            m_pGagList->removeObjectAtIndex(i);
            return;
        }
}

void QD_ChatDataManager::cs_get_gag_list() { playermsg::send(12606, 12607); }

// Compares whole names exactly, case included; null is looked up as an empty name.
bool QD_ChatDataManager::isCheckIsInGAG(const char* name) const
{
    const std::string wanted = name ? name : "";
    for (unsigned int i = 0; i < m_pGagList->count(); ++i)
        if (static_cast<engine::CCString*>(m_pGagList->objectAtIndex(i))->getCString() == wanted) return true;
    return false;
}

// ---- Templates

bool QD_ChatDataManager::hasTemplete(uint16_t id) const
{
    if (!m_bTempletesRead) readTempletes();
    return m_templetes.count(id) != 0;
}

// Never returns null: an unknown id is logged and answered with kDefaultTemplete. Call hasTemplete
// to tell the two cases apart.
const char* QD_ChatDataManager::getTempleteByID(uint16_t id) const
{
    if (!m_bTempletesRead) readTempletes();
    auto found = m_templetes.find(id);
    if (found != m_templetes.end()) return found->second.getText().c_str();
    engine::CCLog("error not find chat %d", id);
    return kDefaultTemplete;
}

// The reply names its channel, so requests for several channels can be sent back to back.
void QD_ChatDataManager::cs_talk_recent_list(uint8_t channel)
{
    playermsg::send(12608, 12609, [channel](SerBuffer& data) { data.WriteUINT8(channel); });
}

// ---- Readers

void QD_ChatDataManager::sc_talk_world(SerBuffer* data)
{
    // Done before parsing, so even an empty reply takes the waiting indicator down.
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result == 1) {
        // Only an accepted message restarts the cooldown; a refusal leaves the earlier send time
        // in force.
        m_nLastSendTime = chatServerNow();
    } else if (result >= 2 && result <= 6) {
        // Results 2 to 6 map to indexes 0 to 4, so result 3 shows entry 1. The range test above
        // must match the array's size.
        QD_Message::sharedQD_Message()->showMessage(kTalkRefusals[result - 2]);
    } else {
        engine::CCLog("talk error code %d", result);
    }
}

void QD_ChatDataManager::sc_talk_world_message(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t channel = 0;
    std::string name, text, location;
    uint8_t title = 0;
    uint64_t time = 0;
    uint32_t roleId = 0;
    if (!in.u8(channel) || !in.text(name)) return;
    // Messages under the player's own role name are dropped here, with the remaining fields left
    // unread. The match is by name, not by role id.
    if (name == QD_RoleData::getInstance()->getName()) return;
    // The reads follow the wire order and stop at the first missing field, so no message object
    // exists yet when a body is cut short.
    if (!in.text(text) || !in.u8(title) || !in.u64(time) || !in.u32(roleId) || !in.text(location)) return;
    QD_ChatData* message = QD_ChatData::createUnowned();
    message->m_name = name;
    message->m_text = text;
    message->setTitle(title);
    message->setTime(time);
    message->setRoleID(roleId);
    message->setLocation(location);
    append(m_pWorldList, message);  // every push goes to the world list, whatever its channel
    // Gives up the reference from createUnowned; the list's own keeps the message alive.
    message->release();
}

void QD_ChatDataManager::sc_get_gag_list(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    for (uint16_t i = 0; i < count; ++i) {
        std::string name;
        // Names read before a short record stay in the list.
        if (!in.text(name)) return;
        m_pGagList->addObject(engine::CCString::create(name));
    }
}

void QD_ChatDataManager::sc_talk_recent_list(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t channel = 0;
    uint16_t count = 0;
    if (!in.u8(channel) || !in.u16(count)) return;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t skipped = 0, title = 0, familyTitle = 0;
        std::string name, text, location;
        uint64_t time = 0;
        uint32_t roleId = 0;
        // The first byte is read only to step past it. These records also carry a family title
        // before the location, which the 12603 push lacks, so the two layouts can't share one
        // reader as they stand.
        if (!in.u8(skipped) || !in.text(name) || !in.text(text) || !in.u8(title) || !in.u64(time) ||
            !in.u32(roleId) || !in.u8(familyTitle) || !in.text(location))
            return;  // a record cut short ends the list
        QD_ChatData* message = QD_ChatData::createUnowned();
        message->m_name = name.empty() ? "unknow role" : name;
        message->m_text = text.empty() ? "unknow message" : text;
        message->setTitle(title);
        message->setTime(time);
        message->setRoleID(roleId);
        message->setFamilyTitle(familyTitle);
        message->setLocation(location);
        // Hands the reference over, so no release follows. For a channel without a list the
        // records are still parsed, then discarded.
        insertMessage(channel, message);
    }
}

void QD_ChatDataManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    // openReply yields the message id that selects the reader. An id added to kChatReplyIds also
    // needs a case here, or its replies are ignored.
    switch (playermsg::openReply(data)) {
    case 12602: sc_talk_world(data); break;
    case 12603: sc_talk_world_message(data); break;
    case 12607: sc_get_gag_list(data); break;
    case 12609: sc_talk_recent_list(data); break;
    default: break;
    }
}
