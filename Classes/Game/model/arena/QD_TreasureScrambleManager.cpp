/*
 * Keeps the client's copy of the treasure robbing mode and drives its traffic. Constructing the
 * manager loads the compose table and registers one handler for each reply id; that handler opens
 * the reply, switches on its id and passes the body to a matching reader. Readers take successive
 * fields from one shared buffer, so the order of reads is the wire format. What they decode ends
 * in the compose map, the two target lists, the protection value or a battle scene. The target,
 * piece and name of a fight are remembered when it is requested, because the fight reply is turned
 * into a result with them.
 */
#include "model/arena/QD_TreasureScrambleManager.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "model/base/QD_GameInfoTips.h"
#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/battle/QD_NetStructFight.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "model/player/ItemManager.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/arena/QD_TreasureDelegate.h"
#include "model/base/MainScenePort.h"

namespace {

// Stays null until the constructor has returned, so nothing the constructor calls may go through
// getInstance(): it would start building a second manager.
QD_TreasureScrambleManager* g_treasureScrambleManager = nullptr;

constexpr float kBeginWaitSeconds = 15.0f;
constexpr float kScrambleFightWaitSeconds = 10.0f;
constexpr const char* kComposeFile = "xml/item/compose.xml";
constexpr const char* kProtectedFile = "xml/item/treasure_protected_item.xml";

// Both the constructor and the destructor walk this table. A new reply needs its id here and a
// case in onServerMsgRecv; with only the case it would never be registered for.
constexpr uint16_t kTreasureScrambleReplyIds[] = {
        QD_TreasureScrambleManager::kInfoReply,       QD_TreasureScrambleManager::kStopFreeReply,
        QD_TreasureScrambleManager::kProtectionPush,  QD_TreasureScrambleManager::kBeginReply,
        QD_TreasureScrambleManager::kBreakPush,       QD_TreasureScrambleManager::kCollectReply,
        QD_TreasureScrambleManager::kTargetReply,     QD_TreasureScrambleManager::kFightReply,
        QD_TreasureScrambleManager::kFinishPush,      QD_TreasureScrambleManager::kCancelBreakReply,
        QD_TreasureScrambleManager::kTargetByComposeReply};

/// Compose states the pushes and replies set.
constexpr uint32_t kStateIdle = 0;
// Value 1 has no constant because no handler sets it by itself; updateComposeInfo still stores
// whatever state byte the server sends.
constexpr uint32_t kStateFinished = 2;
constexpr uint32_t kStateBroken = 3;

// The comparison is case sensitive, and a node without a name matches nothing.
bool scrambleXmlNamed(const xmlChar* name, const char* expected)
{
    return name && std::strcmp(reinterpret_cast<const char*>(name), expected) == 0;
}

/// A decimal attribute of `node`; 0 when absent.
uint32_t scrambleNumber(xmlNode* node, const char* attribute)
{
    // xmlGetProp returns an allocated copy, so it is converted first and then freed with xmlFree.
    // Text that does not start with a number also gives 0, which callers cannot tell from an
    // absent attribute.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(attribute));
    if (!value) return 0;
    const auto result = static_cast<uint32_t>(std::strtoul(reinterpret_cast<const char*>(value), nullptr, 10));
    xmlFree(value);
    return result;
}

/// The failure box of a rob reply: the text of `code` in `file`.
void showFailure(const char* file, unsigned short code)
{
    QD_GameInfoTips::ShowWndTip(file, code, "关闭", nullptr);
}

/// The seven fields of a robbable player; false (the record dropped) when
/// the body ends inside it.
bool readRole(playermsg::WireReader& in, sRoleInformation& role)
{
    // Only the last read is tested, which relies on the reader staying failed once a read has run
    // past the body. The order of these lines is the order of the fields on the wire.
    in.u32(role.roleId);
    in.u8(role.isMale);
    in.u16(role.level);
    in.text(role.name);
    in.u8(role.titleId);
    in.u64(role.fightPower);
    return in.u32(role.extra);
}

}  // namespace

// Code 1 means success and is handled before this is asked; it falls to the default like any
// unknown code, and the caller then shows no toast.
const char* QD_TreasureScrambleManager::targetFailureText(uint8_t code)
{
    switch (code) {
    case 2: return "夺宝次数不足";
    case 3: return "你点太快了，稍等几秒再点";
    case 4: return "失败-未知原因";
    default: return nullptr;
    }
}

QD_TreasureScrambleManager* QD_TreasureScrambleManager::getInstance()
{
    if (!g_treasureScrambleManager) g_treasureScrambleManager = new QD_TreasureScrambleManager();
    return g_treasureScrambleManager;
}

bool QD_TreasureScrambleManager::hasInstance() { return g_treasureScrambleManager != nullptr; }

// Clearing the pointer after the release is what lets the next getInstance() build a fresh
// manager, with the compose table read again and all states back at 0. With no manager it does
// nothing.
void QD_TreasureScrambleManager::destroyInstance()
{
    if (g_treasureScrambleManager) g_treasureScrambleManager->release();
    g_treasureScrambleManager = nullptr;
}

QD_TreasureScrambleManager::QD_TreasureScrambleManager()
{
    // The login's plunder information sets the compose entries' states, so
    // that table is read now; the protected items at their first lookup.
    loadComposeTable();
    SocketClient* socket = SocketClient::getInstance();
    // The socket calls back through a node selector, so the member function is cast to that type;
    // its parameters must keep matching the selector's.
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_TreasureScrambleManager::onServerMsgRecv);
    for (uint16_t id : kTreasureScrambleReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_TreasureScrambleManager::~QD_TreasureScrambleManager()
{
    // The socket client may already be gone, and then there is nothing to unregister from.
    // Otherwise each id has to be taken back, since the socket was given this object as the
    // target.
    if (!SocketClient::isAlive()) return;
    for (uint16_t id : kTreasureScrambleReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

void QD_TreasureScrambleManager::loadComposeTable()
{
    xmlDoc* doc = QD_XmlReader::readXml(kComposeFile);
    if (!doc) {
        engine::CCLog("[Error]:%s missing; no treasure can be composed", kComposeFile);
        return;
    }
    xmlNode* root = xmlDocGetRootElement(doc);
    // The null root of an empty document ends the loop at once. Text nodes between the elements
    // are skipped by the type test.
    for (xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !scrambleXmlNamed(node->name, "Compose")) continue;
        sComposeInformation entry;
        entry.composeId = scrambleNumber(node, "Composeid");
        // An absent attribute reads as 0 here, so a row without an id is filed under 0. Replies
        // carry the compose id in one byte, so no reply handled here can reach an entry with an id
        // above 255.
        entry.productItemId = scrambleNumber(node, "GenerateItemId");
        char name[32];
        for (int i = 0; i < sComposeInformation::kMaterials; ++i) {
            // The attributes are numbered from 1 and the arrays from 0: i = 0 reads Material1 and
            // NumberMaterial1, i = 4 reads Material5 and NumberMaterial5.
            std::snprintf(name, sizeof name, "Material%d", i + 1);
            entry.material[i] = scrambleNumber(node, name);
            std::snprintf(name, sizeof name, "NumberMaterial%d", i + 1);
            entry.count[i] = scrambleNumber(node, name);
        }
        // Of two rows with one id the first stays.
        m_composeMap.emplace(entry.composeId, entry);
    }
    xmlFreeDoc(doc);
}

const std::vector<int>& QD_TreasureScrambleManager::getProtectedItems() const
{
    if (!m_bProtectedRead) loadProtectedItems();
    return m_protectedItems;
}

void QD_TreasureScrambleManager::loadProtectedItems() const
{
    // Set before the file is opened, so a missing file costs one attempt and leaves an empty list
    // instead of being tried again at each lookup.
    m_bProtectedRead = true;
    m_protectedItems.clear();
    xmlDoc* doc = QD_XmlReader::readXml(kProtectedFile);
    if (!doc) return;
    xmlNode* root = xmlDocGetRootElement(doc);
    for (xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || !scrambleXmlNamed(node->name, "item")) continue;
        // xmlNodeGetContent allocates the text, which is freed after the conversion. Text without
        // a leading number is added as item id 0.
        xmlChar* text = xmlNodeGetContent(node);
        if (!text) continue;
        m_protectedItems.push_back(static_cast<int>(std::strtol(reinterpret_cast<const char*>(text), nullptr, 10)));
        xmlFree(text);
    }
    xmlFreeDoc(doc);
}

// The pointer leads into a std::map node, which later insertions do not move, and no method here
// erases entries; it holds as long as the manager does.
sComposeInformation* QD_TreasureScrambleManager::queryComposeInformation(unsigned int composeId)
{
    auto found = m_composeMap.find(composeId);
    return found == m_composeMap.end() ? nullptr : &found->second;
}

bool QD_TreasureScrambleManager::getComposeProgess(unsigned int composeId, unsigned short& have,
                                                   unsigned short& total) const
{
    total = sComposeInformation::kMaterials;
    have = 0;
    auto found = m_composeMap.find(composeId);
    if (found == m_composeMap.end()) return true;
    // One piece of each kind is enough, whatever the counts say; nobody owns
    // item 0, so an entry that leaves a material at 0 never completes.
    const ItemManager* items = ItemManager::getInstance();
    // Slots are counted, not distinct items. With materials 11, 12, 13, 0, 0 and a bag holding 11
    // and 13, `have` becomes 2 of 5; an item named in two slots would count twice.
    for (uint32_t material : found->second.material)
        if (material != 0 && items->getItemEntityCount(material) != 0) ++have;
    return true;
}

void QD_TreasureScrambleManager::setComposeState(uint32_t composeId, uint32_t state)
{
    if (sComposeInformation* entry = queryComposeInformation(composeId)) entry->state = state;
}

// Items are applied as they are read, so a list that breaks off keeps the changes of the items
// before the break. With a count of 3 and a body ending inside the third, two entries are updated
// and the answer is false.
bool QD_TreasureScrambleManager::updateComposeInfo(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t id = 0, state = 0;
        uint32_t value = 0;
        in.u8(id);
        in.u8(state);
        if (!in.u32(value)) {
            engine::CCLog("[Error]:treasure compose states end inside item %u of %u", i + 1u,
                          static_cast<unsigned>(count));
            return false;
        }
        if (sComposeInformation* entry = queryComposeInformation(id)) {
            // Only the low byte is replaced: a stored 0x0103 and a received 2 give 0x0102.
            // setComposeState differs, as it overwrites the whole number.
            entry->state = (entry->state & ~0xFFu) | state;
            entry->value = value;
        }
    }
    return true;
}

void QD_TreasureScrambleManager::cs_plunder_info() { playermsg::send(kInfoRequest, kInfoReply); }

void QD_TreasureScrambleManager::cs_plunder_begin(unsigned char composeId)
{
    playermsg::send(kBeginRequest, kBeginReply, [composeId](SerBuffer& out) { out.WriteUINT8(composeId); });
    // The indicator is taken down by sc_plunder_begin, which removes the messages before it looks
    // at the result.
    QD_Message::sharedQD_Message()->showMessage("", kBeginWaitSeconds);
}

void QD_TreasureScrambleManager::cs_plunder_fight(unsigned int roleId, unsigned short pieceItemId)
{
    playermsg::send(kFightRequest, kFightReply, [roleId, pieceItemId](SerBuffer& out) {
        out.WriteUINT32(roleId);
        out.WriteUINT16(pieceItemId);
    });
    // The piece is what this fight is for; a new target's name is given by
    // the caller after the call, so an earlier target's is not shown for it.
    m_nRobMaterial = pieceItemId;
    // This compare has to come before the assignment below. Role 7 followed by role 9 empties the
    // name; role 7 asked again keeps it, so a repeated fight needs no new name.
    if (roleId != m_nFightRoleId) m_sFightRoleName.clear();
    m_nFightRoleId = roleId;
    QD_Message::sharedQD_Message()->showMessage("", kScrambleFightWaitSeconds);
}

// Result 1 ends the protection locally, without waiting for a protection push. Any other result
// shows the same text, code 2, whatever the byte was.
bool QD_TreasureScrambleManager::sc_plunder_stop_free(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return false;
    if (result == 1) {
        m_nProtection = 0;
        return true;
    }
    showFailure("gameinfo.xml", 2);
    return false;
}

bool QD_TreasureScrambleManager::sc_plunder_begin(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return false;
    if (result != 1) {
        showFailure("compose_result.xml", result);
        return false;
    }
    // The state list follows the result byte. The read position belongs to the buffer, so the new
    // reader made in there continues where this one stopped.
    return updateComposeInfo(buffer);
}

bool QD_TreasureScrambleManager::sc_plunder_break(SerBuffer* buffer)
{
    uint8_t id = 0;
    if (!playermsg::WireReader(buffer).u8(id)) return false;
    setComposeState(id, kStateBroken);
    return true;
}

bool QD_TreasureScrambleManager::sc_plunder_finish(SerBuffer* buffer)
{
    uint8_t id = 0;
    if (!playermsg::WireReader(buffer).u8(id)) return false;
    setComposeState(id, kStateFinished);
    return true;
}

// The id comes before the result here, while sc_plunder_cancel_break reads the result first and
// finds an id only after a success. The two bodies cannot share one reader.
bool QD_TreasureScrambleManager::sc_plunder_collect(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint8_t id = 0, result = 0;
    in.u8(id);
    if (!in.u8(result)) return false;
    if (result != 1) {
        showFailure("taketreasure_result.xml", result);
        return false;
    }
    setComposeState(id, kStateIdle);
    return true;
}

bool QD_TreasureScrambleManager::sc_plunder_cancel_break(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buffer);
    uint8_t result = 0, id = 0;
    if (!in.u8(result)) return false;
    if (result != 1) {
        showFailure("cancelbreak_result.xml", result);
        return false;
    }
    // The id is read only after result 1, so a refusal needs no id in its body and leaves the
    // states alone.
    if (!in.u8(id)) return false;
    setComposeState(id, kStateIdle);
    return true;
}

bool QD_TreasureScrambleManager::sc_plunder_get_target(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return false;
    if (result != 1) {
        showFailure("scramble_result.xml", result);
        return false;
    }
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    // Cleared only once the count is known, so a refusal or a missing count keeps the old players.
    // A count of 0 empties the list, unlike in resetRoleGatherList121, and a reply cut inside its
    // third record leaves two players.
    m_targets.clear();
    for (uint16_t i = 0; i < count; ++i) {
        sRoleInformation role;
        if (!readRole(in, role)) {
            engine::CCLog("[Error]:rob targets 10913 end inside record %u of %u", i + 1u,
                          static_cast<unsigned>(count));
            return false;
        }
        m_targets.push_back(std::move(role));
    }
    return true;
}

bool QD_TreasureScrambleManager::resetRoleGatherList121(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    if (count == 0) return true;  // the previous list stays
    std::vector<sRoleInformation121> read;
    // The count comes from the wire and can be 65535. Capping the reservation at 64 keeps a short
    // body from claiming a large block; longer lists grow as records arrive.
    read.reserve(count < 64 ? count : 64);
    bool whole = true;
    for (uint16_t i = 0; i < count; ++i) {
        sRoleInformation121 role;
        // The result is not tested here because the piece id read next fails too when the player's
        // fields were cut short.
        readRole(in, role);
        if (!in.u16(role.pieceItemId)) {
            engine::CCLog("[Error]:rob targets 10921 end inside record %u of %u", i + 1u,
                          static_cast<unsigned>(count));
            whole = false;
            break;
        }
        read.push_back(std::move(role));
    }
    // The whole records replace the list; a reply with none keeps it.
    if (!read.empty()) m_composeTargets.swap(read);
    // False does not mean the list is unchanged: with three records announced and two whole, the
    // two are now the list and the answer is still false.
    return whole;
}

bool QD_TreasureScrambleManager::sc_plunder_fight(SerBuffer* buffer)
{
    QD_Message* messages = QD_Message::sharedQD_Message();
    messages->removeALLMessage();
    bool started = false;
    playermsg::WireReader in(buffer);
    uint32_t unused = 0;
    uint8_t result = 0;
    // Read only to move past the four bytes in front of the result.
    in.u32(unused);
    if (in.u8(result) && result != 1) {
        showFailure("fight_result.xml", result);
    } else if (in.ok()) {
        // A flag of 0 means no fight record follows: the reply was accepted, yet no battle starts
        // and the method answers false.
        uint16_t flag = 0;
        if (in.u16(flag) && flag != 0) {
            QD_NetStructFight reader;
            sc_fight* fight = reader.sc_fight_request(buffer);
            uint16_t pieceGot = 0;
            // The piece stands behind the whole fight record, so it can be read only after the
            // record has been parsed from the same buffer. If either is missing the record is
            // freed and no scene is made.
            if (!fight || !playermsg::WireReader(buffer).u16(pieceGot)) {
                engine::CCLog("[Error]:rob fight 10916 cut short; no battle");
                freeFightRecord(fight);
            } else {
                sTreasureRobResult outcome;
                outcome.win = fight->result != 0 ? 1 : 0;
                // The reply names neither player nor piece for the result, so both come from the
                // fields cs_plunder_fight and the caller filled. Changing them before the reply
                // arrives changes what the result shows.
                outcome.name = m_sFightRoleName;
                outcome.taken = pieceGot;
                outcome.material = m_nRobMaterial;
                fight->kind = kFightKind;
                if (engine::CCScene* battle = QD_NetStructFight::robScene(fight, &outcome)) {
                    // From the rob tab the battle goes over the main scene;
                    // fighting again from a result layer replaces the battle.
                    engine::CCDirector* director = engine::CCDirector::sharedDirector();
                    if (MainScenePort::mainSceneRunning())
                        director->pushScene(battle);
                    else
                        director->replaceScene(battle);
                    started = true;
                }
            }
        }
    }
    // Placed after every branch, so a refused, empty or cut reply also recounts the slot when a
    // rob tab exists.
    if (QD_TreasureDelegate* tab = QD_TreasureDelegate::current()) tab->updateComposeItem();
    return started;
}

void QD_TreasureScrambleManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    // openReply consumes the header and gives the message id, so each reader below starts at the
    // first byte of the body.
    switch (playermsg::openReply(data)) {
    case kInfoReply: {
        playermsg::WireReader in(data);
        uint32_t protection = 0;
        // The protection value is stored before the state list is read and stays even if that list
        // breaks off.
        if (in.u32(protection)) {
            m_nProtection = protection;
            updateComposeInfo(data);
        }
        break;
    }
    case kStopFreeReply: sc_plunder_stop_free(data); break;
    case kProtectionPush: {
        uint32_t protection = 0;
        if (playermsg::WireReader(data).u32(protection)) m_nProtection = protection;
        break;
    }
    case kBeginReply: sc_plunder_begin(data); break;
    case kBreakPush: sc_plunder_break(data); break;
    case kCollectReply: sc_plunder_collect(data); break;
    case kTargetReply: sc_plunder_get_target(data); break;
    case kFightReply: sc_plunder_fight(data); break;
    case kFinishPush: sc_plunder_finish(data); break;
    case kCancelBreakReply: sc_plunder_cancel_break(data); break;
    case kTargetByComposeReply: {
        // The waiting indicator goes first, since a toast shown before this call would be removed
        // with it.
        QD_Message::sharedQD_Message()->removeALLMessage();
        uint8_t result = 0;
        if (!playermsg::WireReader(data).u8(result)) break;
        if (result == 1)
            resetRoleGatherList121(data);
        else if (const char* toast = targetFailureText(result))
            QD_Message::sharedQD_Message()->showMessage(toast);
        break;
    }
    default: break;
    }
}
