#pragma once

// The audio module's notifications ("kCDN_..."). The engine's notification
// centre only keeps observers and posts nothing, so the module delivers its
// own notifications straight to the observers that registered for them here.
// Handlers run on the posting thread; registration is thread-safe.

namespace audio {

/// Called with the observer it was registered with.
using CDNotificationHandler = void (*)(void* observer);

/// Registers a handler for a name (the name text is compared). The observer
/// is not owned and must be removed before it is destroyed.
void CDAddNotificationObserver(const char* name, void* observer, CDNotificationHandler handler);
/// Removes every registration of the observer under the name.
void CDRemoveNotificationObserver(const char* name, void* observer);
/// Calls every handler registered for the name, in order of registration.
void CDPostNotification(const char* name);

}  // namespace audio
