#pragma once

// Draws any number of sprites that share one texture with a single draw call.
// Its sprite children, and their sprite children to any depth, do not draw
// themselves: each keeps one quad in the batch node's texture atlas, in draw
// order, and the batch node refreshes the dirty quads and draws the atlas once
// per visit. Main thread only.
//
// Invariants: the atlas holds exactly one quad per descendant; descendant i
// has atlas index i; every descendant's batch node is this node.

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"

namespace engine {

class CCArray;
class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

/// Quads a batch node holds when 0 is asked for.
constexpr unsigned int kDefaultSpriteBatchCapacity = 29;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    CCSpriteBatchNode() = default;
    /// Releases the atlas and the descendants.
    ~CCSpriteBatchNode() override;

    /// Autoreleased batch node, or null when the atlas cannot be made.
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture,
                                                unsigned int capacity = kDefaultSpriteBatchCapacity);
    /// The texture through the texture cache; null (logged) when the image
    /// cannot be loaded.
    static CCSpriteBatchNode* create(const char* imageFile,
                                     unsigned int capacity = kDefaultSpriteBatchCapacity);

    /// An empty texture and the default capacity.
    bool init() override;
    /// Capacity 0 becomes kDefaultSpriteBatchCapacity. False when the atlas
    /// cannot be made.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    /// The atlas's texture.
    CCTexture2D* getTexture() const override;
    /// Sets the atlas's texture, then updateBlendFunc.
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() const override { return m_blendFunc; }
    /// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) for a texture without
    /// premultiplied alpha; otherwise the blend function is left alone.
    void updateBlendFunc();

    /// Owned by the node.
    CCTextureAtlas* getTextureAtlas() const { return m_pobTextureAtlas; }
    /// Every sprite drawn by this node, in atlas order. Owned by the node.
    CCArray* getDescendants() const { return m_pobDescendants; }

    using CCNode::addChild;
    /// The child must be a CCSprite on this node's texture; anything else is
    /// refused (logged). So is a sprite the atlas cannot grow for.
    void addChild(CCNode* child, int zOrder, int tag) override;
    /// Gives sprite (and its sprite children) quads at the end of the atlas,
    /// growing it by a third plus one when full. False (logged, nothing
    /// changed for sprite) when the atlas cannot grow.
    bool appendChild(CCSprite* sprite);
    /// Nothing when z equals the child's z order.
    void reorderChild(CCNode* child, int zOrder) override;
    /// Marks the children for re-sorting at the next visit.
    void reorderBatch(bool reorder);
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    /// Takes sprite's quad (and its children's) out of the atlas and makes
    /// them self-rendered again. Later descendants move down one index.
    void removeSpriteFromAtlas(CCSprite* sprite);
    void removeAllChildrenWithCleanup(bool cleanup) override;

    /// When marked: sorts the children by (z, arrival), then renumbers every
    /// descendant in draw order (negative z before the parent), swapping
    /// quads to match.
    void sortAllChildren() override;
    /// Sorts, applies the own transform and draws; children are not visited.
    void visit() override;
    /// Refreshes the dirty quads and draws the atlas with one call; nothing
    /// without quads.
    void draw() override;

private:
    /// Whether every quad lands one texel per pixel under the current
    /// matrices and viewport (hidden sprites' collapsed quads draw nothing
    /// and do not count).
    bool quadsSampleWholeTexels() const;

    void updateAtlasIndex(CCSprite* sprite, int* currentIndex);
    void assignAtlasIndex(CCSprite* sprite, int* currentIndex);
    void swap(unsigned int oldIndex, unsigned int newIndex);

    /// Owned.
    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    ccBlendFunc m_blendFunc;
    /// Owned; CCSprite entries.
    CCArray* m_pobDescendants = nullptr;
    /// Children or descendants changed order since the last sort. Kept here
    /// as well as in CCNode, whose own flag only covers the direct children.
    bool m_bReorderChildDirty = false;
};

}  // namespace engine
