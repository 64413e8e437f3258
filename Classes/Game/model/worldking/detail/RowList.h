#pragma once

// The World King's list records: one retaining array of rows read from one
// wire list. The top five and both record lists empty the array before every
// read; the two kill rankings empty it only when the count is not 0, so a
// page with no rows leaves the previous rows.

#include "model/player/JN_ServerData.h"
#include "model/worldking/detail/Wire.h"

namespace worldkingwire {

template <typename Row, bool KeepOnEmptyPage>
class RowList : public JN_ServerData {
public:
    RowList() : m_pRows(newArray()) {}
    ~RowList() override { m_pRows->release(); }
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    /// u16 count and that many rows, in wire order (the display order). True
    /// unless the buffer is null.
    bool read(SerBuffer* buf) override
    {
        if (!buf) return false;
        const int count = readCount(buf);
        if (!KeepOnEmptyPage || count != 0) m_pRows->removeAllObjects();
        readRows<Row>(buf, m_pRows, count);
        return true;
    }

protected:
    engine::CCArray* m_pRows = nullptr;  // owned
};

}  // namespace worldkingwire
