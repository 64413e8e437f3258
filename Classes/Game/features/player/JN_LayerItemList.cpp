/*
 * Builds a small titled window over a touch shield and keeps the uids it lists. Reading the layout
 * binds the title, the list node and the description; init then raises the layout's touch
 * receivers ahead of the shield. setItems stores the uids and calls onResetWnd, where a derived
 * window draws them, and onItemUsed prunes that same vector.
 */
#include "features/player/JN_LayerItemList.h"

#include <algorithm>
#include <cstring>

#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"

JN_LayerItemList::~JN_LayerItemList()
{
    releaseMember(m_pChapterText);
    releaseMember(m_pNodeList);
    releaseMember(m_pDesc);
}

bool JN_LayerItemList::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    if (JN_LayerShielding* shield = NSGameHelper::createDisableTouchLayer12())
        addChild(shield);
    // This walk covers just the nodes that exist now. Rows added to the list node later need their
    // own call, or the shield takes their touches first.
    raiseAboveShield(root);
    addChild(root);
    return true;
}

void JN_LayerItemList::raiseAboveShield(engine::CCNode* node)
{
    if (!node) return;
    // A lower number is served earlier, so one less than the shield's priority puts a receiver
    // just ahead of it.
    constexpr int kAbove = JN_LayerShielding::kTouchPriority - 1;
    if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setTouchPriority(kAbove);
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node)) control->setTouchPriority(kAbove);
    if (auto* scroll = dynamic_cast<engine::extension::CCScrollView*>(node)) scroll->setTouchPriority(kAbove);
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            raiseAboveShield(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
}

bool JN_LayerItemList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    return bindMember(name, "chapterText", node, m_pChapterText) || bindMember(name, "node_list", node, m_pNodeList) ||
           bindMember(name, "desc", node, m_pDesc);
}

engine::CallFuncOSelector JN_LayerItemList::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name || std::strcmp(name, "onCloseClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&JN_LayerItemList::onCloseClick);
}

void JN_LayerItemList::setTitle(const char* text)
{
    if (text && m_pChapterText) m_pChapterText->setString(text);
}

void JN_LayerItemList::setDesc(const char* text)
{
    if (text && m_pDesc) m_pDesc->setString(text);
}

void JN_LayerItemList::setItems(const std::vector<uint64_t>& uids)
{
    m_items = uids;
    onResetWnd();
}

void JN_LayerItemList::onItemUsed(unsigned long long uid)
{
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(uid);
    // A stack of 3 still has units left after this use and stays listed; a stack of 1, or an item
    // no longer found, is dropped. Nothing is redrawn here.
    if (item && item->getItemNumber() > 1) return;
    m_items.erase(std::remove(m_items.begin(), m_items.end(), static_cast<uint64_t>(uid)), m_items.end());
}

void JN_LayerItemList::onCloseClick(engine::CCObject*) { popLayer(false); }
