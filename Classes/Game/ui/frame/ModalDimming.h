#pragma once

namespace engine {
class CCNode;
}

// The strips that stand above every window of the main scene (the command
// bar, the floating chat button, the role header with the broadcast strip)
// go under a modal window's dimming with the rest of the screen. A modal window is one whose layout lays a translucent
// colour over the whole screen; as it enters the scene, its dimming gets a
// turn-taker drawn just before the dimming itself, which draws each strip of
// the scene that would otherwise be drawn after the dimming. That strip then
// skips its own turn in the same pass. So the dimming covers the strips
// exactly as it covers the windows below, while a modal window above the
// strips in the scene (or no modal window at all) leaves them as they are,
// and a strip the modal window holds itself (its own role header) stays
// above its dimming as part of it. While a modal window with a button of its
// own stands in the scene, the closes of the windows under its dimming (the
// controls a layout binds to a callback named for closing, with a label laid
// over one) are hidden, so the player sees one 关闭 at a time, the modal
// window's own; they show again as it leaves. A modal panel without a button
// leaves them, its way out. Touches are not changed. Main thread only.
class ModalDimming {
public:
    /// Tag of the turn-taker among the dimming's children.
    static constexpr int kTurnTag = 0x6d646d;

    /// `strip` (a node in a scene; not owned) goes under modal dimmings until
    /// removed. A strip registers when it enters the scene and removes itself
    /// when it leaves. Adding it twice keeps one entry.
    static void addStrip(engine::CCNode* strip);
    static void removeStrip(engine::CCNode* strip);
    /// Which turn a registered strip's visit() is: its own (drawn as usual),
    /// the one under a dimming (drawn early), or its own after it was drawn
    /// under a dimming in this pass (skipped, but for what must stay above
    /// every window: the tutorial's layers).
    enum class Turn { Own, UnderDimming, AlreadyDrawn };
    /// Called first in a registered strip's visit(); answering AlreadyDrawn
    /// ends the pass's record for the strip.
    static Turn takeTurn(engine::CCNode* strip);
    /// Called as a window enters the scene: when it lays a dimming over the
    /// whole screen, the dimming gets its turn-taker (once).
    static void markDimming(engine::CCNode* window);
    /// The dimming `window` lays over the whole screen: a visible translucent
    /// colour layer at most two levels below it covering the window size, or
    /// null.
    static engine::CCNode* findDimming(engine::CCNode* window);
    /// Draws, under the current drawing state (the transform of `dimming`
    /// applied), each registered strip drawn after `dimming` in the same
    /// tree that has not been drawn in this pass and that `window` (the
    /// window laying the dimming, or null) does not hold. The turn-taker
    /// calls it.
    static void drawStripsUnder(engine::CCNode* dimming, engine::CCNode* window = nullptr);
    /// How many strips are registered.
    static int stripCount();
};
