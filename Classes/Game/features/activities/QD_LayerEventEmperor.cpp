/*
 * Runs a five-day sign-in window that has one view for the emperor and one for everybody else. The
 * sign-in state lives in the manager; onResetWnd rebuilds the day marks, the button, the emperor's
 * name and the box from it. Button taps only send requests, and a successful reply marks the
 * window for redraw and shows the rewards, as a popup or as a text. The one piece of state that
 * steers the drawing from here is m_nLastShownDay, which decides whether a newly signed day is
 * animated.
 */
#include "features/activities/QD_LayerEventEmperor.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/QD_RewardData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/WireReader.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"
#include "ui/widgets/NodeText.h"

namespace {

// Shared by the constructor and destructor, so that registering and unregistering cover the same
// ids.
constexpr uint16_t kEventEmperorReplies[] = {QD_MoneyEevntManager::kSignEmperorInfoReply,
                                             QD_MoneyEevntManager::kSignRewardReply,
                                             QD_MoneyEevntManager::kSignUpReply};
// Days needed before the box opens. It equals the number of day nodes, so the box opens when the
// whole row is filled.
constexpr int kBoxDays = 5;

/// Reads `path` with `owner`, adds it to `holder` and plays `timeline` on it
/// (none for null). The timeline played, or "".
std::string addLayout(engine::CCNode* holder, const char* path, engine::CCObject* owner, const char* timeline)
{
    if (!holder) return "";
    engine::extension::CCBAnimationManager* timelines = nullptr;
    engine::CCNode* root = readLayout(path, owner, &timelines);
    std::string played;
    if (root) {
        holder->addChild(root);
        if (timeline && timelines) {
            timelines->runAnimationsForSequenceNamed(timeline);
            played = timeline;
        }
    }
    // readLayout leaves a reference to the animation manager with the caller. It is given back
    // here on both paths, even when no root was read.
    if (timelines) timelines->release();
    return played;
}

}  // namespace

QD_LayerEventEmperor* QD_LayerEventEmperor::create() { return createWithInit<QD_LayerEventEmperor>(); }

QD_LayerEventEmperor::QD_LayerEventEmperor()
{
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();  // registered before the window
    // Starting from the current count means days signed before the window opened appear without
    // animation; only a day signed while it is open plays.
    m_nLastShownDay = events->getSignEmperor()->getSignDay();
    for (uint16_t id : kEventEmperorReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_LayerEventEmperor::onServerMsgRecv), this);
}

QD_LayerEventEmperor::~QD_LayerEventEmperor()
{
    // A reply must not reach a deleted window, and at shutdown the client may have gone first.
    if (SocketClient::isAlive())
        for (uint16_t id : kEventEmperorReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    for (engine::CCNode*& node : m_pNode) releaseMember(node);
    releaseMember(m_pNodeNormal);
    releaseMember(m_pNodeEmperor);
    releaseMember(m_pNodeBox);
    for (engine::extension::CCControlButton*& button : m_pBt) releaseMember(button);
    releaseMember(m_pRoleName);
    releaseMember(m_pNodeKingName);
    releaseMember(m_pCloseMenu);
}

bool QD_LayerEventEmperor::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The window takes the layout's size, which the centring below depends on.
    setContentSize(root->getContentSize());
    // Centred when opened on its own; the events screen places its pages.
    if (engine::CCDirector::hasSharedDirector()) {
        const engine::CCSize screen = engine::CCDirector::sharedDirector()->getWinSize();
        // Half of the spare space goes on each side: a 640 wide window on a 960 wide screen starts
        // at x = 160.
        setPosition(engine::CCPoint((screen.width - getContentSize().width) / 2,
                                    (screen.height - getContentSize().height) / 2));
    }
    // Needs the nodes bound by loadResource above.
    onResetWnd();
    return true;
}

void QD_LayerEventEmperor::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    const QD_MoneySignEmperor* sign = QD_MoneyEevntManager::getInstance()->getSignEmperor();
    const bool king = sign->getIsEmperor() == 1;
    nodetext::show(m_pNodeNormal, !king);
    nodetext::show(m_pNodeEmperor, king);
    const char* dayLayout = king ? kKingDay : kNormalDay;
    // Button 1 belongs to the emperor's view and button 0 to the other. The hidden view's button
    // is not touched.
    engine::extension::CCControlButton* button = m_pBt[king ? 1 : 0];

    const uint8_t signDay = sign->getSignDay();
    m_playedDay.clear();
    for (int k = 0; k < 5; ++k) {
        if (!m_pNode[k]) continue;
        // Emptied on each redraw, or the day marks of earlier redraws would pile up in the node.
        m_pNode[k]->removeAllChildrenWithCleanup(true);
        // Days count from 0, so a count of 3 fills nodes 0 to 2 and leaves 3 and 4 empty.
        if (k >= signDay) continue;
        // When the count goes from 2 to 3, k = 2 matches and plays, and m_nLastShownDay becomes 3.
        // Later redraws then draw the day still. If the count rises by several days at once, only
        // the first new one plays, because the update ends the match for the rest.
        const bool justSigned = k == m_nLastShownDay && m_nLastShownDay < signDay;
        const std::string played = addLayout(m_pNode[k], dayLayout, this, justSigned ? kDayTimeline : nullptr);
        if (justSigned) {
            m_playedDay = played;
            m_nLastShownDay = signDay;
        }
    }
    // A sign flag of 1 means today's sign-in is done, so the button is disabled.
    if (button) button->setEnabled(sign->getIsSign() != 1);

    if (sign->getIsHasEmperor() == 1) {
        if (m_pRoleName) m_pRoleName->setString(sign->getEmperorName().c_str());
        nodetext::show(m_pNodeKingName, true);
    } else {
        nodetext::show(m_pNodeKingName, false);
    }

    if (m_pNodeBox) {
        m_pNodeBox->removeAllChildrenWithCleanup(true);
        // Four days give "wait"; five give "open" while the box flag is not 1, and "closed" once
        // it is. The word is the name of the timeline to play.
        const char* state = signDay < kBoxDays ? "wait" : sign->getisGetBox() != 1 ? "open" : "closed";
        m_boxTimeline = addLayout(m_pNodeBox, kBox, this, state);
    }
}

// Reads count entries of nine bytes each: a type byte, a 32-bit number that is not used, and a
// 32-bit value. False means the buffer ended early; entries read before that are already in the
// array, and the caller must drop them.
bool QD_LayerEventEmperor::readRewardEntries(SerBuffer* buf, uint16_t count, engine::CCArray* out)
{
    playermsg::WireReader in(buf);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        uint32_t unused = 0, value = 0;
        // All three fields are read before the type is examined, so an unknown type can be skipped
        // and the next entry still starts at the right byte.
        if (!(in.u8(type) && in.u32(unused) && in.u32(value))) return false;
        // Defaults for types 1 to 5, where the whole value is the amount and the type alone
        // selects the item id.
        uint8_t kind = 1;
        uint16_t id = 0;
        uint32_t number = value;
        switch (type) {
        case 1: id = QD_RewardData::kCoinItem; break;
        case 2: id = QD_RewardData::kGoldItem; break;
        case 3: id = QD_RewardData::kReputationItem; break;
        case 4: id = QD_RewardData::kRoleExpItem; break;
        case 5: id = QD_RewardData::kGerExpItem; break;
        case 6:
        case 7:
            kind = type == 6 ? 1 : 2;
            // The value packs two 16-bit numbers, the id in the upper half and the amount in the
            // lower. For example 0x03E90005 is id 1001 with amount 5.
            id = static_cast<uint16_t>(value >> 16);
            number = value & 0xffffu;
            break;
        default: continue;  // skipped whole
        }
        auto* reward = new RewardTempleteValue();
        reward->setType(kind);
        reward->setValueID(id);
        reward->setNumber(number);
        out->addObject(reward);
        // The array holds its own reference, so giving up the one from new leaves the array as
        // sole owner.
        reward->release();
    }
    return true;
}

// Joins the rewards as name, "x" and amount, each followed by a comma: "Ax5,Bx2," becomes
// "Ax5,Bx2". Rewards whose template is not found are left out.
std::string QD_LayerEventEmperor::rewardText(engine::CCArray* values)
{
    std::string text;
    char part[160];
    for (unsigned int i = 0; i < values->count(); ++i) {
        auto* value = static_cast<RewardTempleteValue*>(values->objectAtIndex(i));
        std::string name;
        // Type 2 ids belong to generals and all others to items; the two id ranges are looked up
        // in different managers.
        if (value->getType() == 2) {
            QD_GerManager* generals = QD_GerManager::getInstance();
            if (!generals->getGerTempleteByID(value->getValueID())) continue;
            name = generals->getGerRealName(value->getValueID(), 0);
        } else {
            const ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(value->getValueID());
            if (!item) continue;
            name = item->getName();
        }
        std::snprintf(part, sizeof part, "%sx%u,", name.c_str(), static_cast<unsigned>(value->getNumber()));
        text += part;
    }
    // The shortest possible part, an empty name with one digit, has three characters. Only an
    // empty text therefore fails the test, which keeps pop_back off an empty string.
    if (text.size() >= 3) text.pop_back();
    return text;
}

void QD_LayerEventEmperor::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    if (id == QD_MoneyEevntManager::kSignEmperorInfoReply) {
        // The reply's body is not read here; the redraw takes the state from the manager.
        dirty();
        return;
    }
    if (id != QD_MoneyEevntManager::kSignRewardReply && id != QD_MoneyEevntManager::kSignUpReply) return;
    playermsg::WireReader in(buf);
    uint8_t result = 0;
    uint16_t count = 0;
    // A refusal ends here with no message and no redraw.
    if (!in.u8(result) || result != 1) return;
    // Requested before the rewards are read, so the window is also redrawn when the list turns out
    // to be cut short.
    dirty();
    engine::CCArray* values = engine::CCArray::create();
    // The read position is kept in the buffer, so the entries continue right after the count
    // although readRewardEntries makes its own reader.
    if (!in.u16(count) || !readRewardEntries(buf, count, values)) {
        engine::CCLog("[Error]:worship reply %d cut short at byte %u; no rewards shown", id, buf->m_nReadPos);
        return;
    }
    if (id == QD_MoneyEevntManager::kSignRewardReply) {
        if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values)) pushLayer(popup, false);
        return;
    }
    // From here on the reply is for a sign-in. Both views send the same request, so the wording
    // depends on the emperor flag held by the manager.
    const bool king = QD_MoneyEevntManager::getInstance()->getSignEmperor()->getIsEmperor() == 1;
    const std::string rewards = rewardText(values);
    char text[512];
    // Both formats take exactly one string, the reward list; a text longer than the buffer is cut
    // off.
    std::snprintf(text, sizeof text,
                  king ? "精灵王为众生祷告获得：%s。\n连续祷告5天将会获得开启宝箱机会"
                       : "受到精灵王赐福获得：%s。\n连续5天领取精灵王赐福将会获得开启宝箱机会",
                  rewards.c_str());
    QD_Message::sharedQD_Message()->showMessage(king ? "祷告" : "赐福", text, "确定");
}

bool QD_LayerEventEmperor::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    char expected[32];
    for (int k = 0; k < 5; ++k) {
        // Builds the names m_pNode0 to m_pNode4, so the layout's numbering follows the array
        // index.
        std::snprintf(expected, sizeof expected, "m_pNode%d", k);
        if (bindMember(name, expected, node, m_pNode[k])) return true;
    }
    return bindMember(name, "m_pNodeNormal", node, m_pNodeNormal) ||
           bindMember(name, "m_pNodeEmperor", node, m_pNodeEmperor) ||
           bindMember(name, "m_pNodeBox", node, m_pNodeBox) || bindNumbered(name, "m_pBt", node, m_pBt) ||
           bindMember(name, "m_pRoleName", node, m_pRoleName) ||
           bindMember(name, "m_pNodeKingName", node, m_pNodeKingName) ||
           bindMember(name, "m_pCloseMenu", node, m_pCloseMenu) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_LayerEventEmperor::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    // The day and box layouts are also read with this window as owner, so their selectors arrive
    // here as well as those of the main layout.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "clickActive") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerEventEmperor::clickActive);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerEventEmperor::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerEventEmperor::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onBegClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerEventEmperor::onBegClick);
    if (std::strcmp(name, "onGetRewardClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerEventEmperor::onGetRewardClick);
    return nullptr;
}

void QD_LayerEventEmperor::clickActive(engine::CCObject*)
{
    // Only sends the request. The window changes when a reply arrives in onServerMsgRecv.
    QD_MoneyEevntManager::getInstance()->cs_activity_sign_get_reward();
}

void QD_LayerEventEmperor::onCloseClick(engine::CCObject*) { NSGameFunction::CCFunctionInterface::goFunctionHome(); }

void QD_LayerEventEmperor::showOwnClose(bool shown)
{
    if (m_pCloseMenu) m_pCloseMenu->setVisible(shown);
}

void QD_LayerEventEmperor::onBegClick(engine::CCObject*, unsigned int)
{
    QD_MoneyEevntManager::getInstance()->cs_activity_sign_up();
}

void QD_LayerEventEmperor::onGetRewardClick(engine::CCObject*, unsigned int)
{
    // The same request as in onBegClick; the two handlers exist because the layout looks them up
    // under different names.
    QD_MoneyEevntManager::getInstance()->cs_activity_sign_up();
}
