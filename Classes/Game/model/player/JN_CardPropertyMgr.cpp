/*
 * Keeps one lazily built table of card-star rows and serves lookups from it. The first
 * getInstance() runs load(), which parses the rows and registers the frame sheet; later calls
 * return the same object until destroyInstance(). Lookups scan the rows in order, while the rank
 * effect is read from its layout on every call and does not use the table.
 */
#include "model/player/JN_CardPropertyMgr.h"

#include "CCBReader/CCBLiveNodes.h"
#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "model/player/JN_CardProperty.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace {
JN_CardPropertyMgr* g_cardPropertyMgr = nullptr;
}  // namespace

JN_CardPropertyMgr* JN_CardPropertyMgr::getInstance()
{
    if (!g_cardPropertyMgr) {
        g_cardPropertyMgr = new JN_CardPropertyMgr();
        g_cardPropertyMgr->load();
    }
    return g_cardPropertyMgr;
}

void JN_CardPropertyMgr::destroyInstance()
{
    // Rows handed out earlier lose the table's reference here, so a caller that needs one for
    // longer must retain it.
    if (g_cardPropertyMgr) g_cardPropertyMgr->release();
    g_cardPropertyMgr = nullptr;
}

JN_CardPropertyMgr::~JN_CardPropertyMgr()
{
    if (m_pRows) m_pRows->release();
}

JN_CardProperty* JN_CardPropertyMgr::getCardPropertyByStar(int star) const
{
    if (!m_pRows) return nullptr;
    for (engine::CCObject* object : *m_pRows) {
        auto* row = static_cast<JN_CardProperty*>(object);
        if (row->star == star) return row;
    }
    return nullptr;
}

engine::CCNode* JN_CardPropertyMgr::creatEffectByRank(unsigned short rank) const
{
    if (rank < 10) return nullptr;
    engine::CCNode* effect = readLayout(
            rank >= 20 ? "ccbfiles/eff_monsterheadside_1.ccbi" : "ccbfiles/eff_monsterheadside_0.ccbi", nullptr);
    // Its timeline loops for as long as the icon shows: a screen of ranked
    // icons rests all the same.
    if (effect) engine::extension::CCBLiveNodes::set(effect, "the rank edge glows on and off for ever");
    return effect;
}

void JN_CardPropertyMgr::load()
{
    auto* file = new QD_XmlFile();
    if (file->readXmlData(kTableFile)) {
        auto* items = engine::CCArray::create();
        file->queryNodesByName("Property|item", items);
        // Made with new, so the array already carries the reference that m_pRows keeps and the
        // destructor releases; the autoreleased items list needs no release.
        auto* rows = new engine::CCArray();
        for (engine::CCObject* object : *items) {
            JN_CardProperty* row = JN_CardProperty::create();
            if (row->init(static_cast<QD_XmlNode*>(object))) rows->addObject(row);
        }
        // The old rows go only after a successful read, so a failed one leaves m_pRows as it was.
        if (m_pRows) m_pRows->release();
        m_pRows = rows;
    }
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kFrameSheet);
    file->release();
}
