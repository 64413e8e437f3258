#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;

// The level race: the server's ranking of players by role experience, the
// time the race stops and the time its page leaves the events screen. Fed by
// the push 11960 and by the refresh 11962/11963; the panel and its rows only
// read it. Each reply is read whole before anything changes: one cut short
// changes nothing and leaves one log line. Main thread only.
class QD_LevelMatchManager : public engine::CCObject {
public:
    static constexpr uint16_t kPush = 11960;
    static constexpr uint16_t kRefreshRequest = 11962;
    static constexpr uint16_t kRefreshReply = 11963;

    /// The store, made on first use (which registers it for 11960 and 11963).
    static QD_LevelMatchManager* getInstance();
    /// Whether one exists (nothing is made).
    static bool hasInstance();
    /// Empties and releases the store; the next getInstance() makes a new one.
    static void destroy();

    /// Server seconds at which the race stops.
    virtual uint32_t getStopTime() const { return m_nStopTime; }
    virtual void setStopTime(uint32_t time) { m_nStopTime = time; }
    /// Server seconds until which the events screen shows the race.
    virtual uint32_t getEndTime() const { return m_nEndTime; }
    virtual void setEndTime(uint32_t time) { m_nEndTime = time; }

    /// The units (QD_LevelMatchUnit) in the server's rank order.
    engine::CCArray* getArray() const { return m_pArray; }
    /// 11962, no body.
    void cs_activity_levelRank_refresh();

    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_LevelMatchManager();
    ~QD_LevelMatchManager() override;

    /// n and n units; null when cut short.
    static engine::CCArray* readUnits(SerBuffer* buf);

    engine::CCArray* m_pArray;  // owned
    uint32_t m_nStopTime = 0;
    uint32_t m_nEndTime = 0;
};
