#pragma once

#include <cstdint>

#include "model/player/JN_ServerData.h"

namespace engine {
class CCArray;
}

// The server's state of one task: its id (a row of "xml/task.xml"), its
// status and its progress counter. On the wire 9 bytes: u32 id, u8 status,
// u32 value.
class JN_TaskServerData : public JN_ServerData {
public:
    /// Wire size of one record.
    static constexpr uint32_t kWireBytes = 9;

    /// Status values.
    static constexpr unsigned char kAcceptable = 1;
    static constexpr unsigned char kInProgress = 2;
    static constexpr unsigned char kCanHandIn = 3;
    static constexpr unsigned char kFinished = 4;

    /// Reads id, status and value; a field the buffer no longer holds stays
    /// as it was. False only for a null buffer.
    bool read(SerBuffer* buf) override;

    virtual unsigned int getTaskId() const { return m_nTaskId; }
    virtual void setTaskId(unsigned int id) { m_nTaskId = id; }
    virtual unsigned char getStatus() const { return m_nStatus; }
    virtual void setStatus(unsigned char status) { m_nStatus = status; }
    virtual unsigned int getValue() const { return m_nValue; }
    virtual void setValue(unsigned int value) { m_nValue = value; }

    /// Copies status, id and value.
    JN_TaskServerData& operator=(const JN_TaskServerData& other);

    /// The list order: every record ready to hand in (status 3) after the
    /// others; on each side the larger id first.
    static bool less(const engine::CCObject* a, const engine::CCObject* b);
    /// Sorts a list of records by less(), keeping the order of equals.
    static void sortTask(engine::CCArray* list);

private:
    unsigned int m_nTaskId = 0;
    unsigned char m_nStatus = 0;
    unsigned int m_nValue = 0;
};
