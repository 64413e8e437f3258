/*
 * Sizes a row of equal cells and places them from the child count and cell size at the time of the
 * call. Set the cell size and add the children first; later changes need another setContentSize().
 */
#include "player/JN_LayerRewardContainer.h"

#include "cocoa/CCArray.h"

void JN_LayerRewardContainer::setContentSize(const engine::CCSize& size)
{
    const float rowWidth = m_cellSize.width * static_cast<float>(getChildrenCount());
    if (size.width > rowWidth) {
        engine::CCLayer::setContentSize(size);
        // Three cells 100 wide in a width of 400 give an offset of 50, so the children go to x =
        // 100, 200 and 300.
        setPostionOffset((size.width - rowWidth) / 2);
    } else {
        engine::CCLayer::setContentSize(engine::CCSize(rowWidth, size.height));
        setPostionOffset(0);
    }
}

void JN_LayerRewardContainer::setPostionOffset(float x)
{
    engine::CCArray* children = getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        child->setPosition(engine::CCPoint(x + (static_cast<float>(i) + 0.5f) * m_cellSize.width,
                                           m_cellSize.height * 0.5f));
    }
}
