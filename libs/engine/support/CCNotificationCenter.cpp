#include "support/CCNotificationCenter.h"

#include <cstring>

#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "support/CCNotificationObserver.h"
#include "support/CCScriptEngineManager.h"

namespace engine {

namespace {

CCNotificationCenter* s_sharedNotificationCenter = nullptr;

bool matches(const CCObject* item, const CCObject* target, const char* name) {
    const auto* observer = static_cast<const CCNotificationObserver*>(item);
    return observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0;
}

}  // namespace

CCNotificationCenter::CCNotificationCenter() : m_pObservers(new CCArray()) {
    m_pObservers->initWithCapacity(3);
}

CCNotificationCenter::~CCNotificationCenter() {
    unregisterScriptObserver();
    m_pObservers->release();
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
        s_sharedNotificationCenter = nullptr;
        centre->release();
    }
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) const {
    if (name == nullptr) {
        return false;
    }
    for (CCObject* item : *m_pObservers) {
        if (matches(item, target, name)) {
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
    auto* observer = new CCNotificationObserver(target, selector, name, object);
    m_pObservers->addObject(observer);
    observer->release();  // the array holds the only reference
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    if (name == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < m_pObservers->count(); ++i) {
        if (matches(m_pObservers->objectAtIndex(i), target, name)) {
            m_pObservers->removeObjectAtIndex(i);
            return;
        }
    }
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

void CCNotificationCenter::postNotification(const char* name, CCObject* object) {
    if (!name) return;
    // A snapshot, retained: handlers may add or remove observers.
    CCArray* observers = CCArray::createWithArray(m_pObservers);
    observers->retain();
    for (CCObject* item : *observers) {
        auto* observer = static_cast<CCNotificationObserver*>(item);
        if (std::strcmp(observer->getName(), name) != 0) continue;
        if (observer->getObject() && observer->getObject() != object) continue;
        if (observer->getTarget() && observer->getSelector()) (observer->getTarget()->*observer->getSelector())(object);
    }
    observers->release();
}

void CCNotificationCenter::unregisterScriptObserver() {
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (engine != nullptr && m_nScriptHandler != 0) {
        engine->removeScriptHandler(m_nScriptHandler);
    }
    m_nScriptHandler = 0;
}

}  // namespace engine
