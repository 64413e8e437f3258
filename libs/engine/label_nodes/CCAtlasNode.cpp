/*
 * Draws quads from a texture atlas with one tint colour passed as a shader uniform. Initialisation
 * builds the atlas, counts the cells the image holds and looks up the program and its colour
 * uniform; draw then uses all of these. The colour last set is kept beside the one shown, because
 * the shown one may be multiplied by the opacity and could not be recovered from it.
 */
#include "label_nodes/CCAtlasNode.h"

#include "platform/CCCommon.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace engine {

CCAtlasNode::~CCAtlasNode()
{
    if (m_pTextureAtlas) m_pTextureAtlas->release();
}

CCAtlasNode* CCAtlasNode::create(CCTexture2D* texture, unsigned int tileWidth,
                                 unsigned int tileHeight, unsigned int itemsToRender)
{
    auto* node = new CCAtlasNode();
    if (!node->initWithTexture(texture, tileWidth, tileHeight, itemsToRender)) {
        // The destructor releases the atlas if initialisation failed after storing it.
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth,
                                  unsigned int tileHeight, unsigned int itemsToRender)
{
    if (!texture) {
        CCLog("CCAtlasNode: no texture");
        return false;
    }
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    m_tColorUnmodified = ccWHITE;
    m_bIsOpacityModifyRGB = true;
    // Set before updateBlendFunc, which only switches away from this premultiplied blending and
    // never back to it.
    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        atlas->release();
        CCLog("CCAtlasNode: could not make a texture atlas of %u quads", itemsToRender);
        return false;
    }
    setTextureAtlas(atlas);
    // setTextureAtlas took its own reference, so this gives up the one from new and leaves the
    // node's.
    atlas->release();

    updateBlendFunc();
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();

    // A cell the image cannot hold would make every cell index divide by zero.
    const CCSize size = texture->getContentSize();
    // Partial cells are cut off: a 130 x 64 image with 16 x 16 cells gives 8 per row and 4 per
    // column.
    m_uItemsPerColumn = tileHeight > 0 ? static_cast<unsigned int>(size.height / tileHeight) : 0;
    m_uItemsPerRow = tileWidth > 0 ? static_cast<unsigned int>(size.width / tileWidth) : 0;
    if (m_uItemsPerRow == 0 || m_uItemsPerColumn == 0) {
        CCLog("CCAtlasNode: a %.0f x %.0f image holds no %u x %u cell", size.width, size.height,
              tileWidth, tileHeight);
        return false;
    }
    m_uQuadsToDraw = itemsToRender;

    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor);
    setShaderProgram(program);
    // GL ignores writes to location -1, the value it also returns when a program has no such
    // uniform.
    m_nUniformColor = program ? glGetUniformLocation(program->getProgram(), "u_color") : -1;
    return true;
}

void CCAtlasNode::draw()
{
    CCGLProgram* program = getShaderProgram();
    if (!program || !program->isValid() || !m_pTextureAtlas) return;
    ccGLEnable(getGLServerState());
    // Made current before the uniforms are written, since GL uniform calls act on the program in
    // use.
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    const ccColor3B& colour = getDisplayedColor();
    const GLfloat values[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                               getDisplayedOpacity() / 255.0f};
    program->setUniformLocationWith4fv(m_nUniformColor, values, 1);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

void CCAtlasNode::setColor(const ccColor3B& color)
{
    m_tColorUnmodified = color;
    ccColor3B shown = color;
    // With a colour component of 200 and an opacity of 128 the shown value is 200 * 128 / 255 =
    // 100, rounded down.
    if (m_bIsOpacityModifyRGB) {
        const unsigned opacity = getDisplayedOpacity();
        shown.r = static_cast<GLubyte>(color.r * opacity / 255);
        shown.g = static_cast<GLubyte>(color.g * opacity / 255);
        shown.b = static_cast<GLubyte>(color.b * opacity / 255);
    }
    CCNodeRGBA::setColor(shown);
}

const ccColor3B& CCAtlasNode::getColor() const
{
    return m_bIsOpacityModifyRGB ? m_tColorUnmodified : CCNodeRGBA::getColor();
}

void CCAtlasNode::setOpacity(unsigned char opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    // The base stores the opacity first because setColor reads it back. Starting from the
    // unmodified colour keeps repeated changes from darkening it step by step.
    if (m_bIsOpacityModifyRGB) setColor(m_tColorUnmodified);
}

void CCAtlasNode::setOpacityModifyRGB(bool value)
{
    // Copied before the flag flips: getColor picks its source by the flag, and setColor overwrites
    // that source. Switching off with 200 set and 100 shown makes 200 the real value again.
    const ccColor3B colour = getColor();
    m_bIsOpacityModifyRGB = value;
    setColor(colour);
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas)
{
    // Retaining first keeps the atlas alive when it is the one already held.
    if (atlas) atlas->retain();
    if (m_pTextureAtlas) m_pTextureAtlas->release();
    m_pTextureAtlas = atlas;
}

CCTexture2D* CCAtlasNode::getTexture() const
{
    return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr;
}

void CCAtlasNode::setTexture(CCTexture2D* texture)
{
    if (!m_pTextureAtlas) return;
    m_pTextureAtlas->setTexture(texture);
    updateBlendFunc();
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

void CCAtlasNode::updateBlendFunc()
{
    CCTexture2D* texture = getTexture();
    if (texture && !texture->hasPremultipliedAlpha()) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

}  // namespace engine
