/*
 * Plays a list of plot lines one at a time, each with a portrait, an optional sound and text that
 * types itself out by one character a frame. Setup retains the list, blocks touches behind the
 * player and loads the first line, while typing waits until the player is on stage. A tap
 * completes the line being typed or moves on to the next, and both the end of the list and the
 * skip control lead to over(), which calls the target back once and removes the player. The target
 * is set separately after creation, so it should be in place before the player can end.
 */
#include "features/campaign/JN_LayerStoryPlayer.h"

#include <cstring>

#include "model/campaign/JN_Plot.h"
#include "model/campaign/detail/Utf8Text.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

constexpr const char* kStoryPlayerLayout = "ccbfiles/gui_main_story.ccbi";
/// The plot is modal: its blocker claims every tap ahead of the touch
/// shields (JN_LayerShielding::kTouchPriority) of the windows it plays over,
/// and its box and skip come before the blocker.
constexpr int kBlockerTouchPriority = JN_LayerShielding::kTouchPriority - 1;
constexpr int kBoxTouchPriority = kBlockerTouchPriority - 1;

bool endsWith(const std::string& text, const char* tail)
{
    const size_t n = std::strlen(tail);
    // The size check comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail.
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

/// Portrait names are data: one that is absolute or climbs out of the
/// resource folder names no portrait.
bool safePortraitName(const std::string& name)
{
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find('/', start);
        // Only a whole part equal to ".." is refused: "a/../b" splits into "a" and ".." and fails
        // there, while "a..b/c" passes.
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

JN_LayerStoryPlayer* JN_LayerStoryPlayer::create(engine::CCArray* plots)
{
    if (!plots) return nullptr;
    auto* player = new JN_LayerStoryPlayer();
    if (!player->initWithPlots(plots)) {
        // The new player's only reference goes here, so the destructor runs and drops whatever a
        // partly finished setup had retained.
        player->release();
        return nullptr;
    }
    player->autorelease();
    return player;
}

JN_LayerStoryPlayer::~JN_LayerStoryPlayer()
{
    releaseMember(m_pLeft);
    releaseMember(m_pRight);
    releaseMember(m_pLabel);
    if (m_pPlots) m_pPlots->release();
    if (m_pTarget) m_pTarget->release();
}

bool JN_LayerStoryPlayer::initWithPlots(engine::CCArray* plots)
{
    if (!QD_LayerWindow::init()) return false;
    plots->retain();
    m_pPlots = plots;
    if (QD_MessageBox3* blocker = NSGameHelper::createDisableTouchLayer()) {
        blocker->setTouchPriority(kBlockerTouchPriority);
        addChild(blocker);
    }
    engine::CCNode* root = loadResource(kStoryPlayerLayout);
    if (!root) return false;
    JN_LayerShielding::setTouchPriorityOfTree(root, kBoxTouchPriority);
    addChild(root);
    // For an empty list this reaches over() while there is neither a target nor a parent, so
    // nothing is called or removed and creation still succeeds.
    setNextDialogue();
    return true;
}

void JN_LayerStoryPlayer::setTarget(engine::CCObject* target, engine::CallFuncOSelector selector)
{
    // The new target is retained before the old one is released, so passing the same object again
    // can't destroy it in between.
    if (target) target->retain();
    if (m_pTarget) m_pTarget->release();
    m_pTarget = target;
    m_pSelector = selector;
}

void JN_LayerStoryPlayer::setNextDialogue()
{
    // The index points at the next line to show, so with two lines the third call finds 2 >= 2 and
    // ends the plot.
    if (!m_pPlots || m_nNextIndex >= m_pPlots->count()) {
        over();
        return;
    }
    auto* plot = static_cast<JN_Plot*>(m_pPlots->objectAtIndex(m_nNextIndex));
    ++m_nNextIndex;
    m_text = campaign_detail::clampUtf8(plot->getText(), campaign_detail::kMaxTextBytes, "plot line");
    m_nShownBytes = 0;
    if (m_pLabel) m_pLabel->setString("");

    engine::CCSprite* portrait = engine::CCSprite::create();
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : kPortraitSheets) frames->addSpriteFramesWithFile(sheet);
    const std::string& icon = plot->getHeadIcon();
    if (!safePortraitName(icon)) {
        engine::CCLog("plot line: portrait \"%s\" is not a resource name; no portrait", icon.c_str());
    } else if (endsWith(icon, ".png")) {
        NSGameHelper::setSpriteFrameWithFrameCache(portrait, icon.c_str());
    } else {
        NSGameHelper::setSpriteFrame(portrait, icon.c_str());
    }
    // Both sides are emptied before the new portrait goes in, so the previous speaker never stays
    // beside the new one. A position other than 1 or 2 leaves the portrait without a parent, and
    // the line plays with no picture.
    if (m_pLeft) m_pLeft->removeAllChildrenWithCleanup(true);
    if (m_pRight) m_pRight->removeAllChildrenWithCleanup(true);
    if (plot->getHeadPos() == 1 && m_pLeft) m_pLeft->addChild(portrait);
    if (plot->getHeadPos() == 2 && m_pRight) m_pRight->addChild(portrait);

    QD_Audio* audio = QD_Audio::getInstance();
    // An id of -1 means no effect was started. The previous line's effect is stopped first so that
    // quick tapping doesn't let voices overlap.
    if (m_nSoundID != -1) audio->stopEffect(static_cast<unsigned int>(m_nSoundID));
    m_nSoundID = -1;
    if (!plot->getSound().empty()) m_nSoundID = static_cast<int>(audio->playEffect(plot->getSound().c_str(), false));
}

void JN_LayerStoryPlayer::onEnter()
{
    QD_LayerWindow::onEnter();
    // One timer for every line; it idles between lines, so a new line's first
    // character comes on the next frame. Scheduled on stage only: the
    // scheduler retains its targets.
    schedule(static_cast<engine::ScheduleSelector>(&JN_LayerStoryPlayer::typeNext));
}

void JN_LayerStoryPlayer::typeNext(float)
{
    if (!isTyping()) return;
    // The count is in bytes but moves by whole characters, so the substring doesn't end inside a
    // multi-byte one: for "é!" it goes 0, 2, 3.
    m_nShownBytes += campaign_detail::utf8CharLength(m_text, m_nShownBytes);
    if (m_pLabel) m_pLabel->setString(m_text.substr(0, m_nShownBytes).c_str());
}

void JN_LayerStoryPlayer::onNextStepClicked(engine::CCObject*)
{
    if (isTyping()) {
        // Moving the count to the end keeps the timer from cutting the full text back to a shorter
        // prefix on the next frame.
        m_nShownBytes = m_text.size();
        if (m_pLabel) m_pLabel->setString(m_text.c_str());
        return;
    }
    setNextDialogue();
}

void JN_LayerStoryPlayer::onPlotOverClicked(engine::CCObject*, unsigned int) { over(); }

void JN_LayerStoryPlayer::over()
{
    retain();  // the callback may remove this player
    if (m_pTarget && m_pSelector) {
        engine::CCObject* target = m_pTarget;
        const engine::CallFuncOSelector selector = m_pSelector;
        // Clearing the target below drops the player's own reference, so this extra one keeps the
        // object alive until its callback has returned.
        target->retain();
        // Once: a later tap or skip finds no callback.
        setTarget(nullptr, nullptr);
        (target->*selector)(this);
        target->release();
    }
    // The parent is looked up only after the callback, which may already have taken the player off
    // the scene.
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}

bool JN_LayerStoryPlayer::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "left", node, m_pLeft) || bindMember(name, "right", node, m_pRight) ||
           bindMember(name, "text", node, m_pLabel);
}

engine::CallFuncOSelector JN_LayerStoryPlayer::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onNextStepClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerStoryPlayer::onNextStepClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerStoryPlayer::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onPlotOverClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerStoryPlayer::onPlotOverClicked);
    return nullptr;
}
