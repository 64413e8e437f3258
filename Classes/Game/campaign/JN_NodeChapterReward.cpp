/*
 * Makes a reward box bound to a chapter interface; updating its status and claiming the reward do
 * nothing here. The box from create() is autoreleased, so a caller that wants to keep it must
 * retain it or add it to a parent.
 */
#include "campaign/JN_NodeChapterReward.h"

JN_NodeChapterReward::RewardStruct::~RewardStruct() = default;

JN_NodeChapterReward* JN_NodeChapterReward::create(JN_ChapterInterface* chapter)
{
    auto* box = new JN_NodeChapterReward();
    if (!box->init(chapter)) {
        // Drops the reference that came from new, which destroys the half-made box.
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}
JN_NodeChapterReward::~JN_NodeChapterReward() = default;
bool JN_NodeChapterReward::init(JN_ChapterInterface* chapter)
{
    // Stored without a test, so a null chapter does not by itself make init() fail.
    m_pInterface = chapter;
    return QD_LayerWindow::init();
}
void JN_NodeChapterReward::onResetWnd() {}
void JN_NodeChapterReward::updateStatus() {}
void JN_NodeChapterReward::getReward(engine::CCObject*, unsigned int) {}
bool JN_NodeChapterReward::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
engine::ControlSelector JN_NodeChapterReward::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
