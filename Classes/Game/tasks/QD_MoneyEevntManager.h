#pragma once

#include <ctime>

class QD_MoneyEventEnergy;
class QD_MoneySignEmperor;

// The activities manager. For now it holds the two energy-claim windows the
// reminders read (index 0 noon, 1 evening); its messages grow here.
// Main thread only.
class QD_MoneyEevntManager {
public:
    /// The manager, made on first use.
    static QD_MoneyEevntManager* getInstance();
    /// Destroys it and its records.
    static void destroyInstance();

    /// The noon (0) or evening (1) window; null for any other index. Owned by the manager.
    QD_MoneyEventEnergy* getEventEnergyByIndex(int index) const;

    /// The activity list: 11901 (no body), reply 11902.
    void cs_activity_get_list();
    /// The energy-claim windows: 11943 (no body), reply 11944.
    void cs_activity_energy();

    // ---- worship sign-in
    static constexpr int kSignEmperorInfoRequest = 11945;
    static constexpr int kSignEmperorInfoReply = 11946;
    /// The worship sign-in record; owned by the manager.
    QD_MoneySignEmperor* getSignEmperor() const { return m_pSignEmperor; }
    /// Sends 11945 (no body, reply 11946) and records the device time as the
    /// sign-in record's last request time.
    void cs_activity_sign_emperor_info();
    /// The device clock the request time is taken from (null: time()).
    static void setDeviceClock(std::time_t (*clock)());

private:
    QD_MoneyEevntManager();
    ~QD_MoneyEevntManager();

    QD_MoneyEventEnergy* m_pEnergy[2] = {nullptr, nullptr};  // owned
    QD_MoneySignEmperor* m_pSignEmperor = nullptr;           // owned
};
