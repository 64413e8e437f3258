#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

// A general as the server lists it: rank, level and template id (three
// uint16 on the wire, in that order). Built as rank 0, level 1, type 0.
class JN_GerView : public JN_ServerData {
public:
    /// Reads rank, level and type id; a field the buffer cannot supply keeps
    /// its value. False for a null buffer.
    bool read(SerBuffer* buf) override;
    virtual uint16_t getRank() const { return m_nRank; }
    virtual uint16_t getLevel() const { return m_nLevel; }
    virtual uint16_t getTypeID() const { return m_nTypeID; }

    void setRank(uint16_t rank) { m_nRank = rank; }
    void setLevel(uint16_t level) { m_nLevel = level; }
    void setTypeID(uint16_t type) { m_nTypeID = type; }

private:
    uint16_t m_nRank = 0;
    uint16_t m_nLevel = 1;
    uint16_t m_nTypeID = 0;
};
