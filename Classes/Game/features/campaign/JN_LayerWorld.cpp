/*
 * Builds a vertical table of function entrances out of a list of types filtered by the role's
 * level. The layout load in init hands over the container through the member callback, ready4Data
 * then fills m_functions, and only after that is the table created, since its data source methods
 * read that list. Table indices run from the bottom up while m_functions runs from the top down,
 * so the code converts between the two. The scroll offset sits in a file-level variable that
 * outlives the window: onExit stores it, and onEnter applies it unless a tutorial step has already
 * chosen the position.
 */
#include "features/campaign/JN_LayerWorld.h"

#include <algorithm>
#include <cstring>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/nav/JN_NodeBannerEntry.h"
#include "model/player/QD_RoleData.h"

namespace {
constexpr const char* kWorldLayout = "ccbfiles/gui_main_boss.ccbi";
/// Below this the saved offset is a real position (it starts far above).
constexpr float kNoSavedOffset = 9000.0f;
// Shared by successive windows. Offsets that onEnter accepts are zero or negative, so 10000 can't
// be mistaken for a stored one.
float g_savedOffset = 10000.0f;
}  // namespace

const engine::CCSize JN_LayerWorld::kCellSize(600, 120);

JN_LayerWorld* JN_LayerWorld::create() { return createWithInit<JN_LayerWorld>(); }

void JN_LayerWorld::resetSavedOffset() { g_savedOffset = 10000.0f; }

JN_LayerWorld::~JN_LayerWorld()
{
    releaseMember(m_pContainer);
    releaseMember(m_pAnchor);
    if (m_pTable) m_pTable->release();
}

bool JN_LayerWorld::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kWorldLayout);
    // The container is bound while loadResource runs, so a layout without it fails here, before
    // the table needs its size.
    if (!root || !m_pContainer) return false;
    addChild(root);
    NSGameHelper::adjustScrollNode(m_pContainer);
    ready4Data();
    m_pTable = engine::extension::CCTableView::create(this, m_pContainer->getContentSize());
    if (!m_pTable) return false;
    // create returns an autoreleased table; this reference is the one the destructor gives back,
    // apart from the one the container takes.
    m_pTable->retain();
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pContainer->addChild(m_pTable);
    m_pTable->reloadData();
    // Bottom-up rows: this offset shows the top of the list.
    m_pTable->setContentOffset(
        engine::CCPoint(0, m_pContainer->getContentSize().height - m_pTable->getContainer()->getContentSize().height));
    // Runs after reloadData because it needs the list's full height and a built row to put the
    // anchor on.
    if (const int type = QD_TutorialManager::getInstance()->getFunID()) bindTutorialPostion(type);
    return true;
}

// Clearing first keeps a second call from listing the types twice. The cell size must be settled
// before the table asks for it.
void JN_LayerWorld::ready4Data()
{
    m_cellSize = JN_NodeBannerEntry::getUnitSize();
    if (m_cellSize.width <= 0 || m_cellSize.height <= 0) m_cellSize = kCellSize;
    m_functions.clear();
    for (int type : kListedTypes) pushValidateType(type);
}

void JN_LayerWorld::pushValidateType(int type)
{
    // The unlock level itself counts: with a limit of 20, a role at level 20 gets the row and one
    // at 19 does not.
    if (QD_RoleData::getInstance()->getLevel() >= JN_FunctionConfigure::getInstance()->getFunctionLimitLevel(type))
        m_functions.push_back(type);
}

// Offset 0 shows the bottom of the list, and viewHeight - listHeight shows its top. With seven
// rows of 120 in a view of 600 the top is -240. Row k = 1 gives 120 - 240 = -120, which puts it at
// the upper edge. Row k = 6 would give 480, past the end, and since 7 * 120 is more than 600 it is
// clamped to 0. Row k = 3 would give 120, but 4 * 120 fits in the view, so the list stays at its
// top, where that row is visible.
bool JN_LayerWorld::bindTutorialPostion(int type)
{
    const auto found = std::find(m_functions.begin(), m_functions.end(), type);
    if (found == m_functions.end() || !m_pTable || !m_pContainer) return false;
    const float k = static_cast<float>(found - m_functions.begin());
    const float viewHeight = m_pContainer->getContentSize().height;
    const float listHeight = m_pTable->getContainer()->getContentSize().height;
    float offset = k * m_cellSize.height + (viewHeight - listHeight);
    if (offset > 0) offset = (k + 1) * m_cellSize.height > viewHeight ? 0 : viewHeight - listHeight;
    m_pTable->setContentOffset(engine::CCPoint(0, offset), false);
    // Rows carry their type as tag, set in tableCellAtIndex. The scroll comes first because the
    // table builds cells only for the part in view.
    engine::CCNode* cell = m_pTable->getContainer()->getChildByTag(type);
    if (!cell) return false;
    if (m_pAnchor) {
        // The anchor node hangs under another parent than the cell, so the centre goes through
        // world space into that parent's space.
        const engine::CCPoint centre(cell->getPositionX() + m_cellSize.width / 2,
                                     cell->getPositionY() + m_cellSize.height / 2);
        const engine::CCPoint world = cell->getParent()->convertToWorldSpace(centre);
        engine::CCNode* parent = m_pAnchor->getParent();
        m_pAnchor->setPosition(parent ? parent->convertToNodeSpace(world) : world);
    }
    return true;
}

void JN_LayerWorld::onEnter()
{
    QD_LayerWindow::onEnter();
    if (!m_pTable || QD_TutorialManager::getInstance()->getFunID() != 0 || g_savedOffset >= kNoSavedOffset) return;
    // The list may have grown or shrunk since the offset was kept (rows unlock
    // with the level): an offset outside this list's range would show no row,
    // so the list then stays at its top.
    if (g_savedOffset >= m_pTable->minContainerOffset().y && g_savedOffset <= 0)
        m_pTable->setContentOffset(engine::CCPoint(0, g_savedOffset));
}

void JN_LayerWorld::onExit()
{
    // The offset is stored on each exit, including one that a tutorial step set.
    QD_LayerWindow::onExit();
    if (m_pTable) g_savedOffset = m_pTable->getContentOffset().y;
}

void JN_LayerWorld::onResetWnd()
{
    if (m_pTable) NSGameHelper::reloadDataWithNoMove(m_pTable);
}

bool JN_LayerWorld::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    if (bindMember(name, "m_pContainer", node, m_pContainer)) return true;
    if (name && std::strcmp(name, "tutorial") == 0) {
        // Kept here to be moved, and offered to the base as an anchor.
        bindMember(name, "tutorial", node, m_pAnchor);
        QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
        return true;
    }
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerWorld::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerWorld::onCloseClick);
    return nullptr;
}

void JN_LayerWorld::onCloseClick(engine::CCObject* sender) { JN_FunctionManager::getInstance()->goFunction(301, sender); }

engine::CCSize JN_LayerWorld::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int JN_LayerWorld::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_functions.size());
}

engine::extension::CCTableViewCell* JN_LayerWorld::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                    unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    // A reused cell still holds the entrance of the row it showed before, so it is emptied first.
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::extension::CCTableViewCell::create();
    // Turns the bottom-up index into the top-down list: with seven types, index 0 is
    // m_functions[6], the bottom row, and index 6 is m_functions[0], the top one. An index past
    // the list gives type 0 and an empty cell.
    const int type = idx < m_functions.size() ? m_functions[m_functions.size() - 1 - idx] : 0;
    cell->setTag(type);
    NSGameFunction::CCFunctionInterface* function = nullptr;
    if (type && JN_FunctionManager::getInstance()->queryFunctionByType(type, &function)) {
        if (QD_LayerWindow* entrance = function->createEntryDialog()) {
            // Layers ignore their anchor point when positioned; switching that off lets the
            // position below mean the entrance's centre.
            entrance->ignoreAnchorPointForPosition(false);
            entrance->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
            entrance->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
            cell->addChild(entrance);
        }
    }
    return cell;
}
