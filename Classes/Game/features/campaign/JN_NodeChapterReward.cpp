/*
 * Shows a chapter's rewards in a fixed set of groups and a button whose title and state follow the
 * chapter's stars and battle record. Loading the layout fills the groups and the button through
 * the member callback, so init does that before onResetWnd writes to them. The box doesn't grant
 * anything itself: a press is passed up the node tree to the enclosing chapter window.
 */
#include "features/campaign/JN_NodeChapterReward.h"

#include <cstdio>
#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/campaign/JN_BattleInfo.h"
#include "model/campaign/JN_ChapterData.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "features/campaign/JN_LayerChapterWnd.h"
#include "model/campaign/JN_RewardData.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

// Runs for each element of m_groups when the box is destroyed, so the box's own destructor doesn't
// release these nodes.
JN_NodeChapterReward::RewardStruct::~RewardStruct()
{
    releaseMember(holder);
    releaseMember(icon);
    releaseMember(frame);
    releaseMember(text);
}

JN_NodeChapterReward* JN_NodeChapterReward::create(JN_ChapterInterface* chapter)
{
    auto* box = new JN_NodeChapterReward();
    if (!box->init(chapter)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

JN_NodeChapterReward::~JN_NodeChapterReward()
{
    releaseMember(btn_reward);
    if (m_pRewards) m_pRewards->release();
    if (m_pInterface) m_pInterface->release();
}

bool JN_NodeChapterReward::init(JN_ChapterInterface* chapter)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Both held: the configuration that made them may go while the box stands.
    m_pInterface = chapter;
    if (m_pInterface) m_pInterface->retain();
    // A null chapter or one without data still gives a box; it then has no rewards to fill in.
    JN_ChapterData* data = chapter ? chapter->getChapterData() : nullptr;
    m_pRewards = data ? data->getRewardArray() : nullptr;
    if (m_pRewards) m_pRewards->retain();
    onResetWnd();
    return true;
}

void JN_NodeChapterReward::onResetWnd()
{
    const unsigned int count = m_pRewards ? m_pRewards->count() : 0;
    // Rewards past kGroups are not shown, and groups past the reward count keep what the layout
    // gave them.
    for (unsigned int i = 0; i < count && i < static_cast<unsigned int>(kGroups); ++i) {
        auto* reward = static_cast<JN_RewardData*>(m_pRewards->objectAtIndex(i));
        RewardStruct& group = m_groups[i];
        if (reward->getType() == 1)
            NSGameHelper::setMonsterIconDetailByTid(reward->getTypeId(), 0, group.icon, group.text, group.frame);
        else
            NSGameHelper::setItemIconDetailByTid(reward->getTypeId(), 0, group.icon, group.text, group.frame);
        // The helper's text gets the amount appended, so a label reading "X" with value 5 becomes
        // "X*5". It is composed in a buffer because the label's own string is the input; anything
        // past 127 bytes is cut.
        if (group.text) {
            char text[128];
            std::snprintf(text, sizeof text, "%s*%d", group.text->getString(), static_cast<int>(reward->getValue()));
            group.text->setString(text);
        }
    }
    updateStatus();
}

// Three outcomes: fewer or more than 3 stars leaves the button disabled as not claimable; 3 stars
// with getPerfect() at 0 enables it; 3 stars with any other value disables it as already claimed.
// Without a battle record or a button nothing changes.
void JN_NodeChapterReward::updateStatus()
{
    JN_BattleInfo* info = m_pInterface ? m_pInterface->getBattleInfo() : nullptr;
    if (!info || !btn_reward) return;
    const char* title = "不可领取";
    bool enabled = false;
    if (m_pInterface->getChapterStar() == 3) {
        enabled = info->getPerfect() == 0;
        title = enabled ? "可领取" : "已领取";
    }
    // A control button keeps a title per state, so all four are written; otherwise a disabled
    // button could still show the layout's text.
    for (auto state : {engine::extension::CCControlStateNormal, engine::extension::CCControlStateHighlighted,
                       engine::extension::CCControlStateDisabled, engine::extension::CCControlStateSelected})
        btn_reward->setTitleForState(engine::CCString::create(title), state);
    btn_reward->setEnabled(enabled);
}

// Takes the nearest JN_LayerChapterWnd above the box and stops there. With no such ancestor the
// press does nothing.
void JN_NodeChapterReward::getReward(engine::CCObject* sender, unsigned int)
{
    for (engine::CCNode* up = getParent(); up; up = up->getParent())
        if (auto* chapter = dynamic_cast<JN_LayerChapterWnd*>(up)) {
            chapter->onGetRewardClicked(sender);
            return;
        }
}

bool JN_NodeChapterReward::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (bindMember(name, "btn_reward", node, btn_reward)) {
        // Under the chapter window's touch shield: its priority, after it.
        btn_reward->setTouchPriority(JN_LayerShielding::kTouchPriority);
        return true;
    }
    // Layout names count from 1 and the array from 0: m_groups[0] takes node_1, icon1, frame1 and
    // text1. Only the holder's name has an underscore.
    for (int i = 0; i < kGroups; ++i) {
        char expected[24];
        RewardStruct& group = m_groups[i];
        std::snprintf(expected, sizeof expected, "node_%d", i + 1);
        if (bindMember(name, expected, node, group.holder)) return true;
        std::snprintf(expected, sizeof expected, "icon%d", i + 1);
        if (bindMember(name, expected, node, group.icon)) return true;
        std::snprintf(expected, sizeof expected, "frame%d", i + 1);
        if (bindMember(name, expected, node, group.frame)) return true;
        std::snprintf(expected, sizeof expected, "text%d", i + 1);
        if (bindMember(name, expected, node, group.text)) return true;
    }
    return false;
}

engine::ControlSelector JN_NodeChapterReward::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    // The button is a control, so its handler is resolved here and takes the event as second
    // argument, unlike a menu item's.
    if (std::strcmp(name, "getReward") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeChapterReward::getReward);
    return nullptr;
}
