/*
 * Draws a texture region at a chosen size by cutting it into nine pieces in a batch node: corners
 * keep their size, edges stretch along one axis, the centre along both. The initialisers lead to
 * updateWithBatchNode, which runs again when the image or the cap insets change, because the cuts
 * are fixed in the pieces. A size change only sets a dirty flag, and visit() then places and
 * scales the pieces before drawing. Each piece is referenced by both the batch and a member
 * pointer, so a rebuild must drop both.
 */
#include "GUI/CCControlExtension/CCScale9Sprite.h"

#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"

namespace engine::extension {

namespace {

/// Every piece fits in one batch node of this capacity.
constexpr unsigned int kPieceCount = 9;

// Z orders and tags of the pieces in the batch node.
enum PieceTag {
    kTagCentre = 0,
    kTagTop = 1,
    kTagLeft = 2,
    kTagRight = 3,
    kTagBottom = 4,
    kTagTopRight = 5,
    kTagTopLeft = 6,
    kTagBottomRight = 7,
    kTagBottomLeft = 8,
};

bool isZero(const CCRect& r) { return r.equals(CCRect()); }

// Takes over the reference from new: the autorelease pool gets it on success, and on failure it is
// released here and the caller gets null.
template <typename T>
T* autoreleased(T* object, bool ok)
{
    if (ok) {
        object->autorelease();
        return object;
    }
    object->release();
    return nullptr;
}

}  // namespace

CCScale9Sprite::~CCScale9Sprite()
{
    releasePieces();
    if (m_pScale9Image) m_pScale9Image->release();
}

void CCScale9Sprite::releasePieces()
{
    // Empty slots are skipped and released ones become null, so this can run before the first
    // slicing and again after it.
    for (CCSprite** piece : {&m_pTopLeft, &m_pTop, &m_pTopRight, &m_pLeft, &m_pCentre, &m_pRight,
                             &m_pBottomLeft, &m_pBottom, &m_pBottomRight}) {
        if (*piece) (*piece)->release();
        *piece = nullptr;
    }
}

// Starts with no image, so updatePositions returns early until setSpriteFrame supplies one.
CCScale9Sprite* CCScale9Sprite::create()
{
    auto* sprite = new CCScale9Sprite;
    sprite->autorelease();
    return sprite;
}

CCScale9Sprite* CCScale9Sprite::create(const char* file)
{
    auto* sprite = new CCScale9Sprite;
    return autoreleased(sprite, sprite->initWithFile(file));
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* frame)
{
    auto* sprite = new CCScale9Sprite;
    return autoreleased(sprite, sprite->initWithSpriteFrame(frame));
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* name)
{
    auto* sprite = new CCScale9Sprite;
    return autoreleased(sprite, sprite->initWithSpriteFrameName(name));
}

bool CCScale9Sprite::init() { return initWithBatchNode(nullptr, CCRect(), CCRect()); }

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batch, CCRect rect, CCRect capInsets)
{
    return initWithBatchNode(batch, rect, false, capInsets);
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batch, CCRect rect, bool rotated,
                                       CCRect capInsets)
{
    if (batch) updateWithBatchNode(batch, rect, rotated, capInsets);
    m_positionsAreDirty = true;
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets)
{
    if (!file) return false;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(file, kPieceCount);
    if (!batch) return false;
    return initWithBatchNode(batch, rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect) { return initWithFile(file, rect, CCRect()); }

// The argument order picks the meaning: a rectangle before the file is the cap insets, one after
// it is the region.
bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file)
{
    return initWithFile(file, CCRect(), capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file) { return initWithFile(file, CCRect(), CCRect()); }

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* frame, CCRect capInsets)
{
    if (!frame || !frame->getTexture()) return false;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(frame->getTexture(), kPieceCount);
    if (!batch) return false;
    return initWithBatchNode(batch, frame->getRect(), frame->isRotated(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* frame) { return initWithSpriteFrame(frame, CCRect()); }

bool CCScale9Sprite::initWithSpriteFrameName(const char* name, CCRect capInsets)
{
    CCSpriteFrame* frame = name ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name) : nullptr;
    if (!frame) {
        CCLog("CCScale9Sprite: no sprite frame named '%s'", name ? name : "(null)");
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* name) { return initWithSpriteFrameName(name, CCRect()); }

bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batch, CCRect rect, bool rotated,
                                         CCRect capInsets)
{
    if (!batch) return false;
    // Read before the old pieces go, so that the look can be carried over to the new ones.
    const unsigned char opacity = getOpacity();
    const ccColor3B color = getColor();

    // The batch node may be the current one: keep it alive across the removal.
    batch->retain();
    // The batch must have no parent when it is added again at the end.
    removeAllChildrenWithCleanup(true);
    releasePieces();
    if (m_pScale9Image != batch) {
        if (m_pScale9Image) m_pScale9Image->release();
        m_pScale9Image = batch;
        m_pScale9Image->retain();
    }
    batch->release();
    // Detaching a batch does not empty it: when the same one is sliced again, its previous nine
    // pieces must go before the new ones join.
    m_pScale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    CCTexture2D* texture = m_pScale9Image->getTexture();
    if (isZero(rect) && texture) rect = CCRect(0, 0, texture->getContentSize().width, texture->getContentSize().height);

    m_spriteRect = rect;
    m_bSpriteFrameRotated = rotated;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;
    // The origin holds the left and top cuts, the size is the centre piece. A 60x30 region with
    // zero insets gives (20, 10, 20, 10), which leaves 60 - (20 + 20) = 20 for the right column
    // and 10 for the bottom row.
    m_capInsetsInternal = isZero(capInsets) ? CCRect(rect.size.width / 3, rect.size.height / 3,
                                                     rect.size.width / 3, rect.size.height / 3)
                                            : capInsets;

    const float left = m_capInsetsInternal.origin.x;
    const float centreW = m_capInsetsInternal.size.width;
    const float right = rect.size.width - (left + centreW);
    const float top = m_capInsetsInternal.origin.y;
    const float centreH = m_capInsetsInternal.size.height;
    const float bottom = rect.size.height - (top + centreH);

    // Regions in the region's own space, x right and y down from its top-left.
    struct Piece {
        // The member that keeps the reference from new until releasePieces gives it back.
        CCSprite** slot;
        CCRect region;
        int z;
        int tag;
    };
    // In the order the pieces join the batch node.
    const Piece pieces[] = {
        {&m_pCentre, CCRect(left, top, centreW, centreH), 0, kTagCentre},
        {&m_pTop, CCRect(left, 0, centreW, top), 1, kTagTop},
        {&m_pBottom, CCRect(left, top + centreH, centreW, bottom), 1, kTagBottom},
        {&m_pLeft, CCRect(0, top, left, centreH), 1, kTagLeft},
        {&m_pRight, CCRect(left + centreW, top, right, centreH), 1, kTagRight},
        {&m_pTopLeft, CCRect(0, 0, left, top), 2, kTagTopLeft},
        {&m_pTopRight, CCRect(left + centreW, 0, right, top), 2, kTagTopRight},
        {&m_pBottomLeft, CCRect(0, top + centreH, left, bottom), 2, kTagBottomLeft},
        {&m_pBottomRight, CCRect(left + centreW, top + centreH, right, bottom), 2, kTagBottomRight},
    };

    if (!rotated) {
        const CCAffineTransform t =
            CCAffineTransformTranslate(CCAffineTransformMakeIdentity(), rect.origin.x, rect.origin.y);
        for (const Piece& p : pieces) {
            auto* sprite = new CCSprite;
            sprite->initWithTexture(texture, CCRectApplyAffineTransform(p.region, t));
            sprite->setColor(color);
            sprite->setOpacity(opacity);
            m_pScale9Image->addChild(sprite, p.z, p.tag);
            *p.slot = sprite;
        }
    } else {
        // The region lies turned a quarter turn in the texture: each piece's
        // texture rectangle keeps its displayed size and takes its origin
        // from the turned region.
        CCAffineTransform t = CCAffineTransformTranslate(CCAffineTransformMakeIdentity(),
                                                         rect.origin.x + rect.size.height, rect.origin.y);
        // The turn applies before the shift, so (x, y) lands at (origin.x + height - y, origin.y +
        // x). For a 60x30 region at (100, 50), the 20x10 top-left piece covers x 120 to 130 and y
        // 50 to 70.
        t = CCAffineTransformRotate(t, 1.57079633f);
        for (const Piece& p : pieces) {
            const CCRect turned = CCRectApplyAffineTransform(p.region, t);
            auto* sprite = new CCSprite;
            // The turned rectangle has width and height swapped, so only its origin is used: the
            // piece above gets (120, 50, 20, 10).
            sprite->initWithTexture(texture, CCRect(turned.origin.x, turned.origin.y, p.region.size.width, p.region.size.height), true);
            m_pScale9Image->addChild(sprite, p.z, p.tag);
            *p.slot = sprite;
        }
    }

    // Resets the size to the region's own and marks the layout dirty; a caller that wants another
    // size sets it afterwards, as setCapInsets does.
    setContentSize(rect.size);
    addChild(m_pScale9Image);

    // From the second slicing on, the saved look is applied again. This has to follow the loops
    // above, since setOpacity reaches the pieces through the batch.
    if (m_bSpritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_bSpritesGenerated = true;
    return true;
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* frame)
{
    if (!frame || !frame->getTexture()) return;
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(frame->getTexture(), kPieceCount);
    if (!batch) return;
    updateWithBatchNode(batch, frame->getRect(), frame->isRotated(), CCRect());
    // Matches the default cuts just made, so a later call to one inset setter does not bring back
    // values from the old frame. The fields are written directly because each setter would slice
    // again.
    m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0;
}

void CCScale9Sprite::setPreferredSize(CCSize size)
{
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setContentSize(const CCSize& size)
{
    CCNode::setContentSize(size);
    // The pieces stay where they are until visit(), so several size changes in a row cost one
    // layout.
    m_positionsAreDirty = true;
}

void CCScale9Sprite::setCapInsets(CCRect insets)
{
    if (!m_pScale9Image) {
        // Nothing to slice yet; the next frame is sliced with default insets.
        m_capInsets = insets;
        return;
    }
    // Slicing resets the content size, so it is saved and put back: a 60x30 region shown at 100x50
    // stays at 100x50.
    const CCSize kept = getContentSize();
    updateWithBatchNode(m_pScale9Image, m_spriteRect, m_bSpriteFrameRotated, insets);
    setContentSize(kept);
}

void CCScale9Sprite::updateCapInset()
{
    // Stays zero when all four insets are zero, which selects the default thirds. One non-zero
    // inset is enough to leave them: on a 60x30 region, left 10 alone gives (10, 0, 50, 30), with
    // an empty right column and empty top and bottom rows.
    CCRect insets;
    if (m_insetLeft != 0 || m_insetTop != 0 || m_insetRight != 0 || m_insetBottom != 0) {
        // The region rectangles are in the displayed (unturned) space for
        // rotated frames too, so one formula serves both.
        insets = CCRect(m_insetLeft, m_insetTop, m_spriteRect.size.width - m_insetLeft - m_insetRight,
                        m_spriteRect.size.height - m_insetTop - m_insetBottom);
    }
    setCapInsets(insets);
}

void CCScale9Sprite::setInsetLeft(float inset)
{
    m_insetLeft = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetTop(float inset)
{
    m_insetTop = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetRight(float inset)
{
    m_insetRight = inset;
    updateCapInset();
}

void CCScale9Sprite::setInsetBottom(float inset)
{
    m_insetBottom = inset;
    updateCapInset();
}

void CCScale9Sprite::updatePositions()
{
    if (!(m_pTopLeft && m_pTopRight && m_pBottomRight && m_pBottomLeft && m_pCentre)) return;

    const CCSize size = getContentSize();
    // The room between the corners. Thirds of a 60x30 region shown at 100x50 leave 100 - 20 - 20 =
    // 60 by 50 - 10 - 10 = 30, so the 20x10 centre scales by 3 both ways.
    const float sizableWidth = size.width - m_pTopLeft->getContentSize().width - m_pTopRight->getContentSize().width;
    const float sizableHeight =
        size.height - m_pTopLeft->getContentSize().height - m_pBottomRight->getContentSize().height;
    const float centreW = m_pCentre->getContentSize().width;
    const float centreH = m_pCentre->getContentSize().height;

    // A zero-size centre column (row) has nothing to stretch: its pieces get
    // scale 0 and are hidden rather than given a non-finite scale.
    const bool columnDraws = centreW != 0;
    const bool rowDraws = centreH != 0;
    const float horizontalScale = columnDraws ? sizableWidth / centreW : 0.0f;
    const float verticalScale = rowDraws ? sizableHeight / centreH : 0.0f;

    m_pCentre->setScaleX(horizontalScale);
    m_pCentre->setScaleY(verticalScale);
    m_pCentre->setVisible(columnDraws && rowDraws);

    // Zero for a hidden column, which puts the right pieces directly against the left ones. In the
    // example above, 20 * 3 = 60 places them at x 80.
    const float rescaledWidth = centreW * horizontalScale;
    const float rescaledHeight = centreH * verticalScale;
    const float leftWidth = m_pBottomLeft->getContentSize().width;
    const float bottomHeight = m_pBottomLeft->getContentSize().height;

    for (CCSprite* piece : {m_pTopLeft, m_pTop, m_pTopRight, m_pLeft, m_pCentre, m_pRight, m_pBottomLeft,
                            m_pBottom, m_pBottomRight}) {
        // The positions below are lower-left corners, so the anchor must be there too; scaling
        // then grows a piece right and up.
        if (piece) piece->setAnchorPoint(CCPoint(0, 0));
    }

    // Here y goes up, unlike in the cut regions: the bottom row sits at 0 and the top row above
    // the stretched middle, at 10 + 30 = 40 in the same example.
    m_pBottomLeft->setPosition(CCPoint(0, 0));
    m_pBottomRight->setPosition(CCPoint(leftWidth + rescaledWidth, 0));
    m_pTopLeft->setPosition(CCPoint(0, bottomHeight + rescaledHeight));
    m_pTopRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    // Left and right stretch only in height, top and bottom only in width, so the border keeps its
    // thickness.
    if (m_pLeft) {
        m_pLeft->setPosition(CCPoint(0, bottomHeight));
        m_pLeft->setScaleY(verticalScale);
        m_pLeft->setVisible(rowDraws);
    }
    if (m_pRight) {
        m_pRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight));
        m_pRight->setScaleY(verticalScale);
        m_pRight->setVisible(rowDraws);
    }
    if (m_pBottom) {
        m_pBottom->setPosition(CCPoint(leftWidth, 0));
        m_pBottom->setScaleX(horizontalScale);
        m_pBottom->setVisible(columnDraws);
    }
    if (m_pTop) {
        m_pTop->setPosition(CCPoint(leftWidth, bottomHeight + rescaledHeight));
        m_pTop->setScaleX(horizontalScale);
        m_pTop->setVisible(columnDraws);
    }
    m_pCentre->setPosition(CCPoint(leftWidth, bottomHeight));
}

void CCScale9Sprite::visit()
{
    // Must come before the base visit, which draws the children with whatever positions and scales
    // they have by then.
    if (m_positionsAreDirty) {
        updatePositions();
        m_positionsAreDirty = false;
    }
    CCNode::visit();
}

void CCScale9Sprite::setOpacity(unsigned char opacity)
{
    m_cRealOpacity = opacity;
    m_cDisplayedOpacity = opacity;
    if (!m_pScale9Image || !m_pScale9Image->getChildren()) return;
    for (CCObject* child : *m_pScale9Image->getChildren()) {
        // The batch lists its children as plain objects, so the cast finds the opacity interface
        // and skips a child without it.
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacity(opacity);
    }
}

void CCScale9Sprite::setOpacityModifyRGB(bool value)
{
    // Recorded first, so the setting is kept even when there is no image to pass it to.
    m_bOpacityModifyRGB = value;
    if (!m_pScale9Image || !m_pScale9Image->getChildren()) return;
    for (CCObject* child : *m_pScale9Image->getChildren()) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacityModifyRGB(value);
    }
}

}  // namespace engine::extension
