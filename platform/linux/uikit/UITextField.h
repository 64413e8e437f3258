#pragma once

// A single-line text field of the view layer: text (UTF-8; lengths and
// ranges counted in UTF-16 units, as the phone counts them), placeholder,
// font size, colour, secure entry (drawn as bullets), return key, clear
// button and a selection that typing replaces. It lies over the GL view as a
// native subview, so the keyboard's typing (SDL, the walk's "type" step)
// reaches the one holding the focus. A tap gives it the focus; taking the
// focus raises the keyboard (UIKeyboard), giving it up lowers it. Every edit
// asks the delegate first. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "UILabel.h"
#include "platform/linux/CCEGLViewSubview.h"

namespace uikit {

class UIButton;

enum class UIReturnKeyType { Default, Next, Done };

class UITextField : public UIView, public engine::CCEGLViewSubview {
public:
    /// Every callable optional: a missing one accepts (or does nothing).
    struct Delegate {
        /// Replacing `length` units at `location` by `replacement`; false refuses.
        std::function<bool(UITextField&, unsigned location, unsigned length, const std::string& replacement)>
            shouldChangeCharacters;
        /// The return key; the field never inserts a line.
        std::function<void(UITextField&)> shouldReturn;
    };

    explicit UITextField(const UIRect& frame = {});
    ~UITextField() override;
    std::string className() const override { return nameOr("UITextField"); }

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    /// Sets the frame and lays the text and clear button out for it.
    void setFrameAndLayout(const UIRect& frame)
    {
        setFrame(frame);
        refresh();
    }

    /// Replaces the text without asking the delegate (a program's change);
    /// invalid UTF-8 is dropped from the first bad byte on.
    void setText(const std::string& text);
    const std::string& text() const { return m_text; }
    /// The text's length in UTF-16 units.
    unsigned length() const { return utf16Length(m_text); }
    static unsigned utf16Length(const std::string& text);
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return m_placeholder; }
    void setFontSize(float size);
    void setTextColor(const UIColor& color);
    void setSecureTextEntry(bool secure);
    bool isSecureTextEntry() const { return m_secure; }
    void setReturnKeyType(UIReturnKeyType type) { m_returnKey = type; }
    UIReturnKeyType returnKeyType() const { return m_returnKey; }
    /// A clear button at the right edge while the field holds text.
    void setClearButtonAlways(bool always);
    /// Selects the whole text: the next typed text replaces it.
    void selectAll();
    unsigned selectionLength() const { return m_selectionLength; }
    /// What is drawn: the text, bullets for secure text, or the placeholder.
    std::string displayedText() const;

    bool becomeFirstResponder();
    /// The field holding the focus; null when none does.
    static UITextField* firstResponder();

    // The keyboard's side ---------------------------------------------------
    const char* getClassName() const override { return "UITextField"; }
    bool isFirstResponder() const override { return m_firstResponder; }
    bool resignFirstResponder() override;
    /// Typed text: one change per character, at the end (or over the selection).
    void insertText(const char* text, int len) override;
    /// One change of the whole text (a paste): taken or refused whole, and
    /// refused when the field offers no "paste:" action.
    bool paste(const std::string& text);
    /// Whether the edit menu offers an action ("select:", "copy:", "paste:").
    virtual bool canPerformAction(const std::string& action) const
    {
        (void)action;
        return true;
    }
    void deleteBackward() override;
    void pressReturn() override;
    /// Its window takes the touches while it holds the keyboard.
    bool holdsTouchesWhileFocused() const override { return false; }

    bool takesTouches() const override { return isUserInteractionEnabled(); }
    void touchEnded(UIPoint point, bool inside) override;

private:
    bool replace(unsigned removeUnits, const std::string& replacement);
    void refresh();

    Delegate m_delegate;
    std::string m_text;
    std::string m_placeholder;
    UIColor m_textColor = UIColor::darkGray();
    bool m_secure = false;
    UIReturnKeyType m_returnKey = UIReturnKeyType::Default;
    bool m_firstResponder = false;
    unsigned m_selectionLength = 0;
    bool m_clearAlways = false;
    std::shared_ptr<UILabel> m_label;
    std::shared_ptr<UIButton> m_clear;
};

/// Ends editing in a view's tree: its field holding the focus gives it up.
void endEditing(UIView& view);

}  // namespace uikit
