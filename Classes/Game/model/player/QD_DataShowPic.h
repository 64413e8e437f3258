#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
struct SerBuffer;
class SocketResponse;

// The handbook store: three catalogues read from "xml/pic/", each at its
// first lookup and once, and the three lists of what the player has
// collected, sent by the server (11602 replaces a list, 11603 appends to it).
// Released before every login. The handbook and head-portrait windows read
// the lists directly; the store owns them. Main thread only.
class QD_DataShowPic : public engine::CCObject {
public:
    /// The store, made on first use (replies registered; no catalogue read yet).
    static QD_DataShowPic* getInstance();
    /// Releases the store; the next getInstance() makes a new, empty one.
    static void destroyInstance();

    /// The handbook list of `kind` (1 monsters, 2 treasures, 3 equipment):
    /// 11601 with the kind as u8, reply 11602. Returns true.
    bool cs_gather_get_list(uint8_t kind);

    /// Each appends the rows of one catalogue file; false when it cannot be
    /// read. The lookups call them once by themselves; an explicit call
    /// reads the file again.
    bool initGerTemplete() const;
    bool initEquipTemplete() const;
    bool initTreasureTemplete() const;

    /// QD_PicShow catalogues of "xml/pic/monster.xml", "equip.xml" and
    /// "treasure.xml" in file order; empty when the file is missing or
    /// unreadable.
    engine::CCArray* getGerTempletes() const;
    engine::CCArray* getEquipTempletes() const;
    engine::CCArray* getTreasureTempletes() const;

    /// 11602: the kind's collected list replaced. Returns true.
    bool sc_gather_get_list(SerBuffer* data);
    /// 11603: newly collected entries appended. Returns true.
    bool sc_gather_new(SerBuffer* data);

    /// Socket dispatch of 11602 and 11603.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    // QD_PicShow lists of the collected entries, in message order.
    engine::CCArray* m_pGerGather = nullptr;
    engine::CCArray* m_pEquipGather = nullptr;
    engine::CCArray* m_pTreasureGather = nullptr;

    /// The collected list of a message kind (1, 2, 3), or null for others.
    engine::CCArray* gatherList(uint8_t kind) const;

private:
    QD_DataShowPic();
    ~QD_DataShowPic() override;

    /// Reads the entries of one message body into `list` (not emptied here).
    void readCodes(SerBuffer* data, bool replace);

    /// The catalogues: the store's cache of their files, so a const lookup
    /// may read them. A read marks its catalogue read, failed or not.
    engine::CCArray* m_pGerTemplete = nullptr;
    engine::CCArray* m_pEquipTemplete = nullptr;
    engine::CCArray* m_pTreasureTemplete = nullptr;
    mutable bool m_bGerRead = false;
    mutable bool m_bEquipRead = false;
    mutable bool m_bTreasureRead = false;
};
