/*
 * Shows the outcome of a raid fight and leads back from the battle scene. registerKinds hands the
 * battle scene a factory for each kind, which creates the layer from the scene's values and stores
 * the kind on it. init starts the win or lose timeline, whose end calls animationOver; that and
 * the button both leave through onCallGerClick, where m_bClosing lets only the first call pass.
 */
#include "features/raid/QD_LayerResultHuLao.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "features/battle/QD_SceneGame.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCUserDefault.h"
#include "textures/CCTextureCache.h"

namespace {

// Labels the layout did not bind are skipped, so a layout may lack any of them.
void setHuLaoNumber(engine::CCLabelTTF* label, const char* format, int value)
{
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

QD_LayerResultHuLao* QD_LayerResultHuLao::create(int coins, int badges, char result, int damage)
{
    auto* layer = new QD_LayerResultHuLao();
    if (!layer->init(coins, badges, result, damage)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void QD_LayerResultHuLao::registerKinds()
{
    for (uint32_t kind : {4u, 5u}) {
        // The lambda copies the kind, because the loop variable is gone by the time the scene
        // calls it. A scene without fight data counts as result 0, which plays the lose timeline.
        QD_SceneGame::registerResultLayer(kind, [kind](QD_SceneGame* scene) -> engine::CCNode* {
            sc_fight* fight = scene->getFight();
            QD_LayerResultHuLao* layer =
                    create(scene->getBossValue1(), scene->getBossValue2(),
                           static_cast<char>(fight ? fight->result : 0), scene->getBossDamage());
            if (!layer) return nullptr;
            // The kind must be set before the timeline ends, because animationOver chooses the
            // auto-fight key by it.
            layer->setResultType(static_cast<unsigned char>(kind));
            scene->setTouch(false);
            return layer;
        });
    }
}

QD_LayerResultHuLao::~QD_LayerResultHuLao()
{
    // The callback targets this layer, so it is cleared before the manager is released; this also
    // covers a layer whose onExit never ran.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pTimelines);
    releaseMember(m_pTextCoin);
    releaseMember(m_pTextRep);
    releaseMember(m_pAttack);
}

bool QD_LayerResultHuLao::init(int coins, int badges, char result, int damage)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    // Only result 1 is a win; every other value plays the lose timeline.
    m_bWon = result == 1;
    if (m_pTimelines) {
        m_pTimelines->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&QD_LayerResultHuLao::animationOver));
        m_pTimelines->runAnimationsForSequenceNamed(m_bWon ? "win" : "lose");
    }
    setHuLaoNumber(m_pTextRep, "%d", badges);
    setHuLaoNumber(m_pTextCoin, "+%d", coins);
    setHuLaoNumber(m_pAttack, "%d", damage);
    return true;
}

void QD_LayerResultHuLao::onExit()
{
    QD_LayerWindow::onExit();
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
}

bool QD_LayerResultHuLao::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance to claim a member; the rest is bound only when this
    // layer is the layout's owner.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "text_coin", node, m_pTextCoin) || bindMember(name, "text_rep", node, m_pTextRep) ||
           bindMember(name, "m_pAttack", node, m_pAttack);
}

engine::CallFuncOSelector QD_LayerResultHuLao::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                              const char* name)
{
    if (target == this && name && std::strcmp(name, "onCallGerClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerResultHuLao::onCallGerClick);
    return nullptr;
}

engine::ControlSelector QD_LayerResultHuLao::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

void QD_LayerResultHuLao::animationOver()
{
    // Clearing the callback first makes this run once per layer.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    // A won fight stays on screen until the button is pressed, even with auto fight on.
    if (m_bWon) return;
    // Kind 5 reads the lab raid's switch and kind 4 the tower raid's; any other kind has no key
    // and waits for the button.
    const char* autoKey = getResultType() == 5 ? "autonanman" : getResultType() == 4 ? "autohulao" : nullptr;
    if (autoKey && engine::CCUserDefault::sharedUserDefault()->getBoolForKey(autoKey) && !m_bClosing)
        onCallGerClick(nullptr);
}

void QD_LayerResultHuLao::onCallGerClick(engine::CCObject*)
{
    // A second popScene would also take away the scene beneath the battle, so repeated clicks must
    // end here.
    if (m_bClosing) return;
    m_bClosing = true;
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    // Without a configured path the current music simply plays on.
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
    engine::CCDirector::sharedDirector()->popScene();
    // Sprite frames hold references to their textures, so the frames have to go first for their
    // textures to count as unused.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}
