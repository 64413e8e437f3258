/*
 * Wraps the row layout in a layer and carries the detail layer on the layout's root, so both move
 * together when the list moves the unit.
 */
#include "ui/frame/QD_MessageUnit.h"

#include "model/base/LayoutReading.h"

QD_MessageUnit* QD_MessageUnit::create() { return createWithInit<QD_MessageUnit>(); }

bool QD_MessageUnit::init()
{
    if (!engine::CCLayer::init()) return false;
    m_pRoot = readLayout("ccbfiles/obj_messagelist_unit.ccbi", nullptr);
    if (!m_pRoot) return false;
    addChild(m_pRoot);
    // The list window spaces and centres the rows by this size, so it has to match the layout.
    setContentSize(m_pRoot->getContentSize());
    return true;
}

void QD_MessageUnit::setDetailLayer(engine::CCLayer* layer)
{
    if (!layer) return;
    const engine::CCSize size = getContentSize();
    layer->setPosition(engine::CCPoint(size.width / 4, size.height / 4));
    m_pRoot->addChild(layer);
}
