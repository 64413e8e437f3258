#pragma once

// Checks a settled screen from its scene graph, without looking at pixels.
// The tree is read once in draw order (children of z-order below 0, then the
// node, then the other children, as visit() draws them), keeping each drawn
// node: visible with every ancestor, not of zero opacity, inside the screen
// and inside every clip around it (scroll views that clip to their view).
// Labels count with non-blank text only; a figure (ScreenRoles::isFigure)
// counts as a label as large as its glyphs. A node counts as "content" when it
// is a label or a touchable control (an enabled menu item in an enabled menu
// that takes touches, an enabled control), as a "filler" when it paints an
// area (a sprite that is no label, a colour layer, a nine-slice sprite as
// one piece).
//
// The rules; each finding names the nodes by path from the scene:
// - labels-overlap: the drawn text of two labels overlaps (less the spacing
//   a line leaves above and below its glyphs; a label with a text box is
//   drawn as wide as its widest line), unless an opaque filler drawn between
//   them hides the lower one where they meet;
// - label-outside: a label's text runs outside its own box (a text box
//   smaller than the text), across the edge of its window's panel (the
//   window's largest filler, when it holds a tenth of the screen or more and
//   not all of it), or off the screen;
// - control-covered: a touchable control's centre lies under a node of its
//   own window drawn above it that is not the control's own decoration (a
//   node inside the control's rectangle, a filler lying mostly over it, as
//   an icon on a slot) nor a filler holding the whole control (its frame, a
//   backdrop: what a sprite leaves clear is not known);
//   a control spanning the screen or drawing nothing of its own (a touch
//   shield) is not aimed at;
// - modal-see-through: a modal window (one with a dimming) has content that
//   stands on no opaque filler of its own, over a label or control of the
//   screen below, which so shows through it;
// - under-strip: content of a window lies under a shown strip (the role
//   header, the command bar) drawn above it, by a fifth of its width and
//   height or more; a strip that a window shows as its own part covers
//   only that window's content (the windows below are hidden as by its
//   panel); a floating strip (a button the player drags aside) covers only
//   content that does not scroll: a list moves its rows from under it.
// - empty-panel: a window shows a framed panel (a filler of a tenth of the
//   screen or more, smaller than the screen) with nothing in it: no label,
//   control or smaller filler of its window drawn over it.
// - guide-left-over: a guide of a flow (ScreenRoles::guideAnchor) lies over
//   a window that is not modal, shows a panel and does not hold the node
//   it points at, and either, for a guide pointing into a strip (the
//   command bar), is not the screen's home (ScreenRoles::isHome) nor part
//   of a strip: a strip's guide belongs to the home's flow, whenever it or
//   the home was made (the tutorial's pointer and skip button over a shop);
//   or, for any other guide, was opened after the guide (the guide was made
//   for an earlier screen) and lies under a part of it (its pointer or its
//   skip button over the window's panel): a small window opened beside the
//   node pointed at (a panel the home drops down) leaves the guide on what
//   it was made for.
// - see-through: a window that is not modal (a toast, a floating panel)
//   lies over text or controls of the screen below with a panel (its
//   largest filler that paints, a quarter opaque or more) that lets them
//   show through: drawn below full opacity, or a sprite whose image is
//   translucent in its middle (CCTextureAlpha), with no opaque filler
//   hiding them where they meet it. A clear sprite (a touch catcher) is no
//   panel.
// What a modal window's dimming covers (the screen below it) is only dimmed
// background, so the first four rules skip it. A node that carries an
// overlap reason (the layout's "overlapAllowed", CCBOverlapReasons), itself
// or on an ancestor, takes part in no finding.
//
// It knows no game class: which nodes are windows and strips, and a window's
// dimming, come from the shell (ScreenRoles). Main thread only.

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cocoa/CCGeometry.h"

namespace engine {
class CCNode;
}

namespace client {

struct ScreenFinding {
    enum class Rule { LabelsOverlap, LabelOutside, ControlCovered, ModalSeeThrough, UnderStrip, EmptyPanel, GuideLeftOver, SeeThrough };
    Rule rule = Rule::LabelsOverlap;
    /// Paths from the scene of the nodes at fault, the first the one the
    /// message is about.
    std::vector<std::string> paths;
    std::string message;
};

/// "labels-overlap", "label-outside", "control-covered", "modal-see-through",
/// "under-strip", "empty-panel", "guide-left-over", "see-through".
const char* screenRuleName(ScreenFinding::Rule rule);

/// What the check cannot tell from engine classes alone.
struct ScreenRoles {
    /// True for a window (a node whose subtree is one screen part, with its
    /// own panel). Unset: no node is a window.
    std::function<bool(engine::CCNode*)> isWindow;
    /// The dimming a modal window lays over the screen below it, or null for
    /// a window that is not modal. Unset: no window is modal.
    std::function<engine::CCNode*(engine::CCNode*)> dimmingOf;
    /// True for a strip shown above every window (the role header, the
    /// command bar). Unset: there are no strips.
    std::function<bool(engine::CCNode*)> isStrip;
    /// True for a floating strip: shown above every window, but the player
    /// can drag it aside (the chat button). Unset: none floats.
    std::function<bool(engine::CCNode*)> isFloating;
    /// True for a figure: a node that draws a text of its own from sprites
    /// (a damage figure of digit glyphs). The text rules take it as one
    /// label as large as its shown glyphs. Unset: there are no figures.
    std::function<bool(engine::CCNode*)> isFigure;
    /// For a guide of a flow (the tutorial's pointer with its skip button),
    /// the node it points at; null for any other node. Unset: no guides.
    std::function<engine::CCNode*(engine::CCNode*)> guideAnchor;
    /// True for the screen's home: the window the strips' guides are made
    /// for (the main scene and its home page). Unset: none is.
    std::function<bool(engine::CCNode*)> isHome;
    /// True for a part of the screen that comes and goes by itself, whatever
    /// the player does (the broadcast strip, shown while a broadcast runs).
    /// Unset: nothing does.
    std::function<bool(engine::CCNode*)> comesAndGoes;
};

class ScreenCheck {
public:
    explicit ScreenCheck(ScreenRoles roles = {});

    /// The findings on `scene` as it was last drawn, in rule order; none for
    /// null. `screenSize` is the screen in design points (the director's
    /// window size).
    std::vector<ScreenFinding> check(engine::CCNode* scene, const engine::CCSize& screenSize);

    /// The demangled class name of `node`'s dynamic type ("" for null);
    /// engine classes without their namespace. Demangled once per class.
    const std::string& className(const engine::CCNode* node);
    /// `node`'s path from the root of its tree: class names joined by "/",
    /// each with "[i]" when siblings share its class (i counting from 0 in
    /// child order) and a label's text in quotes at the end.
    std::string pathOf(engine::CCNode* node);

private:
    /// A drawn node, in draw order.
    struct Item {
        enum class Kind { Label, Control, Filler };
        engine::CCNode* node = nullptr;
        Kind kind = Kind::Filler;
        /// World rectangle within the clips and the screen (a label's: its text's).
        engine::CCRect rect;
        /// The clips around it (the screen at most).
        engine::CCRect clip;
        /// Some clip narrower than the screen holds it.
        bool clipped = false;
        /// A label's text in world points, before clipping.
        engine::CCRect ink;
        /// A label's glyphs as the overlap rule takes them: its drawn text
        /// less the line's spacing above and below.
        engine::CCRect glyphs;
        /// A label whose text is larger than its own box (text size, box size).
        bool overflows = false;
        engine::CCSize textSize;
        engine::CCSize boxSize;
        /// A filler at full opacity.
        bool opaque = false;
        /// A filler's opacity in its middle (0 to 255): its displayed
        /// opacity, times a sprite's image's alpha there.
        unsigned int alpha = 255;
        /// A filler that lets what lies below show through (alpha below 255).
        bool seeThrough = false;
        /// It or an ancestor carries an overlap reason.
        bool allowed = false;
        /// It lies in a scroll view's content.
        bool scrolls = false;
        int window = -1;
        int strip = -1;
    };
    struct Window {
        engine::CCNode* node = nullptr;
        engine::CCNode* dimming = nullptr;
        /// Draw index at which its dimming was drawn; npos when it was not.
        std::size_t dimmedAt = static_cast<std::size_t>(-1);
    };
    struct Strip {
        engine::CCNode* node = nullptr;
        /// Its window index: its parts are its own, not those of windows
        /// inside it (the tutorial's).
        int window = -1;
        /// The window that shows it as its own part; -1 for one of the
        /// screen's.
        int owner = -1;
        /// Draw index of its first item.
        std::size_t first = 0;
        /// The player can drag it aside (ScreenRoles::isFloating).
        bool floating = false;
    };
    /// `scrolls`: the node lies in a scroll view's content.
    void collect(engine::CCNode* node, const engine::CCRect& clip, int window, int strip, bool allowed,
                 bool scrolls);
    void addItem(engine::CCNode* node, const engine::CCRect& clip, int window, int strip, bool allowed,
                 bool scrolls);
    void checkLabels(std::vector<ScreenFinding>& out);
    void checkControls(std::vector<ScreenFinding>& out);
    void checkModals(std::vector<ScreenFinding>& out);
    void checkStrips(std::vector<ScreenFinding>& out);
    void checkPanels(std::vector<ScreenFinding>& out);
    void checkGuides(std::vector<ScreenFinding>& out);
    void checkSeeThrough(std::vector<ScreenFinding>& out);
    /// A figure as one label item: the union of its shown glyphs.
    void addFigure(engine::CCNode* node, const engine::CCRect& clip, int window, int strip, bool allowed,
                   bool scrolls);
    /// True when an opaque filler drawn after item `index` contains its
    /// rectangle (strips' fillers left out with `withoutStrips`).
    bool hiddenLater(std::size_t index, bool withoutStrips) const;
    /// True when an opaque filler drawn between items `below` and `above`
    /// (labels) holds the part where their glyphs meet.
    bool hiddenBetween(std::size_t below, std::size_t above) const;
    /// True when item `index` (a control) draws a filler or label of its own.
    bool showsSomething(std::size_t index) const;
    /// The largest filler of window `window` but its dimming; -1 for none.
    int panelOf(int window) const;
    void add(std::vector<ScreenFinding>& out, ScreenFinding::Rule rule, std::vector<engine::CCNode*> nodes,
             std::string message);

    ScreenRoles m_roles;
    engine::CCSize m_screen;
    std::vector<Item> m_items;
    std::vector<Window> m_windows;
    std::vector<Strip> m_strips;
    /// The guides shown (ScreenRoles::guideAnchor): each with its anchor.
    std::vector<std::pair<engine::CCNode*, engine::CCNode*>> m_guides;
    /// Draw index of the last dimming drawn; items before it lie under it.
    std::size_t m_dimmedBelow = 0;
    std::unordered_map<std::type_index, std::string> m_classNames;
};

}  // namespace client
