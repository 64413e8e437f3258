/*
 * Holds a fighter and draws the part that the ranking rows have in common. A derived row calls
 * initRow to retain the fighter and load the layout, answers the loader's names through
 * bindShared, then calls showHead from its refresh. The compare button is resolved here and passes
 * the fighter's id to the rank page found among the row's parents.
 */
#include "features/worldking/JN_NodeWorldKingRankRow.h"

#include <cstring>

#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "features/worldking/JN_LayerWorldKingRank.h"
#include "model/worldking/JN_WorldKingFighterHead.h"
#include "ui/widgets/NodeText.h"

namespace {

}  // namespace

JN_NodeWorldKingRankRow::~JN_NodeWorldKingRankRow()
{
    // Also covers a failed initRow, which returns with the row already retained.
    if (m_pRow) m_pRow->release();
    releaseMember(m_pCellSize);
    releaseMember(m_pRoleIcon);
    releaseMember(m_pSprite_level);
    releaseMember(m_pRoleRank);
    releaseMember(m_pFightPower);
    releaseMember(m_pRoleLevel);
    releaseMember(m_pRoleName);
    releaseMember(m_pServerName);
}

// The row is retained before the layout is read, so on failure the caller only has to release the
// cell: the destructor gives the reference back.
bool JN_NodeWorldKingRankRow::initRow(JN_WorldKingFighterHead* row, const char* layout)
{
    if (!QD_LayerWindow::init()) return false;
    if (row) row->retain();
    m_pRow = row;
    engine::CCNode* root = loadResource(layout);
    if (!root) return false;
    addChild(root);
    m_bEnabled = row != nullptr;
    return true;
}

// The size node's name is a parameter because the layouts differ: the kill row passes
// "p_CellSize", the streak row "m_pCellSize". The chain stops at the first binding that accepts
// the name.
bool JN_NodeWorldKingRankRow::bindShared(const char* name, engine::CCNode* node, const char* sizeName)
{
    return bindMember(name, sizeName, node, m_pCellSize) || bindMember(name, "m_pRoleIcon", node, m_pRoleIcon) ||
           bindMember(name, "m_pSprite_level", node, m_pSprite_level) ||
           bindMember(name, "m_pRoleRank", node, m_pRoleRank) ||
           bindMember(name, "m_pFightPower", node, m_pFightPower) ||
           bindMember(name, "m_pRoleLevel", node, m_pRoleLevel) || bindMember(name, "m_pRoleName", node, m_pRoleName) ||
           bindMember(name, "m_pServerName", node, m_pServerName);
}

bool JN_NodeWorldKingRankRow::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    // bindShared is not called here, since only the derived row knows its size node's name; each
    // derived override calls it after this one declines.
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_NodeWorldKingRankRow::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    // A null selector tells the loader that this object has no handler for the name.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCompareClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeWorldKingRankRow::onCompareClick);
    return nullptr;
}

engine::CCSize JN_NodeWorldKingRankRow::getCellSize() const
{
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}

void JN_NodeWorldKingRankRow::showHead()
{
    if (!m_pRow) return;
    nodetext::setText(m_pRoleRank, engine::CCString::createWithFormat("%d", m_pRow->getRank())->getCString());
    // Server 12 with the name "Foo" reads "[12区]Foo".
    nodetext::setText(m_pRoleName, engine::CCString::createWithFormat("[%d区]%s", m_pRow->getServerID(),
                                                            m_pRow->getRoleName().c_str())
                                 ->getCString());
    nodetext::setText(m_pRoleLevel, engine::CCString::createWithFormat("%d", m_pRow->getLevel())->getCString());
    // The cast makes the argument fit "%lld" whatever integer width the getter returns.
    nodetext::setText(m_pFightPower,
            engine::CCString::createWithFormat("%lld", static_cast<long long>(m_pRow->getFightPower()))->getCString());
    if (m_pRoleIcon)
        NSGameHelper::setRoleIcon(m_pRoleIcon, m_pRow->getIsMale(), m_pRow->getHead(),
                                  static_cast<unsigned char>(m_pRow->getTitle()));
}

void JN_NodeWorldKingRankRow::onCompareClick(engine::CCObject*)
{
    // Both tests are needed: setEnabled can switch off a row that has a fighter, or switch on one
    // that has none.
    if (!m_bEnabled || !m_pRow) return;
    // The player's id is brought to the unsigned 32-bit form before the two ids are compared.
    if (m_pRow->getRoleID() == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID())) {
        QD_Message::sharedQD_Message()->showMessage("不能对比自己");
        return;
    }
    // The row keeps no pointer to its page but climbs to the nearest one at the time of the tap.
    // Outside such a page the tap does nothing.
    for (engine::CCNode* up = getParent(); up; up = up->getParent()) {
        if (auto* page = dynamic_cast<JN_LayerWorldKingRank*>(up)) {
            page->cs_alien_view_other(static_cast<int>(m_pRow->getRoleID()));
            return;
        }
    }
}
