/*
 * Shows the outcome of a ladder fight over the battle scene and handles the way out of it.
 * registerKind gives the scene a builder for this fight kind; the builder passes on the scene's
 * ranking result. Reading the layout calls back into onAssignCCBMemberVariable, which fills or
 * hides each known node by win or loss, and then the matching timeline runs. The buttons leave the
 * battle, optionally with a rematch or a screen to open next, or look at the opponent's team. The
 * handlers read the result again, so it must stay valid as long as the layer.
 */
#include "features/arena/QD_LayerResultPVPRanking.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "features/battle/QD_SceneGame.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"
#include "textures/CCTextureCache.h"

namespace {

constexpr float kFightAgainWaitSeconds = 10.0f;
/// The pending screens of the main scene: toy shop and power-up.
constexpr int kToyShopLayer = 8;
constexpr int kPowerUpLayer = 4;

// The position here is also the slot in m_pMembers, for example 4 for "button_fight", so the names
// and that array must stay in step. The spelling has to match the names compared in
// onAssignCCBMemberVariable.
constexpr const char* kPvpResultMemberNames[] = {"rank_old",     "rank_to",      "rank_new",    "reputation",
                                                 "button_fight", "node_toyhsop", "node_powerup"};

void setLabel(engine::CCNode* node, const char* text)
{
    // A null node, or one that is not a label, is left unchanged.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) label->setString(text);
}

}  // namespace

QD_LayerResultPVPRanking* QD_LayerResultPVPRanking::create(p_result_ranking* result)
{
    auto* layer = new QD_LayerResultPVPRanking();
    if (!layer->init(result)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Has to run before a scene needs the result layer of this fight kind.
void QD_LayerResultPVPRanking::registerKind()
{
    QD_SceneGame::registerResultLayer(QD_DataPVPManager::kFightKind, [](QD_SceneGame* scene) -> engine::CCNode* {
        QD_LayerResultPVPRanking* layer = create(scene->getResultRanking());
        // The layer's buttons take the touches; the battle layer's own tap
        // (which would leave the battle) stays off under it.
        if (layer) scene->setTouch(false);
        return layer;
    });
}

QD_LayerResultPVPRanking::~QD_LayerResultPVPRanking()
{
    engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->unregisterCCNodeLoader(
            "QD_LayerResultPVPRanking");
}

bool QD_LayerResultPVPRanking::init(p_result_ranking* result) { return initWithLayout(result, kLayout); }

// Takes the layout as a parameter so that the same result handling can serve another layout. A
// null result fails before anything is read.
bool QD_LayerResultPVPRanking::initWithLayout(p_result_ranking* result, const char* layout)
{
    if (!result || !QD_LayerWindow::init()) return false;
    // Must be set before readLayout, because the member callback refuses the layer's own names
    // while there is no result.
    m_pResult = result;
    engine::extension::CCBAnimationManager* timelines = nullptr;
    engine::CCNode* root = readLayout(layout, this, &timelines);
    if (!root) return false;
    addChild(root);
    if (timelines) {
        const char* name = m_pResult->win != 0 ? "win" : "lose";
        // A layout without the wanted timeline is still shown, only without animation; m_played is
        // then not set.
        if (timelines->getSequenceId(name) >= 0) {
            timelines->runAnimationsForSequenceNamed(name);
            m_played = name;
        }
        // readLayout hands over a reference to the animation manager, which is given back here.
        timelines->release();
    }
    return true;
}

// Does its work while the layout is being read, so the texts and visibility are settled before the
// timeline starts. A win from rank 1250 to 1100 shows both numbers with the node between them; a
// loss hides the old rank and that node and shows the text for "unchanged".
bool QD_LayerResultPVPRanking::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name || !node || !m_pResult) return false;
    const bool won = m_pResult->win != 0;
    // An int needs at most 11 characters plus the terminator, so 16 is enough.
    char text[16];
    if (std::strcmp(name, "rank_old") == 0) {
        if (won) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(m_pResult->oldRank));
            setLabel(node, text);
        } else {
            node->setVisible(false);
        }
    } else if (std::strcmp(name, "rank_to") == 0) {
        if (!won) node->setVisible(false);
    } else if (std::strcmp(name, "rank_new") == 0) {
        if (won) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(m_pResult->newRank));
            setLabel(node, text);
        } else {
            setLabel(node, "不变");
        }
    } else if (std::strcmp(name, "reputation") == 0) {
        // Fixed texts, not read from the result, so a changed reward has to be changed here too.
        setLabel(node, won ? "+20" : "+16");
    } else if (std::strcmp(name, "button_fight") == 0) {
        if (won) node->setVisible(false);
    } else if (std::strcmp(name, "node_toyhsop") == 0 || std::strcmp(name, "node_powerup") == 0) {
        // Only a loss forces these two visible; after a win they keep the state set in the layout.
        if (!won) node->setVisible(true);
    } else {
        return false;
    }
    // Reached only for the known names, since others have already returned. No reference is taken
    // here; the nodes belong to the layout tree.
    for (size_t i = 0; i < sizeof kPvpResultMemberNames / sizeof kPvpResultMemberNames[0]; ++i)
        if (std::strcmp(name, kPvpResultMemberNames[i]) == 0) m_pMembers[i] = node;
    return true;
}

// Gives null for a null or unknown name.
engine::CCNode* QD_LayerResultPVPRanking::getMember(const char* name) const
{
    for (size_t i = 0; name && i < sizeof kPvpResultMemberNames / sizeof kPvpResultMemberNames[0]; ++i)
        if (std::strcmp(name, kPvpResultMemberNames[i]) == 0) return m_pMembers[i];
    return nullptr;
}

engine::ControlSelector QD_LayerResultPVPRanking::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || !name) return nullptr;
    // Virtual members: a subclass's override is the handler of the same name.
    if (std::strcmp(name, "onFightClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerResultPVPRanking::onFightClicked);
    if (std::strcmp(name, "onCompareClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerResultPVPRanking::onCompareClicked);
    if (std::strcmp(name, "onBackClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerResultPVPRanking::onBackClicked);
    if (std::strcmp(name, "onToyShopClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerResultPVPRanking::onToyShopClicked);
    if (std::strcmp(name, "onPowerUpClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerResultPVPRanking::onPowerUpClicked);
    return nullptr;
}

// Shared by the rematch and back handlers, which set m_bLeaving first so that it runs once per
// layer. A second popScene would also take away the scene underneath.
void QD_LayerResultPVPRanking::leaveBattle()
{
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    // Without a configured path no new music is started.
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
    engine::CCDirector::sharedDirector()->popScene();
    // Sprite frames hold references to their textures, so unused frames go first; otherwise those
    // textures would still count as in use.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

void QD_LayerResultPVPRanking::onFightClicked(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage(" ", kFightAgainWaitSeconds);
    // The role id and rank are copied before leaving, so the request sent afterwards does not
    // depend on the result. Without a target both are sent as 0.
    const QD_DataPVPRank* target = m_pResult ? m_pResult->target : nullptr;
    const uint32_t roleId = target ? target->getRoleID() : 0;
    const uint16_t rank = target ? target->getRoleRank() : 0;
    if (m_bLeaving) return;
    m_bLeaving = true;
    leaveBattle();
    QD_DataPVPManager::getInstance()->cs_pvp_fight(roleId, rank);
}

// Sends only a request and stays in the battle, so m_bLeaving is not involved. Nothing is sent
// without a target.
void QD_LayerResultPVPRanking::onCompareClicked(engine::CCObject*, unsigned int)
{
    const QD_DataPVPRank* target = m_pResult ? m_pResult->target : nullptr;
    if (target) QD_TeamData::getInstance()->cs_ger_view_other(target->getRoleID(), 0);
}

void QD_LayerResultPVPRanking::onBackClicked(engine::CCObject*, unsigned int)
{
    if (m_bLeaving) return;
    m_bLeaving = true;
    leaveBattle();
}

// Leaves through onBackClicked, so an override of that applies here as well. popScene takes effect
// on the next frame, so the pending screen is already set when the scene underneath resumes.
void QD_LayerResultPVPRanking::onToyShopClicked(engine::CCObject* sender, unsigned int event)
{
    onBackClicked(sender, event);
    QD_RoleData::getInstance()->setWillShowLayer(static_cast<kSceneTipLayerType>(kToyShopLayer));
}

// Works like onToyShopClicked. When leaving has already begun, there is no second pop, but the
// pending screen is still set, so the last button tapped decides it.
void QD_LayerResultPVPRanking::onPowerUpClicked(engine::CCObject* sender, unsigned int event)
{
    onBackClicked(sender, event);
    QD_RoleData::getInstance()->setWillShowLayer(static_cast<kSceneTipLayerType>(kPowerUpLayer));
}
