/*
 * Keeps observers in one list in registration order and calls the matching ones when a name is
 * posted. m_byTarget indexes the same observers by target through iterators into that list, so the
 * two containers must change together: addObserver extends both and removeObserver shrinks both.
 * Posting walks the list and ignores the index, which serves the lookups by target.
 */
#include "support/CCNotificationCenter.h"

#include <cstring>
#include <iterator>

#include "platform/CCCommon.h"
#include "support/CCNotificationObserver.h"
#include "support/CCScriptEngineManager.h"

namespace engine {

namespace {

CCNotificationCenter* s_sharedNotificationCenter = nullptr;

}  // namespace

CCNotificationCenter::CCNotificationCenter() = default;

// Only the list holds references; the index stores iterators, so it has nothing to release.
CCNotificationCenter::~CCNotificationCenter() {
    unregisterScriptObserver();
    for (CCNotificationObserver* observer : m_observers) observer->release();
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (s_sharedNotificationCenter == nullptr) {
        s_sharedNotificationCenter = new CCNotificationCenter();
    }
    return s_sharedNotificationCenter;
}

void CCNotificationCenter::purgeNotificationCenter() {
    if (s_sharedNotificationCenter != nullptr) {
        CCNotificationCenter* centre = s_sharedNotificationCenter;
        // Cleared before the release, so that hasSharedNotificationCenter already answers false
        // while the centre is being destroyed.
        s_sharedNotificationCenter = nullptr;
        centre->release();
    }
}

bool CCNotificationCenter::hasSharedNotificationCenter() {
    return s_sharedNotificationCenter != nullptr;
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) const {
    if (name == nullptr) {
        return false;
    }
    const auto own = m_byTarget.find(target);
    if (own == m_byTarget.end()) {
        return false;
    }
    for (const ObserverList::iterator& it : own->second) {
        // Names are compared by their text, so two different pointers to equal strings match.
        if (std::strcmp((*it)->getName(), name) == 0) {
            return true;
        }
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, CallFuncOSelector selector,
                                       const char* name, CCObject* object) {
    if (name == nullptr) {
        CCLog("CCNotificationCenter: addObserver needs a notification name");
        return;
    }
    if (observerExisted(target, name)) {
        return;
    }
    // The list holds the observer's only reference.
    m_observers.push_back(new CCNotificationObserver(target, selector, name, object));
    // The iterator of the element just appended is kept. std::list leaves it valid while other
    // elements come and go, which a vector of observers would not do.
    m_byTarget[target].push_back(std::prev(m_observers.end()));
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    if (name == nullptr) {
        return;
    }
    const auto own = m_byTarget.find(target);
    if (own == m_byTarget.end()) {
        return;
    }
    // A reference into the map entry: it must not be used once that entry is erased.
    std::vector<ObserverList::iterator>& registrations = own->second;
    for (auto it = registrations.begin(); it != registrations.end(); ++it) {
        if (std::strcmp((**it)->getName(), name) != 0) continue;
        // The pointer is copied out first, because erasing the list node ends the validity of the
        // iterator it is read through.
        CCNotificationObserver* observer = **it;
        m_observers.erase(*it);
        registrations.erase(it);
        // Dropping the empty entry keeps the rule that each target in the index has at least one
        // registration.
        if (registrations.empty()) m_byTarget.erase(own);
        // Released after both containers have let go. If a post is under way, its snapshot may
        // hold another reference that keeps the observer alive.
        observer->release();
        return;
    }
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

void CCNotificationCenter::postNotification(const char* name, CCObject* object) {
    if (!name) return;
    // A snapshot of the observers under this name, retained: handlers may
    // add or remove observers.
    std::vector<CCNotificationObserver*> called;
    for (CCNotificationObserver* observer : m_observers) {
        if (std::strcmp(observer->getName(), name) != 0) continue;
        observer->retain();
        called.push_back(observer);
    }
    for (CCNotificationObserver* observer : called) {
        // A null filter accepts whatever is posted. An observer registered with filter A is called
        // for a post with A, but not for one with B or with null.
        if (!observer->getObject() || observer->getObject() == object) {
            if (observer->getTarget() && observer->getSelector())
                (observer->getTarget()->*observer->getSelector())(object);
        }
    }
    // Released only after the last call, so no observer in the snapshot is destroyed while the
    // loop above still reads it.
    for (CCNotificationObserver* observer : called) observer->release();
}

// A handle of 0 stands for no handler. It is reset even without an engine, so a second call does
// nothing more.
void CCNotificationCenter::unregisterScriptObserver() {
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (engine != nullptr && m_nScriptHandler != 0) {
        engine->removeScriptHandler(m_nScriptHandler);
    }
    m_nScriptHandler = 0;
}

}  // namespace engine
