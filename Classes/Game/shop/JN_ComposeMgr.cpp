/*
 * Loads two XML tables once and answers lookups from two maps, one of formulas by id and one of
 * costs by a packed star and kind key. The first getInstance() runs init(), which fills both maps;
 * later calls only read them. The manager holds one reference on each formula and gives them up in
 * its destructor, so a formula pointer is good only while the manager lives unless the caller
 * retains it.
 */
#include "shop/JN_ComposeMgr.h"

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "shop/JN_ComposeTemplate.h"

namespace {

JN_ComposeMgr* s_instance = nullptr;

// Star 3 of kind 2 gives 2003. Stars must stay below 1000, or the key runs into that of the next
// kind.
uint16_t randomKey(int star, int kind) { return static_cast<uint16_t>(star + kind * 1000); }

}  // namespace

JN_ComposeMgr* JN_ComposeMgr::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new JN_ComposeMgr();
        // The instance is kept after a failed load, so the load is not tried again until
        // destroyInstance() has run.
        if (!s_instance->init()) engine::CCLog("[Error]:failed to init compose manager!");
    }
    return s_instance;
}

void JN_ComposeMgr::destroyInstance()
{
    if (s_instance != nullptr) s_instance->release();
    s_instance = nullptr;
}

JN_ComposeMgr::~JN_ComposeMgr()
{
    for (auto& entry : m_templates) entry.second->release();
}

bool JN_ComposeMgr::init()
{
    QD_XmlFile* formulas = QD_XmlFile::create("xml/item/combine.xml");
    QD_XmlFile* random = QD_XmlFile::create("xml/item/RandomCombine.xml");
    // Both files are checked before anything is read, so a missing cost file leaves the formulas
    // empty too.
    if (formulas == nullptr || random == nullptr) return false;
    auto* nodes = engine::CCArray::create();
    if (!formulas->queryNodesByName("Composes|compose", nodes)) return false;
    for (engine::CCObject* object : *nodes) {
        auto* formula = new JN_ComposeTemplate();
        if (formula->init(static_cast<QD_XmlNode*>(object))) {
            auto& slot = m_templates[formula->getComposeID()];
            // The slot is null for a new id. For a repeated id the earlier formula's reference is
            // dropped here, before the pointer is overwritten.
            if (slot != nullptr) slot->release();
            slot = formula;
        } else {
            formula->release();
        }
    }
    const struct {
        const char* path;
        int kind;
    } costs[] = {{"RandomCombine|Monster|Combine", 1}, {"RandomCombine|Item|Combine", 2}};
    for (const auto& cost : costs) {
        nodes->removeAllObjects();
        random->queryNodesByName(cost.path, nodes);
        for (engine::CCObject* object : *nodes) {
            auto* node = static_cast<QD_XmlNode*>(object);
            m_randomCosts[randomKey(node->queryAttributeByName("star")->intValue(), cost.kind)] =
                node->queryAttributeByName("cost")->intValue();
        }
    }
    return true;
}

JN_ComposeTemplate* JN_ComposeMgr::getComposeTemplateByID(uint16_t id) const
{
    auto found = m_templates.find(id);
    return found != m_templates.end() ? found->second : nullptr;
}

int64_t JN_ComposeMgr::getRandomCombine(int star, int kind) const
{
    auto found = m_randomCosts.find(randomKey(star, kind));
    return found != m_randomCosts.end() ? found->second : 0;
}
