#pragma once

// A plain table view of one section: its data source gives the row count and
// each row's text, rows are a fixed height, a tap on a row selects it (the
// row shows the grey selection while touched) and tells the delegate.
// reloadData rebuilds the rows; row views are kept and reused by their
// identifier, so a reload makes no new views for rows it already had.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UILabel.h"
#include "UIScrollView.h"

namespace uikit {

class UITableView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;
    std::string className() const override { return nameOr("UITableView"); }

    std::function<int()> numberOfRows;
    std::function<std::string(int row)> textForRow;
    std::function<void(int row)> didSelectRow;

    void setRowHeight(float height) { m_rowHeight = height; }
    float rowHeight() const { return m_rowHeight; }
    void setFontSize(float size) { m_fontSize = size; }
    void setReuseIdentifier(const std::string& id) { m_reuseIdentifier = id; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    void reloadData();
    int rowCount() const { return static_cast<int>(m_visibleRows); }
    /// The row's view (its label); null past the rows.
    UILabel* rowView(int row) const;
    /// Selects a row as a tap would.
    void selectRow(int row);

private:
    float m_rowHeight = 44;
    float m_fontSize = 15;
    std::string m_reuseIdentifier = "cell";
    std::vector<std::shared_ptr<UILabel>> m_rows;
    size_t m_visibleRows = 0;
};

}  // namespace uikit
