/*
 * Lays out one fixed-height label per row inside the scroll view and reports taps on them. A
 * reload asks numberOfRows, then textForRow for each index, and sets m_visibleRows, the bound that
 * rowView and selectRow check.
 */
#include "UITableView.h"

#include <algorithm>

namespace uikit {

void UITableView::reloadData()
{
    setContentOffset({0, 0});
    const int count = numberOfRows ? std::max(0, numberOfRows()) : 0;
    for (int i = 0; i < count; ++i) {
        if (static_cast<size_t>(i) >= m_rows.size()) {
            auto row = std::make_shared<UILabel>();
            row->setClassName(m_reuseIdentifier);
            row->setTapHandler([this, i] { selectRow(i); });
            m_rows.push_back(row);
        }
        UILabel& row = *m_rows[static_cast<size_t>(i)];
        row.setFrame({8, i * m_rowHeight, frame().width - 8, m_rowHeight});
        row.setFont(m_fontSize, false);
        row.setText(textForRow ? textForRow(i) : std::string());
        row.setHidden(false);
        if (row.superview() != this) addSubview(m_rows[static_cast<size_t>(i)]);
    }
    // Spare labels stay in m_rows for a later, longer reload: going from 5 rows to 3 hides indexes
    // 3 and 4.
    for (size_t i = static_cast<size_t>(count); i < m_rows.size(); ++i) m_rows[i]->setHidden(true);
    m_visibleRows = static_cast<size_t>(count);
    setContentSize({frame().width, count * m_rowHeight});
}

UILabel* UITableView::rowView(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_visibleRows) return nullptr;
    return m_rows[static_cast<size_t>(row)].get();
}

void UITableView::selectRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_visibleRows) return;
    if (didSelectRow) {
        // The handler may drop the table or replace didSelectRow, so both are held for the call.
        const auto keep = shared_from_this();
        const auto select = didSelectRow;
        select(row);
    }
}

}  // namespace uikit
