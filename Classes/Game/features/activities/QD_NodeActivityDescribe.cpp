/*
 * Loads a small layout and writes a description and a time text into its labels. The setters do
 * nothing for a null text or an unbound label, so they have an effect only after init() has loaded
 * the layout.
 */
#include "features/activities/QD_NodeActivityDescribe.h"

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

QD_NodeActivityDescribe* QD_NodeActivityDescribe::create() { return createWithInit<QD_NodeActivityDescribe>(); }

QD_NodeActivityDescribe::~QD_NodeActivityDescribe()
{
    releaseMember(m_pTimeCount);
    releaseMember(m_pDiscription);
    releaseMember(size);
}

bool QD_NodeActivityDescribe::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

void QD_NodeActivityDescribe::setDiscribe(const char* text)
{
    if (m_pDiscription && text) m_pDiscription->setString(text);
}

void QD_NodeActivityDescribe::setTimeLeft(const char* text)
{
    if (m_pTimeCount && text) m_pTimeCount->setString(text);
}

engine::CCSize QD_NodeActivityDescribe::getNodeSize() const
{
    // The size comes from the bound node, not from this layer, whose own content size init() does
    // not set; 576 by 146 stands in when that node is missing.
    return size ? size->getContentSize() : engine::CCSize(576, 146);
}

bool QD_NodeActivityDescribe::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (target != this) return false;
    // The base class is asked last, for names that match none of these three.
    return bindMember(name, "m_pTimeCount", node, m_pTimeCount) ||
           bindMember(name, "m_pDiscription", node, m_pDiscription) || bindMember(name, "size", node, size) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
