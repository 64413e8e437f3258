/*
 * Loads the random table from its own root layout and lets its kind of material be changed later,
 * at the price of emptying the slots.
 */
#include "features/compose/JN_RandomComposePlatform.h"

#include "ui/frame/MemberBinding.h"

bool JN_RandomComposePlatform::init(uint16_t composeId, int kind)
{
    if (!QD_LayerWindow::init()) return false;
    m_nComposeId = composeId;
    if (!chooseLayout(composeId, kind)) return false;
    releaseMember(m_pRoot);
    engine::CCNode* root = loadResource(kRandomRoot);
    if (root == nullptr) return false;
    reloadComposeUnit(root);
    // This reference belongs to m_pRoot; the one addChild takes ends when the children are
    // removed.
    root->retain();
    m_pRoot = root;
    removeAllChildrenWithCleanup(true);
    addChild(root);
    setSlotKinds(m_nKind);
    onResetWnd();
    return true;
}

void JN_RandomComposePlatform::setType(int kind)
{
    m_nKind = static_cast<uint16_t>(kind);
    m_product.kind = m_nKind;
    for (ComposeUint& slot : m_slots) {
        slot.clear();
        slot.kind = m_nKind;
    }
}
