// The keyboard half of the Linux GL view. The surface delivers typed text
// (SDL text input), composition text (SDL text editing) and backspace; they
// go to the input-method dispatcher. Opening and closing text input stands
// for the phone keyboard sliding in and out: it posts the will/did show and
// hide notifications with a configured keyboard frame, converted from view
// points to design units as the phone view does (portrait only: the desktop
// has no device orientation; the view's points are its pixels). Touches are
// not held back while the keyboard is shown for the engine's own text
// fields: a desktop keyboard covers nothing. While a native text field holds
// it, typed text goes to that field (CCEGLViewTextFields.cpp).

#include <cstring>

#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCEGLViewSubview.h"
#include "text_input_node/CCIMEDispatcher.h"

namespace engine {

namespace {

/// Share of the view height the default keyboard covers.
constexpr float kDefaultKeyboardShare = 0.45f;

CCRect scaledToView(const CCRect& r, float sx, float sy)
{
    return CCRect(r.origin.x * sx, r.origin.y * sy, r.size.width * sx, r.size.height * sy);
}

}  // namespace

void CCEGLView::setIMEKeyboardState(bool open)
{
    if (open) {
        // The view takes the keyboard from a native text field; it stays up.
        subviewWillBecomeFirstResponder(nullptr);
        m_bUseUITextField = false;
    } else {
        m_bUseUITextField = true;
        // A native text field holds the keyboard: it is not the view's to close.
        if (m_pFirstResponderSubview) return;
    }
    if (m_pSurface) m_pSurface->setTextInputActive(open);
    if (open != m_bKeyboardShown) postKeyboardNotifications(open);
}

void CCEGLView::insertText(const char* text, int len)
{
    m_sMarkedText.clear();
    if (m_pFirstResponderSubview) {
        if (text && len > 0) m_pFirstResponderSubview->insertText(text, len);
        return;
    }
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, len);
}

void CCEGLView::deleteBackward()
{
    m_sMarkedText.clear();
    if (m_pFirstResponderSubview) {
        m_pFirstResponderSubview->deleteBackward();
        return;
    }
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void CCEGLView::setMarkedText(const char* text) { m_sMarkedText = text ? text : ""; }

void CCEGLView::unmarkText()
{
    if (m_sMarkedText.empty()) return;
    const std::string text = std::move(m_sMarkedText);
    m_sMarkedText.clear();
    insertText(text.c_str(), static_cast<int>(text.size()));
}

void CCEGLView::setKeyboardFrame(const CCRect& frame, float durationSeconds)
{
    m_obKeyboardFrame = frame;
    m_bKeyboardFrameSet = frame.size.width > 0 && frame.size.height > 0;
    m_fKeyboardDuration = durationSeconds > 0 ? durationSeconds : 0.0f;
}

void CCEGLView::onTextInput(const char* utf8)
{
    if (utf8) insertText(utf8, static_cast<int>(std::strlen(utf8)));
}

void CCEGLView::onDeleteBackward() { deleteBackward(); }

void CCEGLView::onMarkedText(const char* utf8) { setMarkedText(utf8); }

void CCEGLView::onReturn() { pressReturnKey(); }

void CCEGLView::pressReturnKey()
{
    if (m_pFirstResponderSubview) {
        m_pFirstResponderSubview->pressReturn();
        return;
    }
    insertText("\n", 1);
}

void CCEGLView::postKeyboardNotifications(bool show)
{
    const float viewW = m_obScreenSize.width;
    const float viewH = m_obScreenSize.height;
    const CCRect shown = m_bKeyboardFrameSet
                             ? m_obKeyboardFrame
                             : CCRect(0, viewH * (1 - kDefaultKeyboardShare), viewW,
                                      viewH * kDefaultKeyboardShare);
    // Off screen: the same frame just below the view.
    const CCRect hidden(shown.origin.x, viewH, shown.size.width, shown.size.height);
    CCRect begin = show ? hidden : shown;
    CCRect end = show ? shown : hidden;

    // Portrait: a bottom-left origin.
    begin.origin.y = viewH - begin.origin.y - begin.size.height;
    end.origin.y = viewH - end.origin.y - end.size.height;
    // Letterboxed below: the part of the keyboard over the bar is not over the game.
    const float oy = m_obViewPortRect.origin.y;
    if (oy < 0) {
        begin.origin.y += oy;
        begin.size.height -= oy;
        end.size.height -= oy;
    }
    CCIMEKeyboardNotificationInfo info;
    info.begin = scaledToView(begin, 1.0f / m_fScaleX, 1.0f / m_fScaleY);
    info.end = scaledToView(end, 1.0f / m_fScaleX, 1.0f / m_fScaleY);
    info.duration = m_fKeyboardDuration;

    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    if (show) {
        m_lastWillShow = info;
        m_bHasLastWillShow = true;
        dispatcher->dispatchKeyboardWillShow(info);
        dispatcher->dispatchKeyboardDidShow(info);
        m_bKeyboardShown = true;
    } else {
        dispatcher->dispatchKeyboardWillHide(info);
        dispatcher->dispatchKeyboardDidHide(info);
        m_bKeyboardShown = false;
    }
}

}  // namespace engine
