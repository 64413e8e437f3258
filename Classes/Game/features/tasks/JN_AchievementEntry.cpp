/*
 * Draws the count of achievements ready to hand in on the entrance. The base draws first and the
 * badge then overrides its flags, so the order in onResetWnd matters. A missing task interface
 * counts as zero ready.
 */
#include "features/tasks/JN_AchievementEntry.h"

#include <string>

#include "label_nodes/CCLabelTTF.h"
#include "features/tasks/JN_AchievementInterface.h"
#include "features/tasks/JN_TaskSystemInterface.h"

bool JN_AchievementEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_AchievementInterface*>(source)) return false;
    return JN_NodeHoverEntry::setDataSource(source);
}

void JN_AchievementEntry::onResetWnd()
{
    JN_NodeHoverEntry::onResetWnd();
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    const int ready = tasks ? tasks->getAchievementCompleteCount() : 0;
    if (ready > 0) {
        if (getNodeFlag2()) getNodeFlag2()->setVisible(true);
        if (getNodeEvent()) getNodeEvent()->setVisible(false);
        if (getTxtFlag2()) getTxtFlag2()->setString(std::to_string(ready).c_str());
    } else {
        // With nothing to hand in, both flags and the event mark are hidden, whatever the base has
        // shown.
        if (getNodeFlag1()) getNodeFlag1()->setVisible(false);
        if (getNodeFlag2()) getNodeFlag2()->setVisible(false);
        if (getNodeEvent()) getNodeEvent()->setVisible(false);
    }
}
