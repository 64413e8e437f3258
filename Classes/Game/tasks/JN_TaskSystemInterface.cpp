/*
 * Holds one reference to the achievement queue from construction to destruction, and starts the
 * display by popping its front.
 */
#include "tasks/JN_TaskSystemInterface.h"

#include "frame/JN_GlobelAchievementMsgQueue.h"

JN_TaskSystemInterface::JN_TaskSystemInterface() : m_pAchievements(new JN_GlobelAchievementMsgQueue()) {}

JN_TaskSystemInterface::~JN_TaskSystemInterface() { m_pAchievements->release(); }

void JN_TaskSystemInterface::playAchievementMsg()
{
    // Popping is skipped on an empty queue.
    if (m_pAchievements->msgCount() > 0) m_pAchievements->popFront();
}
