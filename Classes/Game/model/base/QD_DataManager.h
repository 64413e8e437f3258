#pragma once

#include <map>
#include <string>

#include "cocoa/CCObject.h"

class QD_DataReceiver;

// The base of the older data managers: receivers (the extended windows)
// register under a name, and callUi forwards a data event to them in name order until one of
// them marks it handled. The manager does not own the windows; a window leaves
// (removeWindow) before it is destroyed. Main thread only.
class QD_DataManager : public engine::CCObject {
public:
    /// Tells the registered windows that the registry is gone.
    ~QD_DataManager() override;

    /// Forwards `event` (with an optional object) to the registered windows in
    /// name order; stops after the window that marks it handled. Windows may
    /// leave or join the registry during the walk.
    void callUi(unsigned int event, engine::CCObject* object);

    /// Registers `window` under `name` (replacing another window of that name).
    void addWindow(const std::string& name, QD_DataReceiver* window);
    /// Removes the window registered under `name`.
    void removeWindow(const std::string& name);
    /// Removes every registration of `window`.
    void removeWindow(QD_DataReceiver* window);
    /// Called by a window's onMessage: the event is taken, deliver it no further.
    void setHandled() { m_bHandled = true; }
    bool isHandled() const { return m_bHandled; }
    std::size_t windowCount() const { return m_windows.size(); }

private:
    /// Tells `window` it left when no entry names it any more.
    void forgetIfGone(QD_DataReceiver* window);

    std::map<std::string, QD_DataReceiver*> m_windows;  // not retained
    bool m_bHandled = false;
};
