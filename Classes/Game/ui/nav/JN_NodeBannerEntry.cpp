/*
 * Shows one feature as a banner and opens that feature when clicked. init reads the layout, which
 * binds the members through the assign callback, and setType then fills in image, look and text
 * from the feature configuration. showActivities drives the particles and the timeline, holding
 * the timeline back until onEnter when the banner is not running. A click passes through an action
 * to goFunction, which hands the type to the feature registry. The unit size is measured once and
 * shared by all banners.
 */
#include "ui/nav/JN_NodeBannerEntry.h"

#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "actions/CCCallFuncO.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

/// The cached unit size; (-1, -1) until measured.
engine::CCSize g_unitSize(-1, -1);

/// `frameName` as the three images of `item`; no change without that frame.
void setItemImage(engine::CCMenuItemImage* item, const std::string& frameName)
{
    if (!item || frameName.empty()) return;
    engine::CCSpriteFrame* frame =
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName.c_str());
    // An unknown frame leaves the item with its earlier images.
    if (!frame) return;
    item->setNormalSpriteFrame(frame);
    item->setSelectedSpriteFrame(frame);
    item->setDisabledSpriteFrame(frame);
}

}  // namespace

JN_NodeBannerEntry* JN_NodeBannerEntry::create(int type)
{
    JN_NodeBannerEntry* banner = createWithInit<JN_NodeBannerEntry>();
    // Type 0 means no feature yet; the caller can give one later through setType.
    if (banner && type != 0) banner->setType(type);
    return banner;
}

JN_NodeBannerEntry::~JN_NodeBannerEntry()
{
    if (m_pAnimationManager) m_pAnimationManager->release();
    releaseMember(m_pNodeSize);
    releaseMember(scroller);
    releaseMember(m_pMenuItemImage);
    releaseMember(m_pParticle1);
    releaseMember(m_pParticle2);
    releaseMember(m_pDesLabel);
}

engine::CCNode* JN_NodeBannerEntry::loadResource(const char* ccbiPath)
{
    engine::extension::CCBAnimationManager* timelines = nullptr;
    engine::CCNode* root = readLayout(ccbiPath, this, &timelines);
    // Loading another layout replaces the timelines, so the reference to the earlier manager is
    // given up first.
    if (m_pAnimationManager) m_pAnimationManager->release();
    m_pAnimationManager = timelines;  // the reference readLayout kept
    return root;
}

bool JN_NodeBannerEntry::init()
{
    if (!engine::CCLayer::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The scroller lets touches through, so what lies beneath it can still receive them.
    if (scroller) scroller->setSwallowsTouches(false);
    if (m_pMenuItemImage) m_pMenuItemImage->setIsScale(false);
    // The particles stay off until showActivities(true) restarts them.
    if (m_pParticle1) m_pParticle1->stopSystem();
    if (m_pParticle2) m_pParticle2->stopSystem();
    return true;
}

bool JN_NodeBannerEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}

void JN_NodeBannerEntry::setType(int type)
{
    m_nType = type;
    onResetWnd();
}

void JN_NodeBannerEntry::onResetWnd()
{
    if (m_nType == 0) return;
    JN_FunctionConfigure* config = JN_FunctionConfigure::getInstance();
    // The lookup key is 16 bits wide, so a type must lie between 0 and 65535 to find its own item.
    // Without an item the banner keeps its present look.
    const JN_FunctionItem* item = config->queryFunctionItemByType(static_cast<unsigned short>(m_nType));
    if (!item) return;
    // A banner whose feature has no unlock level is shown as closed.
    if (config->getFunctionLimitLevel(m_nType) != 0) {
        setItemImage(m_pMenuItemImage, item->getEnableFile());
        setEnable();
    } else {
        setItemImage(m_pMenuItemImage, item->getDisableFile());
        setDisable();
    }
    if (m_pDesLabel) m_pDesLabel->setString(item->getDes().c_str());
}

void JN_NodeBannerEntry::showActivities(bool on)
{
    // The latest call decides: showing and then hiding a banner before it enters leaves no
    // timeline waiting.
    m_bTimelineDue = false;
    if (on) {
        if (m_pParticle1) m_pParticle1->resetSystem();
        if (m_pParticle2) m_pParticle2->resetSystem();
        // The timeline runs as actions, and the action manager keeps what it
        // moves until the node is cleaned up: a banner off the stage (not yet
        // added, or in a list's recycled row) plays it when it enters instead.
        if (isRunning())
            playTimeline();
        else
            m_bTimelineDue = true;
    } else {
        if (m_pParticle1) m_pParticle1->stopSystem();
        if (m_pParticle2) m_pParticle2->stopSystem();
    }
}

void JN_NodeBannerEntry::onEnter()
{
    // The base runs first, so the node is already running when the delayed timeline starts.
    NSGameFunction::CCFunctionWnd::onEnter();
    if (m_bTimelineDue) {
        // Cleared before playing, so entering the stage again does not replay the timeline without
        // a new showActivities(true).
        m_bTimelineDue = false;
        playTimeline();
    }
}

void JN_NodeBannerEntry::playTimeline()
{
    if (m_pAnimationManager) m_pAnimationManager->runAnimationsForSequenceNamed("starequip");
}

engine::CCSize JN_NodeBannerEntry::getUnitSize()
{
    // A throwaway banner is loaded to read the size of its bound node. If the layout or that node
    // is missing, the width stays -1, the caller gets (-1, -1) and the next call measures again.
    if (g_unitSize.width < 0) {
        auto* banner = new JN_NodeBannerEntry();
        if (banner->init() && banner->m_pNodeSize) g_unitSize = banner->m_pNodeSize->getContentSize();
        banner->release();
    }
    return g_unitSize;
}

bool JN_NodeBannerEntry::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    // The chain stops at the first member that accepts the name; a name none of them accepts gives
    // false.
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) || bindMember(name, "scroller", node, scroller) ||
           bindMember(name, "m_pMenuItemImage", node, m_pMenuItemImage) ||
           bindMember(name, "m_pParticle1", node, m_pParticle1) ||
           bindMember(name, "m_pParticle2", node, m_pParticle2) || bindMember(name, "m_pDesLabel", node, m_pDesLabel);
}

engine::CallFuncOSelector JN_NodeBannerEntry::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target == this && name && std::strcmp(name, "onChapterClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeBannerEntry::onChapterClicked);
    return nullptr;
}

void JN_NodeBannerEntry::onChapterClicked(engine::CCObject* sender)
{
    if (!m_bEnabled) return;
    // The opening goes through an action instead of a direct call, so the click handler returns
    // before goFunction replaces any page. The action runs only while the banner is on the stage.
    runAction(engine::CCCallFuncO::create(this, static_cast<engine::CallFuncOSelector>(&JN_NodeBannerEntry::goFunction),
                                          sender));
}

void JN_NodeBannerEntry::goFunction(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // An open tutorial is told of the completion before the feature opens, while the present page
    // still stands.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    // The registry receives the banner itself as sender, not the menu item that was clicked.
    JN_FunctionManager::getInstance()->goFunction(m_nType, this);
}
