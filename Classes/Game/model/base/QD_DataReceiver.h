#pragma once

#include <vector>

namespace engine {
class CCObject;
}  // namespace engine
class QD_DataManager;

// What a data manager forwards its events to (the extended windows): one
// data event at a time through onMessage. A receiver remembers the managers
// it is registered with and leaves them when it goes (its owner calls
// leaveRegistries in its destructor). Main thread only.
class QD_DataReceiver {
public:
    /// A data event; a receiver that handles it calls
    /// QD_DataManager::setHandled(). The default does nothing.
    virtual void onMessage(unsigned int event, engine::CCObject* data) {}

    /// Kept by QD_DataManager: the registries this receiver is in.
    void joinedRegistry(QD_DataManager* registry);
    void leftRegistry(QD_DataManager* registry);

protected:
    QD_DataReceiver() = default;
    virtual ~QD_DataReceiver() = default;
    /// Leaves every registry the receiver is in.
    void leaveRegistries();

private:
    std::vector<QD_DataManager*> m_registries;  // not owned
};
