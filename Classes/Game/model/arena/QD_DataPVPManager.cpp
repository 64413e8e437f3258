/*
 * Runs the ladder's exchange with the server. One handler is registered for both replies; it reads
 * the message id and passes the body to the list or the fight decoder. The list decoder refills
 * the rank list and stores the player's own rank, which the fight decoder later reports as the old
 * rank and replaces after a win. The battle outcome points at the target record held here, so
 * setTarget has to run before the fight reply arrives.
 */
#include "model/arena/QD_DataPVPManager.h"

#include <string>

#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/arena/QD_DataPVPRank.h"
#include "model/battle/QD_NetStructFight.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/player/QD_TeamData.h"
#include "model/base/RechargePort.h"

namespace {

QD_DataPVPManager* g_dataPVPManager = nullptr;

constexpr float kPvpFightWaitSeconds = 15.0f;
/// The refill offer's kind for ladder challenges.
constexpr int kRechargeKind = 3;
/// The purchase kind of ladder challenges.
constexpr int kBuyKind = 3;

}  // namespace

QD_DataPVPManager* QD_DataPVPManager::getInstance()
{
    if (!g_dataPVPManager) g_dataPVPManager = new QD_DataPVPManager();
    return g_dataPVPManager;
}

bool QD_DataPVPManager::hasInstance() { return g_dataPVPManager != nullptr; }

void QD_DataPVPManager::destroyInstance()
{
    if (g_dataPVPManager) g_dataPVPManager->release();
    g_dataPVPManager = nullptr;
}

QD_DataPVPManager::QD_DataPVPManager()
{
    // create() returns an autoreleased array, so the retain keeps it beyond the current pool until
    // the destructor's release. The target comes from new and already carries its one reference.
    m_pRankList = engine::CCArray::create();
    m_pRankList->retain();
    m_pTarget = new QD_DataPVPRank();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_DataPVPManager::onServerMsgRecv);
    socket->registerResponseObject(kListReply, handler, this);
    socket->registerResponseObject(kFightReply, handler, this);
}

QD_DataPVPManager::~QD_DataPVPManager()
{
    m_pTarget->release();
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kFightReply, this);
        SocketClient::getInstance()->unregisterResponseObject(kListReply, this);
    }
    m_pRankList->release();
}

void QD_DataPVPManager::cs_pvp_get_list() { playermsg::send(kListRequest, kListReply); }

// The rule depends on the own rank. From 16 on, targets beyond rank 10 are open; from 7 to 15, the
// five ranks directly ahead; below 7, another rank below 7. So rank 12 may challenge 7 to 11, and
// rank 3 may challenge 1, 2, 4, 5 and 6.
bool QD_DataPVPManager::canFight(uint16_t own, uint16_t target)
{
    if (own >= 16) return target > 10;
    if (own >= 7) {
        // Cast back to 16 bits, a target behind the player wraps to a large number: own 9 against
        // 12 gives 65533 and fails the upper bound. Equal ranks give 0 and fail the lower one.
        const auto difference = static_cast<uint16_t>(own - target);
        return difference >= 1 && difference <= 5;
    }
    return target < 7 && target != own;
}

bool QD_DataPVPManager::sc_pvp_get_list(SerBuffer* buffer)
{
    // The old entries go before anything is read, so a reply too short for the rank leaves an
    // empty list beside the previous rank.
    m_pRankList->removeAllObjects();
    playermsg::WireReader in(buffer);
    uint16_t own = 0;
    if (!in.u16(own)) return false;
    m_nRoleRank = own;
    uint16_t count = 0;
    // A missing count stays 0, and the reply then passes as an empty list.
    in.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        // The first field the body lacks ends the reading: the fields after
        // it stay 0 rather than take the leftover bytes of a wider one, and
        // an entry without its head is dropped.
        playermsg::WireReader field(buffer);
        auto* entry = QD_DataPVPRank::create();
        uint32_t roleId = 0;
        uint8_t isMale = 0, level = 0, title = 0;
        uint64_t power = 0;
        uint16_t rank = 0;
        uint32_t head = 0;
        field.u32(roleId);
        field.u8(isMale);
        field.u8(level);
        field.u8(title);
        field.text(entry->m_sRoleName);
        field.u64(power);
        field.u16(rank);
        // Reads after a failed one fail too, so checking the last field covers the whole entry.
        // Entries added earlier stay in the list, but the player's own row is then not appended.
        if (!field.u32(head)) {
            engine::CCLog("[Error]:ladder list 10802 ends inside entry %u of %u", i + 1u,
                          static_cast<unsigned>(count));
            return false;
        }
        entry->setRoleID(roleId);
        entry->setIsMale(isMale);
        entry->setRoleLevel(level);
        entry->setRoleTitle(title);
        entry->setRoleFightPower(power);
        entry->setRoleRank(rank);
        entry->setHead(head);
        entry->setCanFight(canFight(own, rank));
        m_pRankList->addObject(entry);
    }
    // The rank must be stored by now, since appendOwnRow takes it from the member. Rank 11 and
    // ranks from 16 on get the row; rank 12 does not.
    if (own > 15 || own == 11) appendOwnRow();
    return true;
}

void QD_DataPVPManager::appendOwnRow()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    auto* own = QD_DataPVPRank::create();
    own->setRoleID(static_cast<uint32_t>(role->getUID()));
    own->setIsMale(role->getSex());
    own->setRoleLevel(static_cast<uint8_t>(role->getLevel()));
    own->setRoleTitle(role->getTitle());
    own->m_sRoleName = role->getName();
    own->setRoleFightPower(QD_TeamData::getInstance()->getFightPower());
    own->setRoleRank(m_nRoleRank);
    // Head 0 selects the title's face for the player's sex, and the false flag below marks the row
    // as no opponent.
    own->setHead(0);
    own->setCanFight(false);
    m_pRankList->addObject(own);
}

void QD_DataPVPManager::cs_pvp_fight(uint32_t roleId, uint16_t rank)
{
    // The indicator goes up before the request is sent; sc_pvp_fight clears it when the reply
    // comes.
    QD_Message::sharedQD_Message()->showMessage(" ", kPvpFightWaitSeconds);
    playermsg::send(kFightRequest, kFightReply, [roleId, rank](SerBuffer& data) {
        data.WriteUINT32(roleId);
        data.WriteUINT16(rank);
    });
}

void QD_DataPVPManager::setTarget(QD_DataPVPRank* entry)
{
    if (!entry) return;
    // The values are copied because the next list reply empties the rank list and may destroy the
    // entry passed in.
    m_pTarget->setRoleFightPower(entry->getRoleFightPower());
    m_pTarget->setIsMale(entry->getIsMale());
    m_pTarget->setRoleID(entry->getRoleID());
    m_pTarget->setRoleLevel(entry->getRoleLevel());
    m_pTarget->m_sRoleName = entry->m_sRoleName;
    m_pTarget->setRoleRank(entry->getRoleRank());
    m_pTarget->setRoleTitle(entry->getRoleTitle());
}

QD_DataPVPManager::FightReply QD_DataPVPManager::readFightReply(SerBuffer* buffer, sc_fight** fight,
                                                                uint16_t* newRank)
{
    *fight = nullptr;
    *newRank = 0;
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return FightReply::kOther;
    if (result == 2) return FightReply::kRankChanged;
    if (result == 3) return FightReply::kNoChallenges;
    if (result != 1) return FightReply::kOther;
    uint16_t flag = 0;
    if (!in.u16(flag) || flag == 0) return FightReply::kNoFight;
    QD_NetStructFight reader;
    sc_fight* read = reader.sc_fight_request(buffer);
    // The record reader advances the buffer, so a new reader finds the rank right behind the
    // record. When the record was refused, the rank is not read at all.
    if (!read || !playermsg::WireReader(buffer).u16(*newRank)) {
        // A record the reader refuses, or one without the new rank after it.
        engine::CCLog("[Error]:ladder fight 10805 cut short; no battle");
        freeFightRecord(read);
        *newRank = 0;
        return FightReply::kNoFight;
    }
    *fight = read;
    return FightReply::kFight;
}

bool QD_DataPVPManager::sc_pvp_fight(SerBuffer* buffer)
{
    QD_Message* messages = QD_Message::sharedQD_Message();
    messages->removeALLMessage();
    sc_fight* fight = nullptr;
    uint16_t newRank = 0;
    switch (readFightReply(buffer, &fight, &newRank)) {
    case FightReply::kRankChanged:
        messages->showMessage("", "发起决斗失败，对方训练师的排位已经变化，请重新选择。", "确定");
        return false;
    case FightReply::kNoChallenges: showPurchasePrompt(); return false;
    case FightReply::kFight: break;
    // kNoFight and kOther end here without a message; the waiting indicator is already gone.
    default: return false;
    }
    fight->kind = kFightKind;
    auto* outcome = new p_result_ranking();
    outcome->win = fight->result;
    outcome->target = m_pTarget;
    // Must be taken before the stored rank changes below: a win that moves the player from 12 to 9
    // reports 12 as old and 9 as new. After a loss the stored rank stays.
    outcome->oldRank = m_nRoleRank;
    if (fight->result != 0) {
        outcome->newRank = newRank;
        m_nRoleRank = newRank;
    }
    engine::CCScene* battle = QD_NetStructFight::rankingScene(fight, outcome, nullptr);
    if (!battle) return false;
    engine::CCDirector::sharedDirector()->pushScene(battle);
    return true;
}

void QD_DataPVPManager::showPurchasePrompt()
{
    // Inside the PVP hub no feature window stands in the main scene's slot:
    // the offer goes over the main scene itself, never over nothing.
    if (RechargePort::showRechargeOffer(kRechargeKind, true)) return;

    QD_RoleData* role = QD_RoleData::getInstance();
    QD_Message* messages = QD_Message::sharedQD_Message();
    const int price = role->getNeedGoldByTime(kBuyKind);
    const int limit = role->getNowBuyLimit(kBuyKind);
    const int bought = role->getPvpBuyTimes();
    // With a limit of 5 and 5 already bought, 0 remain and no purchase is offered. VIP levels up
    // to 15 are invited to charge for a higher level; above that only the notice appears.
    if (limit - bought < 1) {
        if (role->getVipLevel() > 15) {
            messages->showMessage("今日的精灵榜次数已经达到上限");
            return;
        }
        messages->showMessage("购买次数达到上限",
                              "训练师，您的精灵榜次数不足了，并且今日的次数回复的次数已经使用完毕，充值成为更高级的VIP，"
                              "可以立马增加回复次数",
                              "充值", "取消", role, static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge),
                              nullptr);
        return;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "训练师，您是否需要花费 %d 钻石，购买 %d 次精灵榜次数?\n这是今日的第%d次购买，当前VIP等级每日购买的"
                  "次数上限是%d次",
                  price, static_cast<int>(role->getPvpRecoveryTimes()), bought + 1, limit);
    messages->showMessage("购买精灵榜次数", text, "确定", "取消", role,
                          static_cast<engine::CallFuncOSelector>(&QD_RoleData::goBuyPvpTimes), nullptr);
}

void QD_DataPVPManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    SerBuffer* data = reply->getData();
    const uint16_t id = playermsg::openReply(data);
    if (id == kFightReply)
        sc_pvp_fight(data);
    else if (id == kListReply)
        sc_pvp_get_list(data);
}
