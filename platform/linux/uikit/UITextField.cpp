/*
 * Keeps one line of UTF-8 text and turns typing, pasting and deleting into edits at its end. Those
 * three go through replace(), which asks the delegate, while setText and the clear button change
 * m_text directly. Each change then calls refresh(), which pushes text, colour and layout to the
 * label and the clear button. At most one field holds the focus, named by focused() and mirrored
 * in its m_firstResponder flag; without that flag a field ignores keyboard input.
 */
#include "UITextField.h"

#include "UIButton.h"
#include "UIKeyboard.h"
#include "platform/linux/CCEGLView.h"

namespace uikit {
namespace {

/// Drawn for each character of secure text.
constexpr const char* kBullet = "\xE2\x80\xA2";

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// A plain pointer that owns nothing, so the destructor of the field it names has to clear it.
UITextField*& focused()
{
    static UITextField* field = nullptr;
    return field;
}

/// The longest prefix of `text` that is whole, valid UTF-8 without control
/// characters (tabs and line breaks included: the field has one line).
std::string cleanText(const std::string& text)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 starts 2 bytes, 0xE2 starts 3, 0xF0 starts 4. A
        // stray continuation byte gives 0 and ends the scan, as does a character cut off by the
        // end of the text.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) break;
        bool ok = true;
        for (size_t k = 1; k < n; ++k) ok = ok && isContinuation(static_cast<unsigned char>(text[i + k]));
        if (!ok) break;
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            i += 1;  // control characters are dropped, the rest is kept
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

size_t characterBytes(const std::string& text, size_t i)
{
    size_t n = 1;
    while (i + n < text.size() && isContinuation(static_cast<unsigned char>(text[i + n]))) ++n;
    return n;
}

engine::CCEGLView* glView() { return engine::CCEGLView::sharedOpenGLView(); }

}  // namespace

// Counts lead bytes, those of 4-byte characters twice because UTF-16 stores them as a surrogate
// pair: "a", "é" and a 4-byte emoji make 1 + 1 + 2 = 4 units from 7 bytes.
unsigned UITextField::utf16Length(const std::string& text)
{
    unsigned units = 0;
    for (unsigned char c : text) {
        if (!isContinuation(c)) units += c >= 0xF0 ? 2u : 1u;
    }
    return units;
}

UITextField::UITextField(const UIRect& frame) : UIView(frame), m_label(std::make_shared<UILabel>())
{
    // Hit testing skips a view without interaction, so a touch on the text reaches the field.
    m_label->setUserInteractionEnabled(false);
    m_label->setFont(15, false);
    addSubview(m_label);
    if (engine::CCEGLView* view = glView()) view->addSubview(this);
    refresh();
}

UITextField::~UITextField()
{
    if (focused() == this) {
        // The focus is cleared before the callbacks, so firstResponder() can't return a field that
        // is being destroyed.
        focused() = nullptr;
        m_firstResponder = false;
        if (engine::CCEGLView* view = glView()) view->subviewDidResignFirstResponder(this);
        UIKeyboard::hide();
    }
    if (engine::CCEGLView* view = glView()) view->removeSubview(this);
}

void UITextField::setText(const std::string& text)
{
    m_text = cleanText(text);
    m_selectionLength = 0;
    refresh();
}

void UITextField::setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    refresh();
}

void UITextField::setFontSize(float size) { m_label->setFont(size, false); }

void UITextField::setTextColor(const UIColor& color)
{
    m_textColor = color;
    refresh();
}

void UITextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    refresh();
}

void UITextField::setClearButtonAlways(bool always)
{
    m_clearAlways = always;
    // The button is made once and kept: turning the option off only hides it, and refresh() goes
    // on reserving its width.
    if (always && !m_clear) {
        m_clear = std::make_shared<UIButton>();
        m_clear->setTitle("\xC3\x97");  // ×
        m_clear->setTitleColor({0.6f, 0.6f, 0.6f, 1});
        m_clear->addTouchUpInside([this](UIButton&) {
            m_text.clear();
            m_selectionLength = 0;
            refresh();
        });
        addSubview(m_clear);
    }
    refresh();
}

void UITextField::selectAll() { m_selectionLength = length(); }

std::string UITextField::displayedText() const
{
    if (m_text.empty()) return m_placeholder;
    if (!m_secure) return m_text;
    // One bullet per lead byte, so a character of several bytes still shows as one.
    std::string bullets;
    for (unsigned char c : m_text) {
        if (!isContinuation(c)) bullets += kBullet;
    }
    return bullets;
}

void UITextField::refresh()
{
    const UIRect b = bounds();
    // In a field 200 points wide the label gets the first 178 and the button the last 22.
    const float clearWidth = m_clear ? 22.0f : 0.0f;
    m_label->setFrame({0, 0, b.width - clearWidth, b.height});
    m_label->setText(displayedText());
    m_label->setTextColor(m_text.empty() ? UIColor{0.7f, 0.7f, 0.7f, 1} : m_textColor);
    if (m_clear) {
        m_clear->setFrameAndLayout({b.width - clearWidth, 0, clearWidth, b.height});
        m_clear->setHidden(!m_clearAlways || m_text.empty());
    }
    changed();
}

bool UITextField::becomeFirstResponder()
{
    if (m_firstResponder) return true;
    if (UITextField* other = focused()) {
        // The focus moves: the keyboard stays up.
        other->m_firstResponder = false;
        focused() = nullptr;
        if (engine::CCEGLView* view = glView()) view->subviewWillBecomeFirstResponder(this);
    }
    m_firstResponder = true;
    focused() = this;
    if (engine::CCEGLView* view = glView()) view->subviewDidBecomeFirstResponder(this);
    UIKeyboard::show();
    return true;
}

UITextField* UITextField::firstResponder() { return focused(); }

bool UITextField::resignFirstResponder()
{
    if (!m_firstResponder) return true;
    m_firstResponder = false;
    m_selectionLength = 0;
    if (focused() == this) focused() = nullptr;
    if (engine::CCEGLView* view = glView()) view->subviewDidResignFirstResponder(this);
    UIKeyboard::hide();
    return true;
}

// The edit sits at the end of the text: replacing 2 of 5 units tells the delegate location 3,
// length 2. A refusal returns before the text or the selection is touched here.
bool UITextField::replace(unsigned removeUnits, const std::string& replacement)
{
    const unsigned units = length();
    if (removeUnits > units) removeUnits = units;
    if (m_delegate.shouldChangeCharacters &&
        !m_delegate.shouldChangeCharacters(*this, units - removeUnits, removeUnits, replacement)) {
        return false;
    }
    // Removes whole characters from the end until `removeUnits` are gone.
    unsigned removed = 0;
    while (removed < removeUnits && !m_text.empty()) {
        size_t start = m_text.size() - 1;
        while (start > 0 && isContinuation(static_cast<unsigned char>(m_text[start]))) --start;
        // A 4-byte character counts 2 units and goes whole, so asking for 1 unit of it removes 2.
        removed += static_cast<unsigned char>(m_text[start]) >= 0xF0 ? 2u : 1u;
        m_text.erase(start);
    }
    m_text += replacement;
    m_selectionLength = 0;
    refresh();
    return true;
}

void UITextField::insertText(const char* text, int len)
{
    if (!m_firstResponder || text == nullptr || len <= 0) return;
    const std::string all = cleanText(std::string(text, static_cast<size_t>(len)));
    // Each character is offered on its own, so the delegate may refuse one and take the next. The
    // first one accepted replaces the selection and zeroes m_selectionLength; the rest are
    // appended.
    for (size_t i = 0; i < all.size();) {
        const size_t n = characterBytes(all, i);
        replace(m_selectionLength, all.substr(i, n));
        i += n;
    }
}

bool UITextField::paste(const std::string& text)
{
    if (!m_firstResponder || !canPerformAction("paste:")) return false;
    const std::string clean = cleanText(text);
    if (clean.empty()) return false;
    return replace(m_selectionLength, clean);
}

void UITextField::deleteBackward()
{
    if (!m_firstResponder || m_text.empty()) return;
    if (m_selectionLength > 0) {
        replace(m_selectionLength, "");
        return;
    }
    size_t start = m_text.size() - 1;
    while (start > 0 && isContinuation(static_cast<unsigned char>(m_text[start]))) --start;
    replace(static_cast<unsigned char>(m_text[start]) >= 0xF0 ? 2u : 1u, "");
}

void UITextField::pressReturn()
{
    if (!m_firstResponder) return;
    if (m_delegate.shouldReturn) {
        // The handler may drop the field or set a new delegate, so the field and a copy of the
        // callable are held for the call. shared_from_this() needs a field owned by a shared_ptr.
        const auto keep = shared_from_this();
        const auto handler = m_delegate.shouldReturn;
        handler(*this);
    }
}

void UITextField::touchEnded(UIPoint, bool inside)
{
    if (inside) becomeFirstResponder();
}

// Walks up from the focused field, so the view may be that field or any ancestor of it; a field
// focused in another tree keeps the focus.
void endEditing(UIView& view)
{
    UITextField* field = UITextField::firstResponder();
    if (field == nullptr) return;
    for (UIView* v = field; v != nullptr; v = v->superview()) {
        if (v == &view) {
            field->resignFirstResponder();
            return;
        }
    }
}

}  // namespace uikit
