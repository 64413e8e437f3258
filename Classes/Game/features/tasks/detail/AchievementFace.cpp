/*
 * Binds a set of layout nodes by name, fills them from a task and its server record, and drops
 * them again. The owner calls bind for each name its layout reports, show once the nodes are
 * there, and release at the end. The struct has no destructor, so without that last call the
 * retained nodes would stay alive.
 */
#include "features/tasks/detail/AchievementFace.h"

#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "model/tasks/JN_TaskData.h"
#include "features/tasks/detail/TaskTexts.h"

bool AchievementFace::bind(const char* name, engine::CCNode* node)
{
    // The chain stops at the first member that takes the name, and a false result lets the caller
    // try names of its own.
    return bindMember(name, "ttf_task_description", node, ttf_task_description) ||
           bindMember(name, "ttf_task_title", node, ttf_task_title) || bindMember(name, "schedule", node, schedule) ||
           bindMember(name, "sprite_TaskFrame", node, sprite_TaskFrame) ||
           bindMember(name, "sprite_TaskHead", node, sprite_TaskHead) ||
           bindMember(name, "node_reaward_start", node, node_reaward_start) ||
           bindMember(name, "sprite_RewardHead", node, sprite_RewardHead) ||
           bindMember(name, "sprite_RewardFrame", node, sprite_RewardFrame);
}

void AchievementFace::release()
{
    releaseMember(ttf_task_description);
    releaseMember(ttf_task_title);
    releaseMember(schedule);
    releaseMember(sprite_TaskFrame);
    releaseMember(sprite_TaskHead);
    releaseMember(node_reaward_start);
    releaseMember(sprite_RewardHead);
    releaseMember(sprite_RewardFrame);
}

void AchievementFace::show(const JN_TaskServerData& record, const JN_TaskData& task, bool progress)
{
    if (ttf_task_title) ttf_task_title->setString(task.getName().c_str());
    if (ttf_task_description) ttf_task_description->setString(task.getDescription().c_str());
    // The text is emptied rather than left alone, so a face shown again for another task does not
    // keep the earlier progress.
    if (schedule) schedule->setString(progress ? tasktext::progress(record, task).c_str() : "");
    task.setAchievmentIcon(sprite_TaskHead);
    tasktext::showFirstReward(task, sprite_RewardHead, node_reaward_start);
}
