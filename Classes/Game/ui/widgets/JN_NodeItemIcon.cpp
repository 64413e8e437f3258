/*
 * Shows an item's picture and frame without a name or count. The factory loads the layout, which
 * binds the two sprites, then stores id and rank and fills the icon once.
 */
#include "ui/widgets/JN_NodeItemIcon.h"

#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "sprite_nodes/CCSprite.h"

JN_NodeItemIcon* JN_NodeItemIcon::create(unsigned short itemId, int rank)
{
    auto* icon = new JN_NodeItemIcon();
    engine::CCNode* root = icon->QD_LayerWindow::init() ? icon->loadResource(kLayout) : nullptr;
    // A failed base init and an unreadable layout both end here as a null root.
    if (!root) {
        icon->release();
        return nullptr;
    }
    icon->addChild(root);
    icon->m_nItemID = itemId;
    // Clamped before narrowing: -5 becomes 0 and 70000 becomes 65535, where a plain cast would
    // wrap it to 4464.
    icon->m_nRank = static_cast<uint16_t>(rank < 0 ? 0 : rank > 0xFFFF ? 0xFFFF : rank);
    icon->onResetWnd();
    icon->autorelease();
    return icon;
}

JN_NodeItemIcon::~JN_NodeItemIcon()
{
    releaseMember(m_pItemIcon);
    releaseMember(m_pItemFrame);
}

void JN_NodeItemIcon::onResetWnd()
{
    // The null stands for the name label, which this layout does not bind.
    NSGameHelper::setItemIconDetailByTid(m_nItemID, m_nRank, m_pItemIcon, nullptr, m_pItemFrame);
}

bool JN_NodeItemIcon::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pItemIcon", node, m_pItemIcon) || bindMember(name, "m_pItemFrame", node, m_pItemFrame);
}
