#pragma once

#include <list>
#include <unordered_map>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {

class CCNotificationObserver;

/// Process-wide list of observers registered under notification names.
/// Observers are stored and removed; nothing in the engine posts to them.
/// Main thread only.
class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    /// Drops the script handler and every observer.
    ~CCNotificationCenter() override;

    /// The shared centre, made on first call; owned by the singleton.
    static CCNotificationCenter* sharedNotificationCenter();
    /// Releases the shared centre; the next call makes a new, empty one.
    static void purgeNotificationCenter();
    /// True while a shared centre exists (made and not purged since). An
    /// observer leaving the centre asks first, so that one destroyed after
    /// the purge does not make a new centre that nothing purges.
    static bool hasSharedNotificationCenter();

    /// True when an observer has this target and a name with the same text;
    /// the sender filter is not compared. False for a null name.
    bool observerExisted(CCObject* target, const char* name) const;
    /// Appends an observer unless the target is already registered under
    /// this name (whatever its selector or filter). target and object are not
    /// retained. Nothing for a null name.
    void addObserver(CCObject* target, CallFuncOSelector selector, const char* name,
                     CCObject* object);
    /// Removes the first observer with this target and name; nothing when absent.
    void removeObserver(CCObject* target, const char* name);

    /// Calls, in registration order, every observer under this name whose
    /// sender filter is null or `object`, with `object` as argument.
    /// Observers added or removed by a handler take effect for the next post.
    void postNotification(const char* name, CCObject* object);
    /// postNotification(name, nullptr).
    void postNotification(const char* name);

    /// Handle of a script handler; no script engine exists, so always 0.
    int getScriptHandler() const { return m_nScriptHandler; }
    /// Forgets the script handler (asking a script engine, were one set, to
    /// drop it first).
    void unregisterScriptObserver();

private:
    using ObserverList = std::list<CCNotificationObserver*>;
    /// Observers in order of registration; each retained by the list.
    ObserverList m_observers;
    /// Each target's registrations in order, so that a target among hundreds
    /// of observers finds its own without a walk of the whole list.
    std::unordered_map<const CCObject*, std::vector<ObserverList::iterator>> m_byTarget;
    int m_nScriptHandler = 0;
};

}  // namespace engine
