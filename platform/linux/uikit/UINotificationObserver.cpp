/*
 * Ties a registration on the notification centre to an object's lifetime: the constructor
 * registers onPost under the name, and stop() or the destructor removes it.
 */
#include "UINotificationObserver.h"

#include "support/CCNotificationCenter.h"

namespace uikit {

UINotificationObserver::UINotificationObserver(std::string name, std::function<void()> heard)
    : m_name(std::move(name)), m_heard(std::move(heard))
{
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, static_cast<engine::CallFuncOSelector>(&UINotificationObserver::onPost), m_name.c_str(), nullptr);
    m_listening = true;
}

UINotificationObserver::~UINotificationObserver() { stop(); }

void UINotificationObserver::stop()
{
    // Makes repeated calls harmless, such as an explicit stop() followed by the destructor's.
    if (!m_listening) return;
    m_listening = false;
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, m_name.c_str());
}

void UINotificationObserver::onPost(engine::CCObject*)
{
    if (m_heard) m_heard();
}

}  // namespace uikit
