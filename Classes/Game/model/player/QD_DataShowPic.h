#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
struct SerBuffer;
class SocketResponse;

// The handbook store: three catalogues read from "xml/pic/" once, and the
// three lists of what the player has collected, sent by the server (11602
// replaces a list, 11603 appends to it). Released before every login. The
// lists are read directly by the handbook and head-portrait windows; the
// store owns them. Main thread only.
class QD_DataShowPic : public engine::CCObject {
public:
    /// The store, made on first use (catalogues read, replies registered).
    static QD_DataShowPic* getInstance();
    /// Releases the store; the next getInstance() makes a new, empty one.
    static void destroyInstance();

    /// The handbook list of `kind` (1 monsters, 2 treasures, 3 equipment):
    /// 11601 with the kind as u8, reply 11602. Returns true.
    bool cs_gather_get_list(uint8_t kind);

    /// Each reads one catalogue file; false when it cannot be read.
    bool initGerTemplete();
    bool initEquipTemplete();
    bool initTreasureTemplete();

    /// 11602: the kind's collected list replaced. Returns true.
    bool sc_gather_get_list(SerBuffer* data);
    /// 11603: newly collected entries appended. Returns true.
    bool sc_gather_new(SerBuffer* data);

    /// Socket dispatch of 11602 and 11603.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    // QD_PicShow lists, in file and message order.
    engine::CCArray* m_pGerTemplete = nullptr;
    engine::CCArray* m_pEquipTemplete = nullptr;
    engine::CCArray* m_pTreasureTemplete = nullptr;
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
};
