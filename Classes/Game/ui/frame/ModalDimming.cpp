#include "ui/frame/ModalDimming.h"

#include <algorithm>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "kazmath/GL/matrix.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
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

/// Drawn first among its dimming's children, before the dimming's colour:
/// draws the strips that go under it. Draws nothing itself.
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
    void visit() override
    {
        if (isVisible()) ModalDimming::drawStripsUnder(getParent(), m_window);
    }

private:
    CCNode* m_window = nullptr;  // an ancestor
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
