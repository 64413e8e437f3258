#pragma once

/// The raid events' store, as far as the start-up uses it: saving the cached
/// rank reports when the application goes to the background. Until the
/// events exist it holds none and counts the saves.
class QD_EventManager {
public:
    static QD_EventManager* getInstence();
    /// Stores each event's cached rank report; nothing when none is loaded.
    void saveEvent();
    int saveCount() const { return m_nSaves; }
    void clearForTests() { m_nSaves = 0; }

private:
    int m_nSaves = 0;
};
