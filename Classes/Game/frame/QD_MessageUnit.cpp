/*
 * Wraps the message list's row layout in a layer of the same size, into which a caller puts the
 * row's content.
 */
#include "frame/QD_MessageUnit.h"

#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"

QD_MessageUnit* QD_MessageUnit::create()
{
    auto* unit = new QD_MessageUnit();
    if (!unit->init()) {
        delete unit;
        return nullptr;
    }
    unit->autorelease();
    return unit;
}

bool QD_MessageUnit::init()
{
    if (!engine::CCLayer::init()) return false;
    auto* reader = new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    m_pRoot = reader->readNodeGraphFromFile("ccbfiles/obj_messagelist_unit.ccbi");
    reader->release();
    // Later calls use the root unchecked, so a unit without one must not leave create.
    if (!m_pRoot) return false;
    addChild(m_pRoot);
    setContentSize(m_pRoot->getContentSize());
    return true;
}

// A null layer is ignored. In a 400 by 100 unit the layer is placed at (100, 25).
void QD_MessageUnit::setDetailLayer(engine::CCLayer* layer)
{
    if (!layer) return;
    const engine::CCSize size = getContentSize();
    layer->setPosition(engine::CCPoint(size.width / 4, size.height / 4));
    m_pRoot->addChild(layer);
}
