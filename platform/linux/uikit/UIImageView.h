#pragma once

// An image view: an image of the SDK bundle by file name (through the
// caller's loader), drawn stretched to the frame; with cap insets it draws
// as a nine-slice. A missing image leaves the view empty.

#include <string>

#include "UIView.h"

namespace uikit {

class UIImageView : public UIView {
public:
    using UIView::UIView;
    std::string className() const override { return nameOr("UIImageView"); }

    const std::string& imageName() const { return m_imageName; }
    void setImageName(const std::string& name);

private:
    std::string m_imageName;
};

}  // namespace uikit
