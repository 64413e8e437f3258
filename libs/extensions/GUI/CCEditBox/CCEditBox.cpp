/*
 * Joins a control button to an owned platform object that does the actual text entry. Settings,
 * placement and scene events arrive at the box and are passed on to that object. Until
 * initWithSizeAndBackgroundSprite succeeds there is no such object, so each forwarding call checks
 * for null first. Keyboard notifications are turned here into a slide distance, which the platform
 * side then applies or ignores.
 */
#include "GUI/CCEditBox/CCEditBox.h"

#include "GUI/CCEditBox/CCEditBoxImpl.h"
#include "cocoa/CCAffineTransform.h"

namespace engine::extension {

namespace {

/// The box's rectangle is lowered this far (design units) before it is
/// tested against the keyboard, so the box keeps a little room above it.
constexpr float kKeyboardMargin = 4.0f;

}  // namespace

CCEditBox::~CCEditBox()
{
    // Keyboard notifications posted while the field lets go must not reach
    // a half-deleted implementation.
    CCEditBoxImpl* impl = m_pEditBoxImpl;
    m_pEditBoxImpl = nullptr;
    delete impl;
}

CCEditBox* CCEditBox::create()
{
    auto* box = new CCEditBox;
    box->autorelease();
    return box;
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* background, CCPoint position)
{
    if (!initWithBackgroundSprite(background)) return false;
    // A repeated initialisation replaces the earlier implementation instead of leaking it.
    delete m_pEditBoxImpl;
    m_pEditBoxImpl = createSystemEditBoxImpl(this);
    if (!m_pEditBoxImpl || !m_pEditBoxImpl->initWithSize(size)) {
        delete m_pEditBoxImpl;
        m_pEditBoxImpl = nullptr;
        return false;
    }
    // A delegate set before initialisation is handed on here. Text, colour, modes and limits are
    // not, so they reach the field only when set after this call.
    m_pEditBoxImpl->setDelegate(m_pDelegate);
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    // Needs the implementation in place, because the override also positions the native field.
    setPosition(position);
    addTargetWithActionForControlEvent(this, static_cast<ControlSelector>(&CCEditBox::touchDownAction),
                                       CCControlEventTouchUpInside);
    return true;
}

void CCEditBox::touchDownAction(CCObject* /*sender*/, unsigned int /*controlEvent*/)
{
    if (m_pEditBoxImpl) m_pEditBoxImpl->openKeyboard();
}

void CCEditBox::setDelegate(CCEditBoxDelegate* delegate)
{
    m_pDelegate = delegate;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setDelegate(delegate);
}

void CCEditBox::setText(const char* text)
{
    if (!text) return;
    m_strText = text;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setText(text);
}

// The pointer belongs to the implementation, which may reuse its buffer on the next call, so copy
// the text to keep it.
const char* CCEditBox::getText()
{
    if (m_pEditBoxImpl) {
        if (const char* text = m_pEditBoxImpl->getText()) return text;
    }
    return "";
}

void CCEditBox::setPlaceHolder(const char* text)
{
    if (!text) return;
    m_strPlaceHolder = text;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceHolder(text);
}

void CCEditBox::setFontColor(const ccColor3B& color)
{
    m_colText = color;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setFontColor(color);
}

void CCEditBox::setInputMode(EditBoxInputMode mode)
{
    m_eEditBoxInputMode = mode;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputMode(mode);
}

void CCEditBox::setInputFlag(EditBoxInputFlag flag)
{
    m_eEditBoxInputFlag = flag;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputFlag(flag);
}

void CCEditBox::setMaxLength(int length)
{
    m_nMaxLength = length;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setMaxLength(length);
}

int CCEditBox::getMaxLength() { return m_pEditBoxImpl ? m_pEditBoxImpl->getMaxLength() : m_nMaxLength; }

void CCEditBox::setReturnType(KeyboardReturnType type)
{
    if (m_pEditBoxImpl) m_pEditBoxImpl->setReturnType(type);
}

// The button moves first: the Linux side works out the field's place from the node's transform,
// not from the point passed in, and would otherwise use the old position.
void CCEditBox::setPosition(const CCPoint& position)
{
    CCControlButton::setPosition(position);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPosition(position);
}

void CCEditBox::setAnchorPoint(const CCPoint& point)
{
    CCControlButton::setAnchorPoint(point);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setAnchorPoint(point);
}

void CCEditBox::setContentSize(const CCSize& size)
{
    CCControlButton::setContentSize(size);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setContentSize(size);
}

void CCEditBox::setVisible(bool visible)
{
    CCControlButton::setVisible(visible);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setVisible(visible);
}

void CCEditBox::onEnter()
{
    CCControlButton::onEnter();
    if (m_pEditBoxImpl) m_pEditBoxImpl->onEnter();
}

void CCEditBox::onExit()
{
    CCControlButton::onExit();
    if (m_pEditBoxImpl) m_pEditBoxImpl->closeKeyboard();
}

void CCEditBox::visit()
{
    CCControlButton::visit();
    if (m_pEditBoxImpl) m_pEditBoxImpl->visit();
}

// For a rotated box this is the upright rectangle that encloses it, not the turned outline.
CCRect CCEditBox::worldRect()
{
    const CCSize size = getContentSize();
    return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), nodeToWorldTransform());
}

void CCEditBox::keyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    CCRect tracked = worldRect();
    tracked.origin.y -= kKeyboardMargin;
    if (!tracked.intersectsRect(info.end)) return;
    // Distance from the lowered bottom edge up to the keyboard's top. With the box's bottom at 100
    // and the keyboard's top at 250, tracked starts at 96 and the distance is 154, which leaves
    // the box 4 units clear.
    m_fAdjustHeight = info.end.getMaxY() - tracked.getMinY();
    if (m_pEditBoxImpl) m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, m_fAdjustHeight);
}

// The negative sign marks the slide back, which the Linux side accepts even when editing has
// already ended. A box that was never covered still holds 0, which does not count as negative.
void CCEditBox::keyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    if (m_pEditBoxImpl) m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, -m_fAdjustHeight);
}

}  // namespace engine::extension
