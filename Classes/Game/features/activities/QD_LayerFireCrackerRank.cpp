/*
 * Opens the rank window and hangs the rank list into a scroll view as large as its frame node. The
 * list reads its records from the store while it is created, so the rank reply must have been
 * taken in before create is called.
 */
#include "features/activities/QD_LayerFireCrackerRank.h"

#include <cstring>

#include "GUI/CCScrollView/CCScrollView.h"
#include "model/base/LayoutReading.h"
#include "features/activities/QD_LayerFireCrackerRankList.h"

QD_LayerFireCrackerRank* QD_LayerFireCrackerRank::create() { return createWithInit<QD_LayerFireCrackerRank>(); }

bool QD_LayerFireCrackerRank::init()
{
    if (!QD_CCBUIMemAutoBinding::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    engine::CCNode* frame = getItem<engine::CCNode>(1);
    m_pList = QD_LayerFireCrackerRankList::create();
    // Without records there is no list, and the window still opens with an empty frame.
    if (m_pList && frame) {
        const engine::CCSize view = frame->getContentSize();
        if (auto* scroll = engine::extension::CCScrollView::create(view, m_pList)) {
            scroll->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            frame->addChild(scroll);
            // Lines up the list's top edge with the view's: a view 400 high and a list 1000 high
            // give y = -600.
            m_pList->setPosition(engine::CCPoint(0, view.height - m_pList->getContentSize().height));
        }
    }
    return true;
}

engine::CallFuncOSelector QD_LayerFireCrackerRank::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char* name)
{
    if (name && std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerFireCrackerRank::onCloseClick);
    return nullptr;
}

void QD_LayerFireCrackerRank::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }
