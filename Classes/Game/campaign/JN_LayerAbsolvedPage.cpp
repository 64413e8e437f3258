/*
 * Keeps a page's campaign interface, type and page id, each accepted through a setter that reports
 * failure. The chapter, difficulty and page-turning handlers do nothing, and binding of layout
 * members is left to the layer window.
 */
#include "campaign/JN_LayerAbsolvedPage.h"

#include "campaign/JN_AbsolvedInterface.h"

JN_LayerAbsolvedPage::~JN_LayerAbsolvedPage() = default;

bool JN_LayerAbsolvedPage::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    auto* function = dynamic_cast<JN_AbsolvedInterface*>(source);
    // A null source or one of another type is refused, and the interface set earlier stays in
    // place.
    if (!function) return false;
    m_pInterface = function;
    return true;
}
bool JN_LayerAbsolvedPage::init() { return QD_LayerWindow::init(); }
bool JN_LayerAbsolvedPage::setData(int type, int pageId)
{
    // Types 1, 2 and 3 pass. With 0 or 4 the call returns false before either field is written, so
    // type and page id keep matching each other. The page id itself is not checked.
    if (type < 1 || type > 3) return false;
    m_nType = type;
    m_nPageId = pageId;
    return true;
}
void JN_LayerAbsolvedPage::initChapterInterface() {}
void JN_LayerAbsolvedPage::resetChapters() {}
void JN_LayerAbsolvedPage::onResetWnd() {}
void JN_LayerAbsolvedPage::onNormalClicked(engine::CCObject*) {}
void JN_LayerAbsolvedPage::onHardClicked(engine::CCObject*) {}
void JN_LayerAbsolvedPage::onGodClicked(engine::CCObject*) {}
void JN_LayerAbsolvedPage::selectChapterDiffcuty(int) {}
void JN_LayerAbsolvedPage::onTurnleftClicked(engine::CCObject*, unsigned int) {}
void JN_LayerAbsolvedPage::onTurnRightClicked(engine::CCObject*, unsigned int) {}
void JN_LayerAbsolvedPage::onFlipLeft() {}
void JN_LayerAbsolvedPage::onFlipRight() {}
void JN_LayerAbsolvedPage::removeCurrentPageResource() {}
bool JN_LayerAbsolvedPage::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
engine::CallFuncOSelector JN_LayerAbsolvedPage::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    // Null means that this class offers no handler for a menu item in the layout.
    return nullptr;
}
engine::ControlSelector JN_LayerAbsolvedPage::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
