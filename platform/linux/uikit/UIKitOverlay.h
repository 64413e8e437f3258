#pragma once

// Draws the visible windows of the view layer above the game: a node for the
// director's notification pass that mirrors each view into engine nodes
// (colour layers with rounded corners, sprites, labels with their bold and
// shadow, styled labels piece by piece with their underlines, scissor clips)
// and rebuilds a view's nodes only when its revision changed. It also takes
// touches first while a window is visible: the frontmost interactive view
// under the touch gets it, and a touch that hits nothing is swallowed while a
// window covers the screen.
// Points map to the design area by the screen scale.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "UIView.h"
#include "base_nodes/CCNode.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace engine {
class CCImage;
}  // namespace engine

namespace uikit {

/// A horizontal band of a view's background: `top` and `height` from the
/// box's top, `inset` from each side (design units).
struct RowBand {
    float top = 0, height = 0, inset = 0;
};
/// The bands that fill a width x height box with corners of `radius`
/// rounded (each unit row of a corner is one band, inset by where the arc
/// crosses the row's middle; a square box is one band). The radius is
/// limited to half the shorter side.
std::vector<RowBand> roundedRectBands(float width, float height, float radius);

class UILabel;
class UIStyledLabel;

class UIKitOverlay : public engine::CCNode, public engine::CCTouchDelegate {
public:
    /// Loads an image by file name; null when there is none.
    using ImageLoader = std::function<engine::CCImage*(const std::string& name)>;

    static UIKitOverlay* create();
    ~UIKitOverlay() override;

    static void setImageLoader(ImageLoader loader);

    void visit() override;
    /// Brings the mirror up to date with the windows (visit does it first).
    void sync();
    /// Engine nodes rebuilt by the last sync (for tests and benchmarks).
    int rebuiltLastSync() const { return m_rebuilt; }

    /// Registers the touch delegate ahead of every game control.
    void enableTouches();
    /// Unregisters it (the dispatcher holds a reference until then).
    void disableTouches();
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    /// A drag moves the nearest scroll view above the touched view; once it
    /// has moved a few points the touch no longer counts as a tap.
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;

    /// Sends a tap at a point in window points to the visible windows, as a
    /// touch would arrive (walks and tests). False when no window took it.
    static bool tapAt(UIPoint point);
    /// Presses at `from`, drags to `to` and lifts there, as a finger would
    /// (walks and tests). False when no window took the press.
    static bool dragFrom(UIPoint from, UIPoint to);

private:
    struct Mirror;
    Mirror& mirrorFor(UIView& view);
    /// Draws a stretchable image as nine sprites: caps at their size, the
    /// middle stretched (`width`, `height` in design units).
    static void syncBackground(Mirror& m, UIView& view, float alpha, float s);
    static void syncImages(Mirror& m, UIView& view, float alpha, float s);
    static void syncLabel(Mirror& m, UILabel& label, float alpha, float s);
    static void syncStyledLabel(Mirror& m, const UIStyledLabel& label, float alpha, float s);
    static void addSlices(Mirror& m, const UIEdgeInsets& caps, float width, float height, float scale, float alpha);
    void syncView(UIView& view, engine::CCNode* parentNode, float parentHeight, float parentAlpha, int order);
    static UIPoint toPoints(const engine::CCPoint& location);

    std::unordered_map<const UIView*, Mirror*> m_mirrors;
    unsigned m_generation = 0;
    int m_rebuilt = 0;
    bool m_touchesEnabled = false;
};

}  // namespace uikit
