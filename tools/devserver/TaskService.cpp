#include "TaskService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>
#include <vector>

namespace devserver {
namespace {

// Operations of 20105.
constexpr uint8_t kAccept = 1;
constexpr uint8_t kHandIn = 2;
// Statuses.
constexpr uint8_t kAcceptable = 1;
constexpr uint8_t kInProgress = 2;
constexpr uint8_t kReady = 3;
constexpr uint8_t kTaskDone = 4;
// Codes of 20107.
constexpr uint8_t kNoSuchTask = 1;
constexpr uint8_t kBadParameter = 3;
constexpr uint8_t kWrongStatus = 4;
constexpr uint8_t kDailyKind = 2;
constexpr uint8_t kAchievementKind = 3;
// The daily entries that can be collected, once a day each: the arena
// title's reward and the login reward; and the collect results.
constexpr uint8_t kTitleKind = 1;
constexpr uint8_t kLoginKind = 2;
constexpr uint8_t kTaskDrawn = 1;
constexpr uint8_t kTaskDrawRefused = 2;
// Reward-value kinds of an item or a general: u32 (template << 16 | number).
constexpr uint8_t kItemValue = 6;
constexpr uint8_t kGeneralValue = 7;

void writeTask(BodyWriter& w, const TaskState& t) { w.u32(t.id).u8(t.status).u32(t.value); }

TaskState* findTask(Role& role, uint32_t id) {
    for (TaskState& t : role.tasks)
        if (t.id == id) return &t;
    return nullptr;
}

TaskState* findTask(Role& role, uint32_t id, uint8_t kind) {
    for (TaskState& t : role.tasks)
        if (t.id == id && t.kind == kind) return &t;
    return nullptr;
}

// Condition types of the client's task table.
constexpr uint8_t kChapterCleared = 1;
constexpr uint8_t kGeneralsHeld = 2;
constexpr uint8_t kRoleLevel = 3;
constexpr uint8_t kDayCampaignWins = 4;
constexpr uint8_t kDayCoins = 5;
constexpr uint8_t kDayLogin = 6;
constexpr uint8_t kDayExplores = 7;
constexpr uint8_t kCampaignWins = 8;
constexpr uint8_t kCoins = 9;
constexpr uint8_t kGeneralOfType = 10;
constexpr uint8_t kDailyTasksDone = 11;

/// The progress that completes a condition: its value for the conditions on
/// one thing (the chapter cleared, the general type held), whose target names
/// that thing; its target otherwise.
uint32_t goalOf(const TaskCondition& c) {
    return c.type == kChapterCleared || c.type == kGeneralOfType ? c.value : c.target;
}

/// Whether a task of condition type `type` counts `event`: the day's and
/// all-time campaign clears, the day's explorations, the day's and
/// all-time coins gained, the daily tasks handed in.
bool counts(uint8_t type, TaskEvent event) {
    switch (event) {
        case TaskEvent::CampaignWin: return type == kDayCampaignWins || type == kCampaignWins;
        case TaskEvent::Explore: return type == kDayExplores;
        case TaskEvent::CoinGain: return type == kDayCoins || type == kCoins;
        case TaskEvent::DailyHandIn: return type == kDailyTasksDone;
    }
    return false;
}

/// Where a state condition of `type` stands for `role`; false for a
/// condition that counts events instead.
bool stateOf(const Role& role, const TaskCondition& condition, uint32_t& value) {
    switch (condition.type) {
        case kGeneralsHeld: value = static_cast<uint32_t>(role.generals.size()); return true;
        case kGeneralOfType:
            value = static_cast<uint32_t>(std::count_if(role.generals.begin(), role.generals.end(),
                                                        [&](const General& g) { return g.type == condition.target; }));
            return true;
        case kRoleLevel: value = role.level; return true;
        // The role is in the game: it has logged in today.
        case kDayLogin: value = 1; return true;
        default: return false;
    }
}

/// Pushes the changed tasks of each list (20108).
void pushChanges(const std::vector<const TaskState*> (&changed)[4], peernet::FrameServer::Replier& replier) {
    for (uint8_t kind = 1; kind <= 3; ++kind) {
        if (changed[kind].empty()) continue;
        BodyWriter push;
        push.u8(kind).u16(changed[kind].size());
        for (const TaskState* t : changed[kind]) writeTask(push, *t);
        push.u16(0);
        replier.send(20108, push.bytes());
    }
}

}  // namespace

void TaskService::count(Role& role, TaskEvent event, uint32_t times, peernet::FrameServer::Replier& replier) {
    const auto& conditions = m_state.world().taskConditions;
    std::vector<const TaskState*> changed[4];
    for (TaskState& t : role.tasks) {
        const auto condition = conditions.find(t.id);
        if (t.status != kInProgress || condition == conditions.end() || !counts(condition->second.type, event) ||
            t.kind < 1 || t.kind > 3)
            continue;
        const uint32_t target = t.target != 0 ? t.target : goalOf(condition->second);
        t.value = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{t.value} + times, std::max(target, t.value)));
        if (target != 0 && t.value >= target) t.status = kReady;
        changed[t.kind].push_back(&t);
    }
    pushChanges(changed, replier);
}

void TaskService::clearChapter(Role& role, uint16_t chapter, peernet::FrameServer::Replier& replier) {
    const auto& conditions = m_state.world().taskConditions;
    std::vector<const TaskState*> changed[4];
    for (TaskState& t : role.tasks) {
        const auto condition = conditions.find(t.id);
        if (t.status != kInProgress || condition == conditions.end() || condition->second.type != kChapterCleared ||
            condition->second.target != chapter || t.kind < 1 || t.kind > 3)
            continue;
        const uint32_t goal = t.target != 0 ? t.target : goalOf(condition->second);
        t.value = std::max<uint32_t>(goal, 1);
        t.status = kReady;
        changed[t.kind].push_back(&t);
    }
    pushChanges(changed, replier);
}

void TaskService::settleStates(Role& role, peernet::FrameServer::Replier& replier) {
    const auto& conditions = m_state.world().taskConditions;
    std::vector<const TaskState*> changed[4];
    for (TaskState& t : role.tasks) {
        const auto condition = conditions.find(t.id);
        uint32_t value = 0;
        if (t.status != kInProgress || condition == conditions.end() || t.kind < 1 || t.kind > 3 ||
            !stateOf(role, condition->second, value))
            continue;
        const uint32_t target = t.target != 0 ? t.target : goalOf(condition->second);
        const uint32_t shown = target != 0 ? std::min(value, target) : value;
        const bool ready = target != 0 && value >= target;
        if (shown == t.value && !ready) continue;
        t.value = shown;
        if (ready) t.status = kReady;
        changed[t.kind].push_back(&t);
    }
    pushChanges(changed, replier);
}

bool TaskService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    switch (frame.id) {
        case 20103: replier.send(20104, infoBody(role)); return true;
        case 20105: operate(role, frame.body, replier); return true;
        case 11005: dailyDraw(role, frame.body, replier); return true;
        default: return false;
    }
}

Bytes TaskService::infoBody(const Role* role) const {
    BodyWriter w;
    for (uint8_t kind = 1; kind <= 3; ++kind) {
        uint16_t count = 0;
        if (role != nullptr)
            for (const TaskState& t : role->tasks) count += t.kind == kind;
        w.u16(count);
        if (role == nullptr) continue;
        for (const TaskState& t : role->tasks)
            if (t.kind == kind) writeTask(w, t);
    }
    return w.bytes();
}

void TaskService::operate(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint8_t operation = 0;
    uint32_t id = 0;
    if (!in.u8(operation) || !in.u32(id) || (operation != kAccept && operation != kHandIn)) {
        replier.send(20107, BodyWriter().u8(kBadParameter).bytes());
        return;
    }
    TaskState* task = role != nullptr ? findTask(*role, id) : nullptr;
    if (task == nullptr) {
        replier.send(20107, BodyWriter().u8(kNoSuchTask).bytes());
        return;
    }
    const uint8_t needed = operation == kAccept ? kAcceptable : kReady;
    if (task->status != needed) {
        replier.send(20107, BodyWriter().u8(kWrongStatus).bytes());
        return;
    }
    task->status = operation == kAccept ? kInProgress : kTaskDone;
    if (operation == kAccept) {
        // A condition the role already meets (its level, its generals, being
        // logged in) is met from the moment the task is taken.
        const auto& conditions = m_state.world().taskConditions;
        const auto condition = conditions.find(task->id);
        uint32_t value = 0;
        if (condition != conditions.end() && stateOf(*role, condition->second, value)) {
            const uint32_t target = task->target != 0 ? task->target : goalOf(condition->second);
            task->value = target != 0 ? std::min(value, target) : value;
            if (target != 0 && value >= target) task->status = kReady;
        }
    }
    BodyWriter reply;
    reply.u8(task->kind).u32(task->id).u8(task->status);
    if (operation == kHandIn) {
        reply.u16(task->pays.size());
        for (const TaskPay& pay : task->pays)
            reply.u8(pay.type == 2 ? kGeneralValue : kItemValue).u32(static_cast<uint32_t>(pay.id) << 16 | pay.number);
    } else {
        reply.u16(0);
    }
    replier.send(20106, reply.bytes());
    // The task's new record follows as a change, so every list view and
    // badge that counts the tasks ready to hand in recounts them.
    BodyWriter changed;
    changed.u8(task->kind).u16(1);
    writeTask(changed, *task);
    changed.u16(0);
    if (operation != kHandIn) {
        replier.send(20108, changed.bytes());
        return;
    }
    pay(*role, task->pays, replier);
    replier.send(20108, changed.bytes());
    if (task->kind == kDailyKind) count(*role, TaskEvent::DailyHandIn, 1, replier);
    // A hand-in that finishes achievements pushes their change after the reply.
    std::vector<const TaskState*> finished;
    for (uint32_t id : task->finishes) {
        TaskState* achievement = findTask(*role, id, kAchievementKind);
        if (achievement == nullptr || achievement->status >= kReady) continue;
        achievement->status = kReady;
        // A finished achievement shows its goal reached, never 4/5.
        achievement->value = std::max(achievement->value, achievement->target);
        finished.push_back(achievement);
    }
    if (finished.empty()) return;
    BodyWriter push;
    push.u8(kAchievementKind).u16(finished.size());
    for (const TaskState* achievement : finished) writeTask(push, *achievement);
    push.u16(0);
    replier.send(20108, push.bytes());
}

void TaskService::dailyDraw(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    uint8_t kind = 0;
    if (!BodyReader(body).u8(kind) || (kind != kTitleKind && kind != kLoginKind) || role == nullptr) {
        replier.send(11006, BodyWriter().u8(kTaskDrawRefused).bytes());
        return;
    }
    for (DailyState& day : role->daily) {
        if (day.type != kind) continue;
        if (day.got != 0) break;
        day.got = 1;
        // The reward is the role's before the reply that shows it.
        pay(*role, day.pays, replier);
        replier.send(11006, BodyWriter().u8(kTaskDrawn).u8(day.type).u8(day.value).u8(day.got).bytes());
        return;
    }
    replier.send(11006, BodyWriter().u8(kTaskDrawRefused).bytes());
}

void TaskService::pay(Role& role, const std::vector<TaskPay>& pays, peernet::FrameServer::Replier& replier) {
    std::vector<std::pair<uint16_t, uint32_t>> items;
    for (const TaskPay& p : pays) {
        if (p.type == 2) {
            // Each general a record of its own, at most ten of a kind (as a mail's).
            for (uint16_t n = 0; n < std::min<uint16_t>(p.number, 10); ++n)
                replier.send(10406, addGeneral(role, p.id, m_state.nextGeneralUid()));
        } else {
            items.emplace_back(p.id, p.number);
        }
    }
    grantItems(role, items, m_state.world().itemGrowth, replier);
}

}  // namespace devserver
