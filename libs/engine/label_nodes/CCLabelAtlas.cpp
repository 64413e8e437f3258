/*
 * Builds one textured quad for each byte of a text, each quad showing one cell of a grid image. A
 * text change runs through setString, which makes room in the atlas, stores the bytes and has
 * updateAtlasValues write the quads again from the first one. Vertex positions are in points,
 * while texture coordinates are worked out from pixel sizes.
 */
#include "label_nodes/CCLabelAtlas.h"

#include <algorithm>
#include <cstring>

#include "CCDirector.h"
#include "detail/ContentScale.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace engine {

CCLabelAtlas* CCLabelAtlas::create(const char* text, const char* charMapFile,
                                   unsigned int itemWidth, unsigned int itemHeight,
                                   unsigned int startCharMap)
{
    // A null file name or an image that fails to load ends here, before a label is allocated.
    CCTexture2D* texture = charMapFile ? CCTextureCache::sharedTextureCache()->addImage(charMapFile) : nullptr;
    if (!texture) return nullptr;
    auto* label = new CCLabelAtlas();
    if (!label->initWithString(text, texture, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CCLabelAtlas::initWithString(const char* text, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap)
{
    const char* value = text ? text : "";
    if (!initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(std::strlen(value)))) {
        return false;
    }
    // Must be set before setString, because updateAtlasValues subtracts it from each byte to find
    // the cell.
    m_uMapStartChar = startCharMap;
    setString(value);
    return true;
}

void CCLabelAtlas::setString(const char* text)
{
    // The copy is taken before m_sString changes, so text may be the pointer that getString
    // returned.
    const std::string value = text ? text : "";
    const auto length = static_cast<unsigned int>(value.size());
    if (length > m_pTextureAtlas->getTotalQuads() && !m_pTextureAtlas->resizeCapacity(length)) {
        CCLog("CCLabelAtlas: no room for %u characters; only %u are shown", length,
              m_pTextureAtlas->getCapacity());
    }
    m_sString = value;
    updateAtlasValues();
    setContentSize(CCSize(static_cast<float>(length * m_uItemWidth), static_cast<float>(m_uItemHeight)));
    // Never more quads than the atlas holds (a refused resize keeps it small).
    m_uQuadsToDraw = std::min(length, m_pTextureAtlas->getCapacity());
}

void CCLabelAtlas::updateAtlasValues()
{
    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    if (!texture || m_uItemsPerRow == 0) return;
    const float scale = detail::contentScale();
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    const float cellWide = m_uItemWidth * scale;
    const float cellHigh = m_uItemHeight * scale;
    const ccColor3B& colour = getDisplayedColor();
    const ccColor4B vertexColour = {colour.r, colour.g, colour.b, getDisplayedOpacity()};

    // Bytes beyond the atlas capacity get no quad, so a refused resize in setString cannot lead to
    // a write past the end.
    const auto count = std::min(static_cast<unsigned int>(m_sString.size()), m_pTextureAtlas->getCapacity());
    for (unsigned int i = 0; i < count; ++i) {
        // Going through unsigned char keeps bytes from 0x80 up positive where char is signed. With
        // start 48, byte 55 gives cell 7, and byte 47 wraps round to cell 255.
        const auto cell = static_cast<unsigned char>(static_cast<unsigned char>(m_sString[i]) - m_uMapStartChar);
        const unsigned int column = cell % m_uItemsPerRow;
        const unsigned int row = cell / m_uItemsPerRow;
        // Cell 7 with 4 cells in a row is column 3, row 1. With cells of 16 by 16 pixels in a 64
        // by 64 image, left is 0.75, right 1, top 0.25 and bottom 0.5.
        const float left = column * cellWide / textureWide;
        const float right = left + cellWide / textureWide;
        const float top = row * cellHigh / textureHigh;
        const float bottom = top + cellHigh / textureHigh;
        const float x0 = static_cast<float>(i * m_uItemWidth);
        const float x1 = x0 + m_uItemWidth;
        const float y1 = static_cast<float>(m_uItemHeight);

        ccV3F_C4B_T2F_Quad quad;
        // Node y grows upwards while image rows count down from the top, so the upper vertices at
        // y1 take the smaller coordinate, top.
        quad.tl.vertices = {x0, y1, 0};
        quad.tl.texCoords = {left, top};
        quad.bl.vertices = {x0, 0, 0};
        quad.bl.texCoords = {left, bottom};
        quad.tr.vertices = {x1, y1, 0};
        quad.tr.texCoords = {right, top};
        quad.br.vertices = {x1, 0, 0};
        quad.br.texCoords = {right, bottom};
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = vertexColour;
        m_pTextureAtlas->updateQuad(&quad, i);
    }
}

}  // namespace engine
