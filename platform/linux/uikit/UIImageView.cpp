#include "UIImageView.h"

namespace uikit {

void UIImageView::setImageName(const std::string& name)
{
    if (name == m_imageName) return;
    m_imageName = name;
    changed();
}

}  // namespace uikit
