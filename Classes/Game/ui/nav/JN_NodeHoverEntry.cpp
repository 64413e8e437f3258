/*
 * Shows a feature's name plate and icon from its configuration row and passes taps on to the
 * function registry. The layout is read and its nodes bound first; only then does create() set the
 * type, because setting it refreshes those nodes at once. The stored type number serves both ends:
 * the refresh finds the row by it and the tap hands it to the registry.
 */
#include "ui/nav/JN_NodeHoverEntry.h"

#include <cstring>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

JN_NodeHoverEntry* JN_NodeHoverEntry::create(int type)
{
    JN_NodeHoverEntry* entry = createWithInit<JN_NodeHoverEntry>();
    // Type 0 skips the refresh, so the layout's own pictures show until setType() is called.
    if (entry && type != 0) entry->setType(type);
    return entry;
}

JN_NodeHoverEntry::~JN_NodeHoverEntry()
{
    // Counterpart of the bindMember() calls below: a node newly bound there needs its line here as
    // well.
    releaseMember(scroller);
    releaseMember(m_pMenuItemImage);
    releaseMember(m_pNameLabel);
    releaseMember(m_pNodeFlag1);
    releaseMember(m_pTxtFlag1);
    releaseMember(m_pNodeFlag2);
    releaseMember(m_pTxtFlag2);
    releaseMember(m_pNodeEvent);
}

bool JN_NodeHoverEntry::init()
{
    if (!engine::CCLayer::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (m_pNodeEvent) m_pNodeEvent->setVisible(false);
    return true;
}

bool JN_NodeHoverEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}

void JN_NodeHoverEntry::setType(int type)
{
    m_nType = type;
    onResetWnd();
}

void JN_NodeHoverEntry::onResetWnd()
{
    const JN_FunctionItem* item =
        JN_FunctionConfigure::getInstance()->queryFunctionItemByType(static_cast<unsigned short>(m_nType));
    // Without a row nothing is touched, so after a change of type the pictures of the former type
    // stay.
    if (!item) return;
    // Has to come before both picture changes, since they look frames up by name in the shared
    // cache.
    JN_FunctionConfigure::loadResource2SpriteCache();
    NSGameHelper::setSpriteFrameWithFrameCache(m_pNameLabel, item->getNameEnable().c_str());
    // The name plate is already set at this point, so a missing icon file leaves only the icon
    // unchanged.
    if (!m_pMenuItemImage || item->getEnableFile().empty()) return;
    if (engine::CCSpriteFrame* frame =
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(item->getEnableFile().c_str())) {
        // One frame serves all three states, so the picture stays the same when the item is
        // pressed or disabled.
        m_pMenuItemImage->setNormalSpriteFrame(frame);
        m_pMenuItemImage->setSelectedSpriteFrame(frame);
        m_pMenuItemImage->setDisabledSpriteFrame(frame);
    }
}

bool JN_NodeHoverEntry::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    // The chain stops at the first name that binds; false means that no member here took the node.
    return bindMember(name, "scroller", node, scroller) ||
           bindMember(name, "m_pMenuItemImage", node, m_pMenuItemImage) ||
           bindMember(name, "m_pNameLabel", node, m_pNameLabel) ||
           bindMember(name, "m_pNodeFlag1", node, m_pNodeFlag1) ||
           bindMember(name, "m_pTxtFlag1", node, m_pTxtFlag1) ||
           bindMember(name, "m_pNodeFlag2", node, m_pNodeFlag2) ||
           bindMember(name, "m_pTxtFlag2", node, m_pTxtFlag2) || bindMember(name, "m_pNodeEvent", node, m_pNodeEvent);
}

engine::CallFuncOSelector JN_NodeHoverEntry::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target == this && name && std::strcmp(name, "onEntranceClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeHoverEntry::onEntranceClicked);
    return nullptr;
}

void JN_NodeHoverEntry::onEntranceClicked(engine::CCObject*)
{
    JN_FunctionManager::getInstance()->goFunction(m_nType, this);
}
