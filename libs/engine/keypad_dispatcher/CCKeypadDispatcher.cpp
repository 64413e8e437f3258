/*
 * Keeps a list of key receivers, each wrapped in a handler that holds its delegate until it is
 * removed or the dispatcher is destroyed.
 */
#include "keypad_dispatcher/CCKeypadDispatcher.h"

#include "cocoa/CCArray.h"
#include "keypad_dispatcher/CCKeypadHandler.h"

namespace engine {

CCKeypadDispatcher::CCKeypadDispatcher() : m_pDelegates(new CCArray()) {}

CCKeypadDispatcher::~CCKeypadDispatcher() { m_pDelegates->release(); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate) {
    if (!delegate) return;
    if (CCKeypadHandler* handler = CCKeypadHandler::handlerWithDelegate(delegate)) {
        m_pDelegates->addObject(handler);
    }
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate) {
    if (!delegate) return;
    for (CCObject* object : *m_pDelegates) {
        if (static_cast<CCKeypadHandler*>(object)->getDelegate() == delegate) {
            // The removal changes the array being walked, so the loop must end here; a delegate
            // added twice keeps its later handler.
            m_pDelegates->removeObject(object);
            return;
        }
    }
}

unsigned int CCKeypadDispatcher::delegateCount() const { return m_pDelegates->count(); }

}  // namespace engine
