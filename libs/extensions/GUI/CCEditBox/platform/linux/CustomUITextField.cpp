/*
 * Holds the text of an edit box's field and sends every user edit down one path. Typing, pasting
 * and deleting end in replaceAtEnd, which asks the delegate, changes the UTF-8 text at its end,
 * refreshes the label and then reports the change; setText goes round the delegate. Edits count
 * only while the field is first responder, and the shared GL view is told whenever that state
 * changes.
 */
#include "GUI/CCEditBox/platform/linux/CustomUITextField.h"

#include "label_nodes/CCLabelTTF.h"
#include "platform/linux/CCEGLView.h"

namespace engine::extension {

namespace {

/// Shown for each character of secure text.
constexpr const char* kFieldSecureDot = "\xE2\x97\x8F";

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Bytes of the UTF-8 character starting at text[i] (at least 1).
size_t characterBytes(const std::string& text, size_t i)
{
    size_t n = 1;
    while (i + n < text.size() && isContinuation(static_cast<unsigned char>(text[i + n]))) ++n;
    return n;
}

/// UTF-16 units of one UTF-8 character: two for a four-byte one.
unsigned int unitsOf(unsigned char lead) { return lead >= 0xF0 ? 2u : 1u; }

}  // namespace

// Counts lead bytes only: a four-byte character adds two units, a shorter one adds one. The letter
// a followed by a four-byte emoji is 5 bytes and gives 1 + 2 = 3.
unsigned int CustomUITextField::utf16Length(const std::string& text)
{
    unsigned int units = 0;
    for (unsigned char c : text) {
        if (!isContinuation(c)) units += unitsOf(c);
    }
    return units;
}

CustomUITextField::CustomUITextField(const CCRect& frame) : m_frame(frame)
{
    CCEGLView::sharedOpenGLView()->addSubview(this);
}

CustomUITextField::~CustomUITextField()
{
    // Without a delegate, resignFirstResponder cannot be refused and calls nothing back. The view
    // still hears of it, so this comes before removeSubview.
    m_pDelegate = nullptr;
    resignFirstResponder();
    CCEGLView::sharedOpenGLView()->removeSubview(this);
    if (m_pDisplayLabel) m_pDisplayLabel->release();
}

void CustomUITextField::setText(const char* text)
{
    m_text = text ? text : "";
    refreshLabel();
}

unsigned int CustomUITextField::getTextLength() const { return utf16Length(m_text); }

CCRect CustomUITextField::textRectForBounds() const
{
    return CCRect(m_frame.origin.x + m_fTextInset, m_frame.origin.y + m_fTextInset,
                  m_frame.size.width - 2 * m_fTextInset, m_frame.size.height - 2 * m_fTextInset);
}

void CustomUITextField::setFont(const std::string& name, float size)
{
    m_fontName = name;
    m_fFontSize = size;
}

void CustomUITextField::setTextColor(const ccColor4F& color)
{
    m_textColor = color;
    refreshLabel();
}

void CustomUITextField::setHidden(bool hidden)
{
    m_bHidden = hidden;
    refreshLabel();
}

void CustomUITextField::setDisplayLabel(CCLabelTTF* label)
{
    // Retaining the new label before releasing the old one keeps it alive when both are the same.
    if (label) label->retain();
    if (m_pDisplayLabel) m_pDisplayLabel->release();
    m_pDisplayLabel = label;
    refreshLabel();
}

void CustomUITextField::refreshLabel()
{
    if (!m_pDisplayLabel) return;
    m_pDisplayLabel->setVisible(!m_bHidden);
    if (m_bHidden) return;
    std::string shown;
    ccColor3B color = {static_cast<GLubyte>(m_textColor.r * 255), static_cast<GLubyte>(m_textColor.g * 255),
                       static_cast<GLubyte>(m_textColor.b * 255)};
    // Tested before the secure flag, so the placeholder shows in plain letters, and in grey, even
    // in a secure field.
    if (m_text.empty()) {
        shown = m_placeholder;
        color = {166, 166, 166};
    } else if (m_bSecure) {
        for (unsigned char c : m_text) {
            if (!isContinuation(c)) shown += kFieldSecureDot;
        }
    } else {
        shown = m_text;
    }
    m_pDisplayLabel->setColor(color);
    m_pDisplayLabel->setString(shown.c_str());
}

bool CustomUITextField::becomeFirstResponder()
{
    if (m_bFirstResponder) return true;
    if (m_pDelegate && !m_pDelegate->textFieldShouldBeginEditing(this)) return false;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->subviewWillBecomeFirstResponder(this);
    m_bFirstResponder = true;
    view->subviewDidBecomeFirstResponder(this);
    return true;
}

bool CustomUITextField::resignFirstResponder()
{
    if (!m_bFirstResponder) return true;
    if (m_pDelegate && !m_pDelegate->textFieldShouldEndEditing(this)) return false;
    // Cleared before the view is told, so a further call made from there returns at once without
    // asking the delegate again.
    m_bFirstResponder = false;
    CCEGLView::sharedOpenGLView()->subviewDidResignFirstResponder(this);
    return true;
}

bool CustomUITextField::replaceAtEnd(unsigned int removeUnits, const std::string& replacement)
{
    const unsigned int length = utf16Length(m_text);
    // The location is where the removed units start. deleteBackward never gets here with an empty
    // text, so the subtraction does not wrap: 3 units ending in a four-byte emoji give location 1
    // and length 2.
    if (m_pDelegate &&
        !m_pDelegate->textFieldShouldChangeCharacters(this, length - removeUnits, removeUnits, replacement)) {
        return false;
    }
    if (removeUnits > 0) {
        // Only ever the last character.
        size_t start = m_text.size();
        while (start > 0 && isContinuation(static_cast<unsigned char>(m_text[start - 1]))) --start;
        if (start > 0) --start;
        m_text.erase(start);
    }
    m_text += replacement;
    refreshLabel();
    if (m_pDelegate) m_pDelegate->textFieldEditingChanged(this);
    return true;
}

void CustomUITextField::insertText(const char* text, int len)
{
    if (!m_bFirstResponder || !text || len <= 0) return;
    replaceAtEnd(0, std::string(text, static_cast<size_t>(len)));
}

void CustomUITextField::deleteBackward()
{
    if (!m_bFirstResponder || m_text.empty()) return;
    // Walks back to the lead byte of the last character, whose value tells whether the delegate
    // hears of one unit or two.
    size_t start = m_text.size() - 1;
    while (start > 0 && isContinuation(static_cast<unsigned char>(m_text[start]))) --start;
    replaceAtEnd(unitsOf(static_cast<unsigned char>(m_text[start])), "");
}

bool CustomUITextField::type(const char* text)
{
    if (!m_bFirstResponder || !text) return false;
    const std::string all(text);
    // The answers of replaceAtEnd are dropped: a refused character is skipped and the ones after
    // it are still offered, whereas paste stands or falls as a whole.
    for (size_t i = 0; i < all.size();) {
        const size_t n = characterBytes(all, i);
        replaceAtEnd(0, all.substr(i, n));
        i += n;
    }
    return true;
}

bool CustomUITextField::paste(const char* text)
{
    if (!m_bFirstResponder || !text || !*text) return false;
    return replaceAtEnd(0, text);
}

void CustomUITextField::pressReturn()
{
    if (!m_bFirstResponder) return;
    if (m_pDelegate) m_pDelegate->textFieldShouldReturn(this);
}

}  // namespace engine::extension
