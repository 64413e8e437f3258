#include "base/QD_DataManager.h"

#include "frame/QD_LayerWindowEx.h"

void QD_DataManager::callUi(unsigned int event, engine::CCObject* object)
{
    m_bHandled = false;
    // Walk by name, looking the next entry up after each call: a window that
    // leaves (or adds another) during its onMessage cannot break the walk.
    std::string after;
    bool first = true;
    while (!m_bHandled) {
        auto next = first ? m_windows.begin() : m_windows.upper_bound(after);
        if (next == m_windows.end()) break;
        first = false;
        after = next->first;
        QD_LayerWindowEx* window = next->second;
        window->retain();
        window->onMessage(event, object);
        window->release();
    }
}

QD_DataManager::~QD_DataManager()
{
    const auto windows = m_windows;
    m_windows.clear();
    for (const auto& [name, window] : windows) window->leftRegistry(this);
}

void QD_DataManager::forgetIfGone(QD_LayerWindowEx* window)
{
    for (const auto& [name, registered] : m_windows)
        if (registered == window) return;
    window->leftRegistry(this);
}

void QD_DataManager::addWindow(const std::string& name, QD_LayerWindowEx* window)
{
    if (!window) return;
    auto it = m_windows.find(name);
    QD_LayerWindowEx* replaced = it != m_windows.end() ? it->second : nullptr;
    m_windows[name] = window;
    window->joinedRegistry(this);
    if (replaced && replaced != window) forgetIfGone(replaced);
}

void QD_DataManager::removeWindow(const std::string& name)
{
    auto it = m_windows.find(name);
    if (it == m_windows.end()) return;
    QD_LayerWindowEx* window = it->second;
    m_windows.erase(it);
    forgetIfGone(window);
}

void QD_DataManager::removeWindow(QD_LayerWindowEx* window)
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (it->second == window) {
            it = m_windows.erase(it);
        } else {
            ++it;
        }
    }
    if (window) window->leftRegistry(this);
}
