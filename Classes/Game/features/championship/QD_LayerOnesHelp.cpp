/*
 * Shows the championship's rules in a window whose text box hangs in a node bound from the layout,
 * and closes on the one menu selector it resolves.
 */
#include "features/championship/QD_LayerOnesHelp.h"

#include <cstring>

#include "features/emperor/QD_LayerEmperorHelp.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"

QD_LayerOnesHelp* QD_LayerOnesHelp::create() { return createWithInit<QD_LayerOnesHelp>(); }

QD_LayerOnesHelp::~QD_LayerOnesHelp() { releaseMember(m_pNodeDetail); }

bool QD_LayerOnesHelp::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Loading the layout calls onAssignCCBMemberVariable, so m_pNodeDetail is bound before the
    // text box is put into it below.
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The help windows share one reading of their text files.
    m_pBox = QD_LayerEmperorHelp::addDetailBox(m_pNodeDetail, kContent);
    return true;
}

bool QD_LayerOnesHelp::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance at the name; a name it does not take must be addressed
    // to this window.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeDetail", node, m_pNodeDetail);
}

engine::CallFuncOSelector QD_LayerOnesHelp::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesHelp::onCloseClick);
    return nullptr;
}

void QD_LayerOnesHelp::onCloseClick(engine::CCObject*) { popLayer(false); }
