/*
 * Keeps the client's copy of the server's task records and turns some changes into achievement
 * toasts. Requests leave through the cs_ methods; replies pass by message id through onMsgDeliver
 * to the sc_ parsers, which read a body before touching the lists. Pushed changes go through
 * applyChange, which stores the record and, for an achievement ready to hand in, queues a toast
 * and arms a timer. From idle, onDelayPlay starts the toast chain, and playAchievementMsg carries
 * it on or ends it.
 */
#include "features/tasks/JN_TaskSystemInterface.h"

#include <unordered_map>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_GlobelAchievementMsgQueue.h"
#include "ui/nav/JN_FunctionManager.h"
#include "platform/CCCommon.h"
#include "model/player/detail/Request.h"
#include "features/tasks/JN_AchievementComplate.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "features/tasks/JN_NodeTaskEntry.h"
#include "model/tasks/JN_TaskConfigure.h"
#include "model/tasks/JN_TaskServerData.h"
#include "ui/widgets/detail/TaskReplies.h"

namespace {

/// One task record as it stands on the wire.
struct WireTask {
    uint32_t id = 0;
    uint8_t status = 0;
    uint32_t value = 0;
};

/// Reads a u16 count and that many whole records into `out`; false, with the
/// buffer wherever it stopped, when the body ends first.
bool readTaskList(SerBuffer* buf, std::vector<WireTask>& out)
{
    // The length test covers the whole list at once, so a count larger than the body is refused
    // before memory is set aside for it, and the reads in the loop go unchecked.
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return false;
    if (buf->remaining() < count * JN_TaskServerData::kWireBytes) return false;
    out.resize(count);
    for (WireTask& task : out) {
        buf->ReadUINT32(&task.id);
        buf->ReadUINT8(&task.status);
        buf->ReadUINT32(&task.value);
    }
    return true;
}

void logCutShort(int messageId, const SerBuffer* buf)
{
    engine::CCLog("[Error]:task reply %d cut short at byte %u; nothing changed", messageId, buf->m_nReadPos);
}

// Hands back a record with the one reference that new gives it; the caller must release it once a
// list has taken its own.
JN_TaskServerData* newRecord(const WireTask& wire)
{
    auto* record = new JN_TaskServerData();
    record->setTaskId(wire.id);
    record->setStatus(wire.status);
    record->setValue(wire.value);
    return record;
}

// Made with new and init, so the list isn't autoreleased and its one reference belongs to the
// member until the destructor releases it.
engine::CCArray* newList()
{
    auto* list = new engine::CCArray();
    list->init();
    return list;
}

constexpr uint16_t kRepliesHandled[] = {JN_TaskSystemInterface::kInfoReply, JN_TaskSystemInterface::kOperateReply,
                                        JN_TaskSystemInterface::kOperateRefused, JN_TaskSystemInterface::kChangePush};

}  // namespace

JN_TaskSystemInterface::JN_TaskSystemInterface()
    : m_pAchievements(new JN_GlobelAchievementMsgQueue()),
      m_pAchievementList(newList()),
      m_pMainList(newList()),
      m_pDailyList(newList())
{
    taskreplies::listen(this, static_cast<engine::NodeDataSelector>(&JN_TaskSystemInterface::onServerMsgRecv),
                        kRepliesHandled);
}

JN_TaskSystemInterface::~JN_TaskSystemInterface()
{
    // Replies and the timer both call back into this object, so both are cut off before the lists
    // and the toast queue are released.
    taskreplies::stopListening(this, kRepliesHandled);
    if (m_bTimerArmed && engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            static_cast<engine::ScheduleSelector>(&JN_TaskSystemInterface::onDelayPlay), this);
    m_pAchievementList->release();
    m_pMainList->release();
    m_pDailyList->release();
    m_pAchievements->release();
    // The table is read again with the next login's interface.
    JN_TaskConfigure::destoryInstance();
}

JN_TaskSystemInterface* JN_TaskSystemInterface::current()
{
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<JN_TaskSystemInterface>(kType);
}

QD_LayerWindow* JN_TaskSystemInterface::createEntryDialog()
{
    return taskreplies::makeEntry<JN_NodeTaskEntry>(this, kType);
}

QD_LayerWindow* JN_TaskSystemInterface::createFunctionDialog() { return JN_LayerTaskMain::create(this); }

void JN_TaskSystemInterface::onEntryClicked(engine::CCObject*)
{
    if (QD_LayerWindow* window = createFunctionDialog()) replaceMainSceneSubLayer(window);
}

void JN_TaskSystemInterface::onLoadingScene() { cs_task_get_info(); }

void JN_TaskSystemInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    switch (messageId) {
    case kInfoReply: sc_task_get_info(buffer); break;
    case kOperateReply: sc_task_operate(buffer); break;
    case kChangePush: sc_task_notify_change(buffer); break;
    default: break;  // 20107 is the open window's to show
    }
}

void JN_TaskSystemInterface::cs_task_get_info() { playermsg::send(kInfoRequest, kInfoReply); }

// The body is five bytes, operation first and then the id: handing in task 7 writes 2 and then 7.
// No record changes here; the new status comes with sc_task_operate.
void JN_TaskSystemInterface::cs_task_operate(unsigned char operation, unsigned int taskId)
{
    playermsg::send(kOperateRequest, kOperateReply, [&](SerBuffer& body) {
        body.WriteUINT8(operation);
        body.WriteUINT32(taskId);
    });
}

void JN_TaskSystemInterface::sc_task_get_info(SerBuffer* buf)
{
    if (!buf) return;
    // The whole body is read before any list changes: a record of zeros from
    // a cut body must never stand for a real task.
    std::vector<WireTask> lists[3];
    for (std::vector<WireTask>& list : lists)
        if (!readTaskList(buf, list)) return logCutShort(kInfoReply, buf);
    // Index i pairs each parsed list with its target, so this order has to match the wire's, or
    // records land under another kind. They go in without applyChange, so achievements already
    // waiting to be handed in at load raise no toast.
    engine::CCArray* targets[3] = {m_pMainList, m_pDailyList, m_pAchievementList};
    for (int i = 0; i < 3; ++i) {
        for (const WireTask& wire : lists[i]) {
            JN_TaskServerData* record = newRecord(wire);
            targets[i]->addObject(record);
            record->release();
        }
    }
    sortTask();
}

// Sets the status in place; an unknown id or kind and a short body are dropped silently. It
// neither sorts the list nor queues a toast.
void JN_TaskSystemInterface::sc_task_operate(SerBuffer* buf)
{
    if (!buf) return;
    uint8_t kind = 0;
    uint32_t id = 0;
    uint8_t status = 0;
    if (!buf->ReadUINT8(&kind) || !buf->ReadUINT32(&id) || !buf->ReadUINT8(&status)) return;
    if (JN_TaskServerData* record = getTaskServerData(id, kind)) record->setStatus(status);
}

void JN_TaskSystemInterface::sc_task_notify_change(SerBuffer* buf)
{
    if (!buf) return;
    uint8_t kind = 0;
    std::vector<WireTask> changed;
    std::vector<uint32_t> deleted;
    uint16_t deleteCount = 0;
    if (!buf->ReadUINT8(&kind) || !readTaskList(buf, changed) || !buf->ReadUINT16(&deleteCount) ||
        buf->remaining() < deleteCount * 4u)
        return logCutShort(kChangePush, buf);
    deleted.resize(deleteCount);
    for (uint32_t& id : deleted) buf->ReadUINT32(&id);
    engine::CCArray* list = listOfKind(kind);
    if (!list) return;
    // One index of the list serves every update of the push, and the
    // deletions go in one pass: a long push costs its length, not its
    // length times the list's.
    std::unordered_map<uint32_t, JN_TaskServerData*> byId;
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* record = static_cast<JN_TaskServerData*>(list->objectAtIndex(i));
        // emplace keeps an entry already there, so with duplicate ids the first record in the list
        // wins, the same one findIn would return.
        byId.emplace(record->getTaskId(), record);
    }
    // A carrier overwritten for each change; applyChange copies out of it, so this stack object
    // itself never enters the list.
    JN_TaskServerData scratch;
    for (const WireTask& wire : changed) {
        scratch.setTaskId(wire.id);
        scratch.setStatus(wire.status);
        scratch.setValue(wire.value);
        auto known = byId.find(wire.id);
        JN_TaskServerData* target = applyChange(&scratch, kind, known == byId.end() ? nullptr : known->second);
        // Does nothing for an id already indexed. For a new one it lets a later change in the same
        // push find the record: 7 listed twice, and unknown before, is appended once and then
        // updated.
        byId.emplace(wire.id, target);
    }
    if (deleted.empty()) return;
    std::unordered_map<uint32_t, int> pending;
    // Counts how often each id is listed: 5, 5, 9 means two removals for 5 and one for 9, so of
    // three records with id 5 the last is kept.
    for (uint32_t id : deleted) ++pending[id];
    std::vector<engine::CCObject*> kept;
    kept.reserve(list->count());
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* record = static_cast<JN_TaskServerData*>(list->objectAtIndex(i));
        auto hit = pending.find(record->getTaskId());
        if (hit != pending.end() && hit->second > 0) {
            // Each listing of an id removes one record, the first left.
            --hit->second;
            continue;
        }
        // Without this reference removeAllObjects could free a survivor before it is added back;
        // the release after addObject gives it up again.
        record->retain();
        kept.push_back(record);
    }
    list->removeAllObjects();
    for (engine::CCObject* record : kept) {
        list->addObject(record);
        record->release();
    }
}

engine::CCArray* JN_TaskSystemInterface::listOfKind(unsigned int kind) const
{
    switch (kind) {
    case kMain: return m_pMainList;
    case kDaily: return m_pDailyList;
    case kAchievement: return m_pAchievementList;
    default: return nullptr;
    }
}

// Linear scan that gives the first match. A null list, as listOfKind returns for an unknown kind,
// ends the loop at once, so callers can pass that result on unchecked. The record isn't retained
// for the caller.
JN_TaskServerData* JN_TaskSystemInterface::findIn(engine::CCArray* list, unsigned int id) const
{
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        auto* record = static_cast<JN_TaskServerData*>(list->objectAtIndex(i));
        if (record->getTaskId() == id) return record;
    }
    return nullptr;
}

JN_TaskServerData* JN_TaskSystemInterface::getTaskServerData(unsigned int id, unsigned short kind) const
{
    return findIn(listOfKind(kind), id);
}

JN_TaskServerData* JN_TaskSystemInterface::getMainTaskDataById(unsigned int id) const { return findIn(m_pMainList, id); }

JN_TaskServerData* JN_TaskSystemInterface::getDailyTaskDataById(unsigned int id) const
{
    return findIn(m_pDailyList, id);
}

JN_TaskServerData* JN_TaskSystemInterface::getAchievementTaskDataById(unsigned int id) const
{
    return findIn(m_pAchievementList, id);
}

// Takes the kind first, while getTaskServerData takes the id first; both are plain integers, so
// swapped arguments would still compile.
JN_TaskServerData* JN_TaskSystemInterface::getTaskServerDataByIndex(unsigned int kind, unsigned int index) const
{
    engine::CCArray* list = listOfKind(kind);
    if (!list || index >= list->count()) return nullptr;
    return static_cast<JN_TaskServerData*>(list->objectAtIndex(index));
}

JN_TaskServerData* JN_TaskSystemInterface::getMainTaskDataByIndex(unsigned int index) const
{
    return getTaskServerDataByIndex(kMain, index);
}

JN_TaskServerData* JN_TaskSystemInterface::getDailyTaskDataByIndex(unsigned int index) const
{
    return getTaskServerDataByIndex(kDaily, index);
}

JN_TaskServerData* JN_TaskSystemInterface::getAchievementTaskDataByIndex(unsigned int index) const
{
    return getTaskServerDataByIndex(kAchievement, index);
}

unsigned int JN_TaskSystemInterface::getTaskCountByType(unsigned int kind) const
{
    engine::CCArray* list = listOfKind(kind);
    return list ? list->count() : 0;
}

// Each comparison adds 0 or 1, so statuses 3, 1, 3 give 2. The list isn't checked for null; the
// callers pass the member lists.
int JN_TaskSystemInterface::countReady(engine::CCArray* list)
{
    int ready = 0;
    for (unsigned int i = 0; i < list->count(); ++i)
        ready += static_cast<JN_TaskServerData*>(list->objectAtIndex(i))->getStatus() == JN_TaskServerData::kCanHandIn;
    return ready;
}

int JN_TaskSystemInterface::getMainTaskComplateCount() const { return countReady(m_pMainList); }

int JN_TaskSystemInterface::getDailyTaskComplateCount() const { return countReady(m_pDailyList); }

int JN_TaskSystemInterface::getAchievementCompleteCount() const { return countReady(m_pAchievementList); }

int JN_TaskSystemInterface::getComplateTaskCount() const
{
    return getMainTaskComplateCount() + getDailyTaskComplateCount();
}

// The result tells whether the arguments were usable, not whether anything matched. The records
// themselves are added, not copies: with statuses 1, 3, 2, 4, mode 1 adds the first and third,
// mode 2 the second and fourth.
bool JN_TaskSystemInterface::getAchievementArray(engine::CCArray* out, int mode) const
{
    if (!out || (mode != 1 && mode != 2)) return false;
    for (unsigned int i = 0; i < m_pAchievementList->count(); ++i) {
        auto* record = static_cast<JN_TaskServerData*>(m_pAchievementList->objectAtIndex(i));
        const unsigned char status = record->getStatus();
        const bool done = status == JN_TaskServerData::kCanHandIn || status == JN_TaskServerData::kFinished;
        const bool open = status == JN_TaskServerData::kAcceptable || status == JN_TaskServerData::kInProgress;
        if ((mode == 1 && open) || (mode == 2 && done)) out->addObject(record);
    }
    return true;
}

// Called in this class only after the full load; records appended by applyChange stay at the end
// until a caller sorts again.
void JN_TaskSystemInterface::sortTask()
{
    JN_TaskServerData::sortTask(m_pMainList);
    JN_TaskServerData::sortTask(m_pDailyList);
    JN_TaskServerData::sortTask(m_pAchievementList);
}

void JN_TaskSystemInterface::updateTask(JN_TaskServerData* record, unsigned short kind)
{
    engine::CCArray* list = listOfKind(kind);
    if (!record || !list) return;
    applyChange(record, kind, findIn(list, record->getTaskId()));
}

JN_TaskServerData* JN_TaskSystemInterface::applyChange(const JN_TaskServerData* record, unsigned short kind,
                                                       JN_TaskServerData* known)
{
    JN_TaskServerData* target = known;
    if (target) {
        *target = *record;
    } else {
        target = new JN_TaskServerData();
        *target = *record;
        // No null check on the list: both callers have already turned away a kind without one.
        listOfKind(kind)->addObject(target);
        target->release();
    }
    if (kind == kAchievement && target->getStatus() == JN_TaskServerData::kCanHandIn) {
        if (JN_AchievementComplate* toast = JN_AchievementComplate::create(target)) {
            m_pAchievements->addMsgWnd(toast);
            delayPlay();
        }
    }
    return target;
}

bool JN_TaskSystemInterface::deleteFrom(engine::CCArray* list, unsigned int id)
{
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        if (static_cast<JN_TaskServerData*>(list->objectAtIndex(i))->getTaskId() == id) {
            list->removeObjectAtIndex(i);
            return true;
        }
    }
    return false;
}

bool JN_TaskSystemInterface::deleteTaskByTaskId(unsigned int id, unsigned short kind)
{
    return deleteFrom(listOfKind(kind), id);
}

bool JN_TaskSystemInterface::deleteMainTaskDataById(unsigned int id) { return deleteFrom(m_pMainList, id); }

bool JN_TaskSystemInterface::deleteDailyTaskDataById(unsigned int id) { return deleteFrom(m_pDailyList, id); }

bool JN_TaskSystemInterface::deleteAchievementTaskDataById(unsigned int id)
{
    return deleteFrom(m_pAchievementList, id);
}

void JN_TaskSystemInterface::playAchievementMsg()
{
    if (m_bIdle) return;
    if (m_pAchievements->msgCount() == 0) {
        m_bIdle = true;
        return;
    }
    // A toast never covers a window opened over the main scene's page (a
    // reward window, a confirmation): it waits, and is tried again every
    // toast delay until the window has gone.
    if (JN_GlobelAchievementMsgQueue::windowOverPage()) {
        // Going idle is what lets onDelayPlay retry, since it passes over a chain marked as
        // running.
        m_bIdle = true;
        delayPlay();
        return;
    }
    // m_bIdle stays false from here, so a timer firing meanwhile doesn't pop another toast; the
    // next one comes with the next call of this method.
    m_pAchievements->popFront();
}

// Toasts queued while the timer is armed share its one firing: three achievements within two
// seconds arm it once and wait in the queue.
void JN_TaskSystemInterface::delayPlay()
{
    if (m_bTimerArmed || !engine::CCDirector::hasSharedDirector()) return;
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        static_cast<engine::ScheduleSelector>(&JN_TaskSystemInterface::onDelayPlay), this, kToastDelay, false);
    m_bTimerArmed = true;
}

void JN_TaskSystemInterface::onDelayPlay(float)
{
    // The timer fires once per arming; disarmed first, a toast that has to
    // wait can arm it again.
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        static_cast<engine::ScheduleSelector>(&JN_TaskSystemInterface::onDelayPlay), this);
    m_bTimerArmed = false;
    // If a chain is already running, the firing does nothing more and the queued toast waits its
    // turn. m_bIdle has to be cleared before the call, or playAchievementMsg would return at once.
    if (m_bIdle) {
        m_bIdle = false;
        playAchievementMsg();
    }
}
