#pragma once

// Calls a function for every post of one notification on the engine's
// notification centre while the observer lives.

#include <functional>
#include <string>

#include "cocoa/CCObject.h"

namespace uikit {

class UINotificationObserver : public engine::CCObject {
public:
    UINotificationObserver(std::string name, std::function<void()> heard);
    ~UINotificationObserver() override;
    /// Stops listening (also done by the destructor).
    void stop();

private:
    void onPost(engine::CCObject*);
    std::string m_name;
    std::function<void()> m_heard;
    bool m_listening = false;
};

}  // namespace uikit
