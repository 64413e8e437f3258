#pragma once

// What the task, achievement and daily reward tests share: the main-scene
// fixture (fake game server, running scene, reply feeding) with the registry's
// task interface, task tables written into the downloaded folder, and reply
// bodies of the task messages.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Game/features/main/MainSceneKit.h"
#include "Common/SerBuffer.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCFileUtils.h"
#include "model/tasks/JN_TaskConfigure.h"
#include "model/tasks/JN_TaskServerData.h"
#include "features/tasks/JN_TaskSystemInterface.h"

namespace tasktest {

using mainscenetest::Body;
using testsupport::ByteVector;

/// One task record on the wire.
struct Task {
    uint32_t id;
    uint8_t status;
    uint32_t value;
};

inline Body& records(Body& body, const std::vector<Task>& tasks)
{
    body.u16(tasks.size());
    for (const Task& t : tasks) body.u32(t.id).u8(t.status).u32(t.value);
    return body;
}

/// Reply 20104: the main, daily and achievement lists.
inline ByteVector infoBody(const std::vector<Task>& main, const std::vector<Task>& daily,
                           const std::vector<Task>& achievements)
{
    Body body;
    records(body, main);
    records(body, daily);
    records(body, achievements);
    return body.bytes;
}

/// Push 20108: kind, the changed records, the deleted ids.
inline ByteVector changeBody(uint8_t kind, const std::vector<Task>& changed, const std::vector<uint32_t>& deleted)
{
    Body body;
    body.u8(kind);
    records(body, changed);
    body.u16(deleted.size());
    for (uint32_t id : deleted) body.u32(id);
    return body.bytes;
}

/// The ids of a list in its order.
inline std::vector<uint32_t> ids(JN_TaskSystemInterface* tasks, unsigned int kind)
{
    std::vector<uint32_t> out;
    for (unsigned int i = 0; i < tasks->getTaskCountByType(kind); ++i)
        out.push_back(tasks->getTaskServerDataByIndex(kind, i)->getTaskId());
    return out;
}

/// The test table: a main task, a daily task with show type 2 and a
/// change-page function, a daily task with a general reward and no show type,
/// achievements with and without progress text.
inline const char* kTaskTable = R"(<?xml version="1.0" encoding="UTF-8"?>
<task>
  <task id="11" type="1" name="主一" description="主线一" changePage="0" Icon="images/tasks/task_icon_fight.png">
    <condition type="1" target="1" value="10" showType="2"/>
    <rewards><reward typeid="20007" value="500" rewardType="0"/><reward typeid="20008" value="20" rewardType="0"/></rewards>
  </task>
  <task id="21" type="2" name="日一" description="每日一" changePage="303" Icon="images/tasks/task_icon_coin.png">
    <condition type="5" target="1" value="200000" showType="2"/>
    <rewards><reward typeid="20006" value="30" rewardType="0"/></rewards>
  </task>
  <task id="22" type="2" name="日二" description="每日二" changePage="0" Icon="images/tasks/task_icon_level.png">
    <condition type="5" target="1" value="10"/>
    <rewards><reward typeid="12" value="1" rewardType="1"/></rewards>
  </task>
  <task id="31" type="3" name="成一" description="成就一" changePage="0" Icon="images/tasks/task_icon_collect.png">
    <condition type="8" target="1" value="10" showType="2"/>
    <rewards><reward typeid="20008" value="20" rewardType="0"/></rewards>
  </task>
  <task id="32" type="3" name="成二" description="成就二" changePage="0" Icon="images/tasks/task_icon_level.png">
    <condition type="8" target="1" value="5" showType="1"/>
    <rewards><reward typeid="12" value="1" rewardType="1"/></rewards>
  </task>
  <task id="33" type="3" name="成三" description="成就三" changePage="0" Icon="images/tasks/task_icon_coin.png">
    <condition type="9" target="1" value="100000" showType="2"/>
    <rewards><reward typeid="20007" value="10000" rewardType="0"/></rewards>
  </task>
</task>
)";

class TaskTest : public mainscenetest::MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        writeTaskTable(kTaskTable);
    }
    void TearDown() override
    {
        JN_TaskConfigure::destoryInstance();
        MainSceneTest::TearDown();
    }

    /// Writes "xml/task.xml" into the downloaded folder (read before the
    /// sample one) and drops the table read so far.
    void writeTaskTable(const std::string& xml)
    {
        writable.write("Res/xml/task.xml", xml);
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        JN_TaskConfigure::destoryInstance();
    }

    /// The registry's task interface (the registry made on first use).
    static JN_TaskSystemInterface* tasks()
    {
        return JN_FunctionManager::getInstance()->queryFunctionByType<JN_TaskSystemInterface>(101);
    }

    /// Feeds a reply to the interface as the socket client does.
    static void reply(uint16_t id, const ByteVector& body) { mainscenetest::deliver(tasks(), id, body); }

    std::string toastText() const
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    bool waiting() const { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    void clearPopups()
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        if (engine::CCNode* toast = scene->getChildByTag(popup::kToastTag)) toast->removeFromParentAndCleanup(true);
    }
};

}  // namespace tasktest
