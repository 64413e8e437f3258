#pragma once

#include "cocoa/CCObject.h"

struct SerBuffer;

// Base of the records decoded from a game-server message. An owner fills a
// list by constructing each record, calling read() and keeping the record
// only when read() returned true.
class JN_ServerData : public engine::CCObject {
public:
    /// Reads the record's fields in wire order from the buffer's current read
    /// position (big-endian). False only for a null buffer; a field the buffer
    /// cannot supply keeps its previous value.
    virtual bool read(SerBuffer* buf) = 0;
};
