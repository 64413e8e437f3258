/*
 * Ties a command-list entrance to a feature interface and binds one caption label on top of what
 * its base binds. The source is checked before the layout is read, so a refused source costs no
 * layout work.
 */
#include "ui/nav/JN_NodeCommandEntrance.h"

#include "label_nodes/CCLabelTTF.h"
#include "ui/frame/MemberBinding.h"
#include "ui/nav/CCFunctionInterface.h"

JN_NodeCommandEntrance* JN_NodeCommandEntrance::create(NSGameFunction::CCFunctionInterface* function)
{
    auto* entrance = new JN_NodeCommandEntrance();
    if (!entrance->setDataSource(function) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    return entrance;
}

bool JN_NodeCommandEntrance::init() { return initWithLayout(kCommandLayout); }

bool JN_NodeCommandEntrance::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A dynamic_cast of null gives null, so a null source is refused here too, with the earlier
    // source left in place.
    if (!dynamic_cast<NSGameFunction::CCFunctionInterface*>(source)) return false;
    m_pDataSource = source;
    holdDataSource(source);
    return true;
}

JN_NodeCommandEntrance::~JN_NodeCommandEntrance() { releaseMember(m_pFlagCaption2); }

bool JN_NodeCommandEntrance::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    // The own name is tried first; other names go on to the base, which keeps its parts bound.
    if (target == this && name && bindMember(name, "flag_2_caption", node, m_pFlagCaption2)) return true;
    return JN_FunctionEntranceWnd::onAssignCCBMemberVariable(target, name, node);
}

void JN_NodeCommandEntrance::setFlagCaption2(const char* caption)
{
    if (m_pFlagCaption2) m_pFlagCaption2->setString(caption);
}
