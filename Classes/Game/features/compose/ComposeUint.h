#pragma once

#include <cstdint>

namespace engine {
class CCLabelTTF;
class CCNode;
class CCSprite;
}  // namespace engine

// One slot of the compose table: the general or item put in (uid), or the
// template it asks for while empty, drawn into the slot's icon, frame, name
// and background nodes (each held with one reference).
struct ComposeUint {
    engine::CCLabelTTF* name = nullptr;
    engine::CCSprite* icon = nullptr;
    engine::CCSprite* frame = nullptr;
    engine::CCNode* background = nullptr;
    uint16_t templateId = 0;
    uint64_t uid = 0;
    /// 1 generals, 2 equipment.
    uint16_t kind = 0;

    /// Draws the input, or the template asked for, or an empty slot.
    void reset();
    /// Draws the template asked for as what it is (a formula's product): its
    /// icon in the slots' shared colour inside its quality frame; the slot
    /// stays inactive otherwise (name and background hidden). An input or
    /// no template draws as reset() does.
    void showTemplate();
    /// Empties the slot (no template, no uid) and redraws it.
    void clear();
    /// Activated: the icon in the slots' shared colour (the first icon's
    /// own, taken before any slot tinted it) with its name and background;
    /// deactivated: the default frame, the icon grey, all of it hidden.
    void setActivated(bool activated);
    /// Forgets the shared colour; the next slot drawn takes it again.
    static void resetSharedColourForTests();
    /// Rank of the input; 0 for an empty slot or an input that is gone.
    int getItemRank() const;
    void releaseAll();

private:
    /// Icon, name and frame of the template; false when it has none.
    bool drawTemplate();
};
