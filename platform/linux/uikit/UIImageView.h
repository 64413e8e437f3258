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
    /// Stretchable: the caps (in image pixels) keep their size and only the
    /// middle stretches. Zero insets stretch the whole image.
    const UIEdgeInsets& capInsets() const { return m_capInsets; }
    void setCapInsets(const UIEdgeInsets& insets);
    /// A stretchable image by its left and top caps, as the phone's
    /// stretchableImageWithLeftCapWidth:topCapHeight: makes it: the middle
    /// is the one pixel column and row after the caps.
    void setStretchableCaps(float leftCapWidth, float topCapHeight);
    /// The caps for an image of that size (zero: stretched whole).
    UIEdgeInsets capInsetsForImage(float width, float height) const;

private:
    std::string m_imageName;
    UIEdgeInsets m_capInsets;
    float m_leftCap = -1, m_topCap = -1;
};

}  // namespace uikit
