/*
 * Makes a panel for one chapter id and answers the layout's lookups with false or null, so no
 * member or handler is bound here. init keeps the id and returns false, so create drops its
 * reference and hands null to the caller.
 */
#include "campaign/QD_NodeFastCollect.h"

QD_NodeFastCollect* QD_NodeFastCollect::create(int chapterId)
{
    auto* panel = new QD_NodeFastCollect();
    if (!panel->init(chapterId)) {
        // The new panel holds one reference from its construction; releasing it, in place of
        // autorelease, gives it up at once.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

QD_NodeFastCollect::QD_NodeFastCollect() = default;
QD_NodeFastCollect::~QD_NodeFastCollect() = default;

bool QD_NodeFastCollect::init(int chapterId)
{
    // The id is stored without a range check.
    m_nChapterID = chapterId;
    return false;
}

bool QD_NodeFastCollect::onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) { return false; }
engine::CallFuncOSelector QD_NodeFastCollect::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
engine::ControlSelector QD_NodeFastCollect::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
void QD_NodeFastCollect::tickCollect(float) {}
void QD_NodeFastCollect::gameBack(engine::CCObject*, unsigned int) {}
void QD_NodeFastCollect::onUserType1Click(engine::CCObject*, unsigned int) {}
void QD_NodeFastCollect::onUserType2Click(engine::CCObject*, unsigned int) {}
void QD_NodeFastCollect::onUserType3Click(engine::CCObject*, unsigned int) {}
void QD_NodeFastCollect::onGiveupClick(engine::CCObject*, unsigned int) {}
void QD_NodeFastCollect::onGiveUpGo(engine::CCObject*) {}
void QD_NodeFastCollect::cs_explore_collect(int) {}
void QD_NodeFastCollect::cs_explore_force_collect(int, uint8_t) {}
void QD_NodeFastCollect::onServerMsgRecv(engine::CCNode*, void*) {}
// This getter and the two after it return null for any index, so a caller must test the result
// before using it.
engine::CCLabelTTF* QD_NodeFastCollect::getCostLabel(int) const { return nullptr; }
engine::CCLabelTTF* QD_NodeFastCollect::getOwnLabel(int) const { return nullptr; }
engine::CCNode* QD_NodeFastCollect::getItemNode(int) const { return nullptr; }
