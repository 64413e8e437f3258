#pragma once

// The equipment-suit configuration.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class JN_SuitEquipmentMgr {
public:
    /// The store, made on first use.
    static JN_SuitEquipmentMgr* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

private:
    JN_SuitEquipmentMgr() = default;
};
