/*
 * Holds the client's championship state and turns server messages into records. The store
 * registers itself with the socket client for three replies when constructed; its request methods
 * send a body and name the expected reply, and the dispatcher hands each registered reply to its
 * reader. Fight and candidate records parse themselves from the same buffer, whose read position
 * carries over from one reader to the next. A replay request leaves its id in the store, where the
 * reply's handler picks it up to build the battle scene.
 */
#include "model/championship/QD_OnesData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <libxml/tree.h>

#include "CCDirector.h"
#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/detail/Autoreleased.h"
#include "model/battle/QD_NetStructFight.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/NewArray.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"

namespace {

QD_OnesData* g_onesData = nullptr;

// Both registration and removal walk this table, so a reply added to the dispatcher's switch must
// be added here too.
constexpr uint16_t kOnesReplyIds[] = {QD_OnesData::kSignReply, QD_OnesData::kInfoReply, QD_OnesData::kReplayReply};

// Indexed by refusal code minus one: code 1 shows the first text and code 8 the last.
const char* const kSignRefusals[] = {"此服务器不能报名", "不再报名时间内", "报名等级不够",     "已经报名",
                                     "报名人数已满",     "联盟大赛服务器关闭", "获取角色信息失败", "联盟大赛服主务器关闭"};

void removePopups() { QD_Message::sharedQD_Message()->removeALLMessage(); }

/// The integer value of an attribute of `node` (0 when unreadable).
long long attributeValue(xmlDoc* doc, xmlAttr* attribute)
{
    long long value = 0;
    // libxml2 returns an allocated copy of the text, which has to be released with xmlFree.
    if (xmlChar* text = xmlNodeListGetString(doc, attribute->children, 1)) {
        value = std::strtoll(reinterpret_cast<const char*>(text), nullptr, 10);
        xmlFree(text);
    }
    return value;
}

}  // namespace

// ---- records --------------------------------------------------------------

QD_OnesRole* QD_OnesRole::create() { return arena::autoreleased(new QD_OnesRole()); }

QD_OnesReplayUint* QD_OnesReplayUint::create() { return arena::autoreleased(new QD_OnesReplayUint()); }

QD_OnesRec::QD_OnesRec() : replays(modelbase::newArray()), roleA(new QD_OnesRole()), roleB(new QD_OnesRole()) {}

// Releases the three objects the constructor acquired; anyone keeping a role or the replay list
// beyond the fight needs a reference of their own.
QD_OnesRec::~QD_OnesRec()
{
    replays->release();
    roleA->release();
    roleB->release();
}

// Reads in wire order: both names, the replay ids, the paired player fields, then the game
// results. Numbers wait in locals until the whole body is known to be good, and the record is
// autoreleased, so a failed read can return null without cleanup.
QD_OnesRec* QD_OnesRec::create(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    auto* rec = arena::autoreleased(new QD_OnesRec());
    std::string nameA, nameB;
    in.text(nameA);
    in.text(nameB);
    // An absent name keeps the default blank.
    if (!nameA.empty()) rec->roleA->name = nameA;
    if (!nameB.empty()) rec->roleB->name = nameB;
    uint16_t games = 0;
    in.u16(games);
    for (uint16_t i = 0; i < games && in.ok(); ++i) {
        uint64_t id = 0;
        if (!in.u64(id)) break;
        QD_OnesReplayUint* game = QD_OnesReplayUint::create();
        game->setRelayID(id);
        rec->replays->addObject(game);
    }
    uint32_t idA = 0, idB = 0;
    uint64_t powerA = 0, powerB = 0;
    uint8_t round = 0, maleA = 0, maleB = 0, titleA = 0, titleB = 0;
    uint16_t serverA = 0, serverB = 0, results = 0;
    in.u32(idA);
    in.u32(idB);
    in.u64(powerA);
    in.u64(powerB);
    in.u8(round);
    in.u8(maleA);
    in.u8(maleB);
    in.u8(titleA);
    in.u8(titleB);
    in.u16(serverA);
    in.u16(serverB);
    in.u16(results);
    // roleA attacks in the even games, roleB in the odd ones; a result byte
    // of 1 is the attacker's win, anything else the defender's.
    unsigned int winsA = 0, winsB = 0;
    // Results 1, 1, 0 give game 0 to roleA, game 1 to roleB as the attacker of an odd game, and
    // game 2 to roleB as its defender, so the fight ends 1 to 2.
    for (uint16_t i = 0; i < results && in.ok(); ++i) {
        uint8_t e = 0;
        if (!in.u8(e)) break;
        const bool aWon = (e == 1 && i % 2 == 0) || (e == 0 && i % 2 == 1);
        ++(aWon ? winsA : winsB);
        // The win is already counted above, so a result without a matching replay entry still
        // affects the score.
        if (i < rec->replays->count())
            static_cast<QD_OnesReplayUint*>(rec->replays->objectAtIndex(i))->setIsAtkWin(aWon ? 1 : 0);
    }
    // One check covers all the reads above, because a failed read leaves the reader failed.
    if (!in.ok()) return nullptr;
    rec->roleA->setRoleID(idA);
    rec->roleB->setRoleID(idB);
    rec->roleA->setFightPower(powerA);
    rec->roleB->setFightPower(powerB);
    rec->setRound(round);
    rec->roleA->setIsMale(maleA);
    rec->roleB->setIsMale(maleB);
    rec->roleA->setTitle(titleA);
    rec->roleB->setTitle(titleB);
    rec->roleA->setServerID(serverA);
    rec->roleB->setServerID(serverB);
    // A series has few games; a count above 255 saturates.
    rec->roleA->setWinCount(static_cast<uint8_t>(winsA > 255 ? 255 : winsA));
    rec->roleB->setWinCount(static_cast<uint8_t>(winsB > 255 ? 255 : winsB));
    return rec;
}

// Empty places are tested before the score, since a fight that was never played would look like a
// draw at 0 to 0. If both places are empty the result is roleB, whose id is then 0, not null.
QD_OnesRole* QD_OnesRec::getWinner() const
{
    if (roleA->getRoleID() == 0) return roleB;
    if (roleB->getRoleID() == 0) return roleA;
    if (roleA->getWinCount() == roleB->getWinCount()) return nullptr;
    return roleA->getWinCount() > roleB->getWinCount() ? roleA : roleB;
}

// Unlike getWinner() this ignores empty places and never reports a draw: equal games give roleB.
QD_OnesRole* QD_OnesRec::crowned() const { return roleA->getWinCount() > roleB->getWinCount() ? roleA : roleB; }

std::string QD_OnesRec::roundHeader(unsigned int round)
{
    static const std::string kDashes(13, '-');
    // The range also keeps the shift below within the width of its type. Round 5 gives 32
    // remaining and the text "32进16".
    if (round < 1 || round > 30) return kDashes + kDashes;
    if (round == 1) return kDashes + "决赛" + kDashes;
    if (round == 2) return kDashes + "半决赛" + kDashes;
    const unsigned long long remaining = 1ull << round;
    char middle[64];
    std::snprintf(middle, sizeof middle, "%llu进%llu", remaining, remaining / 2);
    return kDashes + middle + kDashes;
}

void QD_OnesRec::addDescribe(engine::CCArray* list, QD_OnesRec* rec)
{
    if (!list || !rec) return;
    auto* above = dynamic_cast<QD_OnesRec*>(list->lastObject());
    // The index is taken before the append so that the header can be inserted in front of the
    // fight. With 3 entries, the fight lands at 3, the header is inserted at 3 and the fight moves
    // to 4.
    const unsigned int at = list->count();
    list->addObject(rec);
    // Only the last entry is compared, so fights of one round must be added one after another to
    // share a header.
    if (above && above->getRound() == rec->getRound()) return;
    list->insertObject(
            QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader, roundHeader(rec->getRound())),
            at);
}

QD_OnesSupport* QD_OnesSupport::create(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint32_t roleId = 0;
    std::string name;
    uint8_t male = 0, title = 0;
    uint16_t level = 0, server = 0;
    uint64_t power = 0, price = 0;
    in.u32(roleId);
    in.text(name);
    in.u8(male);
    in.u16(level);
    in.u64(power);
    in.u64(price);
    in.u8(title);
    // Checking the last read is enough, as an earlier failure makes it fail too; the candidate is
    // allocated only after that.
    if (!in.u16(server)) return nullptr;
    auto* candidate = arena::autoreleased(new QD_OnesSupport());
    candidate->setRoleID(roleId);
    candidate->name = std::move(name);
    candidate->setIsMale(male == 1);
    candidate->setLevel(level);
    candidate->setFightPower(power);
    candidate->setPrice(price);
    candidate->setTitle(title);
    candidate->setServerId(server);
    return candidate;
}

namespace oneswire {

bool readNames(SerBuffer* buffer, engine::CCArray* out)
{
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        std::string name;
        if (!in.text(name)) return false;
        // Empty names still use up a place in the count, so the list can end up shorter than the
        // count sent.
        if (!name.empty()) out->addObject(engine::CCString::create(name));
    }
    return true;
}

bool readFights(SerBuffer* buffer, engine::CCArray* out, bool describe)
{
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        // The fight opens its own reader on the same buffer and continues right after the previous
        // one. A cut fight ends the loop, as the start of the next could not be found.
        QD_OnesRec* rec = QD_OnesRec::create(buffer);
        if (!rec) return false;
        if (describe) QD_OnesRec::addDescribe(out, rec);
        else out->addObject(rec);
    }
    return true;
}

}  // namespace oneswire

// ---- store ----------------------------------------------------------------

QD_OnesData* QD_OnesData::getInstance()
{
    if (!g_onesData) g_onesData = new QD_OnesData();
    return g_onesData;
}

bool QD_OnesData::hasInstance() { return g_onesData != nullptr; }

void QD_OnesData::destroyInstance()
{
    // The store is reference counted, so it is released, not deleted; its destructor runs once the
    // last reference is gone.
    if (g_onesData) g_onesData->release();
    g_onesData = nullptr;
}

QD_OnesData::QD_OnesData()
    : m_pArray(modelbase::newArray()), m_pListSky(modelbase::newArray()), m_pListEarth(modelbase::newArray())
{
    // Registers this object as the target of its replies; the destructor has to undo it, or the
    // socket client would keep a pointer to a dead store.
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_OnesData::onServerMsgRecv);
    for (uint16_t id : kOnesReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_OnesData::~QD_OnesData()
{
    // The client is reached only while it is alive, so a store that outlives it skips the removal.
    if (SocketClient::isAlive())
        for (uint16_t id : kOnesReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pArray->release();
    m_pListSky->release();
    m_pListEarth->release();
}

void QD_OnesData::cs_cross_history(uint8_t type, uint16_t pos)
{
    setLastPos(pos);
    playermsg::send(kHistoryRequest, kHistoryReply, [=](SerBuffer& out) {
        out.WriteUINT8(type);
        out.WriteUINT16(pos);
        out.WriteUINT16(kPageSize);
    });
}

void QD_OnesData::cs_cross_replay(uint64_t id, uint8_t pre)
{
    removePopups();
    // Both values are stored before sending, because the reply handler reads the replay id back
    // from the store. The two player names are not set here and must be filled in by the caller.
    setIsPre(pre);
    setNowReplayID(id);
    playermsg::send(kReplayRequest, kReplayReply, [=](SerBuffer& out) {
        out.WriteUINT64(id);
        out.WriteUINT8(pre);
    });
}

void QD_OnesData::cs_cross_sign() { playermsg::send(kSignRequest, kSignReply); }

void QD_OnesData::cs_cross_info(uint8_t type)
{
    playermsg::send(kInfoRequest, kInfoReply, [type](SerBuffer& out) { out.WriteUINT8(type); });
}

void QD_OnesData::cs_cross_leave() { playermsg::send(kLeaveRequest, kLeaveRequest); }

void QD_OnesData::cs_cross_view_list(uint8_t kind)
{
    playermsg::send(kViewListRequest, kViewListReply, [kind](SerBuffer& out) { out.WriteUINT8(kind); });
}

void QD_OnesData::cs_cross_support(uint32_t roleId)
{
    // The list type comes from the store, so the support goes to the list last recorded there,
    // normally by a state reply.
    const uint8_t type = getLastType();
    playermsg::send(kSupportRequest, kSupportReply, [=](SerBuffer& out) {
        out.WriteUINT32(roleId);
        out.WriteUINT8(type);
    });
}

void QD_OnesData::cs_cross_price_list(uint16_t start, uint16_t count, uint8_t type)
{
    playermsg::send(kPriceListRequest, kPriceListReply, [=](SerBuffer& out) {
        out.WriteUINT16(start);
        out.WriteUINT16(count);
        out.WriteUINT8(type);
    });
}

void QD_OnesData::sc_cross_info(SerBuffer* buffer)
{
    removePopups();
    playermsg::WireReader in(buffer);
    uint8_t status = 0, isSign = 0, lastType = 0, preOver = 0, allOk = 0;
    uint32_t end = 0, price = 0, server = 0;
    uint16_t session = 0;
    // Each field read whole is stored; the first one the body lacks ends the read.
    if (in.u8(status)) setStatus(status);
    // An end of 1000 is stored as 1001, while 0 stays 0 and keeps its meaning of no end.
    if (in.u32(end)) setLeftSeconds(end == 0 ? 0 : end + 1);
    if (in.u16(session)) setSessionID(session);
    if (in.u8(isSign)) setIsSign(isSign);
    m_pArray->removeAllObjects();
    // The nested readers fail on their own, so their return value has to be checked here. Leaving
    // at this point keeps the old supporter, name lists and prices, but the fight list holds just
    // what was read.
    if (in.ok() && !oneswire::readFights(buffer, m_pArray, false)) {
        engine::CCLog("[Error]:championship state 12921 cut inside its fights; %u read", m_pArray->count());
        return;
    }
    // Read into a local first, so a cut body leaves the previous name in place.
    std::string supported;
    if (in.text(supported)) supportName = std::move(supported);
    if (in.u32(price)) setSupportPrice(price);
    if (in.u32(server)) setSupportServerID(server);
    if (in.u8(lastType)) setLastType(lastType);
    if (in.u8(preOver)) setIsPreOver(preOver);
    if (in.u8(allOk)) setIsAllServerOK(allOk);
    m_pListEarth->removeAllObjects();
    m_pListSky->removeAllObjects();
    // The earth names follow the sky names on the wire, so they are read only if the sky list was
    // complete; otherwise the earth list stays empty.
    if (in.ok() && oneswire::readNames(buffer, m_pListSky)) oneswire::readNames(buffer, m_pListEarth);
    // Runs even when the tail was cut, since the prices depend on the local table and the player's
    // level and not on this reply.
    readSupportPrices();
}

void QD_OnesData::readSupportPrices()
{
    // Cleared first, so an unreadable table or a level below the first row leaves both stakes at
    // 0.
    moneySky = 0;
    moneyEarth = 0;
    xmlDoc* doc = QD_XmlReader::readXml(kSupportTable);
    if (!doc) return;
    const long long level = QD_RoleData::getInstance()->getLevel();
    xmlNode* root = xmlDocGetRootElement(doc);
    bool stop = false;
    // Rows in ascending level: the prices of the last row the player reached.
    for (xmlNode* row = root ? root->children : nullptr; row && !stop; row = row->next) {
        if (row->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(row->name), "item") != 0)
            continue;
        for (xmlAttr* attribute = row->properties; attribute; attribute = attribute->next) {
            const char* name = reinterpret_cast<const char*>(attribute->name);
            if (std::strcmp(name, "rolelevel") == 0) {
                // The level must come before the prices among a row's attributes: they are stored
                // as they are met, so a price placed ahead of it would be taken from a row the
                // player has not reached.
                if (attributeValue(doc, attribute) > level) {
                    // The break leaves only the attribute loop; the flag is what ends the walk
                    // over the rows.
                    stop = true;
                    break;
                }
            } else if (std::strcmp(name, "moneysky") == 0) {
                moneySky = attributeValue(doc, attribute);
            } else if (std::strcmp(name, "moneyearth") == 0) {
                moneyEarth = attributeValue(doc, attribute);
            }
        }
    }
    xmlFreeDoc(doc);
}

void QD_OnesData::sc_cross_sign(SerBuffer* buffer)
{
    removePopups();
    uint8_t code = 0;
    if (!playermsg::WireReader(buffer).u8(code)) return;
    // Success marks the player as signed up locally, without waiting for a new state reply. Codes
    // above 8 have no text and are only logged.
    if (code == 0) setIsSign(1);
    else if (code <= 8) QD_Message::sharedQD_Message()->showMessage(kSignRefusals[code - 1]);
    engine::CCLog("sign code %d", static_cast<int>(code));
}

void QD_OnesData::sc_cross_replay(SerBuffer* buffer)
{
    // Starts at 0, so an empty body is reported as a missing replay too.
    uint8_t found = 0;
    playermsg::WireReader(buffer).u8(found);
    if (found != 1) {
        QD_Message::sharedQD_Message()->showMessage("战报不存在");
        return;
    }
    QD_NetStructFight reader;
    // Continues in the buffer right after the found byte.
    sc_fight* fight = reader.sc_fight_request(buffer);
    if (!fight) {
        engine::CCLog("[Error]:championship replay 12906 cut short; no battle");
        return;
    }
    fight->kind = kReplayKind;
    engine::CCScene* battle =
            QD_NetStructFight::replayScene(fight, defName.c_str(), atkName.c_str(), getNowReplayID(), 0, kReplayType);
    if (!battle) return;
    // If the transition cannot be created, the battle scene is pushed directly, without the slide.
    if (engine::CCScene* slide = engine::CCTransitionSlideInR::create(kReplaySlideSeconds, battle))
        engine::CCDirector::sharedDirector()->pushScene(slide);
    else
        engine::CCDirector::sharedDirector()->pushScene(battle);
}

void QD_OnesData::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    // The id taken from the opened reply selects the reader, which then consumes the rest of the
    // same buffer; other ids are ignored.
    switch (playermsg::openReply(data)) {
    case kInfoReply: sc_cross_info(data); break;
    case kSignReply: sc_cross_sign(data); break;
    case kReplayReply: sc_cross_replay(data); break;
    default: break;
    }
}
