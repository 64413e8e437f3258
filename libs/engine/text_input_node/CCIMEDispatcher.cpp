/*
 * Connects text-input delegates to the keyboard through one shared list and one holder pointer.
 * Constructing a delegate lists it and destroying it unlists it. Attaching and detaching first ask
 * the can... hooks, then move the holder pointer, then call the did... hooks, so a refusal changes
 * nothing. Typed text and backspaces go to the holder alone, while keyboard notifications walk the
 * list.
 */
#include "text_input_node/CCIMEDispatcher.h"

#include <algorithm>

namespace engine {

namespace {
/// Set once the dispatcher is destroyed at exit: delegates destroyed later
/// (static ones) must not reach it.
bool s_dispatcherGone = false;
}  // namespace

// Only the address is stored here: the derived part is not built yet, so no hook may be called on
// it.
CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate()
{
    if (!s_dispatcherGone) CCIMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher()
{
    static CCIMEDispatcher dispatcher;
    return &dispatcher;
}

CCIMEDispatcher::~CCIMEDispatcher() { s_dispatcherGone = true; }

bool CCIMEDispatcher::isListed(CCIMEDelegate* d) const
{
    return d && std::find(m_delegates.begin(), m_delegates.end(), d) != m_delegates.end();
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* d)
{
    if (!d || isListed(d)) return;
    m_delegates.push_back(d);
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* d)
{
    // Also guards the erase below, which must not be given end().
    if (!isListed(d)) return;
    // No didDetachWithIME here: when this runs from the delegate's destructor the derived part is
    // already gone, so an override could not be reached.
    if (m_pDelegateWithIme == d) m_pDelegateWithIme = nullptr;
    m_delegates.erase(std::find(m_delegates.begin(), m_delegates.end(), d));
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* d)
{
    if (!isListed(d)) return false;
    if (m_pDelegateWithIme) {
        // Also when d holds the keyboard already: it must agree with itself.
        if (!m_pDelegateWithIme->canDetachWithIME() || !d->canAttachWithIME()) return false;
        // The pointer is null while the old holder's hook runs, so that hook sees no holder. When
        // d is already the holder, it gets didDetachWithIME and then didAttachWithIME.
        CCIMEDelegate* old = m_pDelegateWithIme;
        m_pDelegateWithIme = nullptr;
        old->didDetachWithIME();
        m_pDelegateWithIme = d;
        d->didAttachWithIME();
        return true;
    }
    if (!d->canAttachWithIME()) return false;
    m_pDelegateWithIme = d;
    d->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* d)
{
    if (!d || m_pDelegateWithIme != d || !d->canDetachWithIME()) return false;
    m_pDelegateWithIme = nullptr;
    d->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int len)
{
    if (!text || len <= 0 || !m_pDelegateWithIme) return;
    m_pDelegateWithIme->insertText(text, len);
}

void CCIMEDispatcher::dispatchDeleteBackward()
{
    if (m_pDelegateWithIme) m_pDelegateWithIme->deleteBackward();
}

template <typename Call>
void CCIMEDispatcher::dispatchToAll(Call call)
{
    // A delegate may go away during a notification (a window closing as the
    // keyboard hides): walk a copy and skip those no longer listed.
    const std::vector<CCIMEDelegate*> snapshot = m_delegates;
    // Delegates added during the walk miss this notification. With A, B and C listed, if A's call
    // destroys B, B is skipped and C is still told.
    for (CCIMEDelegate* d : snapshot) {
        if (isListed(d)) call(d);
    }
}

// The delegates share one info, so a change made by one is seen by those after it.
void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info)
{
    dispatchToAll([&info](CCIMEDelegate* d) { d->keyboardWillShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info)
{
    dispatchToAll([&info](CCIMEDelegate* d) { d->keyboardDidShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info)
{
    dispatchToAll([&info](CCIMEDelegate* d) { d->keyboardWillHide(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info)
{
    dispatchToAll([&info](CCIMEDelegate* d) { d->keyboardDidHide(info); });
}

}  // namespace engine
