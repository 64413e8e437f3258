/*
 * Keeps the home-screen task badge in step with the server. Each listened reply leads to a full
 * redraw, which asks the task interface for the number of finished tasks, and a tap settles an
 * open tutorial step before the normal entrance handling runs.
 */
#include "features/tasks/JN_NodeTaskEntry.h"

#include <cstring>
#include <string>

#include "ui/tutorial/QD_TutorialManager.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "ui/widgets/detail/TaskReplies.h"

namespace {

constexpr uint16_t kRefreshOn[] = {JN_TaskSystemInterface::kInfoReply, JN_TaskSystemInterface::kOperateReply,
                                   JN_TaskSystemInterface::kChangePush};

}  // namespace

JN_NodeTaskEntry::JN_NodeTaskEntry()
{
    taskreplies::listen(this, static_cast<engine::NodeDataSelector>(&JN_NodeTaskEntry::onServerMsgRecv), kRefreshOn);
}

JN_NodeTaskEntry::~JN_NodeTaskEntry()
{
    taskreplies::stopListening(this, kRefreshOn);
}

bool JN_NodeTaskEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Another kind of source leaves this null, and the badge then counts 0.
    m_pTasks = dynamic_cast<JN_TaskSystemInterface*>(source);
    return JN_NodeHoverEntry::setDataSource(source);
}

void JN_NodeTaskEntry::onResetWnd()
{
    // The base draws first so that the badge settings below have the last word on the shared
    // nodes.
    JN_NodeHoverEntry::onResetWnd();
    const int ready = m_pTasks ? m_pTasks->getComplateTaskCount() : 0;
    if (ready > 0) {
        // Flag 2 carries the number, so the event node and flag 1 give way to it. With nothing
        // ready, the event node stays as the base left it.
        if (getNodeEvent()) getNodeEvent()->setVisible(false);
        if (getNodeFlag1()) getNodeFlag1()->setVisible(false);
        if (getNodeFlag2()) getNodeFlag2()->setVisible(true);
        if (getTxtFlag2()) getTxtFlag2()->setString(std::to_string(ready).c_str());
    } else {
        if (getNodeFlag1()) getNodeFlag1()->setVisible(false);
        if (getNodeFlag2()) getNodeFlag2()->setVisible(false);
    }
}

void JN_NodeTaskEntry::onMsgDeliver(int, SerBuffer*) { onResetWnd(); }

engine::CallFuncOSelector JN_NodeTaskEntry::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    // Takes over the base's entrance name; other names go on to the base.
    if (target == this && name && std::strcmp(name, "onEntranceClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_NodeTaskEntry::onTaskEntranceClicked);
    return JN_NodeHoverEntry::onResolveCCBCCMenuItemSelector(target, name);
}

void JN_NodeTaskEntry::onTaskEntranceClicked(engine::CCObject* sender)
{
    // The task interface opens its window with no tutorial step of its own.
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    onEntranceClicked(sender);
}
