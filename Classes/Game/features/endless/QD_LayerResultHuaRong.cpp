/*
 * Builds the battle scene's result layer for fight kind 6 and fills it once, while it is being
 * initialised. registerKind() has to run before such a fight ends, because its callback is what
 * lets QD_SceneGame build the layer from the scene's fight and reward. Reading the layout binds
 * the labels and slots through onAssignCCBMemberVariable, and only then can init() write the
 * outcome, courage and drops into them. The button pops the battle scene and then trims the sprite
 * and texture caches.
 */
#include "features/endless/QD_LayerResultHuaRong.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "model/battle/FightRecords.h"
#include "features/battle/QD_SceneGame.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

QD_LayerResultHuaRong* QD_LayerResultHuaRong::create(sc_fight* fight, p_reward* reward)
{
    auto* layer = new QD_LayerResultHuaRong();
    // The release drops the reference from new, so a layer that fails to initialise is destroyed
    // here.
    if (!layer->init(fight, reward)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void QD_LayerResultHuaRong::registerKind()
{
    QD_SceneGame::registerResultLayer(kFightKind, [](QD_SceneGame* scene) -> engine::CCNode* {
        QD_LayerResultHuaRong* layer = create(scene->getFight(), scene->getReward());
        // Scene touches go off only once the layer exists; if its layout fails, the scene keeps
        // its input.
        if (layer) scene->setTouch(false);
        return layer;
    });
}

QD_LayerResultHuaRong::~QD_LayerResultHuaRong()
{
    releaseMember(m_pTimelines);
    releaseMember(m_pMorale);
    for (int i = 0; i < kSlots; ++i) {
        releaseMember(m_items[i]);
        releaseMember(m_names[i]);
    }
}

bool QD_LayerResultHuaRong::init(sc_fight* fight, p_reward* reward)
{
    if (!QD_LayerWindow::init()) return false;
    // The layout reader calls back into this object to bind members, so labels and slots can be
    // used only after this line.
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    // A missing fight counts as lost.
    m_bWon = fight && fight->result == 1;
    if (m_pMorale) {
        char text[32];
        // A win with a coin value of 120 shows "+120", and a win without a reward shows "+0". A
        // loss shows a plain "0" whatever the reward holds.
        if (m_bWon) std::snprintf(text, sizeof text, "+%u", reward ? reward->coin : 0u);
        else std::snprintf(text, sizeof text, "0");
        m_pMorale->setString(text);
    }
    if (m_pTimelines) m_pTimelines->runAnimationsForSequenceNamed(m_bWon ? "win" : "lose");
    int i = 0;
    // Drops beyond the fifth are not shown, and a null reward leaves all slots empty. Slot and
    // label are checked separately, so a layout lacking one still shows the other.
    for (const p_drop* drop = reward ? reward->drops : nullptr; drop && i < kSlots; drop = drop->next, ++i) {
        engine::CCNode* holder = m_items[i];
        engine::CCLabelTTF* name = m_names[i];
        // The count decides the kind of drop: below 1 it is a general, otherwise an item with that
        // many pieces. The signed cast makes 65535 read as -1, so it too is taken as a general.
        if (static_cast<int16_t>(drop->count) < 1) {
            if (holder)
                if (QD_NodeGer* general = QD_NodeGer::create(drop->typeId, static_cast<short>(drop->level),
                                                             static_cast<short>(drop->rank)))
                    holder->addChild(general);
            QD_GerManager* generals = QD_GerManager::getInstance();
            if (name) name->setString(generals->getGerRealName(drop->typeId, drop->rank).c_str());
            if (GerTemplete* templ = generals->getGerTempleteByID(drop->typeId))
                if (name) NSGameHelper::setColorByStar(name, templ->getGerStar());
        } else {
            if (holder)
                if (QD_NodeItem* item = QD_NodeItem::create(static_cast<unsigned short>(drop->typeId))) {
                    item->setNum(drop->count);
                    holder->addChild(item);
                }
            if (ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(drop->typeId))
                if (name) {
                    name->setString(templ->getName().c_str());
                    NSGameHelper::setColorByStar(name, templ->getItemStar());
                }
        }
    }
    return true;
}

void QD_LayerResultHuaRong::onCallGerClick(engine::CCObject*)
{
    // A second tap must not pop another scene from the stack.
    if (m_bLeaving) return;
    m_bLeaving = true;
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    // An empty path leaves the current music playing.
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
    engine::CCDirector::sharedDirector()->popScene();
    // Frames go before textures because a cached frame holds a reference to its texture, which
    // would otherwise still count as used.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

bool QD_LayerResultHuaRong::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    // The window base gets the first chance to claim a name; this class then accepts only its own
    // layout's names.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pMorale", node, m_pMorale) || bindNumbered(name, "item", node, m_items) ||
           bindNumbered(name, "itemname", node, m_names);
}

engine::CallFuncOSelector QD_LayerResultHuaRong::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target == this && name && std::strcmp(name, "onCallGerClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerResultHuaRong::onCallGerClick);
    return nullptr;
}
