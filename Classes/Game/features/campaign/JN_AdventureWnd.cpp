/*
 * Drives the exploration window from layout binding to per-frame refresh. init reads the layout,
 * which calls back into onAssignCCBMemberVariable to fill the members, then sets the first texts
 * and marks the window dirty so that a refresh builds the hunt tiles in onResetWnd. tick keeps the
 * countdown, the counter and, through showWaiting, the tile labels in step with the server clock,
 * using the m_waiting list that onResetWnd rebuilds. The end callback of the forward animation is
 * tied to being on the scene: goForwardAni and onEnter install it, onExit and AnimationCallBack
 * take it out.
 */
#include "features/campaign/JN_AdventureWnd.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "features/campaign/JN_AdventureEntry.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_NodeFastCollect.h"
#include "features/campaign/QD_NodeQuickSearch.h"
#include "features/campaign/detail/ExplorePanels.h"
#include "ui/frame/detail/FeatureWindow.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/campaign/QD_ExplorerData.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystem.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCUserDefault.h"

namespace {

/// The explore-once node's kind in this window.
constexpr int kQuickKind = 9;
// The tag currentContainer looks for on the running scene to reach the node that holds the
// campaign container.
constexpr int kMainSceneTag = 101;

/// The encounter kind that waits for its collect time with no window of its
/// own once its detail is closed: the treasure hunt.
constexpr int kWaitingType = 5;
/// The chapter spots (0-based) a waiting hunt's tile takes, in order: the
/// centre column first. The ninth spot is never used.
constexpr int kWaitingSpots[] = {1, 4, 7, 0, 2, 3, 5, 6};
// The backdrop and label positions of a tile derive from this size: on 150 x 84 both labels are
// centred at x 75, the name at y 57.12 and the time at y 25.2.
constexpr float kTileWidth = 150.0f;
constexpr float kTileHeight = 84.0f;
constexpr float kTileFontSize = 22.0f;

/// Switches every menu under `node` (itself included) on or off.
void enableMenus(engine::CCNode* node, bool enabled)
{
    if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setEnabled(enabled);
    // A node without children may return a null array, which the loop condition absorbs. The walk
    // also goes on below a menu it has just switched, so nested menus are reached.
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        enableMenus(static_cast<engine::CCNode*>(children->objectAtIndex(i)), enabled);
}

}  // namespace

JN_AdventureWnd* JN_AdventureWnd::create(NSGameFunction::CCFunctionDataSource* entry)
{
    return campaignwnd::make<JN_AdventureWnd>(entry);
}

JN_AdventureWnd::JN_AdventureWnd()
{
    // Auto explore is off whenever the window is built.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey(kAutoKey, false);
    m_bShowRoleInfoPanel = true;
}

JN_AdventureWnd::~JN_AdventureWnd()
{
    // Something else may still hold the timeline player after this release, so its callback is
    // cleared first and cannot call a destroyed window.
    if (m_pTimelines) {
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
    // Everything bound in onAssignCCBMemberVariable is given back here, so a newly bound member
    // needs its line in this list too. The loops take array slots by reference so that
    // releaseMember works on the slot itself.
    releaseMember(m_pSearchCount);
    releaseMember(m_pSearchRecover);
    releaseMember(m_pSearchVipLimit);
    releaseMember(m_pNodeFind);
    releaseMember(m_pMenuAuto);
    releaseMember(m_pItemShopBack);
    releaseMember(m_pGerShopBack);
    for (auto*& spot : m_pChapters) releaseMember(spot);
    releaseMember(m_pChapterItem);
    releaseMember(m_pChapterGer);
    for (auto*& particle : m_pParticles) releaseMember(particle);
}

bool JN_AdventureWnd::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Tests the type and nothing more: the source is not stored here. A null source is refused as
    // well, since the cast of null yields null.
    return dynamic_cast<JN_AdventureEntry*>(source) != nullptr;
}

bool JN_AdventureWnd::init()
{
    if (!JN_FunctionMainWnd::init()) return false;
    setTag(kTag);
    // Reading the layout with this window as its owner is what fills the bound members, so each
    // use of them has to come after this line.
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    QD_RoleData* role = QD_RoleData::getInstance();
    char text[64];
    std::snprintf(text, sizeof text, "探险次数：%d/%d", role->getDiscoveryTimes(), role->getDiscoveryTimesMax());
    setText(m_pSearchCount, text);
    setText(m_pSearchVipLimit, "可以使用");
    // Writes the countdown now instead of leaving the layout's own text until the first frame. The
    // window has no parent yet, so the cover test inside finds no container and leaves the menus
    // alone.
    tick(0);
    if (m_pNodeFind) {
        // Its click callback (goForwardAni) is set while the window is on the
        // scene: the node holds the window then, and drops it on leaving.
        if (QD_NodeQuickSearch* quick = QD_NodeQuickSearch::create(kQuickKind)) m_pNodeFind->addChild(quick);
    }
    for (engine::CCParticleSystem* particle : m_pParticles) NSGameHelper::stopAllParticle(particle);
    // The window opens with step 1 already playing and m_nForward at 2. It is not on the scene
    // yet, so the end callback of this first step is left for onEnter to install.
    goForwardAni();
    // The first tick fills the spots with the hunts already waiting.
    dirty();
    return true;
}

bool JN_AdventureWnd::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first claim on a name; only what it refuses is matched below.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "node_pic1") == 0 || std::strcmp(name, "node_pic2") == 0) {
        // Stopped as soon as bound; not kept.
        if (auto* particle = dynamic_cast<engine::CCParticleSystem*>(node)) NSGameHelper::stopAllParticle(particle);
        return true;
    }
    // Names with this prefix are settled in this block: "particle0" to "particle6" bind, while
    // "particle7" returns false without reaching the members below.
    if (std::strncmp(name, "particle", 8) == 0) {
        char expected[32];
        for (int i = 0; i < kParticles; ++i) {
            std::snprintf(expected, sizeof expected, "particle%d", i);
            if (bindMember(name, expected, node, m_pParticles[i])) return true;
        }
        return false;
    }
    return bindMember(name, "m_pSearchCount", node, m_pSearchCount) ||
           bindMember(name, "m_pSearchRecover", node, m_pSearchRecover) ||
           bindMember(name, "m_pSearchVipLimit", node, m_pSearchVipLimit) ||
           bindMember(name, "m_pNodeFind", node, m_pNodeFind) || bindMember(name, "m_pMenuAuto", node, m_pMenuAuto) ||
           bindMember(name, "m_pItemShopBack", node, m_pItemShopBack) ||
           bindMember(name, "m_pGerShopBack", node, m_pGerShopBack) ||
           bindNumbered(name, "chapter", node, m_pChapters) ||
           bindMember(name, "chapter_item", node, m_pChapterItem) ||
           bindMember(name, "chapter_ger", node, m_pChapterGer);
}

engine::CallFuncOSelector JN_AdventureWnd::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The handler arrives as text and must match exactly, so renaming the method must leave this
    // string as the layout spells it.
    if (std::strcmp(name, "onAotuResearchClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_AdventureWnd::onAotuResearchClick);
    return nullptr;
}

void JN_AdventureWnd::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    if (QD_NodeQuickSearch* quick = getQuick())
        quick->setClickSearchCallBack(this, static_cast<engine::CallFuncOSelector>(&JN_AdventureWnd::goForwardAni));
    // Without this, a step begun off the scene would end unnoticed and its particles would run on
    // until a later step ended.
    if (m_bForwardRunning && m_pTimelines)
        m_pTimelines->setAnimationCompletedCallback(this,
                                                    static_cast<engine::CallFuncSelector>(&JN_AdventureWnd::AnimationCallBack));
}

void JN_AdventureWnd::onExit()
{
    JN_FunctionMainWnd::onExit();
    // The window retains the player and the player holds its callback target, so a callback left
    // here would be a cycle keeping both alive. m_bForwardRunning stays set, which tells onEnter
    // to install the callback again for an interrupted step.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
}

void JN_AdventureWnd::setText(engine::CCLabelTTF* label, const char* text)
{
    // Labels re-render on every change: the per-frame writes keep unchanged text.
    if (label && std::strcmp(label->getString(), text) != 0) label->setString(text);
}

void JN_AdventureWnd::tick(float dt)
{
    JN_FunctionMainWnd::tick(dt);
    // A panel pushed on the container stands over this window, which stays
    // on the stage beside it: its menus (at the same priority, registered
    // earlier) would take the taps that land on the panel's empty parts.
    auto* container = dynamic_cast<QD_LayerMainCampaign*>(getParent());
    QD_LayerWindow* top = container ? container->getSubLayer() : nullptr;
    // No container, an empty stack and this window itself on top all count as uncovered.
    const bool covered = top != nullptr && top != this;
    // Acts only on a change, so the whole node tree is not walked every frame. Menus built in
    // between take their state from m_bCovered in onResetWnd.
    if (covered != m_bCovered) {
        m_bCovered = covered;
        enableMenus(this, !covered);
    }
    QD_RoleData* role = QD_RoleData::getInstance();
    // Stays 0 when the count is full. Otherwise it is the next recovery time minus the server
    // clock: 5000 against 4970 gives 30 seconds, and against 5010 gives -10, which is raised to 0
    // below.
    long long secs = 0;
    if (role->getDiscoveryTimes() < role->getDiscoveryTimesMax()) {
        const long long now = SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0;
        secs = static_cast<long long>(role->getNextDscvTime()) - now;
    }
    if (secs < 0) secs = 0;
    setText(m_pSearchRecover, ("次数回复:" + NSGameHelper::formatTimeStringMS_colon(secs)).c_str());
    char text[64];
    std::snprintf(text, sizeof text, "探险次数：%d/%d", role->getDiscoveryTimes(), role->getDiscoveryTimesMax());
    setText(m_pSearchCount, text);
    showWaiting(SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0);
}

void JN_AdventureWnd::showWaiting(long long now)
{
    QD_ExplorerManager* explorer = QD_ExplorerManager::getInstance();
    for (const Waiting& w : m_waiting) {
        // The record is looked up by id on each call and not kept, because a hunt can leave the
        // manager while its tile still stands.
        const QD_ExplorerData* record = explorer->getExplorerDataByID(w.chapterId);
        if (!record || record->getIsCollected()) {
            // Collected, given up or closed: the next refresh drops its tile.
            dirty();
            continue;
        }
        // Widened before the subtraction so that a passed end time turns negative instead of
        // wrapping. An end time of 900 shows 60 seconds at 840 and switches to the claim text at
        // 900 exactly.
        const long long secs = static_cast<long long>(record->getCollectEndTime()) - now;
        setText(w.time, secs > 0 ? ("剩余" + explorepanel::clockText(secs)).c_str() : "可以领取");
    }
}

engine::CCLabelTTF* JN_AdventureWnd::getWaitingTime(uint16_t chapterId) const
{
    for (const Waiting& w : m_waiting)
        if (w.chapterId == chapterId) return w.time;
    return nullptr;
}

void JN_AdventureWnd::onWaitingClick(engine::CCObject* sender)
{
    auto* tile = dynamic_cast<engine::CCNode*>(sender);
    auto* container = dynamic_cast<QD_LayerMainCampaign*>(getParent());
    if (!tile || !container) return;
    // The tag is the record id given in onResetWnd, so the tap does not depend on a record
    // pointer. Once the panel is on top of the container, the next tick sees this window as
    // covered and turns its menus off.
    if (QD_NodeFastCollect* collect = QD_NodeFastCollect::create(tile->getTag())) container->pushLayer(collect, false);
}

void JN_AdventureWnd::showSwitch()
{
    if (!m_pMenuAuto) return;
    const bool on = engine::CCUserDefault::sharedUserDefault()->getBoolForKey(kAutoKey);
    // The item has no toggle state of its own: its normal image is repainted with the frame of the
    // selected image for on and of the disabled image for off. Those two are only read, so the
    // switch can go back and forth any number of times.
    auto* source = dynamic_cast<engine::CCSprite*>(on ? m_pMenuAuto->getSelectedImage() : m_pMenuAuto->getDisabledImage());
    auto* normal = dynamic_cast<engine::CCSprite*>(m_pMenuAuto->getNormalImage());
    if (source && normal) normal->setDisplayFrame(source->displayFrame());
}

void JN_AdventureWnd::onResetWnd()
{
    // The ninth spot is bound and kept but never filled or cleared.
    m_waiting.clear();
    for (int i = 0; i < kChapterSpots - 1; ++i)
        if (m_pChapters[i]) m_pChapters[i]->removeAllChildrenWithCleanup(true);
    if (m_pChapterGer) m_pChapterGer->removeAllChildrenWithCleanup(true);
    if (m_pChapterItem) m_pChapterItem->removeAllChildrenWithCleanup(true);
    // A treasure hunt closed from its detail keeps a tile here until it is
    // collected: its name, the time left, and a tap to its collect panel.
    engine::CCArray* active = QD_ExplorerManager::getInstance()->getExplorerArray();
    size_t spot = 0;
    // The spot index moves on only when a tile is placed, so records of other kinds leave no gap:
    // hunts at positions 2 and 5 of the array take chapter spots 1 and 4. Once all eight spots are
    // used, further hunts get no tile.
    for (unsigned int i = 0; active && i < active->count() && spot < std::size(kWaitingSpots); ++i) {
        auto* record = dynamic_cast<QD_ExplorerData*>(active->objectAtIndex(i));
        engine::CCNode* holder = m_pChapters[kWaitingSpots[spot]];
        if (!record || record->getType() != kWaitingType || record->getIsCollected() || !holder) continue;
        ++spot;
        engine::CCMenuItem* tile =
                engine::CCMenuItem::create(this, static_cast<engine::CallFuncOSelector>(&JN_AdventureWnd::onWaitingClick));
        tile->setContentSize(engine::CCSize(kTileWidth, kTileHeight));
        tile->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        tile->setTag(record->getID());
        tile->addChild(engine::CCLayerColor::create(engine::ccColor4B{160, 112, 36, 255}, kTileWidth, kTileHeight));
        engine::CCLabelTTF* name = engine::CCLabelTTF::create(record->name.c_str(), "", kTileFontSize);
        name->setPosition(engine::CCPoint(kTileWidth / 2, kTileHeight * 0.68f));
        tile->addChild(name);
        // Created empty; the showWaiting call at the end of this method gives it its text.
        engine::CCLabelTTF* time = engine::CCLabelTTF::create("", "", kTileFontSize);
        time->setPosition(engine::CCPoint(kTileWidth / 2, kTileHeight * 0.3f));
        time->setColor(engine::ccColor3B{255, 236, 170});
        tile->addChild(time);
        engine::CCMenu* menu = engine::CCMenu::create(tile);
        // A menu places itself at the middle of the screen by default. At (0, 0) the tile,
        // anchored at its centre, sits on the holder's origin.
        menu->setPosition(engine::CCPoint(0, 0));
        // tick switches menus only when the cover state changes, so a tile built under a panel
        // must start disabled or it would take taps meant for that panel.
        menu->setEnabled(!m_bCovered);
        holder->addChild(menu);
        m_waiting.push_back({record->getID(), time});
    }
    showSwitch();
    // Fills the new labels at once, so that no tile stands blank until the next tick.
    showWaiting(SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0);
}

void JN_AdventureWnd::goForwardAni(engine::CCObject*)
{
    if (!m_pTimelines) return;
    char name[16];
    std::snprintf(name, sizeof name, "adventure0%d", m_nForward);
    m_lastForward = name;
    // Runs 1 to 6 and wraps: 5 becomes 6, and 6 becomes 1. The name was built before this, so
    // m_lastForward names the step now starting and m_nForward the one after it.
    m_nForward = m_nForward % 6 + 1;
    for (engine::CCParticleSystem* particle : m_pParticles) NSGameHelper::BeginAllParticle(particle);
    m_bForwardRunning = true;
    // The timeline player holds its callback target: installed while the
    // window is on the scene (onEnter installs it for a step begun before).
    if (isRunning())
        m_pTimelines->setAnimationCompletedCallback(this,
                                                    static_cast<engine::CallFuncSelector>(&JN_AdventureWnd::AnimationCallBack));
    // Started last, with the running flag and the callback already in place for the moment the
    // sequence ends.
    m_pTimelines->runAnimationsForSequenceNamed(name);
}

void JN_AdventureWnd::AnimationCallBack()
{
    m_bForwardRunning = false;
    // Each step installs its own callback, so dropping it here also drops the player's hold on the
    // window until the next step.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    for (engine::CCParticleSystem* particle : m_pParticles) NSGameHelper::stopAllParticle(particle);
}

void JN_AdventureWnd::onAotuResearchClick(engine::CCObject*)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    const int limit = QD_ExplorerManager::getInstance()->getAutoExplorerVipLimit();
    // Below the limit only the hint is shown and the stored switch keeps its value; a level equal
    // to the limit passes.
    if (role->getVipLevel() < limit) {
        engine::CCString* text = engine::CCString::createWithFormat("主人，充值成为VIP%d就可以一键探险哦~~~~", limit);
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
        return;
    }
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // The window has no member for the switch: the user default is its state, so it is flipped
    // there first and showSwitch reads it back to choose the image.
    defaults->setBoolForKey(kAutoKey, !defaults->getBoolForKey(kAutoKey));
    showSwitch();
}

QD_NodeQuickSearch* JN_AdventureWnd::getQuick() const
{
    return m_pNodeFind ? dynamic_cast<QD_NodeQuickSearch*>(m_pNodeFind->getChildByTag(QD_NodeQuickSearch::kTag))
                       : nullptr;
}

QD_LayerMainCampaign* JN_AdventureWnd::currentContainer()
{
    // Asked first because sharedDirector() would create a director where none exists. The later
    // steps each accept null, so callers get null while no campaign container is on the scene.
    if (!engine::CCDirector::hasSharedDirector()) return nullptr;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCNode* main = scene ? scene->getChildByTag(kMainSceneTag) : nullptr;
    return main ? dynamic_cast<QD_LayerMainCampaign*>(main->getChildByTag(JN_AdventureEntry::kContainerTag)) : nullptr;
}

JN_AdventureWnd* JN_AdventureWnd::current()
{
    QD_LayerMainCampaign* container = currentContainer();
    return container ? dynamic_cast<JN_AdventureWnd*>(container->getChildByTag(kTag)) : nullptr;
}
