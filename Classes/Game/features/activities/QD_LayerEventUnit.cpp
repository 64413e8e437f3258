/*
 * Fills one entry row from the activity store and carries its claim from the button to the reward.
 * setActivityAndUnit stores the two ids, fills the slots and ends in sc_activity_draw, the redraw
 * that server replies also reach through onServerMsgRecv. A click sends the claim, and the reply
 * comes back to the registered rows, where the one whose ids match opens the reward on the hub
 * above it. Both the redraw and the reward look the record up again by id, so no pointer to it is
 * kept between calls. Nodes come from the layout by name and can be null, hence the checks before
 * their use.
 */
#include "features/activities/QD_LayerEventUnit.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/RewardPopups.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "features/activities/JN_ActivatyMainLayer.h"
#include "model/activities/QD_EventReward.h"
#include "model/activities/QD_MoneyEevntData.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEevntUnit.h"

namespace {

// The constructor registers this list and the destructor unregisters it. An id added here also
// needs a branch in onServerMsgRecv.
constexpr uint16_t kEventUnitReplies[] = {QD_MoneyEevntManager::kDrawTimesPush, QD_MoneyEevntManager::kDrawReply};
/// The remaining count of an entry without a limit.
constexpr int kUnlimited = 100000;
constexpr uint16_t kShareType = 10002;

/// The currencies an entry pays, in the order of their slots.
struct Gain {
    short typeId;
    int amount;
};

// Writes all five slots, zero amounts included, and the callers skip the zeros. The order matters
// twice: it decides which gain gets a free slot in the row, and which one ends up last in
// showReward.
void gainsOf(const QD_MoneyEevntUnit& unit, Gain (&out)[5])
{
    out[0] = {20007, unit.getCoin()};
    out[1] = {21103, unit.getRoleExp()};
    out[2] = {21104, unit.getGerExp()};
    out[3] = {20008, unit.getGold()};
    out[4] = {20006, unit.getReputation()};
}

/// How much of a cost the player holds.
long long holdings(const QD_EventReward& cost)
{
    // Generals are counted by type in their own manager. The item ids below do not apply to them.
    if (cost.getIsGer() == 1) return QD_GerManager::getInstance()->getGerNumByType(static_cast<unsigned short>(cost.getItemType()));
    QD_RoleData* role = QD_RoleData::getInstance();
    switch (cost.getItemType()) {
    case 20007: return role->getCoin();
    // Both kinds of gold pay a gold cost. The cast comes before the addition, so the sum is made
    // in 64 bits.
    case 20008: return static_cast<long long>(role->getGold()) + role->getGoldBoune();
    case 20006: return role->getReputation();
    default:
        return ItemManager::getInstance()->getItemNumForExchangeByType(static_cast<uint16_t>(cost.getItemType()));
    }
}

/// How often a cost can be paid; a cost of nothing does not limit.
long long payable(const QD_EventReward& cost)
{
    // LLONG_MAX drops out of the std::min in sc_activity_draw, and the early return keeps a zero
    // cost away from the division below.
    if (cost.getNum() < 1) return LLONG_MAX;
    // Rounds down: 250 held at a cost of 100 pays 2 times, 99 held pays 0 times. Negative holdings
    // count as 0.
    return std::max(0LL, holdings(cost)) / cost.getNum();
}

void colour(engine::CCLabelTTF* label, unsigned char r, unsigned char g, unsigned char b)
{
    if (label) label->setColor(engine::ccColor3B{r, g, b});
}

// Climbs from the parent upwards, so the row must already hang in the node tree. Returns null when
// no hub is above it.
JN_ActivatyMainLayer* hubAround(engine::CCNode* node)
{
    for (engine::CCNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
        if (auto* hub = dynamic_cast<JN_ActivatyMainLayer*>(up)) return hub;
    return nullptr;
}

}  // namespace

// A failed init deletes the row, and the destructor then takes back the registrations the
// constructor made. A finished row is autoreleased, so the caller has to add or retain it.
QD_LayerEventUnit* QD_LayerEventUnit::create(int type)
{
    auto* row = new QD_LayerEventUnit();
    if (!row->init(type)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Types 5 and 6 use layouts that do not carry their own number; type 3, for example, gives
// "ccbfiles/obj_event_unit_3.ccbi". The result is either a literal or `buffer` itself, so use the
// returned pointer and keep the buffer alive as long as it is needed.
const char* QD_LayerEventUnit::layoutOf(int type, char* buffer, size_t size)
{
    if (type == 5) return "ccbfiles/obj_event_unit_1_2.ccbi";
    if (type == 6) return "ccbfiles/obj_event_unit_7.ccbi";
    std::snprintf(buffer, size, "ccbfiles/obj_event_unit_%d.ccbi", type);
    return buffer;
}

QD_LayerEventUnit::QD_LayerEventUnit()
{
    // The redraw takes its counts from the store and not from the reply, so the store has to
    // handle a reply before the row does.
    QD_MoneyEevntManager::getInstance();  // registered before the rows
    for (uint16_t id : kEventUnitReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerEventUnit::onServerMsgRecv), this);
}

QD_LayerEventUnit::~QD_LayerEventUnit()
{
    // The client holds a plain pointer to this row, which must be gone before the row is. When the
    // client itself no longer exists there is nothing to undo.
    if (SocketClient::isAlive())
        for (uint16_t id : kEventUnitReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // Covers the members bound in onAssignCCBMemberVariable. A newly bound member needs a line in
    // both places.
    releaseMember(m_pCancollect);
    releaseMember(m_pMutilCollect);
    for (auto& label : m_pMoney) releaseMember(label);
    for (auto& icon : m_pIcon) releaseMember(icon);
    for (auto& cover : m_pNodeCover) releaseMember(cover);
    releaseMember(m_pCollectBt);
    releaseMember(size);
}

bool QD_LayerEventUnit::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    m_nType = type;
    // The longest path, with an 11-character number, takes 41 bytes with its terminator.
    char path[64];
    engine::CCNode* root = loadResource(layoutOf(type, path, sizeof path));
    if (!root) return false;
    addChild(root);
    return true;
}

// Gives 0 by 0 when the layout has no node named "size".
engine::CCSize QD_LayerEventUnit::getUnitSize() const { return size ? size->getContentSize() : engine::CCSize(0, 0); }

void QD_LayerEventUnit::setActivityAndUnit(int activityID, int drawID)
{
    // Stored before the lookup, so a later reply can still redraw the row when the record is not
    // there yet.
    m_nActivityID = activityID;
    m_nDrawID = drawID;
    QD_MoneyEevntData* activity =
        QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(static_cast<unsigned short>(activityID));
    QD_MoneyEevntUnit* unit = activity ? activity->getUnitByID(static_cast<unsigned short>(drawID)) : nullptr;
    if (!unit) return;
    if (m_pMutilCollect) m_pMutilCollect->setString(unit->getText().c_str());
    for (int i = 0; i < kSlots; ++i) {
        // A slot without a label is skipped whole, and its icon node is not emptied either.
        if (!m_pMoney[i]) continue;
        m_pMoney[i]->setString("");
        if (m_pIcon[i]) m_pIcon[i]->removeAllChildrenWithCleanup(true);
    }
    int slot = 0;
    // These two types are exchanges: their costs take the slots from 0 on, and a cost below 1
    // takes none.
    if (m_nType == 1 || m_nType == 5) {
        engine::CCArray* costs = unit->getCostList();
        for (unsigned int i = 0; i < costs->count(); ++i) {
            auto* cost = static_cast<QD_EventReward*>(costs->objectAtIndex(i));
            if (cost->getNum() >= 1) addIcon(cost->getItemType(), cost->getNum(), &slot, 0, 0, cost->getIsGer() == 1);
        }
        // Gains start at a fixed slot, whatever the number of costs. A type 1 row with two costs
        // uses slots 0 and 1, leaves 2 empty and puts its first gain into 3; further gains find no
        // slot. Type 5 has slots 1 to 3 for gains.
        slot = m_nType == 1 ? 3 : 1;
    }
    Gain gains[5];
    gainsOf(*unit, gains);
    for (const Gain& gain : gains)
        if (gain.amount != 0) addIcon(gain.typeId, gain.amount, &slot, 0, 0, false);
    // A negative count marks a general. addIcon prints a number from 1 up, so a general from this
    // list shows its name alone.
    for (const QD_EventUnitItem* item = unit->getItemList(); item; item = item->next)
        addIcon(item->typeId, item->count, &slot, item->level, item->rank, item->count < 0);
    // The null buffer means a plain redraw without a claim result. For types 1 and 5 it also
    // replaces the quality colour of the cost labels with the colour for payable or not.
    sc_activity_draw(nullptr);
}

void QD_LayerEventUnit::addIcon(short typeID, int count, int* slot, int level, int rank, bool isGeneral)
{
    // Entries that no longer fit are dropped without a sign. A missing template also returns early
    // and leaves `*slot` alone, so the next entry takes that place.
    if (!slot || *slot > 3) return;
    const int i = *slot;
    char text[160];
    engine::CCNode* icon = nullptr;
    int star = 0;
    if (isGeneral) {
        GerTemplete* templete = QD_GerManager::getInstance()->getGerTempleteByID(static_cast<unsigned short>(typeID));
        if (!templete) return;
        // The name depends on the rank as well as on the type, so it is asked for here and not
        // taken from the template.
        const std::string name = QD_GerManager::getInstance()->getGerRealName(
            static_cast<unsigned short>(typeID), static_cast<unsigned short>(rank));
        if (count >= 1) std::snprintf(text, sizeof text, "%s%d", name.c_str(), count);
        else std::snprintf(text, sizeof text, "%s", name.c_str());
        star = templete->getGerStar();
        icon = QD_NodeGer::create(static_cast<unsigned short>(typeID), static_cast<short>(level), static_cast<short>(rank));
    } else {
        ItemTemplete* templete = ItemManager::getInstance()->getItemTempleteByID(static_cast<uint16_t>(typeID));
        if (!templete) return;
        const char* name = templete->getName().c_str();
        // A count wins over a rank. Count 5 appends "5" directly to the name, count 0 with rank 2
        // appends " +2", and with neither the name stands alone.
        if (count >= 1) std::snprintf(text, sizeof text, "%s%d", name, count);
        else if (rank >= 1) std::snprintf(text, sizeof text, "%s +%d", name, rank);
        else std::snprintf(text, sizeof text, "%s", name);
        star = templete->getItemStar();
        icon = QD_NodeItem::create(static_cast<unsigned short>(typeID));
    }
    if (m_pMoney[i]) {
        m_pMoney[i]->setString(text);
        NSGameHelper::setQualityColor(m_pMoney[i], star);
    }
    if (icon && m_pIcon[i]) m_pIcon[i]->addChild(icon);
    // The slot counts as used even if the layout has no label or icon node for it.
    ++*slot;
}

void QD_LayerEventUnit::onClickCollect(engine::CCObject*) { cs_activity_draw(m_nActivityID, m_nDrawID); }

void QD_LayerEventUnit::cs_activity_draw(int activityID, int drawID)
{
    // The indicator is not taken down here but by the redraw that follows the reply, which clears
    // the messages. The message object is shared, so another row's redraw ends the wait too.
    QD_Message::sharedQD_Message()->showMessage(" ", kClaimWaitSeconds);
    QD_MoneyEevntManager::getInstance()->cs_activity_draw(static_cast<unsigned short>(activityID),
                                                         static_cast<unsigned short>(drawID));
}

void QD_LayerEventUnit::sc_activity_draw(SerBuffer* buffer)
{
    QD_MoneyEevntData* activity =
        QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(static_cast<unsigned short>(m_nActivityID));
    QD_MoneyEevntUnit* unit = activity ? activity->getUnitByID(static_cast<unsigned short>(m_nDrawID)) : nullptr;
    // Without a record the row keeps what it last drew, and the messages are not cleared either.
    if (!unit) return;
    bool ownClaim = false;
    if (buffer) {
        uint8_t result = 0;
        uint16_t id = 0, drawId = 0;
        // The chain reads in wire order: one byte of result, then the activity id, then the entry
        // id. It stops at the first value that is short or does not match, so a failed claim or
        // another row's claim leaves ownClaim false and the row just redraws.
        ownClaim = buffer->ReadUINT8(&result) && result == 1 && buffer->ReadUINT16(&id) && id == m_nActivityID &&
                   buffer->ReadUINT16(&drawId) && drawId == m_nDrawID;
        if (ownClaim) showReward();
    }
    const int max = unit->getMaxDrawTimes();
    const int remaining = max < 0 ? kUnlimited : max - unit->getAlreadyDrawTimes();
    char text[48];
    if (max < 0) std::snprintf(text, sizeof text, "无限");
    else std::snprintf(text, sizeof text, "%d/%d", remaining, max);
    if (m_pCancollect) m_pCancollect->setString(text);

    if (m_nType == 1 || m_nType == 5) {
        // Becomes the number of exchanges possible now, the smallest of the draws left and what
        // each cost allows. With 3 left and costs payable 7 and 2 times it ends at 2, and the
        // button is on.
        long long least = remaining;
        engine::CCArray* costs = unit->getCostList();
        for (unsigned int i = 0; i < costs->count(); ++i) {
            const long long times = payable(*static_cast<QD_EventReward*>(costs->objectAtIndex(i)));
            least = std::min(least, times);
            const bool shaded = m_nType == 1 ? i < kCovers : i == 0;
            // Comes after the minimum on purpose: a cost without a cover still limits the button,
            // though nothing is shaded for it.
            if (!shaded) continue;
            // The cover lies over a cost that cannot be paid even once, and its label turns grey
            // instead of yellow.
            if (m_pNodeCover[i]) m_pNodeCover[i]->setVisible(times < 1);
            if (times < 1) colour(m_pMoney[i], 200, 200, 200);
            else colour(m_pMoney[i], 255, 255, 0);
        }
        // Hides the covers past the last cost, which the loop above did not reach.
        if (m_nType == 1)
            for (unsigned int i = costs->count(); i < kCovers; ++i)
                if (m_pNodeCover[i]) m_pNodeCover[i]->setVisible(false);
        if (m_pCollectBt) m_pCollectBt->setEnabled(least >= 1);
    } else if (unit->getCanDrawTimes() == 0 && m_pCollectBt) {
        // For the other types this method switches the button off but not on again.
        m_pCollectBt->setEnabled(false);
    }
    // Ends the waiting indicator. It has to run before the message below, which it would otherwise
    // remove as well.
    QD_Message::sharedQD_Message()->removeALLMessage();
    // Applies to every type with a limit, after the type's own rule, so a used-up entry ends with
    // the button off. The notice is kept to type 5 and to the row that made the claim, or each
    // used-up row would show it on every reply.
    if (max >= 0 && unit->getAlreadyDrawTimes() >= max) {
        if (m_pCollectBt) m_pCollectBt->setEnabled(false);
        if (ownClaim && m_nType == 5) QD_Message::sharedQD_Message()->showMessage("训练师，兑换次数耗尽。");
    }
}

void QD_LayerEventUnit::showReward() const
{
    // Outside the hub there is nowhere to push a pop-up, so the claim then shows no reward.
    JN_ActivatyMainLayer* hub = hubAround(const_cast<QD_LayerEventUnit*>(this));
    QD_MoneyEevntData* activity =
        QD_MoneyEevntManager::getInstance()->getEventDataByActivityID(static_cast<unsigned short>(m_nActivityID));
    QD_MoneyEevntUnit* unit = activity ? activity->getUnitByID(static_cast<unsigned short>(m_nDrawID)) : nullptr;
    if (!unit || !hub) return;
    Gain gains[5];
    gainsOf(*unit, gains);
    // Currencies and items as items with their numbers, generals as one
    // general each.
    engine::CCArray* list = engine::CCArray::create();
    // The array retains what it is given, so the release leaves it as the one owner of the value.
    auto add = [list](uint8_t type, uint16_t id, uint32_t number) {
        auto* value = new RewardTempleteValue();
        value->setType(type);
        value->setValueID(id);
        value->setNumber(number);
        list->addObject(value);
        value->release();
    };
    for (const Gain& gain : gains)
        if (gain.amount != 0) add(1, static_cast<uint16_t>(gain.typeId), static_cast<uint32_t>(gain.amount));
    for (const QD_EventUnitItem* item = unit->getItemList(); item; item = item->next)
        add(item->count < 0 ? 2 : 1, static_cast<uint16_t>(item->typeId),
            item->count < 0 ? 1 : static_cast<uint32_t>(item->count));
    // Type 1 shows the last gain alone in the one-reward pop-up; the other
    // types show them all in the several-rewards pop-up.
    QD_LayerWindow* popup = nullptr;
    // The last entry follows from the order above: coins plus one listed item show the item, coins
    // and gold alone show the gold.
    if (m_nType == 1)
        popup = rewardpopups::oneFor(static_cast<RewardTempleteValue*>(list->lastObject()),
                                     rewardpopups::OneForm::Plain, kShareType);
    else
        popup = QD_LayerRewardMore::create(list);
    if (popup) hub->pushLayer(popup, false);
}

void QD_LayerEventUnit::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    // The push carries no claim result, so its buffer is not handed on and cannot be taken for
    // one.
    if (id == QD_MoneyEevntManager::kDrawTimesPush) sc_activity_draw(nullptr);
    else if (id == QD_MoneyEevntManager::kDrawReply) sc_activity_draw(buf);
}

bool QD_LayerEventUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Names count from 0, "m_pMoney0" to "m_pMoney3". Nodes meant for another target are refused,
    // and names unknown here go on to the base class at the end.
    if (target != this) return false;
    char expected[32];
    for (int i = 0; i < kSlots; ++i) {
        std::snprintf(expected, sizeof expected, "m_pMoney%d", i);
        if (bindMember(name, expected, node, m_pMoney[i])) return true;
        std::snprintf(expected, sizeof expected, "m_pIcon%d", i);
        if (bindMember(name, expected, node, m_pIcon[i])) return true;
    }
    for (int i = 0; i < kCovers; ++i) {
        std::snprintf(expected, sizeof expected, "m_pNodeCover%d", i);
        if (bindMember(name, expected, node, m_pNodeCover[i])) return true;
    }
    return bindMember(name, "m_pCancollect", node, m_pCancollect) ||
           bindMember(name, "m_pMutilCollect", node, m_pMutilCollect) ||
           bindMember(name, "m_pCollectBt", node, m_pCollectBt) || bindMember(name, "size", node, size) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_LayerEventUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    // Null for a foreign target or another name, which leaves that menu item without a handler
    // from this row.
    if (target != this || !name || std::strcmp(name, "onClickCollect") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_LayerEventUnit::onClickCollect);
}
