/*
 * Specialises the general selection list for choosing a guardian. create passes the candidates,
 * the current uid and the general cell kind to the base class, which holds them for onResetWnd and
 * tableCellAtIndex to draw from. Rows follow the order of the vector passed in, so a caller who
 * wants the highest stars on top takes it from choosableGenerals. The two selection callbacks
 * forward the uid to the main window before the list closes, and do nothing once m_bClosing is
 * set.
 */
#include "features/home/JN_LayerHomelandPetList.h"

#include <algorithm>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/detail/Ancestor.h"
#include "model/player/QD_GerManager.h"
#include "features/compose/JN_NodeSelect.h"
#include "ui/widgets/detail/ShieldedTouches.h"

JN_LayerHomelandPetList* JN_LayerHomelandPetList::create(const std::vector<uint64_t>& uids, uint64_t currentUid)
{
    // The new list is owned here until autorelease; on a failed init it is released at once and
    // the caller gets null.
    auto* list = new JN_LayerHomelandPetList();
    if (!list->initWithContainer(uids, currentUid, JN_NodeSelect::kGeneral)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

std::vector<uint64_t> JN_LayerHomelandPetList::choosableGenerals()
{
    std::vector<uint64_t> uids;
    NSGameHelper::getAllValideMonstersUidFromGerManager(uids);
    const QD_GerManager* generals = QD_GerManager::getInstance();
    // Pairs each uid with its star, so the star is looked up once per general and not again in
    // each comparison.
    std::vector<std::pair<uint8_t, uint64_t>> starred;
    starred.reserve(uids.size());
    for (uint64_t uid : uids) starred.emplace_back(generals->getGerTemplateStarByUID(uid), uid);
    // Must stay a stable sort to keep equal stars in their order: A with 3, B with 5 and C with 3
    // become B, A, C.
    std::stable_sort(starred.begin(), starred.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < starred.size(); ++i) uids[i] = starred[i].second;
    return uids;
}

// Set in the constructor so that the layout path is in place before create calls
// initWithContainer.
JN_LayerHomelandPetList::JN_LayerHomelandPetList() { m_layout = kPetListLayout; }

void JN_LayerHomelandPetList::onResetWnd()
{
    if (m_pNodeSelected) {
        m_pNodeSelected->removeAllChildrenWithCleanup(true);
        // A uid of 0 means that no guardian is set: the area has just been emptied and stays
        // empty.
        if (m_nSelectedUid != 0) {
            if (JN_NodeSelect* current = JN_NodeSelect::create(JN_NodeSelect::kGeneral, m_nSelectedUid, false)) {
                current->setIsInputed(true);
                if (engine::extension::CCControlButton* button = current->getButton()) {
                    // The current guardian's button is enabled explicitly, because here it serves
                    // to take the guardian out.
                    button->setEnabled(true);
                    NSGameHelper::setControlButtonTitleAllState(button, kTakeOutTitle);
                }
                const engine::CCSize area = m_pNodeSelected->getContentSize();
                current->setPosition(engine::CCPoint(area.width / 2, area.height / 2));
                composetouch::raiseAboveShield(current);
                m_pNodeSelected->addChild(current);
            }
        }
    }
    if (m_pTable && !m_candidates.empty()) m_pTable->reloadData();
}

engine::extension::CCTableViewCell* JN_LayerHomelandPetList::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                              unsigned int index)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        // Removes the general of the row this cell showed before.
        cell->removeAllChildrenWithCleanup(true);
    } else {
        cell = new engine::extension::CCTableViewCell();
        cell->autorelease();
    }
    // A row past the candidates gets an empty cell, which keeps the access below in range.
    if (index >= m_candidates.size()) return cell;
    if (JN_NodeSelect* node = JN_NodeSelect::create(JN_NodeSelect::kGeneral, m_candidates[index], index == 0)) {
        // Centres the node across the list's own width; the cell width stands in when the layout
        // has no list node.
        const float width = m_pNodeList ? m_pNodeList->getContentSize().width : m_cellSize.width;
        node->setPosition(engine::CCPoint(width / 2, node->getNodeSize().height / 2));
        composetouch::raiseAboveShield(node);
        cell->addChild(node);
    }
    return cell;
}

void JN_LayerHomelandPetList::onNodeSelected(uint64_t uid, uint16_t kind)
{
    // Other cell kinds are ignored, and so is a further tap while the list is closing.
    if (kind != JN_NodeSelect::kGeneral || m_bClosing) return;
    auto* main = homewindow::nearestAncestor<JN_LayerHomeLandMain>(this);
    if (main == nullptr) return;
    // The main window is told first, while the list is still in its tree; closing comes after.
    main->onSelectedMonster(uid);
    closeSoon();
}

void JN_LayerHomelandPetList::onInputedNodeSelected(uint64_t uid, uint16_t kind)
{
    if (kind != JN_NodeSelect::kGeneral || m_bClosing) return;
    auto* main = homewindow::nearestAncestor<JN_LayerHomeLandMain>(this);
    if (main == nullptr) return;
    main->onCancelSelectedMonster(uid);
    closeSoon();
}
