#pragma once

#include <cstdint>

#include "ui/nav/CCFunctionInterface.h"

namespace engine {
class CCArray;
}
class JN_GlobelAchievementMsgQueue;
class JN_TaskServerData;

// The task feature (function type 101): the server's state of every task the
// player has, in three lists by kind (1 main tasks, 2 daily tasks,
// 3 achievements). It asks for them all when the game loads (20103), sends
// the accept and hand-in operations (20105), applies the replies and pushes
// (20104, 20106, 20108), counts what is ready to hand in for the badges, and
// plays the toasts of finished achievements one after another over the main
// scene. Registered for 20104, 20106, 20107 and 20108 from construction to
// destruction, before any window of the feature. Main thread only.
class JN_TaskSystemInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 101;

    /// Task kinds.
    static constexpr unsigned short kMain = 1;
    static constexpr unsigned short kDaily = 2;
    static constexpr unsigned short kAchievement = 3;

    /// Task operations of 20105.
    static constexpr unsigned char kAccept = 1;
    static constexpr unsigned char kHandIn = 2;

    static constexpr uint16_t kInfoRequest = 20103;
    static constexpr uint16_t kInfoReply = 20104;
    static constexpr uint16_t kOperateRequest = 20105;
    static constexpr uint16_t kOperateReply = 20106;
    static constexpr uint16_t kOperateRefused = 20107;
    static constexpr uint16_t kChangePush = 20108;

    /// Seconds from a push that finishes an achievement to its toast.
    static constexpr float kToastDelay = 2.0f;

    JN_TaskSystemInterface();
    ~JN_TaskSystemInterface() override;

    /// The registry's task interface, or null (no registry, or none of type 101).
    static JN_TaskSystemInterface* current();

    int getFunctionType() override { return kType; }
    bool allowShow() override { return true; }
    /// The task entrance on this interface, typed 101; null when refused.
    QD_LayerWindow* createEntryDialog() override;
    /// The task window on this interface; null when refused.
    QD_LayerWindow* createFunctionDialog() override;
    /// The task window into the main scene at once: no level gate, no
    /// tutorial step.
    void onEntryClicked(engine::CCObject* sender) override;
    /// Sends 20103.
    void onLoadingScene() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// 20103, no body; awaits 20104.
    static void cs_task_get_info();
    /// 20105 {u8 operation, u32 task id}; awaits 20106.
    static void cs_task_operate(unsigned char operation, unsigned int taskId);

    /// 20104: the main, daily and achievement lists, each a u16 count of
    /// records, appended and sorted. A body cut short changes nothing.
    void sc_task_get_info(SerBuffer* buf);
    /// 20106: u8 kind, u32 id, u8 status: the known record takes the status.
    void sc_task_operate(SerBuffer* buf);
    /// 20108: u8 kind, u16 n records (updated or appended), u16 m ids
    /// (deleted). A body cut short changes nothing.
    void sc_task_notify_change(SerBuffer* buf);

    // ---- queries, on the lists in their current order
    /// The record of that id in the kind's list, or null.
    JN_TaskServerData* getTaskServerData(unsigned int id, unsigned short kind) const;
    JN_TaskServerData* getMainTaskDataById(unsigned int id) const;
    JN_TaskServerData* getDailyTaskDataById(unsigned int id) const;
    JN_TaskServerData* getAchievementTaskDataById(unsigned int id) const;
    /// The record at `index` of the kind's list, or null.
    JN_TaskServerData* getTaskServerDataByIndex(unsigned int kind, unsigned int index) const;
    JN_TaskServerData* getMainTaskDataByIndex(unsigned int index) const;
    JN_TaskServerData* getDailyTaskDataByIndex(unsigned int index) const;
    JN_TaskServerData* getAchievementTaskDataByIndex(unsigned int index) const;
    /// The size of the kind's list; 0 for another kind.
    unsigned int getTaskCountByType(unsigned int kind) const;
    /// Records at status 3 in each list.
    int getMainTaskComplateCount() const;
    int getDailyTaskComplateCount() const;
    int getAchievementCompleteCount() const;
    /// Main plus daily tasks at status 3 (achievements are not counted).
    int getComplateTaskCount() const;
    /// Appends the achievements at status 1 or 2 (mode 1) or 3 or 4 (mode 2)
    /// in list order; false, appending nothing, for a null array or another mode.
    bool getAchievementArray(engine::CCArray* out, int mode) const;
    /// Sorts the three lists.
    void sortTask();

    // ---- changes
    /// Copies the record into the kind's list (in place for a known id,
    /// appended otherwise); an achievement now at status 3 queues its toast.
    void updateTask(JN_TaskServerData* record, unsigned short kind);
    /// Removes the first record of that id from the kind's list.
    bool deleteTaskByTaskId(unsigned int id, unsigned short kind);
    bool deleteMainTaskDataById(unsigned int id);
    bool deleteDailyTaskDataById(unsigned int id);
    bool deleteAchievementTaskDataById(unsigned int id);

    // ---- the achievement toasts
    /// The toasts waiting for display; owned.
    JN_GlobelAchievementMsgQueue* getAchievementQueue() const { return m_pAchievements; }
    /// Continues the chain: shows the next queued toast, or goes idle when
    /// none waits. Nothing while idle.
    void playAchievementMsg();
    /// Arms the toast timer unless it is armed.
    void delayPlay();
    /// The timer: starts the chain when idle, then disarms.
    void onDelayPlay(float dt);
    bool isToastIdle() const { return m_bIdle; }
    bool isToastTimerArmed() const { return m_bTimerArmed; }

    /// The kind's list (JN_TaskServerData; owned), or null for another kind.
    engine::CCArray* listOfKind(unsigned int kind) const;

private:
    /// Copies `record` into `known`, or appends a copy to the kind's list
    /// (a valid kind) when null; queues the toast of an achievement now at
    /// status 3. The record in the list.
    JN_TaskServerData* applyChange(const JN_TaskServerData* record, unsigned short kind, JN_TaskServerData* known);
    JN_TaskServerData* findIn(engine::CCArray* list, unsigned int id) const;
    bool deleteFrom(engine::CCArray* list, unsigned int id);
    static int countReady(engine::CCArray* list);

    JN_GlobelAchievementMsgQueue* m_pAchievements = nullptr;  // owned
    engine::CCArray* m_pAchievementList = nullptr;           // owned
    engine::CCArray* m_pMainList = nullptr;                  // owned
    engine::CCArray* m_pDailyList = nullptr;                 // owned
    bool m_bIdle = true;
    bool m_bTimerArmed = false;
};
