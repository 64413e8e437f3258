/*
 * Provides a chapter entry whose only state changed here is its active flag; setting the icon or
 * stars and clicking have no effect.
 */
#include "campaign/JN_NodeChapterEntry.h"

JN_NodeChapterEntry::~JN_NodeChapterEntry() = default;

// Tests the source for null without storing it.
bool JN_NodeChapterEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source) { return source != nullptr; }
bool JN_NodeChapterEntry::init() { return QD_LayerWindow::init(); }
void JN_NodeChapterEntry::onResetWnd() {}
void JN_NodeChapterEntry::setChapterIcon(const char*) {}
void JN_NodeChapterEntry::setStar(int) {}
// Records the flag only; the entry's look is not touched.
void JN_NodeChapterEntry::activate(bool on) { m_bActive = on; }
void JN_NodeChapterEntry::onChapterClicked(engine::CCObject*) {}
bool JN_NodeChapterEntry::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
engine::CallFuncOSelector JN_NodeChapterEntry::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
