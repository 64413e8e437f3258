/*
 * Makes the campaign interface's command entrance and leaves its behaviour to the base entrance;
 * delivered messages are ignored here.
 */
#include "campaign/JN_AbsolvedEntranceWnd.h"

#include "campaign/JN_AbsolvedInterface.h"

JN_AbsolvedEntranceWnd* JN_AbsolvedEntranceWnd::create(JN_AbsolvedInterface* function)
{
    auto* entrance = new JN_AbsolvedEntranceWnd();
    // The source is set before init() runs; if it is refused, init() is skipped and the result is
    // null.
    if (!entrance->setDataSource(function) || !entrance->init()) {
        entrance->release();
        return nullptr;
    }
    entrance->autorelease();
    return entrance;
}
JN_AbsolvedEntranceWnd::JN_AbsolvedEntranceWnd() = default;
JN_AbsolvedEntranceWnd::~JN_AbsolvedEntranceWnd() = default;
bool JN_AbsolvedEntranceWnd::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // The cast also yields null for a null source, so that is refused too, before the base class
    // sees it.
    if (!dynamic_cast<JN_AbsolvedInterface*>(source)) return false;
    return JN_NodeCommandEntrance::setDataSource(source);
}
void JN_AbsolvedEntranceWnd::onResetWnd() { JN_NodeCommandEntrance::onResetWnd(); }
void JN_AbsolvedEntranceWnd::onMsgDeliver(int, SerBuffer*) {}
