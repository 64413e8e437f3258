#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cocoa/CCObject.h"
#include "model/mail/sMailCell.h"

// One mail table: its cells, newest (largest uid) first, and its unread
// count as the server last reported it.
class QD_MailsOperator : public engine::CCObject {
public:
    using Cells = std::vector<std::unique_ptr<sMailCell>>;

    /// The cells, sorted by uid descending.
    const Cells& cells() const { return m_cells; }
    size_t count() const { return m_cells.size(); }

    /// Adds a received list in wire order: a cell whose uid the table (or an
    /// earlier cell of the list) holds replaces that cell; then the table is
    /// sorted by uid descending (unsigned 64-bit comparison).
    void merge(Cells received);
    /// Drops the cell with that uid; whether there was one.
    bool remove(uint64_t uid);
    void clear() { m_cells.clear(); }
    /// The cell with that uid, or null.
    sMailCell* query(uint64_t uid) const;
    /// The newest and oldest uid; 0 when the table is empty.
    uint64_t newestUid() const { return m_cells.empty() ? 0 : m_cells.front()->uid; }
    uint64_t oldestUid() const { return m_cells.empty() ? 0 : m_cells.back()->uid; }

    int getUnRead() const { return m_unread; }
    void setUnRead(int count) { m_unread = count; }

private:
    Cells m_cells;
    int m_unread = 0;
};
