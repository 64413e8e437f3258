/*
 * Loads the bag layout and has the function manager bind one feature entrance to each of its three
 * slots. Loading fills the slot members through onAssignCCBMemberVariable, so init can bind the
 * entrances only afterwards.
 */
#include "features/bag/JN_LayerPackage.h"

#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/nav/JN_FunctionManager.h"

JN_LayerPackage* JN_LayerPackage::create() { return createWithInit<JN_LayerPackage>(); }

JN_LayerPackage::~JN_LayerPackage()
{
    releaseMember(m_pNodeStore);
    releaseMember(m_pNodeMonsters);
    releaseMember(m_pNodeEquip);
}

bool JN_LayerPackage::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    JN_FunctionManager* functions = JN_FunctionManager::getInstance();
    // A slot the layout lacks is skipped and the window still opens with the others.
    if (m_pNodeStore) functions->bindEntry2Target(kStoreType, m_pNodeStore);
    if (m_pNodeMonsters) functions->bindEntry2Target(kMonstersType, m_pNodeMonsters);
    if (m_pNodeEquip) functions->bindEntry2Target(kEquipType, m_pNodeEquip);
    return true;
}

void JN_LayerPackage::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    for (engine::CCNode* slot : {m_pNodeStore, m_pNodeMonsters, m_pNodeEquip}) {
        // A node that never had a child may have no child array, so the count is tested before
        // getChildren is used.
        if (slot == nullptr || slot->getChildrenCount() == 0) continue;
        // Only the first child is refreshed, and only if it is a window.
        if (auto* entrance = dynamic_cast<QD_LayerWindow*>(slot->getChildren()->objectAtIndex(0)))
            entrance->onResetWnd();
    }
}

bool JN_LayerPackage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || name == nullptr) return false;
    return bindMember(name, "m_pNodeStore", node, m_pNodeStore) ||
           bindMember(name, "m_pNodeMonsters", node, m_pNodeMonsters) ||
           bindMember(name, "m_pNodeEquip", node, m_pNodeEquip);
}
