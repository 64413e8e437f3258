/*
 * Shows a suit's name in the colour of its star. The label is bound while init reads the layout;
 * setName then stores the text, colours the label and calls onResetWnd, which writes the stored
 * text into it.
 */
#include "features/player/JN_NodeSuitName.h"

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"

JN_NodeSuitName* JN_NodeSuitName::create() { return createWithInit<JN_NodeSuitName>(); }

JN_NodeSuitName::~JN_NodeSuitName()
{
    releaseMember(m_pNodeSize);
    releaseMember(m_pSuitName);
}

bool JN_NodeSuitName::init()
{
    if (!QD_LayerWindow::init()) return false;
    // A row is never sized itself: its size is its "m_pNodeSize".
    setContentSize(engine::CCSize());
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    return true;
}

void JN_NodeSuitName::setName(const char* name, uint8_t star)
{
    if (name == nullptr) return;
    // The text is copied into the row, so a later onResetWnd can write it again without the
    // caller's string. The star is not kept; the colour is set just here.
    m_name = name;
    if (m_pSuitName) NSGameHelper::setColorByStar(m_pSuitName, star);
    onResetWnd();
}

void JN_NodeSuitName::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (m_pSuitName) m_pSuitName->setString(m_name.c_str());
}

engine::CCSize JN_NodeSuitName::getNodeSize() const
{
    // Gives a zero size when the layout bound no such node.
    return m_pNodeSize ? m_pNodeSize->getContentSize() : engine::CCSize();
}

bool JN_NodeSuitName::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || name == nullptr) return false;
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) || bindMember(name, "m_pSuitName", node, m_pSuitName);
}
