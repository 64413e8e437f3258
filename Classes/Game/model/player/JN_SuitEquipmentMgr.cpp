/*
 * Holds the list of equipment suits behind a lazily made single instance. getInstance() creates
 * the store and runs init(), which turns each matching XML node into a suit; getSuitTemplateBy()
 * then searches that list from the front.
 */
#include "model/player/JN_SuitEquipmentMgr.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "model/player/JN_SuitTemplate.h"

namespace {

JN_SuitEquipmentMgr* g_suitEquipmentMgr = nullptr;

}  // namespace

JN_SuitEquipmentMgr* JN_SuitEquipmentMgr::getInstance()
{
    if (!g_suitEquipmentMgr) {
        g_suitEquipmentMgr = new JN_SuitEquipmentMgr();
        // The result is not checked: after a failed read the empty store stays in place, and
        // getInstance() does not try the file again until destroyInstance() has run.
        g_suitEquipmentMgr->init();
    }
    return g_suitEquipmentMgr;
}

void JN_SuitEquipmentMgr::destroyInstance()
{
    if (g_suitEquipmentMgr != nullptr) g_suitEquipmentMgr->release();
    g_suitEquipmentMgr = nullptr;
}

JN_SuitEquipmentMgr::~JN_SuitEquipmentMgr()
{
    if (m_suits != nullptr) m_suits->release();
}

bool JN_SuitEquipmentMgr::init()
{
    if (m_suits == nullptr) {
        m_suits = engine::CCArray::create();
        m_suits->retain();
    }
    // Clearing comes before the file is opened, so a failed repeat read leaves no suits rather
    // than the old ones.
    m_suits->removeAllObjects();
    QD_XmlFile* file = QD_XmlFile::create("xml/item/suit.xml");
    if (file == nullptr) return false;
    auto* nodes = engine::CCArray::create();
    file->queryNodesByName("suits|set", nodes);
    for (engine::CCObject* object : *nodes) {
        if (JN_SuitTemplate* suit = JN_SuitTemplate::create(static_cast<QD_XmlNode*>(object)))
            m_suits->addObject(suit);
    }
    return true;
}

JN_SuitTemplate* JN_SuitEquipmentMgr::getSuitTemplateBy(int id) const
{
    if (m_suits == nullptr) return nullptr;
    for (engine::CCObject* object : *m_suits) {
        auto* suit = static_cast<JN_SuitTemplate*>(object);
        // With duplicate ids the suit earlier in the file wins.
        if (suit->getId() == id) return suit;
    }
    return nullptr;
}
