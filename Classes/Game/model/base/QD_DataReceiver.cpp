/*
 * Keeps the receiver's side of the registration, so that a departing window can remove itself from
 * each manager that still points to it.
 */
#include "model/base/QD_DataReceiver.h"

#include "model/base/QD_DataManager.h"

void QD_DataReceiver::joinedRegistry(QD_DataManager* registry)
{
    for (QD_DataManager* known : m_registries)
        if (known == registry) return;
    // A manager is listed once however many names the window has there, so one leftRegistry call
    // is enough.
    m_registries.push_back(registry);
}

void QD_DataReceiver::leftRegistry(QD_DataManager* registry)
{
    for (auto it = m_registries.begin(); it != m_registries.end(); ++it) {
        if (*it == registry) {
            m_registries.erase(it);
            return;
        }
    }
}

void QD_DataReceiver::leaveRegistries()
{
    // Leaving removes the entry from m_registries: walk a copy.
    const std::vector<QD_DataManager*> registries = m_registries;
    for (QD_DataManager* registry : registries) registry->removeWindow(this);
}
