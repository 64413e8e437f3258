/*
 * Wraps the activity list in a vertical scroll view of the given size and passes redraws on to the
 * list. The list may be null when the store is empty, so its uses here are guarded.
 */
#include "features/activities/QD_GiftMoneyActivityLayer.h"

#include "GUI/CCScrollView/CCScrollView.h"
#include "features/activities/QD_ActivityLayerList.h"

QD_GiftMoneyActivityLayer* QD_GiftMoneyActivityLayer::create(const engine::CCSize& size)
{
    auto* layer = new QD_GiftMoneyActivityLayer();
    if (!layer->initWithSize(size)) {
        // The destructor gives back the list reference if the scroll view could not be made after
        // it.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QD_GiftMoneyActivityLayer::~QD_GiftMoneyActivityLayer()
{
    if (m_pList) m_pList->release();
}

bool QD_GiftMoneyActivityLayer::initWithSize(const engine::CCSize& size)
{
    if (!engine::CCLayer::init()) return false;
    setContentSize(size);
    m_pList = QD_ActivityLayerList::create();
    if (m_pList) m_pList->retain();
    engine::extension::CCScrollView* view = engine::extension::CCScrollView::create(size, m_pList);
    if (!view) return false;
    view->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    view->setSwaller(false);
    view->setTouchEnabled(false);
    addChild(view, 0, kScrollTag);
    // In a view 400 high, a list 1000 high gets y = -600, which hides its lower part below the
    // view.
    if (m_pList) {
        // The list's anchor is its top-left corner; its top shows first.
        m_pList->setPosition(engine::CCPoint(0, size.height - m_pList->getContentSize().height));
    }
    return true;
}

void QD_GiftMoneyActivityLayer::reset()
{
    if (m_pList) m_pList->reset();
}

engine::extension::CCScrollView* QD_GiftMoneyActivityLayer::getScrollor() const
{
    return dynamic_cast<engine::extension::CCScrollView*>(getChildByTag(kScrollTag));
}
