#pragma once

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine

class JN_CardProperty;

// The card-star table: what goes with each star grade (card frame, rank
// frames, head frames, name colour), read once from the scrambled
// "xml/car_change.xb", one row per element of "Property|item", in file order.
// Building it also adds the sheet "pic_3.plist" (the frames the rows name) to
// the sprite-frame cache, whether or not the table could be read. Main thread
// only.
class JN_CardPropertyMgr : public engine::CCObject {
public:
    static constexpr const char* kTableFile = "xml/car_change.xb";
    static constexpr const char* kFrameSheet = "pic_3.plist";

    /// The table, read on the first call (a missing or unreadable file leaves
    /// it empty).
    static JN_CardPropertyMgr* getInstance();
    /// Releases the table; the next getInstance() reads the file again.
    static void destroyInstance();

    ~JN_CardPropertyMgr() override;

    /// The first row in file order whose star equals `star` (owned by the
    /// table), or null.
    JN_CardProperty* getCardPropertyByStar(int star) const;
    /// The rank-edge effect, autoreleased and without a parent (the caller
    /// adds it): null below rank 10, the tree of
    /// "ccbfiles/eff_monsterheadside_0.ccbi" for ranks 10-19, that of
    /// "ccbfiles/eff_monsterheadside_1.ccbi" from 20; null when the layout
    /// cannot be read. Its glow pulses for ever, so it is declared live
    /// (CCBLiveNodes): a screen showing it settles all the same.
    engine::CCNode* creatEffectByRank(unsigned short rank) const;

private:
    JN_CardPropertyMgr() = default;
    void load();

    /// The rows in file order (retained); null while the file was not read.
    engine::CCArray* m_pRows = nullptr;
};
