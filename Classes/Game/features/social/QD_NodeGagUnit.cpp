/*
 * Shows one muted name with a button that lifts the mute. init binds the button, keeps the name
 * and writes it to the label; onDelClick sends the kept name to the chat data and then marks the
 * list above as dirty.
 */
#include "features/social/QD_NodeGagUnit.h"

#include "menu_nodes/CCMenu.h"
#include "model/social/QD_ChatDataManager.h"
#include "features/social/QD_LayerGagList.h"

QD_NodeGagUnit* QD_NodeGagUnit::create(const char* name)
{
    auto* row = new QD_NodeGagUnit();
    if (!row->init(name)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool QD_NodeGagUnit::init(const char* name)
{
    if (!QD_LayerWindow::init()) return false;
    if (!initWithLayout(kLayout, {}, {{"onDelClick", static_cast<engine::CallFuncOSelector>(&QD_NodeGagUnit::onDelClick)}}))
        return false;
    // A null name is kept as an empty one.
    m_name = name ? name : "";
    setLabel("m_pRoleName", m_name);
    if (auto* menu = dynamic_cast<engine::CCMenu*>(member("menu"))) menu->setSwallowsTouches(false);
    return true;
}

engine::CCSize QD_NodeGagUnit::getNodeSize() const
{
    engine::CCNode* size = member("m_pNodeSize");
    return size ? size->getContentSize() : engine::CCSize();
}

void QD_NodeGagUnit::onDelClick(engine::CCObject*)
{
    QD_ChatDataManager::getInstance()->cs_ungag_one(m_name.c_str());
    // Only the nearest enclosing list is marked; a row outside a list just sends the request.
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* list = dynamic_cast<QD_LayerGagList*>(node)) {
            list->dirty();
            return;
        }
}
