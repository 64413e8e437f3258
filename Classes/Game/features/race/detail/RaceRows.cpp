/*
 * Builds the shared parts of the race's record lists. buildList sets up a window's layout, shield
 * and table once; after that the window's data source can call rowCell for each entry, which picks
 * the row node by the entry's runtime type. Both raise their touch priority above the shield
 * through worldkingshield, since controls left at their default would not get the touch. The
 * heading and title functions are plain lookups without state.
 */
#include "features/race/detail/RaceRows.h"

#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/race/JN_NodeFinalRecordLive.h"
#include "features/race/JN_NodeGroupRecordLive.h"
#include "features/race/JN_NodePerfectRaceRround.h"
#include "features/race/JN_PerfectRaceProtocol.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_CcbAutoMemberWnd.h"
#include "ui/frame/JN_LayerShielding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/widgets/detail/Shield.h"

namespace racerows {

std::string roundHeading(int step)
{
    static const char* const kTitles[9] = {
            "----------2进1-----------",   "----------4进2-----------",  "----------8进4-----------",
            "----------16进8----------",  "----------32进16---------",  "----------64进32---------",
            "---------128进64---------",  "---------256进128---------", "---------512进256---------",
    };
    // Step 1 reads entry 0 and step 9 entry 8; the range check keeps any other step from reading
    // outside the table.
    return step >= 1 && step <= 9 ? kTitles[step - 1] : "";
}

std::string finalMatchTitle(int roundStep)
{
    // Round step r of the final stage is played live at race step 25 - 2r
    // (the quarter-finals, r = 3, at 19).
    const std::string round = roundStep >= 1 && roundStep <= 3 ? getMatchRound(25 - 2 * roundStep) : "";
    // Round step 2 asks for race step 21; an empty round name falls back to the general word, so
    // the title is never just the suffix.
    return (round.empty() ? std::string("比赛") : round) + "战报";
}

JN_RaceRecordDelegate* delegateAbove(engine::CCNode* node)
{
    // The loop ends at the first node without a parent, so the root of the tree is not tested even
    // if it is a delegate.
    for (; node && node->getParent(); node = node->getParent())
        if (auto* delegate = dynamic_cast<JN_RaceRecordDelegate*>(node)) return delegate;
    return nullptr;
}

engine::extension::CCTableViewCell* rowCell(engine::extension::CCTableView* table, engine::CCObject* entry,
                                            float width, float rowHeight)
{
    // A recycled cell still holds the row of its former entry, which must go before the new one is
    // added or both would be drawn.
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell) cell->removeAllChildrenWithCleanup(true);
    else cell = engine::extension::CCTableViewCell::create();
    engine::CCNode* row = nullptr;
    if (auto* record = dynamic_cast<JN_RaceRecord*>(entry)) {
        row = JN_NodeGroupRecordLive::create(record);
    } else if (auto* fight = dynamic_cast<JN_RaceRoundRecord*>(entry)) {
        row = JN_NodeFinalRecordLive::create(fight);
    } else if (auto* text = dynamic_cast<engine::CCString*>(entry)) {
        if (JN_NodePerfectRaceRround* round = JN_NodePerfectRaceRround::create(0)) {
            round->forceSetShowString(text->getCString());
            row = round;
        }
    }
    // An entry of another type, or a row that could not be made, leaves the cell empty but still
    // returns it, so the table gets a cell either way.
    if (row) {
        row->setPosition(engine::CCPoint(width / 2, rowHeight / 2));
        // A row's replay button answers above the window's touch shield.
        worldkingshield::raiseAboveShield(row);
        cell->addChild(row);
    }
    return cell;
}

void raiseList(engine::CCNode* root, engine::extension::CCTableView* table)
{
    worldkingshield::raiseAboveShield(root);
    // A lower number is served first, so one below the shield's priority lets the list scroll
    // while the shield blocks what lies beneath.
    if (table) table->setTouchPriority(JN_LayerShielding::kTouchPriority - 1);
}

bool buildList(QD_LayerWindow* window, engine::extension::CCTableViewDataSource* source, const char* layout,
               const char* rowLayout, engine::CCNode*& container, engine::extension::CCTableView*& table,
               engine::CCSize& rowSize)
{
    engine::CCNode* root = window->loadResource(layout);
    // The container is a reference that loading the layout can fill, so it is tested only after
    // loadResource.
    if (!root || !container) return false;
    // The shield is added before the layout so that it lies under it.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) window->addChild(shield);
    window->addChild(root);
    // The row size is set before the table exists, because the table may ask its data source for
    // sizes while it is being created.
    rowSize = rowSizeOf(rowLayout);
    NSGameHelper::adjustScrollNode(container);
    table = engine::extension::CCTableView::create(source, container->getContentSize());
    if (!table) return false;
    // This reference belongs to the caller, who has to release the table.
    table->retain();
    table->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    container->addChild(table);
    raiseList(root, table);
    return true;
}

engine::CCSize rowSizeOf(const char* layout)
{
    JN_CcbAutoMemberWnd* sizing = JN_CcbAutoMemberWnd::create(layout);
    engine::CCNode* size = sizing ? (*sizing)["cellSize"] : nullptr;
    return size ? size->getContentSize() : engine::CCSize();
}

}  // namespace racerows
