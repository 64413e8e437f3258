#pragma once

// Shows part of a sprite according to a percentage: a pie sweeping clockwise
// from twelve o'clock around the midpoint (radial), or a rectangle growing
// from the midpoint towards the edges (bar). The sprite is not a child: the
// timer borrows its texture, quad and blend function, and draws its own
// vertex array in the sprite's quad coordinates (points).
// Main thread only (GL).

#include "base_nodes/CCNodeRGBA.h"
#include "ccTypes.h"

namespace engine {

class CCSprite;

/// One vertex of the timer: position (points), colour, texture coordinates;
/// 20 bytes, the layout the draw call describes to GL.
struct ccV2F_C4B_T2F {
    float x = 0.0f;
    float y = 0.0f;
    ccColor4B colors;
    ccTex2F texCoords;
};
static_assert(sizeof(ccV2F_C4B_T2F) == 20, "GL reads 20-byte vertices");

enum CCProgressTimerType {
    /// A pie from twelve o'clock, clockwise, drawn as a triangle fan.
    kCCProgressTimerTypeRadial = 0,
    /// A rectangle, drawn as a triangle strip.
    kCCProgressTimerTypeBar = 1,
};

class CCProgressTimer : public CCNodeRGBA {
public:
    CCProgressTimer() = default;
    /// Frees the vertex array and releases the sprite.
    ~CCProgressTimer() override;

    /// Autoreleased timer showing the sprite; never null.
    static CCProgressTimer* create(CCSprite* sprite);
    /// Percentage 0, radial, anchor and midpoint (0.5, 0.5), bar change rate
    /// (1, 1), the sprite, the textured-colour shader. Always true.
    bool initWithSprite(CCSprite* sprite);

    /// 0 to 100.
    float getPercentage() const { return m_fPercentage; }
    /// Stores the value clamped to 0..100 and rebuilds the vertices; nothing
    /// for the value already stored.
    void setPercentage(float percentage);

    /// Retained; may be null (the timer then draws nothing).
    CCSprite* getSprite() const { return m_pSprite; }
    /// Takes the sprite's content size and discards the vertices (the timer
    /// stays blank until the percentage changes); nothing for the same sprite.
    void setSprite(CCSprite* sprite);

    CCProgressTimerType getType() const { return m_eType; }
    /// Discards the vertices when the type changes.
    void setType(CCProgressTimerType type);

    /// Radial: the centre of the sweep; bar: where the bar grows from.
    /// Clamped to the unit square.
    virtual CCPoint getMidpoint() const { return m_tMidpoint; }
    virtual void setMidpoint(const CCPoint& midpoint);
    /// Bar: how much each axis follows the percentage (0: always full, 1: fully).
    virtual CCPoint getBarChangeRate() const { return m_tBarChangeRate; }
    virtual void setBarChangeRate(const CCPoint& rate) { m_tBarChangeRate = rate; }

    /// The timer's vertices take the sprite's colour: tinting the timer
    /// tints its sprite and redraws the vertices in that colour.
    void setColor(const ccColor3B& color) override;
    void setOpacityModifyRGB(bool modify) override {}
    bool isOpacityModifyRGB() const override { return false; }

    /// Number of vertices drawn; 0 while the array is discarded.
    int getVertexCount() const { return m_nVertexDataCount; }
    /// Owned by the timer; null while discarded.
    const ccV2F_C4B_T2F* getVertexData() const { return m_pVertexData; }

    /// One fan (radial) or strip (bar); nothing without a sprite or vertices.
    void draw() override;

private:
    void updateProgress();
    void updateRadial();
    void updateBar();
    /// Every vertex gets the colour of the sprite quad's top-left vertex.
    void updateColor();
    /// A point of the unit square mapped onto the sprite's quad.
    ccTex2F textureCoordFromAlphaPoint(CCPoint alpha) const;
    CCPoint vertexFromAlphaPoint(CCPoint alpha) const;
    void discardVertices();
    /// Sets the array to count zeroed vertices; false (logged) without memory.
    bool allocateVertices(int count);

    CCProgressTimerType m_eType = kCCProgressTimerTypeRadial;
    float m_fPercentage = 0.0f;
    /// Retained.
    CCSprite* m_pSprite = nullptr;
    int m_nVertexDataCount = 0;
    /// Owned (array new).
    ccV2F_C4B_T2F* m_pVertexData = nullptr;
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
};

}  // namespace engine
