#pragma once

/// The raid events' store, as far as the start-up and the login use it:
/// saving the cached rank reports when the application goes to the
/// background, and the first requests of every login. Until the events exist
/// it holds none and counts the saves. Main thread only.
class QD_EventManager {
public:
    /// The store, made on first use.
    static QD_EventManager* getInstence();
    /// Releases the store; the next getInstence() makes a new one.
    static void destroyInstance();

    /// Stores each event's cached rank report; nothing when none is loaded.
    void saveEvent();
    int saveCount() const { return m_nSaves; }
    void clearForTests() { m_nSaves = 0; }

    /// The lab raid's opening time: 11360 (no body), reply 11361.
    void cs_hron_open_time();
    /// The tower raid's opening time: 11250 (no body), reply 11251.
    void cs_hula_open_time();
    /// The third raid's opening time: 12450 (no body), reply 12451.
    void cs_nanm_open_time();
    /// The lab raid's state: 11301 (no body), reply 11302.
    void cs_hron_info();

private:
    QD_EventManager() = default;

    int m_nSaves = 0;
};
