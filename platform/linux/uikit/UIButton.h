#pragma once

// A button: title, title colour, image and background image per state
// (normal, highlighted, selected, disabled; a state without its own value
// uses the normal one), target-actions on touch-down and touch-up-inside, and
// the enabled, selected and highlighted states. Its title is a label subview
// it keeps current.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "UILabel.h"

namespace uikit {

enum class UIControlState { Normal, Highlighted, Selected, Disabled };

class UIButton : public UIView {
public:
    explicit UIButton(const UIRect& frame = {});
    std::string className() const override { return nameOr("UIButton"); }

    void setTitle(const std::string& title, UIControlState state = UIControlState::Normal);
    void setTitleColor(const UIColor& color, UIControlState state = UIControlState::Normal);
    void setImage(const std::string& name, UIControlState state = UIControlState::Normal);
    void setBackgroundImage(const std::string& name, UIControlState state = UIControlState::Normal);
    /// Draws every background image stretchable by its left and top caps
    /// (see UIImageView::setStretchableCaps); negative: stretched whole.
    void setBackgroundStretchableCaps(float leftCapWidth, float topCapHeight);
    /// The background image's caps for an image of that size.
    UIEdgeInsets backgroundCapInsetsForImage(float width, float height) const;
    std::string currentTitle() const;
    std::string currentImage() const;
    std::string currentBackgroundImage() const;
    /// The title's label (font, shadow, lines).
    UILabel& titleLabel() { return *m_titleLabel; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }

    void addTouchDown(std::function<void(UIButton&)> action) { m_touchDown = std::move(action); }
    void addTouchUpInside(std::function<void(UIButton&)> action) { m_touchUpInside = std::move(action); }

    bool takesTouches() const override { return m_enabled; }
    void touchBegan(UIPoint point) override;
    void touchEnded(UIPoint point, bool inside) override;
    void setFrameAndLayout(const UIRect& frame);

private:
    UIControlState state() const;
    template <typename T>
    T pick(const std::map<UIControlState, T>& values) const;
    void refresh();

    std::map<UIControlState, std::string> m_titles;
    std::map<UIControlState, UIColor> m_titleColors;
    std::map<UIControlState, std::string> m_images;
    std::map<UIControlState, std::string> m_backgrounds;
    std::shared_ptr<UILabel> m_titleLabel;
    float m_backgroundLeftCap = -1, m_backgroundTopCap = -1;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    std::function<void(UIButton&)> m_touchDown;
    std::function<void(UIButton&)> m_touchUpInside;
};

}  // namespace uikit
