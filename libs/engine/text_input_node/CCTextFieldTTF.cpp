/*
 * Keeps the typed text apart from the string the label shows, which is the placeholder while the
 * input is empty. Typed text and backspaces are offered to the delegate first and, unless vetoed,
 * change the input text, its character count and the label together. Attaching and detaching go
 * through the dispatcher, which calls back the can... hooks here, and only a success opens or
 * closes the view's keyboard.
 */
#include "text_input_node/CCTextFieldTTF.h"

#include <cstring>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"

namespace engine {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Counts the bytes that start a character: C3 A9 (one accented letter) gives 1, because A9 has the
// top bits 10.
int countCharacters(const std::string& text)
{
    int count = 0;
    for (char c : text) {
        if (!isContinuationByte(c)) ++count;
    }
    return count;
}

/// Opens or closes the keyboard of the director's GL view, when there is one.
void setKeyboardOpen(bool open)
{
    if (!CCDirector::hasSharedDirector()) return;
    if (CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(open);
}

}  // namespace

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder,
                                                         const CCSize& dimensions,
                                                         CCTextAlignment alignment,
                                                         const char* fontName, float fontSize)
{
    auto* field = new CCTextFieldTTF();
    // Starts with an empty text because the label's initialisation calls this class's setString,
    // which would take a placeholder as typed input. setPlaceHolder below then finds the input
    // empty and shows it.
    if (!field->initWithPlaceHolder("", dimensions, alignment, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (placeholder) field->setPlaceHolder(placeholder);
    return field;
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                         CCTextAlignment alignment, const char* fontName,
                                         float fontSize)
{
    if (placeholder) m_pPlaceHolder = placeholder;
    return CCLabelTTF::initWithString(m_pPlaceHolder.c_str(), fontName, fontSize, dimensions,
                                      alignment);
}

bool CCTextFieldTTF::attachWithIME()
{
    // When another field held the keyboard, the dispatcher calls only its didDetachWithIME, not
    // its detachWithIME, so the view's keyboard is not closed in between.
    const bool attached = CCIMEDelegate::attachWithIME();
    if (attached) setKeyboardOpen(true);
    return attached;
}

bool CCTextFieldTTF::detachWithIME()
{
    const bool detached = CCIMEDelegate::detachWithIME();
    if (detached) setKeyboardOpen(false);
    return detached;
}

void CCTextFieldTTF::setPlaceHolder(const char* text)
{
    m_pPlaceHolder = text ? text : "";
    if (m_pInputText.empty()) CCLabelTTF::setString(m_pPlaceHolder.c_str());
}

bool CCTextFieldTTF::canAttachWithIME()
{
    // The delegate answers true to veto, hence the negation.
    return !m_pDelegate || !m_pDelegate->onTextFieldAttachWithIME(this);
}

bool CCTextFieldTTF::canDetachWithIME()
{
    return !m_pDelegate || !m_pDelegate->onTextFieldDetachWithIME(this);
}

void CCTextFieldTTF::insertText(const char* text, int len)
{
    if (!text || len <= 0) return;
    // Never past a terminator the caller's length overlooks.
    std::string inserted(text, ::strnlen(text, static_cast<std::size_t>(len)));
    // For "ab\ncd", "ab" is appended, the line feed is then handled on its own, and "cd" is
    // dropped.
    const std::size_t lineFeed = inserted.find('\n');
    if (lineFeed != std::string::npos) inserted.resize(lineFeed);

    if (!inserted.empty()) {
        // A veto here returns before the line feed is looked at, so the keyboard stays open.
        if (m_pDelegate &&
            m_pDelegate->onTextFieldInsertText(this, inserted.c_str(), static_cast<int>(inserted.size()))) {
            return;
        }
        const std::string text = m_pInputText + inserted;
        setString(text.c_str());
    }
    if (lineFeed == std::string::npos) return;
    // The line feed ends the input and closes the keyboard unless vetoed.
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    // The delegate can still refuse through onTextFieldDetachWithIME.
    detachWithIME();
}

void CCTextFieldTTF::deleteBackward()
{
    const std::size_t length = m_pInputText.size();
    if (length == 0) return;
    // Steps back over continuation bytes to the lead byte. For 61 C3 A9, A9 raises count to 2 and
    // C3 stops the loop, so two bytes go and "a" remains.
    std::size_t count = 1;
    while (count < length && isContinuationByte(m_pInputText[length - count])) ++count;
    // The pointer passed leads into m_pInputText, so it holds only until that text changes.
    if (m_pDelegate &&
        m_pDelegate->onTextFieldDeleteBackward(this, m_pInputText.c_str() + (length - count),
                                               static_cast<int>(count))) {
        return;
    }
    if (count >= length) {
        m_pInputText.clear();
        m_nCharCount = 0;
        CCLabelTTF::setString(m_pPlaceHolder.c_str());
        return;
    }
    const std::string text = m_pInputText.substr(0, length - count);
    setString(text.c_str());
}

void CCTextFieldTTF::draw()
{
    if (m_pDelegate && m_pDelegate->onDraw(this)) return;
    if (!m_pInputText.empty()) {
        CCLabelTTF::draw();
        return;
    }
    // The label has one colour, so it is swapped for this draw and put back for getColor and later
    // input.
    const ccColor3B kept = getColor();
    setColor(m_ColorSpaceHolder);
    CCLabelTTF::draw();
    setColor(kept);
}

void CCTextFieldTTF::setString(const char* text)
{
    m_pInputText = text ? text : "";
    m_nCharCount = countCharacters(m_pInputText);
    // The base version is named because an unqualified call would recurse into this override.
    CCLabelTTF::setString(m_pInputText.empty() ? m_pPlaceHolder.c_str() : m_pInputText.c_str());
}

}  // namespace engine
