#pragma once

class QD_MoneyEventEnergy;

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

private:
    QD_MoneyEevntManager();
    ~QD_MoneyEevntManager();

    QD_MoneyEventEnergy* m_pEnergy[2] = {nullptr, nullptr};  // owned
};
