/*
 * Presents the outcome of a rob fight over the battle scene and offers what to do next.
 * registerKind gives the battle scene a factory for this fight kind; the factory builds the layer
 * and passes it the scene's outcome, which fills the labels, plays the win or lose timeline and
 * may push a reward pop-up. The buttons take the opponent and the piece from the scramble manager,
 * not from the outcome stored here, so the manager's current fight data must still be in place
 * when they are pressed.
 */
#include "features/arena/QD_TreasureRobResult.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "features/battle/QD_SceneGame.h"
#include "model/base/CheckedFormat.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "platform/CCCommon.h"
#include "model/player/ItemManager.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "model/player/QD_TeamData.h"
#include "textures/CCTextureCache.h"

namespace {

constexpr float kCompareWaitSeconds = 10.0f;
/// "gameinfo.xml" entries: won against / lost against ("%s"), piece taken,
/// piece not taken.
constexpr unsigned short kWonText = 7, kLostText = 8, kTakenText = 9, kNotTakenText = 10;
// The reputation shown is one of these two fixed amounts, chosen by the win flag; it is not read
// from the outcome.
constexpr int kWinReputation = 20, kLossReputation = 16;

}  // namespace

// The caller gets an autoreleased layer and must retain it or add it to a parent to keep it. If
// init fails, release drops the one reference that new created, which destroys the layer.
QD_TreasureRobResult* QD_TreasureRobResult::create()
{
    auto* layer = new QD_TreasureRobResult();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Must run before a fight of this kind ends, or the battle scene has no factory to call for it.
void QD_TreasureRobResult::registerKind()
{
    QD_SceneGame::registerResultLayer(QD_TreasureScrambleManager::kFightKind,
                                      [](QD_SceneGame* scene) -> engine::CCNode* {
                                          QD_TreasureRobResult* layer = create();
                                          if (!layer) {
                                              engine::CCLog("[Error]:the rob result cannot be built");
                                              return nullptr;
                                          }
                                          layer->setTreasureRobData(scene->getTreasureRobResult());
                                          // The scene's touch is turned off only once the layer
                                          // exists, so a failed build leaves the scene responsive.
                                          scene->setTouch(false);
                                          return layer;
                                      });
}

// The layout is named here, before create calls init, so that it is known by the time init runs.
QD_TreasureRobResult::QD_TreasureRobResult() { setWndccb(kLayout); }

QD_TreasureRobResult::~QD_TreasureRobResult()
{
    releaseMember(m_pResultDes);
    releaseMember(m_pGoods);
    releaseMember(m_pDes);
    releaseMember(m_pRepute);
    releaseMember(m_pFight);
}

bool QD_TreasureRobResult::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "resultdes", node, m_pResultDes) || bindMember(name, "goods", node, m_pGoods) ||
           bindMember(name, "des", node, m_pDes) || bindMember(name, "repute", node, m_pRepute) ||
           bindMember(name, "fight", node, m_pFight);
}

engine::ControlSelector QD_TreasureRobResult::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "clickfight") == 0)
        return static_cast<engine::ControlSelector>(&QD_TreasureRobResult::onClickFight);
    if (std::strcmp(name, "gameBack") == 0)
        return static_cast<engine::ControlSelector>(&QD_TreasureRobResult::onClickBack);
    if (std::strcmp(name, "compare") == 0)
        return static_cast<engine::ControlSelector>(&QD_TreasureRobResult::onClickCompare);
    return nullptr;
}

// Winning and taking the piece are separate: a won fight with taken at 0 shows the won line, the
// "not taken" line and 20 reputation, and leaves the fight button enabled. A null result changes
// nothing, so the layer keeps what the layout shows.
void QD_TreasureRobResult::setTreasureRobData(const sTreasureRobResult* result)
{
    if (!result) return;
    m_nWin = result->win;
    m_sName = result->name;
    m_nTaken = result->taken;
    m_nMaterial = result->material;
    const bool won = m_nWin != 0;

    m_played = won ? "win" : "lose";
    playCcbAnimation(m_played);

    // The entries are outside input: filled, never handed to printf.
    const std::string line = QD_GameInfo::GetDescription("gameinfo.xml", won ? kWonText : kLostText);
    if (m_pResultDes) m_pResultDes->setString(checkedformat::format(line, {checkedformat::Arg::text(m_sName)}).c_str());
    if (m_pDes)
        m_pDes->setString(QD_GameInfo::GetDescription("gameinfo.xml", m_nTaken != 0 ? kTakenText : kNotTakenText).c_str());
    ItemManager* items = ItemManager::getInstance();
    // Item templates are looked up by a 16-bit id. Without the range check, 70000 would be cut to
    // 4464 and name another item. An id that is too wide or has no template leaves the label as
    // the layout set it.
    if (m_pGoods && m_nMaterial <= 0xFFFF && items->getItemTempleteByID(static_cast<uint16_t>(m_nMaterial)))
        m_pGoods->setString(items->getItemNameByTid(m_nMaterial).c_str());
    char text[16];
    std::snprintf(text, sizeof text, "%d", won ? kWinReputation : kLossReputation);
    if (m_pRepute) m_pRepute->setString(text);

    // Fighting again makes sense only while the piece is still missing, so taking it disables the
    // button and goes on to the reward pop-up.
    if (m_nTaken == 0) {
        if (m_pFight) m_pFight->setEnabled(true);
        return;
    }
    if (m_pFight) m_pFight->setEnabled(false);
    // The same limit as for the label: the pop-up takes a 16-bit id, so a wider one ends here
    // without a pop-up.
    if (m_nMaterial > 0xFFFF) return;
    if (QD_LayerRewardOne* reward = QD_LayerRewardOne::create(1, static_cast<uint16_t>(m_nMaterial), 1, 0)) {
        reward->setShareType(kShareType);
        pushLayer(reward, false);
    }
}

// Repeats the fight with the ids the manager holds; the piece is the one stored when a target row
// was tapped. The flag tells this fight apart from one started from the target list, which clears
// it.
void QD_TreasureRobResult::onClickFight(engine::CCObject*, unsigned int)
{
    QD_TreasureScrambleManager* manager = QD_TreasureScrambleManager::getInstance();
    manager->cs_plunder_fight(manager->getCurrentFightRoleID(), manager->getCurrentRobMaterial());
    manager->setIsFightAgain(true);
}

void QD_TreasureRobResult::onClickBack(engine::CCObject*, unsigned int)
{
    // popScene must run once per layer: a second tap before the layer is gone would pop the scene
    // underneath as well. The flag is not cleared again.
    if (m_bBack) return;
    m_bBack = true;
    QD_TreasureScrambleManager::getInstance()->setIsFightAgain(false);
    const std::string music = QD_GameInfo::GetConfigValue("background_music.xml", 0, "filepath");
    if (!music.empty()) QD_Audio::getInstance()->playBackGround(music.c_str(), true, 0);
    engine::CCDirector::sharedDirector()->popScene();
    // Sprite frames hold references to their textures, so unused frames go first; in the other
    // order, those textures would still count as used and stay cached.
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

// The request names the manager's current opponent, the same one that the fight button would
// challenge.
void QD_TreasureRobResult::onClickCompare(engine::CCObject*, unsigned int)
{
    QD_Message::sharedQD_Message()->showMessage("", kCompareWaitSeconds);
    QD_TeamData::getInstance()->cs_ger_view_other(QD_TreasureScrambleManager::getInstance()->getCurrentFightRoleID(), 0);
}
