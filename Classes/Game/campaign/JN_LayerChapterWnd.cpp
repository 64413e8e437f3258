/*
 * Sets the chapter window up as a layer window and gives neutral answers for everything else:
 * lookups return null, dungeon and reward setup report false, and the click and message handlers
 * do nothing. The table reports no rows, which agrees with its having no cells to give.
 */
#include "campaign/JN_LayerChapterWnd.h"

JN_LayerChapterWnd::JN_LayerChapterWnd() = default;
JN_LayerChapterWnd::~JN_LayerChapterWnd() = default;

// Only tests for null; the source is not kept.
bool JN_LayerChapterWnd::setDataSource(NSGameFunction::CCFunctionDataSource* source) { return source != nullptr; }
bool JN_LayerChapterWnd::init() { return QD_LayerWindow::init(); }
void JN_LayerChapterWnd::initConfigure() {}
// Returns false without reading either argument, so a caller must not count on dungeon data being
// set.
bool JN_LayerChapterWnd::initDungeonData(QD_DungeonData*, QD_XmlNode*) { return false; }
void JN_LayerChapterWnd::updateDungeonData(QD_DungeonData*) {}
// Null whatever the id, as with queryDungeonDataById() below, so callers have to test the result.
JN_DungeonInfo* JN_LayerChapterWnd::getDungeonInfoById(uint16_t) const { return nullptr; }
QD_DungeonData* JN_LayerChapterWnd::queryDungeonDataById(uint16_t) const { return nullptr; }
bool JN_LayerChapterWnd::hasPassed() const { return false; }
engine::CCSize JN_LayerChapterWnd::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }
engine::extension::CCTableViewCell* JN_LayerChapterWnd::tableCellAtIndex(engine::extension::CCTableView*, unsigned int)
{
    // Acceptable only while numberOfCellsInTableView() returns 0: for a reported row the table
    // view would ask for a cell here and use the null.
    return nullptr;
}
// Raise this only together with a tableCellAtIndex() that returns real cells.
unsigned int JN_LayerChapterWnd::numberOfCellsInTableView(engine::extension::CCTableView*) { return 0; }
void JN_LayerChapterWnd::onEnter() { JN_FunctionMainWnd::onEnter(); }
void JN_LayerChapterWnd::onResetWnd() {}
bool JN_LayerChapterWnd::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
engine::CallFuncOSelector JN_LayerChapterWnd::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
void JN_LayerChapterWnd::checkLevelUp() {}
void JN_LayerChapterWnd::goMessageShow(engine::CCObject*) {}
void JN_LayerChapterWnd::onCloseClicked(engine::CCObject*) {}
void JN_LayerChapterWnd::onBattleClicked(engine::CCObject*) {}
// No story player is made for a plot, in line with tryCreateStoryPlayer() returning null.
int JN_LayerChapterWnd::playPlot(int, int) { return 0; }
JN_LayerStoryPlayer* JN_LayerChapterWnd::tryCreateStoryPlayer(int, int) { return nullptr; }
void JN_LayerChapterWnd::requestBattle(engine::CCObject*) {}
void JN_LayerChapterWnd::onSweepClicked(engine::CCObject*) {}
void JN_LayerChapterWnd::onGetRewardClicked(engine::CCObject*) {}
void JN_LayerChapterWnd::cs_battle_perfect_reward() {}
void JN_LayerChapterWnd::onNextClick(engine::CCObject*) {}
void JN_LayerChapterWnd::showReward() {}
void JN_LayerChapterWnd::onMsgDeliver(int, SerBuffer*) {}
void JN_LayerChapterWnd::sc_battle_challenge(SerBuffer*) {}
void JN_LayerChapterWnd::sc_battlt_perfect_reward(SerBuffer*) {}
void JN_LayerChapterWnd::sc_battle_dungeon_raids(SerBuffer*) {}
// Returns false and leaves the buffer unread, so its read position does not move.
bool JN_LayerChapterWnd::onSetReward(p_reward*, SerBuffer*) { return false; }
void JN_LayerChapterWnd::takeSnapshot() {}
void JN_LayerChapterWnd::scrollToNextDungeon() {}
