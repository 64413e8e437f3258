/*
 * Shows a text with one or two buttons and reports the choice to a target through a member
 * selector. set() fills the labels, picks the buttons and holds the target; ccTouchBegan() notes
 * which buttons took the touch, and the later touch phases go only to those. The click handlers,
 * found by name while the layout is read, all end in finish(), which calls the selector and then
 * removes the box. set() has to follow init(), because the labels and buttons it fills are bound
 * there.
 */
#include "ui/frame/QD_MessageBox2.h"

#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/frame/WindowTutorial.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/PopupTags.h"
#include "label_nodes/CCLabelTTF.h"

using engine::extension::CCControlButton;

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

// Covers the pressed and selected looks too, so the layout's own titles do not come back while the
// button is held.
void setTitleForAllStates(CCControlButton* button, const char* title)
{
    if (!button) return;
    for (unsigned int state : {engine::extension::CCControlStateNormal, engine::extension::CCControlStateHighlighted,
                               engine::extension::CCControlStateSelected})
        button->setTitleForState(engine::CCString::create(orEmpty(title)), state);
}

void setShown(engine::CCNode* node, bool shown)
{
    if (node) node->setVisible(shown);
}

}  // namespace

QD_MessageBox2* QD_MessageBox2::create() { return createWithInit<QD_MessageBox2>(); }

QD_MessageBox2::~QD_MessageBox2()
{
    // A box that was set up but never entered a scene gets no onExit(), so its target is let go
    // here.
    setTarget(nullptr);
    releaseMember(m_title);
    releaseMember(text_message);
    releaseMember(m_onOk);
    releaseMember(m_onOk2);
    releaseMember(m_onCancel);
}

bool QD_MessageBox2::init()
{
    if (!engine::CCLayer::init()) return false;
    setTouchPriority(popup::kTouchPriority);
    setTouchMode(engine::kCCTouchesOneByOne);
    setTouchEnabled(true);
    engine::CCNode* root = loadResource("ccbfiles/gui_warning_messagebox.ccbi");
    if (!root) return false;
    addChild(root, 0);
    return true;
}

bool QD_MessageBox2::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_title", node, m_title) || bindMember(name, "text_message", node, text_message) ||
           bindMember(name, "m_onOk", node, m_onOk) || bindMember(name, "m_onOk2", node, m_onOk2) ||
           bindMember(name, "m_onCancel", node, m_onCancel);
}

engine::ControlSelector QD_MessageBox2::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    // Null is refused before the std::string is built, which may not be made from a null pointer.
    if (target != this || !name) return nullptr;
    const std::string handler = name;
    if (handler == "onConfirmClicked") return static_cast<engine::ControlSelector>(&QD_MessageBox2::onConfirmClicked);
    if (handler == "onConfirmClicked2") return static_cast<engine::ControlSelector>(&QD_MessageBox2::onConfirmClicked2);
    if (handler == "onBackClicked") return static_cast<engine::ControlSelector>(&QD_MessageBox2::onBackClicked);
    return nullptr;
}

void QD_MessageBox2::setTarget(engine::CCObject* target)
{
    if (target == m_pTarget) return;
    // The new target is retained before the old one is released, so a target that only the old one
    // kept alive survives the change.
    if (target) target->retain();
    if (m_pTarget) m_pTarget->release();
    m_pTarget = target;
}

void QD_MessageBox2::set(const char* title, const char* text, const char* okText, const char* cancelText,
                         engine::CCObject* target, engine::CallFuncOSelector okSelector,
                         engine::CallFuncOSelector cancelSelector)
{
    setTarget(target);
    m_okSelector = okSelector;
    m_cancelSelector = cancelSelector;
    if (m_title) m_title->setString(orEmpty(title));
    if (text_message) text_message->setString(orEmpty(text));
    // All three are shown first because an earlier set() may have hidden some: after a one-button
    // call, a two-button call has to bring m_onOk and m_onCancel back.
    setShown(m_onOk, true);
    setShown(m_onOk2, true);
    setShown(m_onCancel, true);
    m_touchOk = m_touchOk2 = m_touchCancel = false;
    // Only null selects the single button; an empty string keeps both, with a blank cancel title.
    if (!cancelText) {
        setShown(m_onOk, false);
        setShown(m_onCancel, false);
        setTitleForAllStates(m_onOk2, okText);
    } else {
        setShown(m_onOk2, false);
        setTitleForAllStates(m_onOk, okText);
        setTitleForAllStates(m_onCancel, cancelText);
    }
}

bool QD_MessageBox2::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event)
{
    // Hidden buttons are not asked. Each of the three gets its own offer, even when an earlier one
    // has taken the touch.
    auto offer = [&](CCControlButton* button) {
        return button && button->isVisible() && button->ccTouchBegan(touch, event);
    };
    m_touchOk = offer(m_onOk);
    m_touchOk2 = offer(m_onOk2);
    m_touchCancel = offer(m_onCancel);
    return true;  // nothing under the box is reached
}

template <typename Forward>
void QD_MessageBox2::forwardToPressedButtons(Forward forward)
{
    // A button may close the box; the box stays alive until the touch is handed on.
    retain();
    // Copied because a button's handler may call set(), which clears the members while the touch
    // is still being handed on. Visibility is read afresh instead, so a button hidden by an
    // earlier handler gets nothing more.
    const bool ok = m_touchOk, ok2 = m_touchOk2, cancel = m_touchCancel;
    if (ok && m_onOk && m_onOk->isVisible()) forward(m_onOk);
    if (ok2 && m_onOk2 && m_onOk2->isVisible()) forward(m_onOk2);
    if (cancel && m_onCancel && m_onCancel->isVisible()) forward(m_onCancel);
    release();
}

void QD_MessageBox2::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event)
{
    forwardToPressedButtons([&](CCControlButton* button) { button->ccTouchMoved(touch, event); });
}

void QD_MessageBox2::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event)
{
    forwardToPressedButtons([&](CCControlButton* button) { button->ccTouchEnded(touch, event); });
    m_touchOk = m_touchOk2 = m_touchCancel = false;
}

void QD_MessageBox2::ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event)
{
    forwardToPressedButtons([&](CCControlButton* button) { button->ccTouchCancelled(touch, event); });
    m_touchOk = m_touchOk2 = m_touchCancel = false;
}

void QD_MessageBox2::onExit()
{
    QD_LayerWindow::onExit();
    // Any exit drops the target, so a box put back into a scene needs set() again, or its buttons
    // only close it.
    setTarget(nullptr);
}

void QD_MessageBox2::finish(engine::CallFuncOSelector selector)
{
    retain();  // the callback may close this box (for instance by opening another)
    windowtutorial::completeOpenStep();
    engine::CCObject* target = m_pTarget;
    if (target && selector) {
        // If the callback removes the box, onExit() releases m_pTarget; the local pointer and this
        // extra reference keep the target alive until its own method has returned.
        target->retain();
        (target->*selector)(target);
        target->release();
    }
    // The callback may have removed the box already. If it has not, the box closes even when the
    // callback filled it anew with set().
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}

// Both forms share m_okSelector, as set() shows either m_onOk or m_onOk2.
void QD_MessageBox2::onConfirmClicked(engine::CCObject*, unsigned int) { finish(m_okSelector); }
void QD_MessageBox2::onConfirmClicked2(engine::CCObject*, unsigned int) { finish(m_okSelector); }
void QD_MessageBox2::onBackClicked(engine::CCObject*, unsigned int) { finish(m_cancelSelector); }
