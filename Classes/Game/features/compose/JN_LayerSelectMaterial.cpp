/*
 * Offers a table of candidate uids of one kind and hands the tapped one to a delegate. init loads
 * the layout, whose named nodes arrive through onAssignCCBMemberVariable, then copies the
 * candidates and attaches the table if there are any. onResetWnd draws the held material and
 * reloads the rows, which come from materialtable::cellFor. A tapped cell calls onNodeSelected,
 * which passes the pick on and sets m_bClosing until the layer is popped.
 */
#include "features/compose/JN_LayerSelectMaterial.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "actions/CCCallFunc.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/compose/JN_NodeSelect.h"
#include "features/compose/detail/MaterialTable.h"
#include "ui/widgets/detail/ShieldedTouches.h"

JN_LayerSelectMaterial* JN_LayerSelectMaterial::create(const std::vector<uint64_t>& candidates, uint64_t selectedUid,
                                                       uint16_t kind)
{
    auto* picker = new JN_LayerSelectMaterial();
    if (!picker->initWithContainer(candidates, selectedUid, kind)) {
        picker->release();
        return nullptr;
    }
    picker->autorelease();
    return picker;
}

JN_LayerSelectMaterial::JN_LayerSelectMaterial() = default;

JN_LayerSelectMaterial::~JN_LayerSelectMaterial()
{
    releaseMember(m_pTitle);
    releaseMember(m_pNodeList);
    releaseMember(m_pNodeSelected);
}

bool JN_LayerSelectMaterial::initWithContainer(const std::vector<uint64_t>& candidates, uint64_t selectedUid,
                                               uint16_t kind)
{
    // The data pointer of an empty vector may be null, which init allows for by testing both count
    // and pointer.
    return init(candidates.data(), static_cast<uint32_t>(candidates.size()), selectedUid, kind);
}

bool JN_LayerSelectMaterial::init(const uint64_t* uids, uint32_t count, uint64_t selectedUid, uint16_t kind)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(m_layout.c_str());
    if (root == nullptr) return false;
    // Added ahead of root so that it lies beneath the layout: children of equal z order are drawn
    // in the order they were added.
    addChild(NSGameHelper::createDisableTouchLayer12());
    composetouch::raiseAboveShield(root);
    addChild(root);
    m_nSelectedUid = selectedUid;
    m_nKind = kind;
    // Without candidates m_pTable stays null and the list area keeps its place; onResetWnd then
    // draws just the held cell.
    if (count > 0 && uids != nullptr) {
        // This cell is built only to be measured. It joins no parent, so the autorelease pool
        // frees it; if it cannot be built, getUintSize reads the size from the layout instead.
        JN_NodeSelect* first = JN_NodeSelect::create(kind, uids[0], false);
        m_cellSize = first ? first->getNodeSize() : JN_NodeSelect::getUintSize(kind);
        m_candidates.assign(uids, uids + count);
        if (m_pNodeList) {
            m_pNodeList->removeAllChildrenWithCleanup(true);
            NSGameHelper::adjustScrollNode(m_pNodeList);
        }
        // Comes before attach, so that the table is given the list area in its final size.
        check2UpList();
        m_pTable = materialtable::attach(this, m_pNodeList);
    }
    onResetWnd();
    return true;
}

void JN_LayerSelectMaterial::check2UpList()
{
    // Each run moves and grows the list area again, so one call per layout is enough. With a held
    // area 120 high, a list at y 200 and 500 high ends at y 320 and 620 high; if it is anchored at
    // its top, the lower edge stays put and the upper one rises by 120.
    if (m_nSelectedUid != 0 || m_pNodeSelected == nullptr || m_pNodeList == nullptr) return;
    const float height = m_pNodeSelected->getContentSize().height;
    m_pNodeSelected->setVisible(false);
    m_pNodeList->setPositionY(m_pNodeList->getPositionY() + height);
    const engine::CCSize size = m_pNodeList->getContentSize();
    m_pNodeList->setContentSize(engine::CCSize(size.width, size.height + height));
}

void JN_LayerSelectMaterial::onResetWnd()
{
    if (m_pNodeSelected) {
        // Emptied first, so a repeated refresh does not stack held cells; a uid of 0 means that
        // the slot holds nothing.
        m_pNodeSelected->removeAllChildrenWithCleanup(true);
        if (m_nSelectedUid != 0) {
            if (JN_NodeSelect* held = JN_NodeSelect::create(m_nKind, m_nSelectedUid, false)) {
                const engine::CCSize area = m_pNodeSelected->getContentSize();
                held->setPosition(engine::CCPoint(area.width / 2, area.height / 2));
                if (engine::extension::CCControlButton* button = held->getButton()) {
                    NSGameHelper::setControlButtonTitleAllState(button, kPlacedTitle);
                    // The held material is for show, so its button must not report a pick.
                    button->setEnabled(false);
                }
                m_pNodeSelected->addChild(held);
            }
        }
    }
    if (m_pTable && !m_candidates.empty()) m_pTable->reloadData();
}

void JN_LayerSelectMaterial::setTitle(const char* text)
{
    if (m_pTitle) m_pTitle->setString(text ? text : "");
}

unsigned int JN_LayerSelectMaterial::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_candidates.size());
}

engine::extension::CCTableViewCell* JN_LayerSelectMaterial::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                             unsigned int index)
{
    const float width = m_pNodeList ? m_pNodeList->getContentSize().width : m_cellSize.width;
    // An index past the end is passed on as uid 0 rather than read beyond the vector.
    return materialtable::cellFor(table, m_nKind, index < m_candidates.size() ? m_candidates[index] : 0, width,
                                  m_cellSize.height);
}

void JN_LayerSelectMaterial::onNodeSelected(uint64_t uid, uint16_t kind)
{
    // Without a delegate the picker stays open. m_bClosing drops a second tap that comes before
    // the deferred close, so the delegate hears of one pick only.
    if (m_pDelegate == nullptr || m_bClosing) return;
    m_pDelegate->onNodeSelected(uid, kind);
    closeSoon();
}

void JN_LayerSelectMaterial::closeSoon()
{
    m_bClosing = true;
    // The call comes from inside the tapped cell's report(), and popping the layer at once could
    // free that cell while its code still runs. The action manager makes the call on a later
    // update instead.
    runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&JN_LayerSelectMaterial::close)));
}

void JN_LayerSelectMaterial::close() { popLayer(false); }

void JN_LayerSelectMaterial::onCloseClick(engine::CCObject*) { popLayer(false); }

bool JN_LayerSelectMaterial::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The strings must match the names in the layout; the title label goes by "chapterText" there.
    return bindMember(name, "chapterText", node, m_pTitle) || bindMember(name, "node_list", node, m_pNodeList) ||
           bindMember(name, "node_selected", node, m_pNodeSelected);
}

engine::CallFuncOSelector JN_LayerSelectMaterial::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerSelectMaterial::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_LayerSelectMaterial::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
