#pragma once

// A scroll view: its subviews lie in content points, shown through the
// view's bounds from the content offset; it clips to its bounds. A drag
// moves the offset within the content (vertically when the content is taller
// than the view).

#include "UIView.h"

namespace uikit {

class UIScrollView : public UIView {
public:
    explicit UIScrollView(const UIRect& frame = {});
    std::string className() const override { return nameOr("UIScrollView"); }

    UISize contentSize() const { return m_contentSize; }
    void setContentSize(UISize size) { m_contentSize = size; }
    UIPoint contentOffset() const { return m_offset; }
    /// Moves every subview by the change of offset.
    void setContentOffset(UIPoint offset);
    /// Moves the offset by a drag of `dy` points, kept within the content.
    void scrollBy(float dy);
    bool showsVerticalScrollIndicator() const { return m_indicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_indicator = shows; }

private:
    UISize m_contentSize;
    UIPoint m_offset;
    bool m_indicator = true;
};

}  // namespace uikit
