/*
 * Holds a button's titles, colours and images per state and shows those of the present state. The
 * setters here store their value and end in refresh, which fits the title label to the button and
 * fills it through pick. Touches switch the highlighted flag, refresh, and then run the stored
 * action.
 */
#include "UIButton.h"

namespace uikit {

UIButton::UIButton(const UIRect& frame) : UIView(frame), m_titleLabel(std::make_shared<UILabel>())
{
    m_titleLabel->setTextAlignment(UITextAlignment::Center);
    m_titleLabel->setTextColor(UIColor::white());
    m_titleLabel->setFont(15, true);
    m_titleLabel->setUserInteractionEnabled(false);
}

UIControlState UIButton::state() const
{
    // The order settles flags that are set together: a selected button under a finger uses its
    // highlighted values, and a disabled one its disabled values whatever else is set.
    if (!m_enabled) return UIControlState::Disabled;
    if (m_highlighted) return UIControlState::Highlighted;
    if (m_selected) return UIControlState::Selected;
    return UIControlState::Normal;
}

template <typename T>
T UIButton::pick(const std::map<UIControlState, T>& values) const
{
    // Looks for the state's own value, then the normal one; with neither, the result is a default
    // T, such as an empty title.
    auto found = values.find(state());
    if (found == values.end()) found = values.find(UIControlState::Normal);
    return found != values.end() ? found->second : T();
}

void UIButton::refresh()
{
    // The label is attached by the first refresh, not in the constructor; later ones find it in
    // place.
    if (m_titleLabel->superview() != this) addSubview(m_titleLabel);
    m_titleLabel->setFrame(bounds());
    m_titleLabel->setText(pick(m_titles));
    // Until a colour is set for some state, the label keeps the one it has, white from the
    // constructor.
    if (!m_titleColors.empty()) m_titleLabel->setTextColor(pick(m_titleColors));
    changed();
}

void UIButton::setFrameAndLayout(const UIRect& frame)
{
    // The frame goes first, as refresh sizes the label from the bounds.
    setFrame(frame);
    refresh();
}

void UIButton::setTitle(const std::string& title, UIControlState state)
{
    m_titles[state] = title;
    refresh();
}

void UIButton::setTitleColor(const UIColor& color, UIControlState state)
{
    m_titleColors[state] = color;
    refresh();
}

void UIButton::setImage(const std::string& name, UIControlState state)
{
    m_images[state] = name;
    refresh();
}

void UIButton::setBackgroundImage(const std::string& name, UIControlState state)
{
    m_backgrounds[state] = name;
    refresh();
}

void UIButton::setBackgroundStretchableCaps(float leftCapWidth, float topCapHeight)
{
    m_backgroundLeftCap = leftCapWidth;
    m_backgroundTopCap = topCapHeight;
    refresh();
}

UIEdgeInsets UIButton::backgroundCapInsetsForImage(float width, float height) const
{
    // Both caps start at -1, meaning none set; zero insets then stretch the image whole.
    if (m_backgroundLeftCap < 0 || m_backgroundTopCap < 0) return UIEdgeInsets();
    return stretchableCapInsets(m_backgroundLeftCap, m_backgroundTopCap, width, height);
}

std::string UIButton::currentTitle() const { return pick(m_titles); }
std::string UIButton::currentImage() const { return pick(m_images); }
std::string UIButton::currentBackgroundImage() const { return pick(m_backgrounds); }

void UIButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    refresh();
}

void UIButton::setSelected(bool selected)
{
    m_selected = selected;
    refresh();
}

void UIButton::touchBegan(UIPoint)
{
    m_highlighted = true;
    refresh();
    if (m_touchDown) {
        // Runs on a copy, so the action may replace itself through addTouchDown.
        const auto action = m_touchDown;
        action(*this);
    }
}

void UIButton::touchEnded(UIPoint, bool inside)
{
    // Cleared before the action, which thus sees the button released; lifting outside the button
    // does only this.
    m_highlighted = false;
    refresh();
    if (inside && m_touchUpInside) {
        // The action may remove the button: it runs on a copy, with the
        // button kept alive until it returns.
        const auto keep = shared_from_this();
        const auto action = m_touchUpInside;
        action(*this);
    }
}

}  // namespace uikit
