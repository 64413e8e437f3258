#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

#include <memory>

namespace engine {
class CCArray;
}

// The base of every game window: a touch layer that reads its layout with
// itself as owner (so named members and handlers bind by name), offers its
// tutorial anchors to the tutorial every frame, keeps a window stack (push,
// pop, replace, and the window shown in its content slot), and refreshes
// itself once, in its next tick, after dirty().
//
// A subclass provides create()/init(), reads its layout through loadResource
// (or a reader of its own with itself as owner), derives from the reader's
// member-assigner and selector-resolver interfaces, and calls this class's
// onAssignCCBMemberVariable first so that its tutorial anchors are taken.
//
// Ownership: the node parent owns a shown window; a covered window is owned
// only by the window covering it (m_pHoldParent), and goes with it: when the
// covering window is cleaned up (closed, replaced, or gone with its parent or
// scene), the covered chain is cleaned up too, so its timers no longer keep it
// alive. Main thread only.
class QD_LayerWindow : public engine::CCLayer {
public:
    /// Anchors are members named exactly this...
    static constexpr const char* kTutorialAnchorName = "tutorial";
    /// ...with a tag of at least this; they are moved to z-order kAnchorZOrder.
    static constexpr int kFirstAnchorTag = 1100;
    static constexpr int kAnchorZOrder = 100;
    /// Anchors tagged from here on get the speech dialog, below it the pointer.
    static constexpr int kFirstDialogTag = 2000;
    /// Z-order of tutorial layers inside the tutorial host.
    static constexpr int kTutorialZOrder = 4;

    /// An empty window (the main scene's placeholder for its content slot).
    static QD_LayerWindow* create();

    QD_LayerWindow();
    ~QD_LayerWindow() override;

    /// Refresh (onResetWnd) once, in the next tick.
    virtual void dirty();
    /// `window` takes this window's place; this window is removed and cleaned
    /// up. With `discard` the stack below goes when this window is destroyed.
    virtual void replaceLayer(QD_LayerWindow* window, bool discard);
    /// Closes this window; the window it covered comes back (marked dirty
    /// when `refresh`).
    virtual void popLayer(bool refresh);
    /// cover false: `window` becomes this window's child and sub-layer.
    /// cover true: `window` covers this window, which leaves the scene graph
    /// and is kept alive by `window`.
    virtual void pushLayer(QD_LayerWindow* window, bool cover);
    /// Refreshes the content from the current data; the base does nothing.
    virtual void onResetWnd() {}
    virtual bool canResetWnd() { return true; }
    /// Offers each tutorial anchor to the tutorial.
    virtual void onCheckTutorial();
    /// Per-frame work: tutorial check, then the deferred refresh. Overrides
    /// call this base version.
    virtual void tick(float dt);
    /// Takes the members named "tutorial" with a tag of at least 1100 as
    /// anchors; true when taken.
    virtual bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node);
    /// Replaces the window in this window's content slot, keeping the stack
    /// below it. Nothing without a sub-layer or with a null window.
    virtual void replaceSubLayer(QD_LayerWindow* window);
    /// Reads a layout with this window as owner; the root (not added), or
    /// null when the reader fails.
    virtual engine::CCNode* loadResource(const char* ccbiPath);
    virtual bool getShowRoleInfoPanel() const { return m_bShowRoleInfoPanel; }
    /// The function type of the command-bar entry this window is the place
    /// of while it shows (the command bar marks that entry as chosen); 0 for
    /// a window that is none of them.
    virtual int getCommandFunction() const { return 0; }

    void onEnter() override;
    void onExit() override;
    /// Stops this window and, as it leaves for good, the chain of windows it
    /// covers (they have no other way back into the scene).
    void cleanup() override;
    /// The content slot forgets a window that leaves this window's children
    /// however it leaves, so it never names a window that is gone.
    void removeChild(engine::CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    using engine::CCLayer::removeChild;
    /// Claims every touch (only reached when touch is enabled).
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    /// The window currently in this window's content slot (not owned; always
    /// one of this window's children), or null.
    QD_LayerWindow* getSubLayer() const { return m_pSubLayer; }
    /// The covered window, else the node parent when it is a window, else null.
    QD_LayerWindow* getLogicParent() const;
    /// The tutorial anchors (retained nodes), in binding order.
    engine::CCArray* getTutorialAnchors() const { return m_pTutorialArray; }
    bool isDirty() const { return m_bDirty; }

    /// A weak handle on this window: it names the window while it lives and
    /// expires as the window is destroyed, so a holder outside the scene
    /// graph never calls a window that is gone.
    std::weak_ptr<QD_LayerWindow* const> weakHandle();

    /// Hides `content` (one of this window's children: its layout) while
    /// `overlay` (a window laid over this one as its child) stays among its
    /// children, and shows it again as the overlay leaves: a window that
    /// covers this one's title and 关闭 leaves no second 关闭 showing
    /// beside its own. Null for either does nothing.
    void hideWhileOverlaid(engine::CCNode* content, engine::CCNode* overlay);

    /// Clears every slot pointer that still names `window`.
    static void releaseSubLayerPtr(QD_LayerWindow* window);
    /// Cleans up (stops actions and timers of) every window of `window`'s
    /// sub-layer chain and logic-parent chain. Walks iteratively.
    static void releaseLogicParentAndSubLayer(QD_LayerWindow* window);

protected:
    bool m_bDirty = false;
    bool m_bDiscardStack = false;
    QD_LayerWindow* m_pLogicParent = nullptr;  // not owned: the window this one covers
    QD_LayerWindow* m_pSubLayer = nullptr;     // not owned: the window in this one's content slot
    QD_LayerWindow* m_pHoldParent = nullptr;   // one reference: the covered window, kept alive
    engine::CCArray* m_pTutorialArray = nullptr;
    bool m_bShowRoleInfoPanel = false;

private:
    /// Cleans up each window of the held chain below this one that is still
    /// out of the scene graph. Walks iteratively.
    void cleanupHeldChain();
    /// Set on a window while a walk over its chain cleans it up: the walk,
    /// not the window, goes on to the windows below.
    bool m_bInChainWalk = false;
    /// Runs the refresh now if one is pending.
    void refreshIfDirty();
    /// Holds `window` as the covered window (one reference), dropping any other.
    void holdParent(QD_LayerWindow* window);
    /// Hidden by hideWhileOverlaid while `m_pOverlay` is a child (both not
    /// owned: children of this window, forgotten as they leave it).
    engine::CCNode* m_pOverlaidContent = nullptr;
    engine::CCNode* m_pOverlay = nullptr;
    /// Made at the first weakHandle(), dropped first thing in the destructor.
    std::shared_ptr<QD_LayerWindow* const> m_pLiveHandle;
};

/// Adds `incoming` to `outgoing`'s parent and makes it stand where `outgoing`
/// stands in the parent's child order (the parent keeps both).
void takePlaceOf(engine::CCNode* incoming, engine::CCNode* outgoing);
