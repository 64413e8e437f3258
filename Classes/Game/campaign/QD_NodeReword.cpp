/*
 * Offers two ways to make a row, create with a type and createGiveUp without one, each with its
 * own init. Both inits return false, so either factory releases its row and returns null.
 */
#include "campaign/QD_NodeReword.h"

QD_NodeReword* QD_NodeReword::create(QD_ChapterData* chapter, uint8_t type)
{
    auto* row = new QD_NodeReword();
    // The type is set before init so that init can depend on it; createGiveUp sets no type and
    // leaves the member at its initial value.
    row->setType(type);
    if (!row->init(chapter)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeReword* QD_NodeReword::createGiveUp(QD_ChapterData* chapter)
{
    auto* row = new QD_NodeReword();
    if (!row->initGiveup(chapter)) {
        // Gives up the reference from new, since this row is not handed to the autorelease pool.
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeReword::QD_NodeReword() = default;
QD_NodeReword::~QD_NodeReword() = default;
bool QD_NodeReword::init(QD_ChapterData*) { return false; }
bool QD_NodeReword::initGiveup(QD_ChapterData*) { return false; }
void QD_NodeReword::onResetWnd() {}
bool QD_NodeReword::onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) { return false; }
engine::CallFuncOSelector QD_NodeReword::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
engine::ControlSelector QD_NodeReword::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
void QD_NodeReword::tickCount(float) {}
void QD_NodeReword::onGetRewardClick(engine::CCObject*, unsigned int) {}
void QD_NodeReword::onGiveUpClick(engine::CCObject*) {}
void QD_NodeReword::onGiveUpGo(engine::CCObject*) {}
void QD_NodeReword::cs_explore_giveup_encounter(uint16_t) {}
void QD_NodeReword::onServerMsgRecv(engine::CCNode*, void*) {}
