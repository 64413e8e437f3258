#include "ui/frame/ModalDimming.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CCBReader/CCBSelectorNames.h"
#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "kazmath/GL/matrix.h"
#include "label_nodes/CCLabelProtocol.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "menu_nodes/CCMenuItem.h"
#include "shaders/ccSpriteQuadQueue.h"

using engine::CCNode;

namespace {

struct Strip {
    CCNode* node = nullptr;  // not owned: registered while in a scene
    /// Drawn in this pass under a dimming; its own turn is skipped.
    bool drawnEarly = false;
    /// Being drawn under a dimming right now.
    bool drawingNow = false;
};

/// A handful of strips at most; reserved once, never grown per frame.
std::vector<Strip>& strips()
{
    static std::vector<Strip> list;
    return list;
}

/// Whether `ancestor` is `node` or one of its ancestors.
bool holds(const CCNode* ancestor, const CCNode* node)
{
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

/// Whether `strip` is drawn after `dimming` in a pass: below their nearest
/// common ancestor, the branch holding the strip comes later in its child
/// list (sorted by z-order, then arrival, when drawn). False when one holds
/// the other or they share no ancestor.
bool drawnAfter(CCNode* strip, CCNode* dimming)
{
    if (holds(strip, dimming) || holds(dimming, strip)) return false;
    for (CCNode* stripSide = strip; stripSide->getParent(); stripSide = stripSide->getParent()) {
        CCNode* common = stripSide->getParent();
        if (!holds(common, dimming)) continue;
        CCNode* dimmingSide = dimming;
        while (dimmingSide->getParent() != common) dimmingSide = dimmingSide->getParent();
        engine::CCArray* children = common->getChildren();
        return children && children->indexOfObject(stripSide) > children->indexOfObject(dimmingSide);
    }
    return false;
}

/// Whether `node` is a visible translucent colour layer covering `size` from the origin.
bool isDimming(CCNode* node, const engine::CCSize& size)
{
    auto* colour = dynamic_cast<engine::CCLayerColor*>(node);
    if (!colour || !colour->isVisible()) return false;
    const unsigned char opacity = colour->getOpacity();
    if (opacity == 0 || opacity == 255) return false;
    const engine::CCRect box = engine::CCRectApplyAffineTransform(
        engine::CCRect(0, 0, colour->getContentSize().width, colour->getContentSize().height),
        colour->nodeToWorldTransform());
    constexpr float kSlack = 1.0f;
    return box.getMinX() <= kSlack && box.getMinY() <= kSlack && box.getMaxX() >= size.width - kSlack &&
           box.getMaxY() >= size.height - kSlack;
}

/// Whether the layout bound `node` to a callback that closes something (its
/// name says so: onCloseClick, onDetailCloseClick, OnClickClose).
bool closes(const CCNode* node)
{
    const std::string* selector = engine::extension::CCBSelectorNames::find(node);
    if (!selector) return false;
    std::string name = *selector;
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name.find("close") != std::string::npos;
}

/// `node`'s box in world points.
engine::CCRect worldBox(CCNode* node)
{
    const engine::CCSize size = node->getContentSize();
    return engine::CCRectApplyAffineTransform(engine::CCRect(0, 0, size.width, size.height),
                                              node->nodeToWorldTransform());
}

/// Whether `node` or a shown node under it is a shown button (a menu item
/// or a control): a way out of the window it belongs to.
bool offersButton(CCNode* node)
{
    if (!node->isVisible()) return false;
    if (dynamic_cast<engine::CCMenuItem*>(node) || dynamic_cast<engine::extension::CCControl*>(node)) return true;
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (offersButton(static_cast<CCNode*>(children->objectAtIndex(i)))) return true;
    return false;
}

/// Whether `node` is a registered strip or lies in one.
bool inStrip(const CCNode* node)
{
    for (const Strip& s : strips())
        if (holds(s.node, node)) return true;
    return false;
}

/// Drawn first among its dimming's children, before the dimming's colour:
/// draws the strips that go under it. Draws nothing itself. In its first
/// pass in the scene, when its window offers a button of its own, it hides
/// the closes of the windows drawn below the dimming, with the labels that
/// caption them (a layout may lay the word 关闭 beside its button rather than
/// in it), and shows them again as it leaves the scene: under a pop-up the
/// player sees one 关闭, the pop-up's (or its 确定).
class DimmingTurn : public CCNode {
public:
    /// `window` lays the dimming; it holds the turn, so it outlives it.
    static DimmingTurn* create(CCNode* window)
    {
        auto* turn = new DimmingTurn();
        turn->m_window = window;
        turn->autorelease();
        return turn;
    }
    ~DimmingTurn() override { showHidden(); }
    void visit() override
    {
        if (!isVisible()) return;
        // In a pass, once the scene has its order: in onEnter a window that
        // takes another's place is not yet where it goes.
        if (!m_bScanned) hideClosesBelow();
        ModalDimming::drawStripsUnder(getParent(), m_window);
    }
    void onExit() override
    {
        showHidden();
        CCNode::onExit();
    }

private:
    void hideClosesBelow()
    {
        m_bScanned = true;
        CCNode* dimming = getParent();
        if (!dimming) return;
        // A pop-up with no button of its own (a panel a tap anywhere
        // dismisses) leaves the closes below as its way out.
        if (m_window && !offersButton(m_window)) return;
        CCNode* root = dimming;
        while (root->getParent()) root = root->getParent();
        const size_t closesEnd = hideIn(root, dimming, nullptr, 0);
        if (closesEnd > 0) hideIn(root, dimming, &m_hidden, closesEnd);
    }
    /// Hides what lies under `node` and is drawn before the dimming: with
    /// `closesSoFar` null, the closes; else the labels over one of the
    /// first `closeCount` nodes hidden (the closes). Returns how many nodes
    /// are hidden now.
    size_t hideIn(CCNode* node, CCNode* dimming, const std::vector<CCNode*>* closesSoFar, size_t closeCount)
    {
        if (!node->isVisible() || node == m_window || inStrip(node)) return m_hidden.size();
        node->sortAllChildren();
        const bool label = closesSoFar && dynamic_cast<engine::CCLabelProtocol*>(node);
        bool hide = closesSoFar ? label : closes(node);
        if (hide && drawnAfter(dimming, node)) {
            if (label) {
                const engine::CCRect box = worldBox(node);
                const engine::CCPoint middle(box.getMinX() + box.size.width / 2, box.getMinY() + box.size.height / 2);
                hide = false;
                for (size_t i = 0; i < closeCount && !hide; ++i)
                    hide = worldBox((*closesSoFar)[i]).containsPoint(middle);
            }
            if (hide) {
                node->retain();
                node->setVisible(false);
                m_hidden.push_back(node);
                return m_hidden.size();
            }
        }
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            hideIn(static_cast<CCNode*>(children->objectAtIndex(i)), dimming, closesSoFar, closeCount);
        return m_hidden.size();
    }
    void showHidden()
    {
        for (CCNode* node : m_hidden) {
            node->setVisible(true);
            node->release();
        }
        m_hidden.clear();
        m_bScanned = false;
    }

    CCNode* m_window = nullptr;  // an ancestor
    /// Hidden by this turn (one reference each) until it leaves the scene.
    std::vector<CCNode*> m_hidden;
    bool m_bScanned = false;
};

/// Below any child a layout gives a colour layer.
constexpr int kTurnZOrder = -(1 << 30);

}  // namespace

void ModalDimming::addStrip(CCNode* strip)
{
    if (!strip) return;
    auto& list = strips();
    for (const Strip& s : list)
        if (s.node == strip) return;
    if (list.capacity() == 0) list.reserve(8);
    list.push_back(Strip{strip});
}

void ModalDimming::removeStrip(CCNode* strip)
{
    auto& list = strips();
    list.erase(std::remove_if(list.begin(), list.end(), [strip](const Strip& s) { return s.node == strip; }),
               list.end());
}

int ModalDimming::stripCount() { return static_cast<int>(strips().size()); }

ModalDimming::Turn ModalDimming::takeTurn(CCNode* strip)
{
    for (Strip& s : strips()) {
        if (s.node != strip) continue;
        if (s.drawingNow) return Turn::UnderDimming;
        if (s.drawnEarly) {
            s.drawnEarly = false;
            return Turn::AlreadyDrawn;
        }
        return Turn::Own;
    }
    return Turn::Own;
}

void ModalDimming::drawStripsUnder(CCNode* dimming, CCNode* window)
{
    if (!dimming || strips().empty()) return;
    bool flushed = false;
    // A strip may leave the list while drawn (it should not): walk by index.
    for (size_t i = 0; i < strips().size(); ++i) {
        Strip& s = strips()[i];
        CCNode* parent = s.node->getParent();
        if (s.drawnEarly || s.drawingNow || !parent || !drawnAfter(s.node, dimming)) continue;
        // A strip of the modal window's own (its role header) is part of it.
        if (window && holds(window, s.node)) continue;
        if (!flushed) {
            engine::ccSpriteQuadQueueFlushIfAny();
            flushed = true;
        }
        // From the dimming's space to the strip's parent's: the strip then
        // applies its own transform as in its own turn.
        const engine::CCAffineTransform back = engine::CCAffineTransformConcat(
            parent->nodeToWorldTransform(), engine::CCAffineTransformInvert(dimming->nodeToWorldTransform()));
        engine::kmMat4 matrix;
        engine::CGAffineToGL(&back, matrix.mat);
        engine::kmGLPushMatrix();
        engine::kmGLMultMatrix(&matrix);
        CCNode* node = s.node;
        s.drawingNow = true;
        node->visit();
        engine::ccSpriteQuadQueueFlushIfAny();
        engine::kmGLPopMatrix();
        for (Strip& again : strips())
            if (again.node == node) {
                again.drawingNow = false;
                again.drawnEarly = true;
            }
    }
}

void ModalDimming::markDimming(CCNode* window)
{
    CCNode* dimming = findDimming(window);
    if (!dimming || dimming->getChildByTag(kTurnTag)) return;
    if (DimmingTurn* turn = DimmingTurn::create(window)) dimming->addChild(turn, kTurnZOrder, kTurnTag);
}

CCNode* ModalDimming::findDimming(CCNode* window)
{
    if (!window || !engine::CCDirector::hasSharedDirector()) return nullptr;
    const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
    engine::CCArray* children = window->getChildren();
    if (!children) return nullptr;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (isDimming(child, size)) return child;
        engine::CCArray* grand = child->getChildren();
        if (!grand || !child->isVisible()) continue;
        for (unsigned int j = 0; j < grand->count(); ++j) {
            auto* node = static_cast<CCNode*>(grand->objectAtIndex(j));
            if (isDimming(node, size)) return node;
        }
    }
    return nullptr;
}
