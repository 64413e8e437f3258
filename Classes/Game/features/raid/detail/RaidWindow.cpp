/*
 * Runs the raid screen for two raids that share one design and differ in a RaidWindowSpec. init()
 * reads the layouts, takes the raid's record and sends the open request; from then on the display
 * is redrawn from that record, by reset() as a whole or by single reply handlers. Buttons and
 * timers send requests under tower ids shifted by the spec's offset, and answers come back through
 * onReply() with the offset taken off again. The two countdowns and the stop summary run as
 * schedules on the window node and remove themselves when done. A fight reply pushes the battle
 * scene over the window, and hit pushes are dropped until enter() runs again.
 */
#include "features/raid/detail/RaidWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBLiveNodes.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_SceneGame.h"
#include "features/raid/QD_NodeHuLaoPreReport.h"
#include "features/raid/QD_NodeHuLaoReport.h"
#include "features/raid/QD_NodeHulaoDamage.h"
#include "cocoa/CCArray.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "ui/widgets/JN_LayerFunctionRule.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/CCUserDefault.h"

namespace boss_detail {

// The offset of 0 makes these ids the reference ones: the switch in onReply() is written in them.
// The auto-fight key differs from the other raid's, so each raid remembers its own switch.
const RaidWindowSpec kTowerRaid = {
        0, 0, "ccbfiles/gui_main_hulao.ccbi", "ccbfiles/obj_hulao_boss.ccbi", "ccbfiles/obj_hulao_addbuff.ccbi",
        "ccbfiles/gui_hulao_addbuff.ccbi", "autohulao", 202, 4,
        "玲珑塔的塔主已经被击败了。", "训练师，攻打玲珑塔的战斗已经结束了。",
        "玲珑塔岿然不动，各路训练师只好散去。", false};

// With the offset of 1200 the open request 11201 goes out as 12401 and its answer 11202 is awaited
// as 12402. The window node subtracts the 1200 before it calls onReply().
const RaidWindowSpec kLabRaid = {
        2, 1200, "ccbfiles/gui_main_nanman.ccbi", "ccbfiles/obj_nanman_boss.ccbi", "ccbfiles/obj_nanman_addbuff.ccbi",
        "ccbfiles/gui_nanman_addbuff.ccbi", "autonanman", 201, 5,
        "研究所的南蛮巨兽已经被击败了。", "训练师，攻打研究所的战斗已经结束了。",
        "南蛮坚不可摧，各路诸侯只好散去。", true};

// The order must follow the enum Member, because the index of a name here is the slot that bind()
// fills in m_members. The spelling has to match the names used in the layouts, odd ones included.
const char* const RaidWindow::kMemberNames[kMemberCount] = {
        "m_pChapterTile", "m_pTimeStart", "m_pAutoRellifeTime", "m_pNodeBoss", "m_pNotAcive", "m_pActveAuto",
        "m_pAutoVip", "m_pNodeLife", "m_pNodeDie", "m_pNodeAddBuff", "m_pNodeAddBuffYuanJun", "m_pBloodBar",
        "m_pBloodBar1", "m_pBloodBar2", "m_pBloodBar3", "m_pBossLevel", "m_pBossBlood", "m_pReward", "m_pOfflineCost",
        "m_pRelifeCost", "m_pBossSprite", "m_pAutoOffLineBt", "m_pBuffMenu", "m_pNowTotalDamage", "m_pNowRank",
        "damagezone", "m_pNodeActive", "m_pAutoFight", "m_pWillDo", "m_pDone", "m_pBuffNum", "m_pNodeNowReport"};

namespace {

/// The tag of a floating hit in the first cell of the hit zone; the next
/// cells count on from it.
constexpr int kFirstHitCell = 1000;
/// Waiting-indicator limits, seconds.
constexpr float kOpenWait = 15;
constexpr float kRaidRequestWait = 30;
constexpr float kInspirationWait = 600;
/// VIP level from which the auto-fight area shows.
constexpr int kAutoVipLevel = 3;
/// Tower ids of the replies the window handles besides 11202 and 11203.
constexpr int kRaidReplies[] = {11214, 11213, 11212, 11206, 11232, 11242, 11220,
                                11227, 11224, 11221, 11217, 11218, 11225};

// Without a socket client the time is 0, so a stored begin or revive time above 0 counts as still
// ahead and its countdown does not run out.
int raidServerNow()
{
    return SocketClient::isAlive() ? static_cast<int>(SocketClient::getInstance()->getServerTime()) : 0;
}

// 3725 seconds give 01:02:05. Hours do not wrap at a day, so 90000 seconds give 25:00:00, and a
// time already past shows 00:00:00.
void clock(char* out, size_t size, long long seconds)
{
    if (seconds < 0) seconds = 0;
    std::snprintf(out, size, "%02d:%02d:%02d", static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
                  static_cast<int>(seconds % 60));
}

void raidWaiting(float seconds) { QD_Message::sharedQD_Message()->showMessage("", seconds); }

}  // namespace

// The response must really be a SocketResponse: it arrives as void* through the callback, and the
// static_cast checks nothing.
bool readRaidReply(void* response, int& messageId, SerBuffer*& body)
{
    return NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body);
}

RaidWindow::RaidWindow(const RaidWindowSpec& spec, QD_LayerWindow* window) : m_spec(spec), m_pWindow(window) {}

// Gives back what the window retained. The buff dialog and the report node are missing here
// because they are held as plain pointers and belong to the window as its children.
RaidWindow::~RaidWindow()
{
    for (engine::CCNode*& node : m_members) releaseMember(node);
    releaseMember(m_pBloodTimer);
    releaseMember(m_pBossTimelines);
    releaseMember(m_pBuffTimelines);
    releaseMember(m_pSavedFrame);
    releaseMember(m_pRecord);
}

// Gives null for a member that the layout did not bind or that is no text label. setText() then
// does nothing, so callers need no check of their own.
engine::CCLabelTTF* RaidWindow::label(Member m) const { return dynamic_cast<engine::CCLabelTTF*>(m_members[m]); }

void RaidWindow::setText(Member m, const char* text) const
{
    if (engine::CCLabelTTF* l = label(m)) l->setString(text);
}

void RaidWindow::show(Member m, bool visible) const
{
    if (m_members[m]) m_members[m]->setVisible(visible);
}

// The main, boss, buff and dialog layouts are read with the same window as owner, so one table
// serves them all. False means the name is not one of ours.
bool RaidWindow::bind(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != m_pWindow || !name) return false;
    for (int m = 0; m < kMemberCount; ++m)
        if (bindMember(name, kMemberNames[m], node, m_members[m])) return true;
    return false;
}

void RaidWindow::registerReplies(bool on)
{
    // On the way out a socket client that is already gone holds no registrations to drop.
    // Registering goes on in either case.
    if (!SocketClient::isAlive() && !on) return;
    SocketClient* socket = SocketClient::getInstance();
    for (int reply : kRaidReplies) {
        if (on) socket->registerResponseObject(id(reply), m_hooks.reply, m_pWindow);
        else socket->unregisterResponseObject(id(reply), m_pWindow);
    }
    // These two are registered by sendOpen() and dropped by onReply() when they arrive. One that
    // is still awaited has to go here, or the socket would keep the pointer of a destroyed window.
    if (!on) {
        socket->unregisterResponseObject(id(11202), m_pWindow);
        socket->unregisterResponseObject(id(11203), m_pWindow);
    }
}

// The hooks must be set before this runs, since the first step registers the reply hook. When the
// main layout fails, the registrations stay until the destructor of the window node calls leave().
bool RaidWindow::init()
{
    registerReplies(true);
    engine::CCNode* root = readLayout(m_spec.layout, m_pWindow);
    if (!root) return false;
    m_pWindow->addChild(root);
    // The main layout comes first because reading it binds the nodes under which the boss and buff
    // layouts are hung. The timelines kept here are what the hit and bonus handlers play later.
    if (engine::CCNode* boss = readLayout(m_spec.bossLayout, m_pWindow, &m_pBossTimelines))
        if (m_members[kNodeBoss]) m_members[kNodeBoss]->addChild(boss);
    if (engine::CCNode* buff = readLayout(m_spec.buffLayout, m_pWindow, &m_pBuffTimelines))
        if (m_members[kNodeAddBuff]) m_members[kNodeAddBuff]->addChild(buff);
    // Other players' hits float over the boss in many: their names and their
    // digits each go to the screen in one draw, whatever their number.
    if (m_members[kDamageZone]) m_members[kDamageZone]->setGroupsQuadsByTexture(true);
    // The hits, the boss's flinch and its HP follow the server's clock, a
    // push a second, while the window rests.
    engine::extension::CCBLiveNodes::set(m_members[kDamageZone], "other players' hits float in each second");
    engine::extension::CCBLiveNodes::set(m_members[kNodeBoss], "the boss flinches at every push of hits");
    engine::extension::CCBLiveNodes::set(m_members[kBossBlood], "the boss's HP falls with every push of hits");

    QD_EventManager* events = QD_EventManager::getInstence();
    // The event list must already have an entry at this index; the lines below use it without a
    // null check.
    m_pRecord = static_cast<QD_EventData*>(events->getEvenlist()->objectAtIndex(m_spec.recordIndex));
    m_pRecord->retain();
    setText(kChapterTile, m_pRecord->getEventName().c_str());

    show(kBloodBar1, false);
    show(kBloodBar2, false);
    show(kBloodBar3, false);
    // The bar sprite becomes the sprite of a bar-type progress timer in its place.
    if (auto* bar = dynamic_cast<engine::CCSprite*>(m_members[kBloodBar])) {
        engine::CCNode* parent = bar->getParent();
        const engine::CCPoint position = bar->getPosition();
        const float scaleX = bar->getScaleX();
        const float scaleY = bar->getScaleY();
        // The sprite changes its owner here. The extra reference keeps it alive between leaving
        // its parent and being taken by the timer, and is given back right after.
        bar->retain();
        bar->removeFromParentAndCleanup(false);
        bar->setPosition(engine::CCPoint(0, 0));
        m_pBloodTimer = engine::CCProgressTimer::create(bar);
        bar->release();
        if (m_pBloodTimer) {
            m_pBloodTimer->retain();
            m_pBloodTimer->setType(engine::kCCProgressTimerTypeBar);
            // The midpoint x of 0 with a change rate on x alone lets the bar shrink towards its
            // left edge: at 40 percent the left 40 percent of the sprite is drawn at full height.
            m_pBloodTimer->setMidpoint(engine::CCPoint(0, 1));
            m_pBloodTimer->setBarChangeRate(engine::CCPoint(1, 0));
            m_pBloodTimer->setScaleX(scaleX);
            m_pBloodTimer->setScaleY(scaleY);
            m_pBloodTimer->setPosition(position);
            if (parent) parent->addChild(m_pBloodTimer);
        }
    }
    // Has to be read before reset(), which calls showAutoLook() to match the button to this flag.
    m_bAutoFight = engine::CCUserDefault::sharedUserDefault()->getBoolForKey(m_spec.autoKey);
    // Shows what the record holds now; the answers to the open request mark the window dirty
    // later.
    reset();
    sendOpen();
    raidWaiting(kOpenWait);
    return true;
}

void RaidWindow::showHp(unsigned long long current, unsigned long long maximum)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(current), static_cast<long long>(maximum));
    // The product is formed in double, so large HP values cannot overflow and fractions survive:
    // 1500000 of 6000000 gives 25.0, which selects the last of the four bars.
    setText(kBossBlood, text);
    // A raid not yet described has no HP maximum: an empty bar.
    setBloodCorlorByProgress(maximum == 0 ? 0.0f : static_cast<float>(static_cast<double>(current) * 100 / maximum));
}

void RaidWindow::reset()
{
    char text[96];
    std::snprintf(text, sizeof text, "%d", m_pRecord->getbossLevel());
    setText(kBossLevel, text);
    const int vip = QD_RoleData::getInstance()->getVipLevel();
    // The two branches set opposite visibility on the same nodes, because reset() runs repeatedly
    // on one window and must undo what the other state left behind.
    if (!m_pRecord->getIsOpen()) {
        show(kNotAcive, true);
        show(kNodeActive, false);
        show(kActveAuto, false);
        show(kNodeNowReport, false);
        if (m_spec.offlineNodeBeforeOpening) show(kNodeAddBuffYuanJun, vip >= kAutoVipLevel);
        const unsigned long long maximum = m_pRecord->getMaxHp();
        std::snprintf(text, sizeof text, "%lld/%lld", static_cast<long long>(maximum), static_cast<long long>(maximum));
        setText(kBossBlood, text);
        setBloodCorlorByProgress(100);
        // Scheduling comes before the direct tick. The tick fills the label without a second's
        // delay, and if the time is already up it unschedules; in the other order the timer would
        // be left running.
        m_pWindow->schedule(m_hooks.countToStart, 1.0f);
        tickCountToStart();
    } else {
        show(kNodeNowReport, true);
        show(kNotAcive, false);
        show(kAutoVip, vip >= kAutoVipLevel);
        show(kActveAuto, false);
        show(kNodeActive, true);
        const unsigned long long harm = m_pRecord->getCurHarm();
        const unsigned long long maximum = m_pRecord->getMaxHp();
        // The share is taken of the boss's full HP: 12345 harm on a maximum of 1000000 reads
        // 1.23%. A maximum of 0 gives 0.00% instead of a division by zero.
        std::snprintf(text, sizeof text, "累计伤害:%lld (%0.2f%%)", static_cast<long long>(harm),
                      maximum == 0 ? 0.0 : static_cast<double>(harm) * 100 / maximum);
        setText(kNowTotalDamage, text);
        std::snprintf(text, sizeof text, "当前排名:%d", m_pRecord->getCurRank());
        setText(kNowRank, text);
        showAutoLook();
        // The revive time is a moment on the server's clock, not a duration; 0 or less means the
        // player can fight.
        if (m_pRecord->getRebornTime() <= 0) {
            show(kNodeLife, true);
            show(kNodeDie, false);
        } else {
            show(kNodeLife, false);
            show(kNodeDie, true);
            m_pWindow->schedule(m_hooks.reborn, 1.0f);
            tickReborn();
        }
        showHp(m_pRecord->getCurHp(), maximum);
    }
    show(kDone, m_pRecord->getIsBuffed());
    show(kWillDo, !m_pRecord->getIsBuffed());
    std::snprintf(text, sizeof text, "+%d%%", m_pRecord->getBuffNum());
    setText(kBuffNum, text);
}

void RaidWindow::setBloodCorlorByProgress(float percent)
{
    if (!m_pBloodTimer) return;
    const Member bars[] = {kBloodBar, kBloodBar1, kBloodBar2, kBloodBar3};
    // A value on a limit belongs to the lower bar: 75.1 takes the first bar, 75 the second, 50 the
    // third and 25 the fourth.
    const int chosen = percent > 75 ? 0 : percent > 50 ? 1 : percent > 25 ? 2 : 3;
    auto* sprite = dynamic_cast<engine::CCSprite*>(m_members[bars[chosen]]);
    // The swap is done just when the bar changes. If the wanted sprite was not bound, the timer
    // keeps its present one and still gets the new percentage.
    if (sprite && m_pBloodTimer->getSprite() != sprite) {
        sprite->retain();
        sprite->removeFromParentAndCleanup(false);
        sprite->setPosition(engine::CCPoint(0, 0));
        m_pBloodTimer->setSprite(sprite);
        sprite->release();
        sprite->setVisible(true);
        for (int i = 0; i < 4; ++i)
            if (i != chosen) show(bars[i], false);
    }
    m_pBloodTimer->setPercentage(percent);
}

void RaidWindow::showAutoLook()
{
    auto* item = dynamic_cast<engine::CCMenuItemImage*>(m_members[kAutoFight]);
    auto* normal = item ? dynamic_cast<engine::CCSprite*>(item->getNormalImage()) : nullptr;
    auto* selected = item ? dynamic_cast<engine::CCSprite*>(item->getSelectedImage()) : nullptr;
    if (!normal || !selected) return;
    // The saved frame doubles as the mark that the button already wears its selected look. Without
    // this test a second refresh would save the selected frame as the normal one, and the normal
    // look would be lost.
    if (m_bAutoFight && !m_pSavedFrame) {
        m_pSavedFrame = normal->displayFrame();
        if (m_pSavedFrame) m_pSavedFrame->retain();
        normal->setDisplayFrame(selected->displayFrame());
    } else if (!m_bAutoFight && m_pSavedFrame) {
        normal->setDisplayFrame(m_pSavedFrame);
        releaseMember(m_pSavedFrame);
    }
}

// Counterpart of onFightReply(), which clears the flag before the battle scene covers the window.
void RaidWindow::enter()
{
    m_bActive = true;
    if (m_members[kDamageZone]) m_members[kDamageZone]->removeAllChildrenWithCleanup(true);
}

void RaidWindow::leave(bool newest)
{
    registerReplies(false);
    // The window's number is compared with the class counter: window 3 with the counter at 4 is
    // the newest and sends the close. With the counter at 5 a newer window is using the raid, and
    // a close from this one would end it there.
    if (!newest || !QD_EventManager::hasInstance()) return;
    if (m_spec.recordIndex == 0) QD_EventManager::getInstence()->cs_hula_close();
    else QD_EventManager::getInstence()->cs_nanm_close();
}

// --- Requests ---

void RaidWindow::sendOpen()
{
    // Both answers are registered anew on each call, since onReply() drops each one as it arrives,
    // and before sending, so that the answer finds its receiver.
    SocketClient* socket = SocketClient::getInstance();
    socket->registerResponseObject(id(11202), m_hooks.reply, m_pWindow);
    socket->registerResponseObject(id(11203), m_hooks.reply, m_pWindow);
    playermsg::send(id(11201), id(11202));
}

// The answer comes as 11217 or 11218, and onReply() builds the report node from it.
void RaidWindow::sendCurInfo() { playermsg::send(id(11216), id(11218)); }

void RaidWindow::sendLastInfo()
{
    // Copied into the lambda by value, so the writer does not depend on the record.
    const int32_t saved = m_pRecord->getCurSaveInfoID();
    playermsg::send(id(11211), id(11213), [saved](SerBuffer& out) { out.WriteUINT32(static_cast<uint32_t>(saved)); });
}

void RaidWindow::sendFight() { playermsg::send(id(11231), id(11232)); }

// --- Buttons ---

void RaidWindow::onBattle()
{
    raidWaiting(kRaidRequestWait);
    sendFight();
}

void RaidWindow::onRelife()
{
    raidWaiting(kRaidRequestWait);
    playermsg::send(id(11241), id(11242));
}

void RaidWindow::onAutoBattle()
{
    auto* item = dynamic_cast<engine::CCMenuItemImage*>(m_members[kAutoFight]);
    auto* normal = item ? dynamic_cast<engine::CCSprite*>(item->getNormalImage()) : nullptr;
    auto* selected = item ? dynamic_cast<engine::CCSprite*>(item->getSelectedImage()) : nullptr;
    // Switching off restores the button's own frame first and releases it afterwards, as the
    // sprite needs a live frame to take over.
    if (m_bAutoFight) {
        if (normal && m_pSavedFrame) normal->setDisplayFrame(m_pSavedFrame);
        releaseMember(m_pSavedFrame);
        m_bAutoFight = false;
    } else {
        if (normal && selected) {
            releaseMember(m_pSavedFrame);
            m_pSavedFrame = normal->displayFrame();
            if (m_pSavedFrame) m_pSavedFrame->retain();
            normal->setDisplayFrame(selected->displayFrame());
        }
        m_bAutoFight = true;
        // A player who can fight starts at once. While a revive countdown runs, no request goes
        // out here; tickReborn() sends the fight when it ends.
        if (m_pRecord->getRebornTime() == 0) {
            raidWaiting(kRaidRequestWait);
            sendFight();
        }
    }
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey(m_spec.autoKey, m_bAutoFight);
}

void RaidWindow::onAddBuff()
{
    if (m_pBuffDialog) {
        removeBuffDialog();
        return;
    }
    if (m_pRecord->getIsBuffed()) {
        QD_Message::sharedQD_Message()->showMessage("每次活动结束前，只能鼓舞1次。");
        return;
    }
    // The pointer is not retained: the window owns the dialog as a child. Layer 10 puts it above
    // the report at 5 and below the rules at 20.
    m_pBuffDialog = readLayout(m_spec.buffDialog, m_pWindow);
    if (m_pBuffDialog) m_pWindow->addChild(m_pBuffDialog, 10);
}

void RaidWindow::removeBuffDialog()
{
    if (!m_pBuffDialog) return;
    m_pBuffDialog->removeFromParentAndCleanup(true);
    // Must be cleared with the removal, because onAddBuff() and onBuffReply() take a non-null
    // pointer as an open dialog.
    m_pBuffDialog = nullptr;
}

void RaidWindow::onDetailClose() { removeBuffDialog(); }

// The three buttons pass 1, 2 and 3. The answer 11206 carries a kind and a result, and
// onBuffReply() works out the gain from that kind.
void RaidWindow::onBuffer(uint8_t kind)
{
    raidWaiting(kInspirationWait);
    playermsg::send(id(11205), id(11206), [kind](SerBuffer& out) { out.WriteUINT8(kind); });
}

void RaidWindow::onReport()
{
    // The button is a toggle. Closing needs no request, while opening merely asks; the node
    // appears when the answer arrives.
    if (m_pReportNode) {
        m_pReportNode->removeFromParentAndCleanup(true);
        m_pReportNode = nullptr;
        return;
    }
    raidWaiting(kRaidRequestWait);
    sendCurInfo();
}

void RaidWindow::onPreReport()
{
    raidWaiting(kRaidRequestWait);
    sendLastInfo();
}

void RaidWindow::onRule()
{
    if (QD_LayerWindow* rule = JN_LayerFunctionRule::create(m_spec.ruleType)) m_pWindow->addChild(rule, 20);
}

void RaidWindow::onClose()
{
    if (m_spec.recordIndex == 0) QD_EventManager::getInstence()->cs_hula_close();
    else QD_EventManager::getInstence()->cs_nanm_close();
    JN_FunctionManager::getInstance()->goFunction(402, nullptr);
}

// --- Timers ---

void RaidWindow::tickCountToStart()
{
    // With a begin time of 1000 and a server time of 940 the label reads 00:01:00. At 0 or below
    // the state is requested once, as the timer is removed in the same tick.
    const long long left = static_cast<long long>(m_pRecord->getBeginTime()) - raidServerNow();
    char text[32];
    clock(text, sizeof text, left);
    setText(kTimeStart, text);
    if (left > 0) return;
    raidWaiting(kRaidRequestWait);
    sendOpen();
    m_pWindow->unschedule(m_hooks.countToStart);
}

void RaidWindow::tickReborn()
{
    const long long left = static_cast<long long>(m_pRecord->getRebornTime()) - raidServerNow();
    char text[32];
    clock(text, sizeof text, left);
    setText(kAutoRellifeTime, text);
    if (left > 0) return;
    show(kNodeLife, true);
    show(kNodeDie, false);
    // Clears the local copy without waiting for the server. Otherwise the next reset() would find
    // the old time, start the countdown again and, with auto fight on, send a second fight.
    m_pRecord->setRebornTime(0);
    if (m_bAutoFight) {
        raidWaiting(kOpenWait);
        sendFight();
    }
    m_pWindow->unschedule(m_hooks.reborn);
}

void RaidWindow::tickBossBeKillShowMessage()
{
    char text[256];
    // The totals are valid for a result of 1 alone; onStop() leaves them at 0 for other results,
    // and the raid's own text is shown instead.
    if (m_nStopFinished == 1)
        std::snprintf(text, sizeof text, "首领已在本次活动中被击败！\n总伤害：%llu\n徽章：%u\n金币：%u", m_nStopHarm,
                      m_nStopBadges, m_nStopCoins);
    else
        std::snprintf(text, sizeof text, "%s", m_spec.standText);
    QD_Message::sharedQD_Message()->showMessage("攻打结束", text, "确定");
    m_pWindow->unschedule(m_hooks.stopMessage);
}

// --- Replies ---

void RaidWindow::onReply(int towerId, SerBuffer* body)
{
    // The ids are the tower's for both raids: the lab's 12420 arrives here as 11220. Most cases
    // draw from the record, which is already up to date, and ignore the body.
    QD_Message* popups = QD_Message::sharedQD_Message();
    switch (towerId) {
    case 11202:
        SocketClient::getInstance()->unregisterResponseObject(id(11202), m_pWindow);
        // With the raid open the waiting indicator stays up until 11203 has brought the rest.
        if (m_pRecord->getIsOpen()) return;  // 11203 follows
        popups->removeALLMessage();
        m_pWindow->dirty();
        return;
    case 11203:
        SocketClient::getInstance()->unregisterResponseObject(id(11203), m_pWindow);
        popups->removeALLMessage();
        m_pWindow->dirty();
        return;
    case 11206: onBuffReply(body); return;
    case 11212:
    case 11213:
    case 11214:
        // The last report takes the window's place (the window goes with it).
        popups->removeALLMessage();
        if (QD_NodeHuLaoPreReport* report = QD_NodeHuLaoPreReport::create(m_spec.recordIndex))
            m_pWindow->replaceLayer(report, false);
        return;
    case 11217:
    case 11218:
        popups->removeALLMessage();
        // A report that is still open is replaced. If the new one cannot be created, the pointer
        // becomes null and does not keep the address of the removed node.
        if (m_pReportNode) m_pReportNode->removeFromParentAndCleanup(true);
        m_pReportNode = QD_NodeHuLaoReport::create(m_spec.recordIndex);
        if (m_pReportNode) m_pWindow->addChild(m_pReportNode, 5);
        return;
    case 11220: showHp(m_pRecord->getCurHp(), m_pRecord->getMaxHp()); return;
    case 11221: onHitBroadcast(body); return;
    case 11224: {
        char text[32];
        std::snprintf(text, sizeof text, "+%d%%", m_pRecord->getBuffNum());
        setText(kBuffNum, text);
        if (m_pBuffTimelines) m_pBuffTimelines->runAnimationsForSequenceNamed("add");
        return;
    }
    case 11225: onStop(body); return;
    case 11227: {
        char text[32];
        std::snprintf(text, sizeof text, "当前排名:%d", m_pRecord->getCurRank());
        setText(kNowRank, text);
        return;
    }
    case 11232: onFightReply(body); return;
    case 11242: onRebornReply(body); return;
    default: return;
    }
}

void RaidWindow::onBuffReply(SerBuffer* body)
{
    playermsg::WireReader in(body);
    uint8_t kind = 0, result = 0;
    if (!in.u8(kind) || !in.u8(result)) return;
    QD_Message* popups = QD_Message::sharedQD_Message();
    popups->removeALLMessage();
    // The bonus figure changes here just before the opening; during the raid message 11224 redraws
    // it from the record.
    if (m_pBuffDialog && result == 1) {
        removeBuffDialog();
        if (!m_pRecord->getIsOpen()) {
            char text[32];
            // Kinds 1, 2 and 3 add 1, 5 and 30 points, so a record at 10 shows +15% after kind 2.
            // The sum is for display and is not written to the record.
            const int added = kind == 1 ? 1 : kind == 2 ? 5 : 30;
            std::snprintf(text, sizeof text, "+%d%%", m_pRecord->getBuffNum() + added);
            setText(kBuffNum, text);
            if (m_pBuffTimelines) m_pBuffTimelines->runAnimationsForSequenceNamed("add");
        }
    }
    if (result == 3) {
        popups->showMessage("失败", "已经擂过鼓", "确定");
    } else if (result == 2) {
        popups->showMessage("资源不足", "训练师,你的资源不足，充值可以增加资源，进行勇气鼓舞。", "充值", "取消",
                            QD_RoleData::getInstance(),
                            static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge), nullptr);
    }
    show(kDone, m_pRecord->getIsBuffed());
    show(kWillDo, !m_pRecord->getIsBuffed());
}

void RaidWindow::onHitBroadcast(SerBuffer* body)
{
    if (!m_bActive) return;  // the battle scene is shown
    playermsg::WireReader in(body);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    engine::CCNode* zone = m_members[kDamageZone];
    for (int i = 0; i < count; ++i) {
        std::string name;
        uint64_t harm = 0;
        // A body that ends early stops the loop, but hits read before that stay on screen and the
        // boss still flinches, once per push however many hits it holds.
        if (!in.text(name) || !in.u64(harm)) break;
        QD_NodeHulaoDamage* hit = QD_NodeHulaoDamage::create(harm, name.c_str());
        if (!hit || !zone) continue;
        placeHit(zone, hit);
    }
    if (m_pBossTimelines) m_pBossTimelines->runAnimationsForSequenceNamed("beattack");
}

void RaidWindow::placeHit(engine::CCNode* zone, QD_NodeHulaoDamage* hit)
{
    // The zone is cut into cells the size of a hit's plate; a hit takes the
    // cell under a random point of the zone, or the next free one, or else
    // the oldest hit's, which leaves: names and figures never cover each other.
    const engine::CCSize size = zone->getContentSize();
    const engine::CCRect plate = hit->plateBox();
    // A zone of 400 by 200 with a plate of 120 by 40 gives 3 columns and 5 rows, 15 cells in all.
    const int columns = plate.size.width > 0 ? static_cast<int>(size.width / plate.size.width) : 0;
    const int rows = plate.size.height > 0 ? static_cast<int>(size.height / plate.size.height) : 0;
    if (columns <= 0 || rows <= 0) {
        // A zone without room for one plate puts its hits at a random point
        // (0 on an axis without size).
        const int width = static_cast<int>(size.width);
        const int height = static_cast<int>(size.height);
        const int x = width > 0 ? std::rand() % width : 0;
        const int y = height > 0 ? std::rand() % height : 0;
        hit->setPosition(engine::CCPoint(static_cast<float>(x), static_cast<float>(y)));
        zone->addChild(hit);
        return;
    }
    const int cells = columns * rows;
    const int column = std::rand() % columns;
    const int row = std::rand() % rows;
    int cell = -1;
    for (int step = 0; step < cells && cell < 0; ++step) {
        // The scan goes on row by row and wraps at the end, so it tries each cell once: with 3
        // columns and 5 rows, starting at row 4, column 2 tries cell 14 and then cell 0.
        const int tried = (row * columns + column + step) % cells;
        if (!zone->getChildByTag(kFirstHitCell + tried)) cell = tried;
    }
    if (cell < 0) {
        // Every cell is taken: the oldest hit in a cell (children keep
        // their order of arrival) gives way.
        engine::CCArray* children = zone->getChildren();
        for (unsigned i = 0; children && i < children->count() && cell < 0; ++i) {
            auto* oldest = static_cast<engine::CCNode*>(children->objectAtIndex(i));
            // The tag is read before the node is removed, since removal may destroy it. Children
            // whose tag lies outside the cell range are passed over.
            const int tag = oldest->getTag() - kFirstHitCell;
            if (tag < 0 || tag >= cells) continue;
            cell = tag;
            oldest->removeFromParentAndCleanup(true);
        }
        if (cell < 0) cell = 0;
    }
    // The cells share the space left over by whole plates: 400 over 3 columns makes each 133.3
    // wide for a plate of 120. Cell 7 is then column 1, row 2.
    const float cellWidth = size.width / static_cast<float>(columns);
    const float cellHeight = size.height / static_cast<float>(rows);
    const float left = cellWidth * static_cast<float>(cell % columns);
    const float bottom = cellHeight * static_cast<float>(cell / columns);
    // The plate centred in its cell.
    const float x = left + (cellWidth - plate.size.width) / 2 - plate.getMinX();
    // Subtracting the plate's own minimum allows for a plate that does not start at the hit's
    // origin: in a cell from 80 to 120, a plate 40 high starting at -20 puts the hit at 100.
    const float y = bottom + (cellHeight - plate.size.height) / 2 - plate.getMinY();
    hit->setPosition(engine::CCPoint(x, y));
    // The tag is what marks the cell as taken for later hits.
    zone->addChild(hit, 0, kFirstHitCell + cell);
}

void RaidWindow::onFightReply(SerBuffer* body)
{
    playermsg::WireReader in(body);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    QD_Message* popups = QD_Message::sharedQD_Message();
    switch (result) {
    case 1: {
        uint16_t unused = 0;
        // The value is not used but must be read, because the fight data follows it in the same
        // buffer and the three tail numbers follow the fight.
        if (!in.u16(unused)) return;
        QD_NetStructFight reader(QD_RoleData::getInstance()->getLevel(), 0, "111111", 0, 0, 0, 0);
        sc_fight* fight = reader.sc_fight_request(body);
        if (!fight) return;
        uint32_t reborn = 0, coins = 0, badges = 0;
        if (!in.u32(reborn) || !in.u32(coins) || !in.u32(badges)) {
            // A fight without its tail is not played.
            QD_SceneGame::releaseFightData(fight);
            return;
        }
        popups->removeALLMessage();
        // Seven bytes are the six characters and the closing zero.
        std::memcpy(fight->bossMarks, "111111", 7);
        fight->kind = m_spec.fightKind;
        m_bActive = false;
        m_pRecord->setRebornTime(static_cast<int32_t>(reborn));
        if (engine::CCScene* battle = QD_SceneGame::scene(fight, static_cast<int>(coins), static_cast<int>(badges)))
            engine::CCDirector::sharedDirector()->pushScene(battle);
        // Asks for the state after the fight, so that the window is brought up to date when its
        // answers arrive.
        sendOpen();
        return;
    }
    case 2: popups->showMessage("失败", "等待复活中", "确定"); return;
    case 3: popups->showMessage("决斗失败", m_spec.beatenText, "确定"); return;
    case 4: popups->showMessage("决斗失败", m_spec.overText, "确定"); return;
    case 5: popups->showMessage("失败", "你当前处于离线参与中", "确定"); return;
    case 6: popups->showMessage("失败", "未知错误", "确定"); return;
    default: return;
    }
}

void RaidWindow::onRebornReply(SerBuffer* body)
{
    // The answer came: the waiting indicator goes, whatever it says.
    QD_Message* popups = QD_Message::sharedQD_Message();
    popups->removeALLMessage();
    playermsg::WireReader in(body);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result == 3) {
        popups->showMessage(m_spec.beatenText);
        m_pWindow->dirty();
    } else if (result == 2) {
        popups->showMessage("资源不足");
    } else if (result == 1) {
        show(kNodeLife, true);
        show(kNodeDie, false);
        // The same change as at the end of tickReborn(). The timer must stop too: its next tick
        // would see a time of 0 and, with auto fight on, send a fight.
        m_pRecord->setRebornTime(0);
        m_pWindow->unschedule(m_hooks.reborn);
    }
}

void RaidWindow::onStop(SerBuffer* body)
{
    playermsg::WireReader in(body);
    uint8_t finished = 0;
    if (!in.u8(finished)) return;
    uint64_t harm = 0;
    uint32_t coins = 0, badges = 0;
    // Totals follow a result of 1 alone. If they are cut short the message is dropped before any
    // field is stored, so the summary cannot mix old and new numbers.
    if (finished == 1 && !(in.u64(harm) && in.u32(coins) && in.u32(badges))) return;
    m_nStopFinished = finished;
    m_nStopHarm = harm;
    m_nStopCoins = coins;
    m_nStopBadges = badges;
    // Stops the revive countdown, whose end could otherwise send an auto fight into a raid that is
    // over.
    m_pWindow->unschedule(m_hooks.reborn);
    // An interval of 0 calls the summary on the next frame update, and it unschedules itself
    // there, so it shows once.
    m_pWindow->schedule(m_hooks.stopMessage, 0.0f);
    sendOpen();
}

}  // namespace boss_detail
