/*
 * Tracks the most recently constructed list for getCurrent and answers the layout and table
 * callbacks with neutral values. The constructor registers the object and the destructor removes
 * it, so the object's lifetime, not its place on screen, decides what getCurrent returns. init
 * stores the mode and returns false, which makes create release the object and return null.
 */
#include "campaign/QD_NodeDowninfo.h"

namespace {
// Not retained, so callers of getCurrent must accept null and must not keep the pointer.
QD_NodeDowninfo* s_current = nullptr;
}

QD_NodeDowninfo* QD_NodeDowninfo::create(QD_ChapterData* chapter, uint8_t mode)
{
    auto* list = new QD_NodeDowninfo();
    if (!list->init(chapter, mode)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_NodeDowninfo* QD_NodeDowninfo::getCurrent() { return s_current; }
QD_NodeDowninfo::QD_NodeDowninfo() { s_current = this; }
QD_NodeDowninfo::~QD_NodeDowninfo()
{
    // If list A is made and then B, destroying A must leave B registered; destroying B sets null
    // and does not bring A back.
    if (s_current == this) s_current = nullptr;
}
bool QD_NodeDowninfo::init(QD_ChapterData*, uint8_t mode)
{
    m_nType = mode;
    return false;
}
void QD_NodeDowninfo::onResetWnd() {}
bool QD_NodeDowninfo::onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) { return false; }
engine::CallFuncOSelector QD_NodeDowninfo::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
engine::ControlSelector QD_NodeDowninfo::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
engine::CCSize QD_NodeDowninfo::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }
engine::extension::CCTableViewCell* QD_NodeDowninfo::tableCellAtIndex(engine::extension::CCTableView*, unsigned int)
{
    return nullptr;
}
unsigned int QD_NodeDowninfo::numberOfCellsInTableView(engine::extension::CCTableView*) { return 0; }
void QD_NodeDowninfo::onGoBattle(QD_DungeonData*) {}
void QD_NodeDowninfo::cs_explore_challenge_encounter(uint16_t) {}
void QD_NodeDowninfo::getReward(engine::CCObject*) {}
void QD_NodeDowninfo::goMessageBox(engine::CCObject*) {}
void QD_NodeDowninfo::showNextChapter(engine::CCObject*) {}
void QD_NodeDowninfo::onDowninfoCloseClick(engine::CCObject*) {}
void QD_NodeDowninfo::onDowninfoCloseControl(engine::CCObject*, unsigned int) {}
void QD_NodeDowninfo::onDowninfoNext(engine::CCObject*, unsigned int) {}
void QD_NodeDowninfo::onServerMsgRecv(engine::CCNode*, void*) {}
