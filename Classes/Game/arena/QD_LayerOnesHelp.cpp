/*
 * Shows a help text in a window built from a layout file. Loading the layout binds the detail node
 * through onAssignCCBMemberVariable; init then puts a rich-text box of the same size into that
 * node and fills it. The close button is resolved by name to onCloseClick, which pops the window.
 */
#include "arena/QD_LayerOnesHelp.h"

#include <cstring>

#include "arena/QD_LayerEmperorHelp.h"
#include "frame/LayoutReading.h"
#include "frame/MemberBinding.h"
#include "frame/RichBox.h"

QD_LayerOnesHelp* QD_LayerOnesHelp::create() { return createWithInit<QD_LayerOnesHelp>(); }

QD_LayerOnesHelp::~QD_LayerOnesHelp() { releaseMember(m_pNodeDetail); }

bool QD_LayerOnesHelp::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // A layout without the detail node still gives a usable window, only without text.
    if (!m_pNodeDetail) return true;
    m_pBox = RichBox::create();
    if (!m_pBox) return true;
    m_pNodeDetail->addChild(m_pBox);
    sRbfContent* content = m_pBox->getRbContent();
    // The help windows share one reading of their text files.
    content->text = QD_LayerEmperorHelp::loadDetail(kContent);
    const engine::CCSize size = m_pNodeDetail->getContentSize();
    content->width = size.width;
    content->height = size.height;
    content->scrollable = 1;
    // Comes last, after the text, size and scroll flag it is to work from have been set.
    m_pBox->reparse();
    return true;
}

bool QD_LayerOnesHelp::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance at each name; only what it declines is matched here.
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
