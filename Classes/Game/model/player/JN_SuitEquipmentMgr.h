#pragma once

#include "cocoa/CCObject.h"

class JN_SuitTemplate;

namespace engine {
class CCArray;
}

// The equipment suits of "xml/item/suit.xml", in file order. Made on first
// use, released before every login (the next use reads the file again).
// A missing or unreadable file leaves it without suits. Main thread only.
class JN_SuitEquipmentMgr : public engine::CCObject {
public:
    /// The store, made (and read) on first use.
    static JN_SuitEquipmentMgr* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    ~JN_SuitEquipmentMgr() override;

    /// Reads the suits; false when the file cannot be read.
    bool init();
    /// The first suit of that id, or null.
    JN_SuitTemplate* getSuitTemplateBy(int id) const;

private:
    JN_SuitEquipmentMgr() = default;

    engine::CCArray* m_suits = nullptr;  // retained
};
