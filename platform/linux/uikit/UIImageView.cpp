/*
 * Holds an image name and its stretching, either as plain insets or as left and top caps,
 * whichever was set last.
 */
#include "UIImageView.h"

#include <algorithm>

namespace uikit {

void UIImageView::setImageName(const std::string& name)
{
    if (name == m_imageName) return;
    m_imageName = name;
    changed();
}

void UIImageView::setCapInsets(const UIEdgeInsets& insets)
{
    m_capInsets = insets;
    // Negative caps tell capInsetsForImage to use the plain insets.
    m_leftCap = m_topCap = -1;
    changed();
}

void UIImageView::setStretchableCaps(float leftCapWidth, float topCapHeight)
{
    m_capInsets = UIEdgeInsets();
    // Raised to at least 0, since a negative cap would select the plain insets.
    m_leftCap = std::max(0.0f, leftCapWidth);
    m_topCap = std::max(0.0f, topCapHeight);
    changed();
}

UIEdgeInsets UIImageView::capInsetsForImage(float width, float height) const
{
    if (m_leftCap < 0) return m_capInsets;
    return stretchableCapInsets(m_leftCap, m_topCap, width, height);
}

}  // namespace uikit
