/*
 * Runs the firecracker event's panel: counts, tiers, prices, the two set-off buttons and the final
 * reward. The store keeps the event's state and sends the requests; it sees each reply first,
 * after which onServerMsgRecv redraws from it or reads the won rewards out of the buffer. A
 * one-second tick follows the phases, from the running event through the reward time to the close,
 * where the events screen is rebuilt and this panel goes with it. Pop-ups need that screen above
 * the panel and are left out without it.
 */
#include "features/activities/QD_MainLayerFireCracker.h"

#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "features/treasurehouse/CStatusButton.h"
#include "features/tasks/detail/PanelText.h"
#include "model/treasurehouse/detail/RewardBlock.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/frame/MainSceneNavigator.h"
#include "platform/CCCommon.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/QD_RewardData.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "model/activities/QD_FireCrackerManager.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerBlessTenTimes.h"
#include "features/activities/QD_LayerFireCrackerRank.h"
#include "features/activities/QD_LayerFireCrackerRuleDetail.h"
#include "ui/widgets/NodeText.h"

namespace {

// The bar's full rectangle, taken the first time a bar is drawn.
paneltext::Bar g_fireCrackerBar;

QD_FireCrackerManager* fireCrackerStore() { return QD_FireCrackerManager::getInstance(); }

// Shows the waiting indicator for up to 15 seconds. The replies to a set-off, a rank request and a
// reward claim take it down earlier.
void waiting() { QD_Message::sharedQD_Message()->showMessage("", 15.0f); }

}  // namespace

QD_MainLayerFireCracker* QD_MainLayerFireCracker::create() { return createWithInit<QD_MainLayerFireCracker>(); }

QD_MainLayerFireCracker::QD_MainLayerFireCracker()
{
    fireCrackerStore();  // registered before the panel, so it reads each reply first
    for (uint16_t id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
            id, static_cast<engine::NodeDataSelector>(&QD_MainLayerFireCracker::onServerMsgRecv), this);
}

QD_MainLayerFireCracker::~QD_MainLayerFireCracker()
{
    // The close request and the unregistering both need the client, so neither is tried once it is
    // gone.
    if (SocketClient::isAlive()) {
        // A store released before the panel, at a new login, is not made again.
        if (QD_FireCrackerManager::hasInstance()) fireCrackerStore()->cs_firecracker_close();
        for (uint16_t id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
        // Done without looking at m_bRankRegistered, because the panel can go while a rank request
        // is still open.
        SocketClient::getInstance()->unregisterResponseObject(kRankReply, this);
    }
    releaseMember(label_server_setoff_times);
    releaseMember(self_setoff_times);
    releaseMember(return_gold);
    releaseMember(sprite_firecracker);
    releaseMember(node_current_price);
    releaseMember(node_original_price);
    releaseMember(label_current_price);
    releaseMember(label_original_price);
    releaseMember(price_underline);
    releaseMember(price_cost_node);
    releaseMember(label_time_left);
    releaseMember(time_desc);
    releaseMember(node_get_reward);
    releaseMember(progress_bar);
    releaseMember(ger_reward_btn);
    for (int k = 0; k < kTiers; ++k) {
        releaseMember(m_pDiscounts[k]);
        releaseMember(m_pCounts[k]);
        releaseMember(m_pOpenLamps[k]);
        releaseMember(m_pCloseLamps[k]);
        releaseMember(m_pLamps[k]);
    }
}

bool QD_MainLayerFireCracker::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Made with new, so the panel owns them and the destructor releases them, also when the layout
    // fails to load.
    for (auto& lamp : m_pLamps) lamp = new CStatusButton();
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    setContentSize(root->getContentSize());
    addChild(root);
    // The open and close nodes are bound while the layout loads, so the lamps get them after it.
    // onResetWnd below already switches the lamps and must come later still.
    for (int k = 0; k < kTiers; ++k) {
        m_pLamps[k]->setFirstNode(m_pOpenLamps[k]);
        m_pLamps[k]->setSecondNode(m_pCloseLamps[k]);
    }
    schedule(static_cast<engine::ScheduleSelector>(&QD_MainLayerFireCracker::updateTime), 1.0f);
    // The answer arrives later as 13102. Until then the panel shows what the store holds.
    fireCrackerStore()->cs_firecracker_open();
    onResetWnd();
    return true;
}

bool QD_MainLayerFireCracker::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    // The base class is asked first, and the target is not compared with this panel.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return bindMember(name, "label_server_setoff_times", node, label_server_setoff_times) ||
           bindMember(name, "self_setoff_times", node, self_setoff_times) ||
           bindMember(name, "return_gold", node, return_gold) ||
           bindMember(name, "sprite_firecracker", node, sprite_firecracker) ||
           bindMember(name, "node_current_price", node, node_current_price) ||
           bindMember(name, "node_original_price", node, node_original_price) ||
           bindMember(name, "label_current_price", node, label_current_price) ||
           bindMember(name, "label_original_price", node, label_original_price) ||
           bindMember(name, "price_underline", node, price_underline) ||
           bindMember(name, "price_cost_node", node, price_cost_node) ||
           bindMember(name, "label_time_left", node, label_time_left) ||
           bindMember(name, "time_desc", node, time_desc) ||
           bindMember(name, "node_get_reward", node, node_get_reward) ||
           bindMember(name, "progress_bar", node, progress_bar) ||
           bindMember(name, "ger_reward_btn", node, ger_reward_btn) ||
           bindNumbered(name, "discount_", node, m_pDiscounts) || bindNumbered(name, "count_", node, m_pCounts) ||
           bindNumbered(name, "open", node, m_pOpenLamps) || bindNumbered(name, "close", node, m_pCloseLamps);
}

engine::CallFuncOSelector QD_MainLayerFireCracker::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char* name)
{
    if (!name) return nullptr;
    if (std::strcmp(name, "onSetOffClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_MainLayerFireCracker::onSetOffClicked);
    if (std::strcmp(name, "onSetOffTenTimesClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_MainLayerFireCracker::onSetOffTenTimesClicked);
    return nullptr;
}

// The rank, rule and reward buttons are controls, whose handlers also take the control event; the
// two set-off buttons are menu items and are resolved above.
engine::ControlSelector QD_MainLayerFireCracker::onResolveCCBCCControlSelector(engine::CCObject*, const char* name)
{
    if (!name) return nullptr;
    if (std::strcmp(name, "onRankbarClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_MainLayerFireCracker::onRankbarClick);
    if (std::strcmp(name, "onRuleViewClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_MainLayerFireCracker::onRuleViewClick);
    if (std::strcmp(name, "onGetRewardClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_MainLayerFireCracker::onGetRewardClicked);
    return nullptr;
}

// Finds a bound node by its layout name, which must not be null. Returns null for an unknown name
// and for a node the layout did not bind.
engine::CCNode* QD_MainLayerFireCracker::member(const char* name) const
{
    struct Entry {
        const char* name;
        engine::CCNode* node;
    };
    const Entry entries[] = {
        {"label_server_setoff_times", label_server_setoff_times},
        {"self_setoff_times", self_setoff_times},
        {"return_gold", return_gold},
        {"sprite_firecracker", sprite_firecracker},
        {"node_current_price", node_current_price},
        {"node_original_price", node_original_price},
        {"label_current_price", label_current_price},
        {"label_original_price", label_original_price},
        {"price_underline", price_underline},
        {"price_cost_node", price_cost_node},
        {"label_time_left", label_time_left},
        {"time_desc", time_desc},
        {"node_get_reward", node_get_reward},
        {"progress_bar", progress_bar},
        {"ger_reward_btn", ger_reward_btn},
    };
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.node;
    int k = 0;
    // Layout names count from 1 and the arrays from 0: "discount_2" is m_pDiscounts[1]. Numbers
    // outside 1 to kTiers fall through to null.
    if (std::sscanf(name, "discount_%d", &k) == 1 && k >= 1 && k <= kTiers) return m_pDiscounts[k - 1];
    if (std::sscanf(name, "count_%d", &k) == 1 && k >= 1 && k <= kTiers) return m_pCounts[k - 1];
    if (std::sscanf(name, "open%d", &k) == 1 && k >= 1 && k <= kTiers) return m_pOpenLamps[k - 1];
    if (std::sscanf(name, "close%d", &k) == 1 && k >= 1 && k <= kTiers) return m_pCloseLamps[k - 1];
    return nullptr;
}

// Climbs from the panel itself to the events screen. Null while the panel hangs elsewhere, so
// callers check before they push anything.
QD_LayerAllEvent* QD_MainLayerFireCracker::eventsScreen() const
{
    for (engine::CCNode* node = const_cast<QD_MainLayerFireCracker*>(this); node; node = node->getParent())
        if (auto* screen = dynamic_cast<QD_LayerAllEvent*>(node)) return screen;
    return nullptr;
}

// --- showing the state ---------------------------------------------------------

void QD_MainLayerFireCracker::onResetWnd()
{
    QD_FireCrackerManager* s = fireCrackerStore();
    // The reward has to be available and not yet collected. The button is hidden and disabled
    // together, so it cannot be pressed while it does not show.
    const bool claim = s->getCouldGetReward() == 1 && s->getHasGotReward() != 1;
    if (ger_reward_btn) {
        ger_reward_btn->setVisible(claim);
        ger_reward_btn->setEnabled(claim);
    }
    updateSetoffNumber();
    updatePrice();
    updateDiscount();
}

void QD_MainLayerFireCracker::onClosed()
{
    // Stopped first: if no main scene is running the panel lives on, and the tick would otherwise
    // come back here every second.
    unschedule(static_cast<engine::ScheduleSelector>(&QD_MainLayerFireCracker::updateTime));
    // Rebuilding the events screen destroys this panel: nothing after it.
    if (MainSceneNavigator* main = MainSceneNavigator::running()) main->enterEvents();
}

// The order of the checks sets the phase: the store's closed flag, then reward time, then a close
// time that has passed, and last the running event. Each open phase picks its own end for the
// countdown.
void QD_MainLayerFireCracker::updateTime(float)
{
    QD_FireCrackerManager* s = fireCrackerStore();
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    if (s->getIsClose()) {
        nodetext::setText(time_desc, "活动已结束，敬请关注最新活动公告");
        nodetext::show(label_time_left, false);
        nodetext::show(node_get_reward, false);
        nodetext::show(sprite_firecracker, false);
        onClosed();
        // onClosed may have destroyed the panel, so its members must not be touched after it.
        return;
    }
    nodetext::show(label_time_left, true);
    long left = 0;
    if (s->getIsRewardTime()) {
        nodetext::show(price_cost_node, false);
        nodetext::setText(time_desc, "距离领奖结束时间还有");
        nodetext::show(node_get_reward, true);
        nodetext::show(sprite_firecracker, false);
        // In reward time the countdown runs to the close. Signed values let a passed end come out
        // negative.
        left = static_cast<long>(s->getCloseTime()) - static_cast<long>(now);
    } else if (now >= s->getCloseTime()) {
        // The clock has passed the close time although the store does not report a close, so the
        // flag is cleared here before the screen is rebuilt.
        s->setOpenFlag(0);
        onClosed();
        return;
    } else {
        // While the event runs, the countdown aims at the start of the reward time and not at the
        // close.
        left = static_cast<long>(s->getRewardTime()) - static_cast<long>(now);
        nodetext::show(sprite_firecracker, true);
        nodetext::show(node_get_reward, false);
        // The panel does not change phase by itself: it asks for the state again, and repeats this
        // each tick until the store reports the new phase.
        if (left < 1) {
            waiting();
            s->cs_firecracker_open();
        }
    }
    // A negative rest is not written, so the label keeps its last text. Zero is still shown.
    if (left < 0) return;
    nodetext::setText(label_time_left, paneltext::countdown("", left).c_str());
}

void QD_MainLayerFireCracker::updateSetoffNumber()
{
    QD_FireCrackerManager* s = fireCrackerStore();
    paneltext::setNumber(label_server_setoff_times, s->getServerSetoffNumber());
    paneltext::setNumber(self_setoff_times, s->getSetOffNumber());
    paneltext::setNumber(return_gold, s->getReturnGold());
    // Index of the tier reached. Lamps 0 to c are lit, so 1 lights two of them and -1 none.
    const int c = s->getNowDiscount();
    for (int k = 0; k < kTiers; ++k) {
        if (k <= c) m_pLamps[k]->open();
        else m_pLamps[k]->close();
    }
    if (!progress_bar) return;
    // Has to run before showWidth narrows the bar, since the full size is taken from the bar
    // itself the first time.
    const float full = g_fireCrackerBar.fullWidth(progress_bar);
    p_discount* cur = s->getCurrentDiscount();
    p_discount* next = s->getNextDiscount();
    float width = full;
    // With no next tier, or with the current one as its own next, the bar stays full.
    if (cur != next && next) {
        // Each tier gets an equal part of the bar, however far apart the counts are. With c = 0,
        // tiers at 100 and 300 and a server count of 150, the fraction is 50 / 200 = 0.25 and the
        // bar fills 1.25 segments. With no tier reached, c = -1 and the base is 0, so 40 of 100
        // fills 0.4 of the first segment.
        const float segment = full / kTiers;
        const uint32_t base = cur ? cur->count : 0;
        const uint32_t server = s->getServerSetoffNumber();
        // A count below the tier counts as none of the segment; a tier
        // whose count equals the one before counts as reached.
        float fraction = 1.0f;
        // The counts are unsigned: 90 - 100 would wrap to a huge number, so a server count at or
        // below the base is caught first. The outer test also keeps the divisor above zero.
        if (next->count > base) fraction = server <= base ? 0.0f : float(server - base) / float(next->count - base);
        // The server count can be past the next tier while the tier index still stands at the old
        // one: 350 in the example above gives 1.25, held at 1 so the bar does not run into the
        // following segment.
        if (fraction > 1.0f) fraction = 1.0f;
        width = segment * static_cast<float>(c + 1) + segment * fraction;
    }
    g_fireCrackerBar.showWidth(progress_bar, width);
}

void QD_MainLayerFireCracker::updatePrice()
{
    QD_FireCrackerManager* s = fireCrackerStore();
    // Nothing is sold in reward time, so the whole price block goes away then.
    nodetext::show(price_cost_node, !s->getIsRewardTime());
    char text[32];
    std::snprintf(text, sizeof text, "%d/次", s->getMarkedPrice());
    nodetext::setText(label_original_price, text);
    nodetext::show(node_original_price, true);
    // The marked price is always written. The second price and the line appear when the two
    // differ; with equal prices the second label keeps its old text but is hidden.
    const bool discounted = s->getMarkedPrice() != s->getCurrentTradedPrice();
    nodetext::show(node_current_price, discounted);
    nodetext::show(price_underline, discounted);
    if (discounted) {
        std::snprintf(text, sizeof text, "%d/次", s->getCurrentTradedPrice());
        nodetext::setText(label_current_price, text);
    }
}

void QD_MainLayerFireCracker::updateDiscount()
{
    engine::CCArray* tiers = engine::CCArray::create();
    // On failure the array is emptied, so a partly filled list does not show and every slot is
    // hidden.
    if (!fireCrackerStore()->getDiscountList(tiers)) tiers->removeAllObjects();
    // Slots beyond the list show nothing.
    for (int k = 0; k < kTiers; ++k) {
        // With two tiers in the list, slots 0 and 1 are filled and the rest hidden. The continue
        // below keeps objectAtIndex within the list.
        const bool filled = static_cast<unsigned int>(k) < tiers->count();
        nodetext::show(m_pDiscounts[k], filled);
        nodetext::show(m_pCounts[k], filled);
        if (!filled) continue;
        auto* tier = static_cast<p_discount*>(tiers->objectAtIndex(k));
        paneltext::setNumber(m_pDiscounts[k], tier->discount, "%lld折");
        paneltext::setNumber(m_pCounts[k], tier->count, "%lld次");
    }
}

// --- buttons ---------------------------------------------------------------

void QD_MainLayerFireCracker::onSetOffClicked(engine::CCObject*)
{
    waiting();
    fireCrackerStore()->cs_firecracker_setoff(1);
}

void QD_MainLayerFireCracker::onSetOffTenTimesClicked(engine::CCObject*)
{
    waiting();
    // The argument tells the buttons apart, 1 from onSetOffClicked and 2 from here; the number of
    // draws comes with the reply.
    fireCrackerStore()->cs_firecracker_setoff(2);
}

void QD_MainLayerFireCracker::onRankbarClick(engine::CCObject*, unsigned int)
{
    // Registered on the click and not in the constructor, so a rank reply opens the window here
    // only after this button was pressed. It comes before the request, so the reply finds its
    // receiver.
    SocketClient::getInstance()->registerResponseObject(
        kRankReply, static_cast<engine::NodeDataSelector>(&QD_MainLayerFireCracker::onServerMsgRecv), this);
    m_bRankRegistered = true;
    waiting();
    fireCrackerStore()->cs_firecracker_rank();
}

void QD_MainLayerFireCracker::onRuleViewClick(engine::CCObject*, unsigned int)
{
    QD_LayerAllEvent* screen = eventsScreen();
    // The overlay belongs to the events screen, so without one the click does nothing.
    if (!screen) return;
    if (QD_LayerFireCrackerRuleDetail* rules = QD_LayerFireCrackerRuleDetail::create())
        screen->addChild(rules, 0, QD_LayerAllEvent::kOverlayTag);
}

void QD_MainLayerFireCracker::onGetRewardClicked(engine::CCObject*, unsigned int)
{
    waiting();
    fireCrackerStore()->cs_firecracker_get_reward();
}

// --- replies ---------------------------------------------------------------

void QD_MainLayerFireCracker::onServerMsgRecv(engine::CCNode*, void* response)
{
    int id = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), id, buf)) return;
    // 13102 redraws the whole panel and 13104 the tiers and counts, both from the store. For 13107
    // and 13112 the panel reads the buffer itself, because the won rewards are in there.
    switch (id) {
    case 13102: onResetWnd(); break;
    case 13104:
        updateDiscount();
        updateSetoffNumber();
        break;
    case 13107:
        // Must come before readSetoff, whose failure text would otherwise be removed along with
        // the waiting indicator. The same order holds for 13112.
        QD_Message::sharedQD_Message()->removeALLMessage();
        readSetoff(buf);
        break;
    case kRankReply: {
        QD_Message::sharedQD_Message()->removeALLMessage();
        // One click is good for one window: the registration ends with the first reply, and the
        // next click makes a new one.
        if (m_bRankRegistered && SocketClient::isAlive())
            SocketClient::getInstance()->unregisterResponseObject(kRankReply, this);
        m_bRankRegistered = false;
        QD_LayerAllEvent* screen = eventsScreen();
        if (!screen) break;
        // The window takes its records from the store, not from buf. Null means it could not be
        // built, and then nothing opens.
        if (QD_LayerFireCrackerRank* rank = QD_LayerFireCrackerRank::create())
            screen->addChild(rank, 0, QD_LayerAllEvent::kOverlayTag);
        break;
    }
    case 13112:
        QD_Message::sharedQD_Message()->removeALLMessage();
        readReward(buf);
        break;
    default: break;
    }
}

// Reads the result of a set-off: a result byte, three totals, the number of draws and then the
// draws. Results 2 to 4 show their reason, and whatever is not 1 ends without a redraw.
void QD_MainLayerFireCracker::readSetoff(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint8_t result = 0, could = 0;
    if (!in.u8(result)) return;
    if (result == 2) QD_Message::sharedQD_Message()->showMessage("失败，不在活动时间内哦");
    else if (result == 3) QD_Message::sharedQD_Message()->showMessage("失败，钻石不足");
    else if (result == 4) QD_Message::sharedQD_Message()->showMessage("失败，未知原因");
    if (result != 1) return;
    uint32_t own = 0;
    uint16_t returnGold = 0, n = 0;
    // The totals are read to get past them to n; the display takes its numbers from the store. A
    // reply cut short here shows nothing.
    if (!(in.u32(own) && in.u16(returnGold) && in.u8(could) && in.u16(n))) return;
    // The draws are read whole before anything shows.
    engine::CCArray* draws = engine::CCArray::create();
    for (uint16_t i = 0; i < n; ++i) {
        QD_RewardData* reward = treasurewire::readReward(buf);
        if (!reward) {
            engine::CCLog("[Error]:firecracker reply 13107 cut short in draw %d; nothing shown", i + 1);
            return;
        }
        draws->addObject(reward);
        // The array holds its own reference, so this one is given back. When a later draw is cut
        // short, the autoreleased array takes the earlier ones with it.
        reward->release();
    }
    QD_LayerAllEvent* screen = eventsScreen();
    // A single draw is turned into template values for the ordinary reward pop-up. Several go as
    // they are to the ten-times window.
    if (screen && n == 1) {
        engine::CCArray* values = engine::CCArray::create();
        static_cast<QD_RewardData*>(draws->objectAtIndex(0))->convert2TemplateValueArray(values);
        if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values)) screen->pushLayer(popup, false);
    } else if (screen) {
        if (QD_LayerBlessTenTimes* bless = QD_LayerBlessTenTimes::create()) {
            bless->setRewardContainer(draws);
            screen->pushLayer(bless, false);
        }
    }
    // Also done without an events screen, because the set-off has changed the counts whether or
    // not a pop-up was shown.
    updateSetoffNumber();
    updatePrice();
}

void QD_MainLayerFireCracker::readReward(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    engine::CCLog("getReward result = %d", result);
    switch (result) {
    case 1: {
        uint16_t k = 0;
        // k is the number of rewards sent, and 0 means there is nothing to show. One reward is
        // read and shown, even for a larger k.
        if (in.u16(k) && k != 0) {
            if (QD_RewardData* reward = treasurewire::readReward(buf)) {
                reward->showReward();
                // readReward hands over a reference, which is given back once the reward has been
                // shown.
                reward->release();
            }
        }
        // Hidden on success even if no reward could be read, since the claim itself has gone
        // through.
        nodetext::show(ger_reward_btn, false);
        break;
    }
    case 2: QD_Message::sharedQD_Message()->showMessage("失败，不在活动时间内"); break;
    case 3: QD_Message::sharedQD_Message()->showMessage("失败，不在领奖排行榜内"); break;
    case 4: QD_Message::sharedQD_Message()->showMessage("失败，已经领取了奖励"); break;
    case 5: QD_Message::sharedQD_Message()->showMessage("失败，未知原因"); break;
    default: break;
    }
}
