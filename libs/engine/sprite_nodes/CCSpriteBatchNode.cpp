/*
 * Draws a tree of sprites with one atlas draw by keeping a flat descendant array and a quad array
 * in step, slot for slot. Adding a sprite appends it and its sprite children at the end of both
 * and marks the order stale; removal closes the gap in both. The next visit while visible sorts
 * the children, walks the tree to hand out slots in draw order, applies the node's transform, then
 * draw has the children refresh their quads before the atlas is submitted. Each sprite also stores
 * its slot number, so array, quad and number must move together.
 */
#include "sprite_nodes/CCSpriteBatchNode.h"

#include "base_nodes/CCGridBase.h"
#include "cocoa/CCArray.h"
#include "cocoa/ccCArray.h"
#include "kazmath/GL/matrix.h"
#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "textures/ccTexelAlignment.h"

namespace engine {
namespace {

// Unchecked access: the caller must make sure that index is below the array's count and that the
// entry is a sprite.
CCSprite* spriteAt(CCArray* array, unsigned int index) {
    return static_cast<CCSprite*>(array->data()->items[index]);
}

// Shared by all batch nodes and never reset, so the missing program is logged once per run instead
// of once per frame.
bool g_batchWarnedNoProgram = false;

}  // namespace

CCSpriteBatchNode::~CCSpriteBatchNode() {
    // Sprites that outlive the batch (held elsewhere) must not keep pointers
    // to it or its atlas: they become self-rendered.
    if (m_pobDescendants) {
        for (CCObject* object : *m_pobDescendants) {
            static_cast<CCSprite*>(object)->setBatchNode(nullptr);
        }
    }
    if (m_pobTextureAtlas) {
        m_pobTextureAtlas->release();
    }
    if (m_pobDescendants) {
        m_pobDescendants->release();
    }
}

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* texture,
                                                        unsigned int capacity) {
    auto* batch = new CCSpriteBatchNode;
    if (batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    batch->release();
    return nullptr;
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* imageFile, unsigned int capacity) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(imageFile);
    if (!texture) {
        CCLog("CCSpriteBatchNode: no texture for %s", imageFile ? imageFile : "(null)");
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

bool CCSpriteBatchNode::init() {
    auto* texture = new CCTexture2D;
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    if (!CCNode::init()) {
        return false;
    }
    m_blendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    if (capacity == 0) {
        capacity = kDefaultSpriteBatchCapacity;
    }
    auto* atlas = new CCTextureAtlas;
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    // The old atlas goes only after the new one has been made, so a failed second initialisation
    // leaves the node with a usable atlas.
    if (m_pobTextureAtlas) {
        m_pobTextureAtlas->release();
    }
    m_pobTextureAtlas = atlas;
    // Must follow the atlas assignment, because the texture is read through the atlas; it replaces
    // the premultiplied default set above when the texture has no premultiplied alpha.
    updateBlendFunc();
    if (!m_pobDescendants) {
        m_pobDescendants = new CCArray;
    }
    m_pobDescendants->initWithCapacity(capacity);
    setShaderProgram(
        CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

CCTexture2D* CCSpriteBatchNode::getTexture() const {
    return m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr;
}

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    if (m_pobTextureAtlas) {
        m_pobTextureAtlas->setTexture(texture);
    }
    updateBlendFunc();
}

void CCSpriteBatchNode::updateBlendFunc() {
    CCTexture2D* texture = getTexture();
    if (!texture || !texture->hasPremultipliedAlpha()) {
        m_blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<CCSprite*>(child);
    if (!sprite) {
        CCLog("CCSpriteBatchNode: only sprites can be children of a batch node");
        return;
    }
    if (sprite->getParent()) {
        CCNode::addChild(child, zOrder, tag);  // refused there, with its check
        return;
    }
    CCNode::addChild(child, zOrder, tag);
    if (!appendChild(sprite)) {
        // The base version is called on purpose: the sprite never got a slot, so there is nothing
        // to take out of the atlas.
        CCNode::removeChild(child, true);
    }
}

// Places the sprite last, whatever its z order, then recurses so that its children follow it. The
// order is only provisional: the mark set here makes the next sort move every quad to its draw
// position.
bool CCSpriteBatchNode::appendChild(CCSprite* sprite) {
    m_bReorderChildDirty = true;
    const unsigned int capacity = m_pobTextureAtlas->getCapacity();
    // Grows only when full, in integer arithmetic: 29 quads become (29 + 1) * 4 / 3 = 40, and 40
    // become 54. The added one lets even a capacity of 1 grow, to 2.
    if (m_pobTextureAtlas->getTotalQuads() == capacity &&
        !m_pobTextureAtlas->resizeCapacity((capacity + 1) * 4 / 3)) {
        CCLog("CCSpriteBatchNode: the atlas cannot grow past %u quads; the sprite is not added",
              capacity);
        return false;
    }
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    m_pobDescendants->addObject(sprite);
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    // The quad copied here only reserves the slot. The sprite was marked dirty above, so its
    // vertices are recomputed for the batch's space at the next draw.
    m_pobTextureAtlas->insertQuad(&sprite->getQuad(), index);

    if (CCArray* children = sprite->getChildren()) {
        for (CCObject* object : *children) {
            if (auto* child = dynamic_cast<CCSprite*>(object)) {
                appendChild(child);
            }
        }
    }
    return true;
}

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder) {
    if (!child || child->getZOrder() == zOrder) {
        return;
    }
    // This node's own mark is needed as well, since sortAllChildren returns early without it and
    // the quads would keep their old order.
    m_bReorderChildDirty = true;
    CCNode::reorderChild(child, zOrder);
}

// Passing false withdraws a pending mark, so the quads then stay in their present order until
// something marks them again.
void CCSpriteBatchNode::reorderBatch(bool reorder) {
    m_bReorderChildDirty = reorder;
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    // A node that is not a direct child is ignored, including a sprite deeper in the tree; that
    // one is removed through its own parent.
    if (!child || !getChildren() || !getChildren()->containsObject(child)) {
        return;
    }
    if (auto* sprite = dynamic_cast<CCSprite*>(child)) {
        removeSpriteFromAtlas(sprite);
    }
    CCNode::removeChild(child, cleanup);
}

// Works on the sprite first and its children afterwards, each recursive call closing one gap. The
// sprite stays in the node tree; unlinking it there is left to the caller.
void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    const unsigned int index = sprite->getAtlasIndex();
    unsigned int position = CC_INVALID_INDEX;
    // The stored index is normally right and saves a search; it is checked against the array, and
    // a linear search is the fallback. The position has to be found before setBatchNode(nullptr),
    // which gives up the sprite's slot.
    if (index < m_pobDescendants->count() && spriteAt(m_pobDescendants, index) == sprite) {
        position = index;
    } else {
        position = m_pobDescendants->indexOfObject(sprite);
    }
    if (position != CC_INVALID_INDEX) {
        m_pobTextureAtlas->removeQuadAtIndex(position);
    }
    sprite->setBatchNode(nullptr);
    if (position != CC_INVALID_INDEX) {
        // Keep the sprite alive until its children are detached below.
        sprite->retain();
        m_pobDescendants->removeObjectAtIndex(position);
        const unsigned int count = m_pobDescendants->count();
        // Everything behind the gap moves down one. With five descendants and position 2 removed,
        // those with indices 3 and 4 now sit at 2 and 3 and are renumbered to match.
        for (unsigned int i = position; i < count; ++i) {
            CCSprite* later = spriteAt(m_pobDescendants, i);
            later->setAtlasIndex(later->getAtlasIndex() - 1);
        }
    } else {
        sprite->retain();
    }
    if (CCArray* children = sprite->getChildren()) {
        for (CCObject* object : *children) {
            if (auto* child = dynamic_cast<CCSprite*>(object)) {
                removeSpriteFromAtlas(child);
            }
        }
    }
    sprite->release();
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    // Detaches all sprites in one pass while the array still lists them, then empties tree, array
    // and atlas together; removing them one by one would renumber the rest each time.
    for (CCObject* object : *m_pobDescendants) {
        static_cast<CCSprite*>(object)->setBatchNode(nullptr);
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    m_pobDescendants->removeAllObjects();
    m_pobTextureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::sortAllChildren() {
    if (!m_bReorderChildDirty) {
        return;
    }
    CCNode::sortAllChildren();
    CCArray* children = getChildren();
    if (children && children->count() > 0) {
        // Every subtree has to be sorted before any slot is given out, because updateAtlasIndex
        // relies on children being in ascending z order.
        for (CCObject* object : *children) {
            static_cast<CCNode*>(object)->sortAllChildren();
        }
        int index = 0;
        for (CCObject* object : *children) {
            updateAtlasIndex(static_cast<CCSprite*>(object), &index);  // sprites only
        }
    }
    m_bReorderChildDirty = false;
}

// Gives the sprite the next free slot and advances the counter. The old index is read before it is
// overwritten, as swap needs it to find the sprite's entry and quad.
void CCSpriteBatchNode::assignAtlasIndex(CCSprite* sprite, int* currentIndex) {
    const unsigned int oldIndex = sprite->getAtlasIndex();
    const auto newIndex = static_cast<unsigned int>(*currentIndex);
    sprite->setAtlasIndex(newIndex);
    sprite->setOrderOfArrival(0);
    if (oldIndex != newIndex) {
        swap(oldIndex, newIndex);
    }
    ++*currentIndex;
}

// Numbers a subtree in draw order: children with negative z, the sprite itself, then the others.
// Starting at 0 with children of z -1 and 2, the first child gets 0, the sprite 1 and the second
// child 2.
void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, int* currentIndex) {
    CCArray* children = sprite->getChildren();
    const unsigned int count = children ? children->count() : 0;
    if (count == 0) {
        assignAtlasIndex(sprite, currentIndex);
        return;
    }
    bool needNewIndex = true;
    if (static_cast<CCNode*>(children->data()->items[0])->getZOrder() >= 0) {
        assignAtlasIndex(sprite, currentIndex);
        needNewIndex = false;
    }
    for (CCObject* object : *children) {
        auto* child = dynamic_cast<CCSprite*>(object);
        if (!child) {
            continue;  // only sprites have quads
        }
        if (needNewIndex && child->getZOrder() >= 0) {
            assignAtlasIndex(sprite, currentIndex);
            needNewIndex = false;
        }
        updateAtlasIndex(child, currentIndex);
    }
    // Reached without a slot when no sprite child has z 0 or above, so the parent is drawn after
    // all of them.
    if (needNewIndex) {
        assignAtlasIndex(sprite, currentIndex);
    }
}

// Exchanges two slots in both arrays. Only the displaced sprite is renumbered here, since
// assignAtlasIndex has already set the other's index: for swap(4, 1), the sprite found at 1 moves
// to 4 and is given index 4.
void CCSpriteBatchNode::swap(unsigned int oldIndex, unsigned int newIndex) {
    const unsigned int count = m_pobDescendants->count();
    if (oldIndex >= count || newIndex >= count) {
        CCLog("CCSpriteBatchNode: atlas indices %u and %u out of %u cannot be swapped", oldIndex,
              newIndex, count);
        return;
    }
    CCObject** items = m_pobDescendants->data()->items;
    ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
    CCObject* moving = items[oldIndex];
    items[oldIndex] = items[newIndex];
    items[newIndex] = moving;
    static_cast<CCSprite*>(items[oldIndex])->setAtlasIndex(oldIndex);
    const ccV3F_C4B_T2F_Quad quad = quads[oldIndex];
    quads[oldIndex] = quads[newIndex];
    quads[newIndex] = quad;
}

void CCSpriteBatchNode::visit() {
    if (!isVisible()) {
        return;
    }
    kmGLPushMatrix();
    CCGridBase* grid = getGrid();
    const bool gridActive = grid && grid->isActive();
    if (gridActive) {
        grid->beforeDraw();
        transformAncestors();
    }
    // Sorting comes before draw so that the quads are submitted in their final order; transform
    // then sets the matrix that draw and its texel test use.
    sortAllChildren();
    transform();
    draw();
    if (gridActive) {
        grid->afterDraw(this);
    }
    kmGLPopMatrix();
    setOrderOfArrival(0);
}

// One answer serves the whole batch because it is drawn in one call: a single quad off the texel
// grid makes it false. Textures with alias parameters or mipmaps are ruled out before any quad is
// examined.
bool CCSpriteBatchNode::quadsSampleWholeTexels() const {
    CCTexture2D* texture = m_pobTextureAtlas->getTexture();
    if (!texture || texture->isAliasTexParameters() || texture->hasMipmaps()) return false;
    const kmMat4* projection = kmGLGetTop(KM_GL_PROJECTION, nullptr);
    const kmMat4* modelView = kmGLGetTop(KM_GL_MODELVIEW, nullptr);
    if (!projection || !modelView) return false;
    kmMat4 mvp;
    kmMat4Multiply(&mvp, projection, modelView);
    const ccPixelViewport viewport = ccCurrentPixelViewport();
    const auto wide = static_cast<float>(texture->getPixelsWide());
    const auto high = static_cast<float>(texture->getPixelsHigh());
    const ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->peekQuads();
    const unsigned int total = m_pobTextureAtlas->getTotalQuads();
    for (unsigned int i = 0; i < total; ++i) {
        if (!ccQuadSamplesWholeTexels(quads[i], mvp, viewport, wide, high)) return false;
    }
    return true;
}

void CCSpriteBatchNode::draw() {
    if (!m_pobTextureAtlas || m_pobTextureAtlas->getTotalQuads() == 0) {
        return;
    }
    CCGLProgram* program = getShaderProgram();
    if (!program || !program->isValid()) {
        if (!g_batchWarnedNoProgram) {
            g_batchWarnedNoProgram = true;
            CCLog("CCSpriteBatchNode: no usable shader program; batches are not drawn");
        }
        return;
    }
    ccGLEnable(getGLServerState());
    program->use();
    program->setUniformsForBuiltins();
    // Quads are brought up to date before drawQuads, whose argument is computed from their current
    // corners. Only direct children are called; each sprite passes the update on to its own
    // children.
    if (CCArray* children = getChildren()) {
        _ccArray* items = children->data();
        for (unsigned int i = 0; i < items->count; ++i) {
            static_cast<CCNode*>(items->items[i])->updateTransform();
        }
    }
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads(quadsSampleWholeTexels());
}

}  // namespace engine
