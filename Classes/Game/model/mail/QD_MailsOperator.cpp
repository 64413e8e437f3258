#include "model/mail/QD_MailsOperator.h"

#include <algorithm>

void QD_MailsOperator::merge(Cells received)
{
    if (received.empty()) return;
    for (auto& cell : received) m_cells.push_back(std::move(cell));
    // A stable sort keeps equal uids in arrival order, so the last of each
    // run is the one received last: it is kept, the others dropped.
    std::stable_sort(m_cells.begin(), m_cells.end(),
                     [](const std::unique_ptr<sMailCell>& a, const std::unique_ptr<sMailCell>& b) {
                         return a->uid > b->uid;
                     });
    Cells kept;
    kept.reserve(m_cells.size());
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const bool lastOfRun = i + 1 == m_cells.size() || m_cells[i + 1]->uid != m_cells[i]->uid;
        if (lastOfRun) kept.push_back(std::move(m_cells[i]));
    }
    m_cells.swap(kept);
}

bool QD_MailsOperator::remove(uint64_t uid)
{
    auto it = std::find_if(m_cells.begin(), m_cells.end(),
                           [uid](const std::unique_ptr<sMailCell>& cell) { return cell->uid == uid; });
    if (it == m_cells.end()) return false;
    m_cells.erase(it);
    return true;
}

sMailCell* QD_MailsOperator::query(uint64_t uid) const
{
    for (const auto& cell : m_cells)
        if (cell->uid == uid) return cell.get();
    return nullptr;
}
