/*
 * Draws a feature's entrance button in an enabled or a locked look and passes taps on to the
 * feature. Reading the layout fills the member slots; onInitializedWnd then stops the particles
 * and onResetWnd picks the look from the role's level. applyLook swaps the pictures and records
 * the choice in m_bEnabled, which decides what a later tap does. The look is not recomputed on its
 * own, so after a level change onResetWnd or setEnable has to run. Slots the layout does not fill
 * stay null and are skipped.
 */
#include "ui/nav/JN_FunctionEntranceWnd.h"

#include <cstring>

#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCString.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {

// Finds the configuration item by the function type, narrowed to the 16-bit key the query takes;
// null without a function.
const JN_FunctionItem* itemOf(NSGameFunction::CCFunctionInterface* function)
{
    if (!function) return nullptr;
    return JN_FunctionConfigure::getInstance()->queryFunctionItemByType(
        static_cast<unsigned short>(function->getFunctionType()));
}

engine::CCSpriteFrame* cachedFrame(const std::string& name)
{
    // An empty name means no picture is configured; callers then keep the one already shown.
    if (name.empty()) return nullptr;
    return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

void hide(engine::CCNode* node)
{
    if (node) node->setVisible(false);
}

}  // namespace

JN_FunctionEntranceWnd::~JN_FunctionEntranceWnd()
{
    // Each slot bound in onAssignCCBMemberVariable is given back here, so a new slot needs an
    // entry in both places.
    releaseMember(open_status);
    releaseMember(node_effect);
    releaseMember(effect_activate_red);
    releaseMember(effect_activate_white);
    releaseMember(node_flag_1);
    releaseMember(node_flag_2);
    releaseMember(flag_1);
    releaseMember(flag_2);
    releaseMember(MenuIcon);
    releaseMember(sprite_name);
    releaseMember(node_event);
    releaseMember(node_namebg);
    releaseMember(node_chosen);
}

NSGameFunction::CCFunctionInterface* JN_FunctionEntranceWnd::getFunction() const
{
    // The cast gives null when there is no data source or it is not a function interface; callers
    // check for that.
    return dynamic_cast<NSGameFunction::CCFunctionInterface*>(m_pDataSource);
}

bool JN_FunctionEntranceWnd::init() { return initWithLayout(kLayout); }

bool JN_FunctionEntranceWnd::initWithLayout(const char* layout)
{
    if (!engine::CCLayer::init()) return false;
    engine::CCNode* root = loadResource(layout);
    // On failure the window stays without children and the caller has to release it.
    if (!root) return false;
    addChild(root);
    // An entrance is its layout's size, so a list that centres it in a row
    // (the world window) puts its icon in the middle of the row.
    setContentSize(root->getContentSize());
    // Runs last, because it works on the slots that loadResource fills.
    onInitializedWnd();
    return true;
}

void JN_FunctionEntranceWnd::onInitializedWnd()
{
    // Stops emission, so the effects stay quiet until something restarts them.
    if (effect_activate_red) effect_activate_red->stopSystem();
    if (effect_activate_white) effect_activate_white->stopSystem();
    onResetWnd();
}

void JN_FunctionEntranceWnd::onResetWnd()
{
    // Without a function or a configuration item the look and m_bEnabled stay as they were.
    if (const JN_FunctionItem* item = itemOf(getFunction())) {
        // With a need level of 10, level 9 gets the locked look and level 10 the enabled one.
        if (QD_RoleData::getInstance()->getLevel() < item->getNeedLevel()) {
            setDisable();
        } else {
            setEnable();
        }
    }
    // Done for both looks, so a reset also clears badges shown since the last one.
    hideStatusNodes();
}

void JN_FunctionEntranceWnd::hideStatusNodes()
{
    hide(open_status);
    hide(node_flag_1);
    hide(node_flag_2);
    hide(node_event);
}

bool JN_FunctionEntranceWnd::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    // The chain stops at the first slot that takes the name, so one node fills at most one slot.
    if (bindMember(name, "open_status", node, open_status) || bindMember(name, "node_effect", node, node_effect) ||
        bindMember(name, "effect_activate_red", node, effect_activate_red) ||
        bindMember(name, "effect_activate_white", node, effect_activate_white) ||
        bindMember(name, "node_flag_1", node, node_flag_1) || bindMember(name, "node_flag_2", node, node_flag_2) ||
        bindMember(name, "flag_1", node, flag_1) || bindMember(name, "flag_2", node, flag_2) ||
        bindMember(name, "MenuIcon", node, MenuIcon) || bindMember(name, "sprite_name", node, sprite_name) ||
        bindMember(name, "node_event", node, node_event) || bindMember(name, "node_namebg", node, node_namebg) ||
        bindMember(name, "node_chosen", node, node_chosen))
        return true;
    // Not bound; a scrolling menu of the layout swallows its touches.
    if (std::strcmp(name, "scroller") == 0)
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(true);
    // Also the answer for "scroller", since no slot keeps that node.
    return false;
}

engine::CallFuncOSelector JN_FunctionEntranceWnd::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target == this && name && std::strcmp(name, "onEntranceClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_FunctionEntranceWnd::onEntranceClicked);
    return nullptr;
}

void JN_FunctionEntranceWnd::applyLook(bool enabled)
{
    NSGameFunction::CCFunctionInterface* function = getFunction();
    // Without a function nothing changes, m_bEnabled included.
    if (!function) return;
    // Comes before the lookups below, because cachedFrame searches the frame cache and loads
    // nothing itself.
    JN_FunctionConfigure::loadResource2SpriteCache();
    if (const JN_FunctionItem* item = itemOf(function)) {
        // A frame missing from the cache leaves the current icon in place.
        if (engine::CCSpriteFrame* icon = cachedFrame(enabled ? item->getEnableFile() : item->getDisableFile())) {
            if (MenuIcon) {
                // All three states get the same frame, so pressing or disabling the item does not
                // bring back a picture from the layout.
                MenuIcon->setNormalSpriteFrame(icon);
                MenuIcon->setSelectedSpriteFrame(icon);
                MenuIcon->setDisabledSpriteFrame(icon);
            }
        }
        if (sprite_name) {
            if (engine::CCSpriteFrame* plate = cachedFrame(enabled ? item->getNameEnable() : item->getNameDisable()))
                sprite_name->setDisplayFrame(plate);
        }
    }
    // Recorded even if the item or a picture was missing, so taps follow the requested state and
    // not what is drawn.
    m_bEnabled = enabled;
}

void JN_FunctionEntranceWnd::setEnable() { applyLook(true); }

void JN_FunctionEntranceWnd::setDisable() { applyLook(false); }

void JN_FunctionEntranceWnd::setChosen(bool chosen)
{
    // Remembered even when the layout has no highlight node.
    m_bChosen = chosen;
    if (node_chosen) node_chosen->setVisible(chosen);
}

void JN_FunctionEntranceWnd::onEntranceClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // Completes the step before the lock is checked, so a tap on a locked entrance counts for the
    // tutorial too.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    NSGameFunction::CCFunctionInterface* function = getFunction();
    if (!function) return;
    // Tests the state of the last applyLook, not the current level; the default onEntryClicked
    // compares the level again.
    if (m_bEnabled) {
        function->onEntryClicked(this);
        return;
    }
    // A locked tap names the feature and its need level; without an item only the log line
    // remains.
    if (const JN_FunctionItem* item = itemOf(function)) {
        engine::CCString* text =
            engine::CCString::createWithFormat("%s将在%d级开放", item->getFunctionName().c_str(), item->getNeedLevel());
        QD_Message::sharedQD_Message()->showMessage(text->getCString());
    }
    engine::CCLog("function is not opened");
}
