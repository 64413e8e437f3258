#pragma once

#include <cstdint>
#include <vector>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
class CCNode;
}
struct SerBuffer;
class QD_EventData;
class QD_EventData2;

// The boss events' store and protocol: the tower raid (112xx), the endless
// dungeon (113xx) and the lab raid (124xx). It holds one record per event,
// applies every reply and push of the three blocks to them, and sends the
// requests that belong to no single window. It registers for its replies when
// it is made, during the loading, so it has applied a message to the records
// before any window that also listens for it reads them. Made at loading,
// released at the next loading. Main thread only.
//
// Every reply is decoded whole before it changes a record: a body cut short
// changes nothing (one log line with the id and the byte where it ended).
class QD_EventManager : public engine::CCObject {
public:
    /// Indexes of the event list.
    enum EventIndex { kTowerRaid = 0, kEndlessDungeon = 1, kLabRaid = 2 };

    /// The store, made on first use (reads the raid report caches and the
    /// dungeon tables, registers for its replies).
    static QD_EventManager* getInstence();
    /// Releases the store; the next getInstence() makes a new one.
    static void destroyInstance();
    /// True while the store exists.
    static bool hasInstance();
    /// The reply ids the store registers for, in registration order.
    static const std::vector<uint16_t>& replyIds();

    /// The three records: 0 the tower raid (QD_EventData), 1 the endless
    /// dungeon (QD_EventData2), 2 the lab raid (QD_EventData).
    engine::CCArray* getEvenlist() const { return m_pEventList; }
    QD_EventData* towerRaid() const;
    QD_EventData2* endlessDungeon() const;
    QD_EventData* labRaid() const;

    /// Writes the report cache of both raids (the dungeon keeps none).
    void saveEvent();

    QD_RECORD_PROPERTY(bool, m_bIsHulaoOnLine, IsHulaoOnLine)
    QD_RECORD_PROPERTY(bool, m_bIsNanMOnLine, IsNanMOnLine)
    /// The pass-reward card last tapped.
    QD_RECORD_PROPERTY(unsigned char, m_nHRClickIndex, HRClickIndex)

public:
    // Requests; each names its reply and returns true.
    bool cs_hula_open_time();                          ///< 11250 -> 11251, the tower raid's begin time
    bool cs_hula_close();                              ///< 11204, the player leaves the tower raid; no answer
    bool cs_nanm_open_time();                          ///< 12450 -> 12451, the lab raid's begin time
    bool cs_nanm_close();                              ///< 12404, the player leaves the lab raid; no answer
    bool cs_hron_open_time();                          ///< 11360 -> 11361, the dungeon's begin time and star
    bool cs_hron_info();                               ///< 11301 -> 11302/11303/11305, the dungeon's state
    bool cs_hron_last_rank_list(unsigned char star);   ///< 11311 -> 11312
    bool cs_hron_cur_rank_list(unsigned char star);    ///< 11313 -> 11314
    bool cs_hron_buy(unsigned char kind);              ///< 11321 -> 11322
    bool cs_hron_succ_reward();                        ///< 11370 -> 11371

    /// The reply handler: routes by message id.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_EventManager();
    ~QD_EventManager() override;

    /// A raid message (112xx or its 124xx twin) on its record; `id` is the
    /// tower id. False when the body was cut short.
    bool applyRaid(int id, QD_EventData* raid, SerBuffer* body);
    /// An endless-dungeon message. False when the body was cut short.
    bool applyDungeon(int id, SerBuffer* body);
    /// 12501. False when the body was cut short.
    bool applyOnline(SerBuffer* body);

    engine::CCArray* m_pEventList = nullptr;
};
