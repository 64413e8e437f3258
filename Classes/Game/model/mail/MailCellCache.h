#pragma once

#include <cstdint>
#include <vector>

#include "model/mail/sMailCell.h"

// The row cells of a mail list, kept for the list's life: each bound to one
// mail uid or free (uid 0). A row takes the cell bound to its uid, else the
// first free one, else a new one; a refresh unbinds them all. `Cell` has
// create(), getMailUid() and setMailUid().
template <typename Cell>
class MailCellCache {
public:
    MailCellCache() = default;
    MailCellCache(const MailCellCache&) = delete;
    MailCellCache& operator=(const MailCellCache&) = delete;
    ~MailCellCache()
    {
        for (Cell* cell : m_cells) cell->release();
    }

    /// The cell for the mail `uid`; null when a new cell cannot be made.
    Cell* cellFor(uint64_t uid)
    {
        for (Cell* cell : m_cells)
            if (cell->getMailUid() == uid) return cell;
        for (Cell* cell : m_cells) {
            if (cell->getMailUid() == 0) {
                cell->setMailUid(uid);
                return cell;
            }
        }
        Cell* cell = Cell::create();
        if (!cell) return nullptr;
        cell->retain();
        cell->setMailUid(uid);
        m_cells.push_back(cell);
        return cell;
    }
    /// The cell for row `idx` of `mails`, or null past the end.
    template <typename Cells>
    Cell* cellForRow(const Cells& mails, unsigned int idx)
    {
        return idx < mails.size() ? cellFor(mails[idx]->uid) : nullptr;
    }
    void unbindAll()
    {
        for (Cell* cell : m_cells) cell->setMailUid(0);
    }

private:
    std::vector<Cell*> m_cells;  // retained
};
