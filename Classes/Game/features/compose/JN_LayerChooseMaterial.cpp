/*
 * Lets the player pick the first material of a random composition and passes it to the compose
 * table above it in the node tree. Both tabs share one table view: a tab click sets the kind,
 * onResetWnd rebuilds the uid list and reloads, and the table view then asks for its count and
 * cells from that list. A tapped cell arrives in onNodeSelected, which climbs the parents to the
 * compose table, hands over uid and kind and then closes the window.
 */
#include "features/compose/JN_LayerChooseMaterial.h"

#include <cstring>

#include "actions/CCCallFunc.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/compose/JN_NodeSelect.h"
#include "features/compose/JN_RandomComposePlatformEx.h"
#include "features/compose/detail/MaterialTable.h"
#include "ui/widgets/detail/ShieldedTouches.h"

namespace {

/// Free candidates only: outside the line-up, unworn.
constexpr int kMaterialNotInUse = 2;

}  // namespace

JN_LayerChooseMaterial* JN_LayerChooseMaterial::create(int kind)
{
    auto* chooser = new JN_LayerChooseMaterial();
    if (!chooser->init(kind)) {
        chooser->release();
        return nullptr;
    }
    chooser->autorelease();
    return chooser;
}

JN_LayerChooseMaterial::~JN_LayerChooseMaterial()
{
    // m_pTable is absent here because it lives as a child of the list area rather than through a
    // reference of this class.
    releaseMember(m_pTitle);
    releaseMember(m_pNodeList);
    releaseMember(m_pNodeSelected);
    releaseMember(m_pTabGer);
    releaseMember(m_pTabEquip);
}

std::vector<uint64_t> JN_LayerChooseMaterial::listCandidates(uint16_t kind)
{
    std::vector<uint64_t> out;
    // Anything other than kGeneral lists equipment, so an unset kind of 0 does too.
    if (kind == JN_NodeSelect::kGeneral)
        NSGameHelper::getAllMonstersUidFromGerManager(out, kMaxStar, kMaterialNotInUse);
    else
        NSGameHelper::getAllEquipItemsFromItemManager(out, kMaxStar, kMaterialNotInUse);
    return out;
}

bool JN_LayerChooseMaterial::init(int kind)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(NSGameHelper::createDisableTouchLayer12());
    // The shield added above blocks touches below its band, and without this step the layout's own
    // buttons would lie under it as well.
    composetouch::raiseAboveShield(root);
    addChild(root);
    m_nKind = static_cast<uint16_t>(kind);
    // List and cell size must be ready before the table is attached, since this object is the data
    // source that answers for both.
    m_candidates = listCandidates(m_nKind);
    // Measured once: a tab switch keeps the first kind's cell size.
    m_cellSize = JN_NodeSelect::getUintSize(m_nKind);
    if (m_pNodeList) {
        m_pNodeList->removeAllChildrenWithCleanup(true);
        NSGameHelper::adjustScrollNode(m_pNodeList);
    }
    m_pTable = materialtable::attach(this, m_pNodeList);
    onResetWnd();
    return true;
}

void JN_LayerChooseMaterial::onResetWnd()
{
    m_candidates = listCandidates(m_nKind);
    const bool generals = m_nKind == JN_NodeSelect::kGeneral;
    // The tab of the current kind is the disabled one: with kind 1 the equipment tab can be
    // clicked and the general tab cannot.
    if (m_pTabEquip) m_pTabEquip->setEnabled(generals);
    if (m_pTabGer) m_pTabGer->setEnabled(!generals);
    if (m_pTable) m_pTable->reloadData();
}

engine::extension::CCTableViewCell* JN_LayerChooseMaterial::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                             unsigned int index)
{
    const float width = m_pNodeList ? m_pNodeList->getContentSize().width : m_cellSize.width;
    // An index past the end of the list is passed on as uid 0 instead of being read out of range.
    return materialtable::cellFor(table, m_nKind, index < m_candidates.size() ? m_candidates[index] : 0, width,
                                  m_cellSize.height);
}

void JN_LayerChooseMaterial::onNodeSelected(uint64_t uid, uint16_t kind)
{
    // The close runs as an action after the tap, so a second tap before it must not deliver
    // another pick.
    if (m_bClosing) return;
    // Without a compose table among the ancestors the pick goes nowhere and the window stays open.
    for (engine::CCNode* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* platform = dynamic_cast<JN_RandomComposePlatformEx*>(node);
        if (platform == nullptr) continue;
        platform->onNodeSelected(uid, kind);
        // Closed once the tapped cell's handler has returned.
        m_bClosing = true;
        runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&JN_LayerChooseMaterial::close)));
        return;
    }
}

void JN_LayerChooseMaterial::close() { popLayer(false); }

void JN_LayerChooseMaterial::onGerClicked(engine::CCObject*)
{
    // The kind is set first because onResetWnd lists whatever m_nKind holds.
    m_nKind = JN_NodeSelect::kGeneral;
    onResetWnd();
}

void JN_LayerChooseMaterial::onEquipClicked(engine::CCObject*)
{
    m_nKind = JN_NodeSelect::kEquipment;
    onResetWnd();
}

void JN_LayerChooseMaterial::onCloseClick(engine::CCObject*) { popLayer(false); }

bool JN_LayerChooseMaterial::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "chapterText", node, m_pTitle) || bindMember(name, "node_list", node, m_pNodeList) ||
           bindMember(name, "node_selected", node, m_pNodeSelected) || bindMember(name, "tab_ger", node, m_pTabGer) ||
           bindMember(name, "tab_equip", node, m_pTabEquip);
}

engine::CallFuncOSelector JN_LayerChooseMaterial::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGerClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerChooseMaterial::onGerClicked);
    if (std::strcmp(name, "onEquipClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerChooseMaterial::onEquipClicked);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerChooseMaterial::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerChooseMaterial::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    // This window's handlers are menu item ones and are resolved above.
    return nullptr;
}
