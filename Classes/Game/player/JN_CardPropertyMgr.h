#pragma once

#include <map>

#include "cocoa/CCObject.h"

class JN_CardProperty;

// The card-star configuration: one row per star, read from
// "xml/car_change.xml" (its scrambled ".xb" twin wins), nodes
// "Property|item" with "star", "cardFrame", "headFrameColor" ("r,g,b"),
// "MonsterHeadFrame", "ItemHeadFrame", "rankFrame1" to "rankFrame3". Loading
// also adds the frames of "pic_3.plist" to the sprite-frame cache. Main
// thread only.
class JN_CardPropertyMgr : public engine::CCObject {
public:
    /// The store, loaded on first call (a missing table leaves it empty).
    static JN_CardPropertyMgr* getInstance();
    /// Releases the store; the next getInstance() reads the table again.
    static void destroyInstance();

    ~JN_CardPropertyMgr() override;

    /// The row of that star (owned by the store), or null.
    JN_CardProperty* getCardPropertyByStar(int star) const;

private:
    JN_CardPropertyMgr() = default;
    void load();

    /// One reference each; the first row of a star counts.
    std::map<int, JN_CardProperty*> m_rows;
};
