/*
 * Delivers events to windows kept in a map by name, and keeps that map in step with each window's
 * own list of registries. A window may hold several names, so it is told it has left only when its
 * last name is gone.
 */
#include "model/base/QD_DataManager.h"

#include "model/base/QD_DataReceiver.h"
#include "cocoa/CCObject.h"

void QD_DataManager::callUi(unsigned int event, engine::CCObject* object)
{
    m_bHandled = false;
    // Walk by name, looking the next entry up after each call: a window that
    // leaves (or adds another) during its onMessage cannot break the walk.
    std::string after;
    bool first = true;
    while (!m_bHandled) {
        // upper_bound finds the first name after the last one served, even if that entry has been
        // erased. A window added during the walk is reached only if its name sorts later.
        auto next = first ? m_windows.begin() : m_windows.upper_bound(after);
        if (next == m_windows.end()) break;
        first = false;
        after = next->first;
        QD_DataReceiver* window = next->second;
        // The window stays alive through its own handler.
        engine::CCObject* held = dynamic_cast<engine::CCObject*>(window);
        // A receiver need not be a CCObject; the cast then gives null and nothing is retained.
        if (held) held->retain();
        window->onMessage(event, object);
        if (held) held->release();
    }
}

QD_DataManager::~QD_DataManager()
{
    // The map is emptied before the windows are told, so a window that calls back finds no
    // entries.
    const auto windows = m_windows;
    m_windows.clear();
    for (const auto& [name, window] : windows) window->leftRegistry(this);
}

void QD_DataManager::forgetIfGone(QD_DataReceiver* window)
{
    for (const auto& [name, registered] : m_windows)
        if (registered == window) return;
    window->leftRegistry(this);
}

void QD_DataManager::addWindow(const std::string& name, QD_DataReceiver* window)
{
    if (!window) return;
    auto it = m_windows.find(name);
    QD_DataReceiver* replaced = it != m_windows.end() ? it->second : nullptr;
    m_windows[name] = window;
    window->joinedRegistry(this);
    // Registering the same window again under its name is not a replacement, so it must not be
    // told it left.
    if (replaced && replaced != window) forgetIfGone(replaced);
}

void QD_DataManager::removeWindow(const std::string& name)
{
    auto it = m_windows.find(name);
    if (it == m_windows.end()) return;
    QD_DataReceiver* window = it->second;
    // The entry has to go first, because forgetIfGone searches the map for remaining names.
    m_windows.erase(it);
    forgetIfGone(window);
}

void QD_DataManager::removeWindow(QD_DataReceiver* window)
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
