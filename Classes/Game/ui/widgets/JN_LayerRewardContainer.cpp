/*
 * Creates cell nodes for a list of reward values and lays them out side by side. init picks the
 * cell class, adds the cells and ends in setContentSize, which compares the asked width with that
 * of the children and has setPostionOffset place them. Positions follow from the child order and
 * m_cellSize, so after a change to either the row needs another setContentSize or setPostionOffset
 * call.
 */
#include "ui/widgets/JN_LayerRewardContainer.h"

#include "ui/widgets/JN_GerView.h"
#include "cocoa/CCArray.h"
#include "ui/widgets/JN_NodeGerView.h"
#include "ui/widgets/JN_NodeRewardGer.h"
#include "ui/widgets/JN_NodeRewardItem.h"
#include "model/player/RewardTempleteValue.h"

JN_LayerRewardContainer* JN_LayerRewardContainer::create(engine::CCArray* values)
{
    auto* row = new JN_LayerRewardContainer();
    if (!row->init(values)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool JN_LayerRewardContainer::init(engine::CCArray* values)
{
    if (!engine::CCLayer::init() || !values || values->count() == 0) return false;
    setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
    // The probe only supplies a measurement and is not added to the row. Without it or its size
    // node, m_cellSize keeps its earlier value.
    if (JN_NodeRewardItem* probe = JN_NodeRewardItem::create(0, 0))
        if (probe->getSizeNode()) m_cellSize = probe->getSizeNode()->getContentSize();
    removeAllChildrenWithCleanup(true);
    for (engine::CCObject* element : *values) {
        engine::CCNode* cell = nullptr;
        if (auto* value = dynamic_cast<RewardTempleteValue*>(element)) {
            if (value->getType() == 2)
                cell = JN_NodeRewardGer::create(value->getValueID(), value->getNumber());
            else
                cell = JN_NodeRewardItem::create(value->getValueID(), value->getNumber());
        } else if (auto* view = dynamic_cast<JN_GerView*>(element)) {
            cell = JN_NodeGerView::create(view->getTypeID(), view->getLevel(), view->getRank());
        }
        if (!cell) continue;
        addChild(cell);
        cell->setContentSize(m_cellSize);
    }
    // Skipped elements still count here: five elements that gave four cells of width 100 ask for
    // 500 against 400, so the offset is 50 and the first cell is placed at x = 100.
    setContentSize(engine::CCSize(m_cellSize.width * static_cast<float>(values->count()), m_cellSize.height));
    return true;
}

void JN_LayerRewardContainer::setContentSize(const engine::CCSize& size)
{
    const float rowWidth = m_cellSize.width * static_cast<float>(getChildrenCount());
    if (size.width > rowWidth) {
        engine::CCLayer::setContentSize(size);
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
