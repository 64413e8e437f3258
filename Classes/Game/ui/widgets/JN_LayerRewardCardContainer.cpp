/*
 * Builds a row of reward cards on top of the base class's placement: the cell size is set first,
 * the cards are added as children, and the closing setContentSize call positions them.
 */
#include "ui/widgets/JN_LayerRewardCardContainer.h"

#include "cocoa/CCArray.h"
#include "ui/widgets/JN_NodeRewardCard.h"
#include "model/shop/JN_RewardDataDetail.h"

JN_LayerRewardCardContainer* JN_LayerRewardCardContainer::create(engine::CCArray* details)
{
    auto* row = new JN_LayerRewardCardContainer();
    if (!row->init(details)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool JN_LayerRewardCardContainer::init(engine::CCArray* details)
{
    if (!engine::CCLayer::init() || !details || details->count() == 0) return false;
    setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    m_cellSize = JN_NodeRewardCard::getNodeSize();
    removeAllChildrenWithCleanup(true);
    for (unsigned int i = 0; i < details->count(); ++i) {
        auto* detail = dynamic_cast<JN_RewardDataDetail*>(details->objectAtIndex(i));
        // Ends the loop instead of skipping: with four entries and a foreign third, two cards are
        // made at most, and the four-cell width then centres those two one cell width in.
        if (!detail) break;
        if (JN_NodeRewardCard* card = JN_NodeRewardCard::create(detail)) addChild(card);
    }
    // The entries' count, as the list gives it, not the cards made.
    setContentSize(engine::CCSize(m_cellSize.width * static_cast<float>(details->count()), m_cellSize.height));
    return true;
}
