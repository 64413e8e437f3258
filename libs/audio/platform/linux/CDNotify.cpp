/*
 * Keeps one process-wide list of name, observer and handler entries behind a mutex and calls the
 * handlers whose name text matches a posted one. A post works from a copy taken under the lock, so
 * adding or removing entries while it runs affects later posts, not that one.
 */
#include "platform/linux/CDNotify.h"

#include <mutex>
#include <string>
#include <vector>

namespace audio {
namespace {

struct Registration {
    std::string name;
    void* observer;
    CDNotificationHandler handler;
};

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Registration>& registry() {
    static std::vector<Registration> entries;
    return entries;
}

}  // namespace

void CDAddNotificationObserver(const char* name, void* observer, CDNotificationHandler handler) {
    if (!name || !handler) return;
    std::lock_guard<std::mutex> lock(registryMutex());
    // Duplicates are kept: the same three values added twice are called twice per post, and one
    // removal drops both.
    registry().push_back({name, observer, handler});
}

void CDRemoveNotificationObserver(const char* name, void* observer) {
    if (!name) return;
    std::lock_guard<std::mutex> lock(registryMutex());
    auto& entries = registry();
    for (auto it = entries.begin(); it != entries.end();) {
        it = (it->name == name && it->observer == observer) ? entries.erase(it) : it + 1;
    }
}

void CDPostNotification(const char* name) {
    if (!name) return;
    // Handlers are copied out so that one may register or remove observers.
    std::vector<Registration> matching;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        for (const Registration& entry : registry()) {
            if (entry.name == name) matching.push_back(entry);
        }
    }
    for (const Registration& entry : matching) entry.handler(entry.observer);
}

}  // namespace audio
