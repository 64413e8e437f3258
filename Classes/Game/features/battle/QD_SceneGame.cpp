/*
 * Plays a recorded fight as a layer: it places the fighters, replays the record's action rows one
 * by one, then shows the result layer registered for the fight's kind. Control runs from a scene()
 * overload through create and init to tickInEnter, showStart (lead-in rows), startAnimation and
 * tickAniamtion, and from there to onMainOver, delayOver and whenDelayOver. These steps share
 * m_pCurrentAction, the next row to play, and m_fPairDelay, the pause before it. CCB timelines
 * drive part of the order, so the selector passed to setTimelineEnd decides which step follows a
 * finished timeline. The layer owns the fight record and the result data given to it, and frees
 * them in its destructor.
 */
#include "features/battle/QD_SceneGame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/QD_GameInfo.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "model/arena/QD_EmperorData.h"
#include "model/arena/QD_EmperorDataManager.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "model/championship/QD_OnesData.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "features/battle/QD_ActionManager.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/battle/QD_NodeShow.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/mail/QD_MailData.h"
#include "model/base/QD_Audio.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCUserDefault.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

// Result layer makers by fight kind. The table is a function-local static, built on first use, so
// registerResultLayer works even when called during static initialisation of another source file.
std::map<uint32_t, QD_SceneGame::ResultCreator>& creators()
{
    static std::map<uint32_t, QD_SceneGame::ResultCreator> table;
    return table;
}

/// The features whose replays ask their own interface for the fight again.
constexpr int kLadderFunction = 204, kWorldKingFunction = 207;

// Does nothing when the function manager does not exist yet or has no interface for the type; the
// caller is not told.
void requestReplayOf(int functionType, int fightKind)
{
    if (!JN_FunctionManager::hasInstance()) return;
    NSGameFunction::CCFunctionInterface* function = nullptr;
    if (JN_FunctionManager::getInstance()->queryFunctionByType(functionType, &function) && function)
        function->requestReplayAgain(fightKind);
}

/// Music entries of "background_music.xml".
enum SceneMusic {
    kSceneMusicMain = 0,
    kSceneMusicBattle = 1,
    kSceneMusicWon = 2,
    kSceneMusicLost = 3,
    kSceneMusicBoss = 8
};

// An entry without a "filepath" leaves the music that is playing untouched.
void playSceneMusic(int entry, bool loop)
{
    const std::string path =
        QD_GameInfo::GetConfigValue("background_music.xml", static_cast<unsigned short>(entry), "filepath");
    if (!path.empty()) QD_Audio::getInstance()->playBackGround(path.c_str(), loop, 0);
}

// The scale belongs to the director's shared scheduler, so it affects the whole game and not just
// this layer. That is why create (on failure), delayOver and onExit put it back to 1.
void setTimeScale(float scale) { engine::CCDirector::sharedDirector()->getScheduler()->setTimeScale(scale); }

/// "speedup<role id>".
std::string speedUpKey()
{
    // The role id is part of the key, so roles on one device keep separate settings.
    char key[32];
    std::snprintf(key, sizeof key, "speedup%d", QD_RoleData::getInstance()->getUID());
    return key;
}

// These times are in scheduler seconds, which the speed-up shortens: at scale 2 the fighters enter
// every 0.1 real seconds.
constexpr float kSceneEnterInterval = 0.2f;
constexpr float kOverDelay = 1.0f;
constexpr float kDelayOverDelay = 2.0f;
constexpr int kSceneResultZOrder = 20;

// Kinds whose result needs the damage done to the second side; loadArmy and onMainOver keep
// m_nBossDamage for them.
bool isBossKind(uint32_t kind) { return kind == 4 || kind == 5; }

/// Holder member "a3", "b6", "boss2": side letter(s) and digit 1..6; else 0.
int holderIndex(const char* name, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    // The digit must be the last character, so "a12" gives 0. "boss2" tried with prefix "b" fails
    // on the 'o', so the order in which the three prefixes are tried does not matter.
    if (std::strncmp(name, prefix, length) != 0 || name[length] < '1' || name[length] > '6' || name[length + 1])
        return 0;
    return name[length] - '0';
}

// Passes a null layer on as a null scene, so the callers need no check of their own. The scene's
// child list holds the layer from here on.
engine::CCScene* wrap(QD_SceneGame* layer)
{
    if (!layer) return nullptr;
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(layer);
    return scene;
}

}  // namespace

// A second registration for a kind replaces the first; an empty creator removes the entry, after
// which hasResultLayer is false for that kind.
void QD_SceneGame::registerResultLayer(uint32_t kind, ResultCreator creator)
{
    if (creator)
        creators()[kind] = std::move(creator);
    else
        creators().erase(kind);
}

bool QD_SceneGame::hasResultLayer(uint32_t kind) { return creators().count(kind) != 0; }

void QD_SceneGame::installAsBattleLauncher()
{
    QD_NetStructFight::setBattleLauncher(
        [](sc_fight* fight, p_reward* reward, unsigned short level, const char* background, bool firstFailed) {
            engine::CCScene* scene = QD_SceneGame::scene(fight, reward, level, background, firstFailed);
            if (!scene) return false;
            // Pushed, not replaced: the scene below stays on the stack, and leaveBattle and rePlay
            // return to it with popScene.
            engine::CCDirector::sharedDirector()->pushScene(scene);
            return true;
        });
}

// Ownership differs between the makers: all three hand over the fight record, the ranking result
// is handed over too, but the rob result is copied and stays with the caller.
void QD_SceneGame::installSceneMakers()
{
    QD_NetStructFight::SceneMakers makers;
    makers.replay = [](sc_fight* fight, const char* attacker, const char* defender, unsigned long long replayId,
                       unsigned char table, unsigned char replayType) {
        return QD_SceneGame::scene(fight, attacker, defender, replayId, table, replayType);
    };
    makers.ranking = [](sc_fight* fight, p_result_ranking* result, const char* background) {
        return QD_SceneGame::scene(fight, result, background);
    };
    makers.rob = [](sc_fight* fight, const sTreasureRobResult* result) { return QD_SceneGame::scene(fight, result); };
    QD_NetStructFight::setSceneMakers(makers);
}

// The stored speed-up counts only from VIP level 2 on, so a flag left from an earlier time has no
// effect for a role below that. init repeats the same test for the look of the button.
QD_SceneGame::QD_SceneGame()
{
    readActionTimes();
    if (speedUpStored() && QD_RoleData::getInstance()->getVipLevel() >= 2) setTimeScale(2.0f);
}

QD_SceneGame::~QD_SceneGame()
{
    // Clears the callback first, so the animation manager keeps no pointer to this layer if it
    // outlives the release below.
    setTimelineEnd(nullptr);
    releaseFightData(m_pFight);
    freeRewardRecord(m_pReward);
    delete m_pResultRanking;
    delete m_pTreasureRob;
    for (int i = 0; i < kBattleSidePositions; ++i) {
        releaseMember(m_pHolderA[i]);
        releaseMember(m_pHolderB[i]);
        releaseMember(m_pHolderBoss[i]);
        releaseMember(m_pActorsA[i]);
        releaseMember(m_pActorsB[i]);
    }
    for (engine::CCNode*& point : m_pMovePoints) releaseMember(point);
    releaseMember(m_pAnimationManager);
    releaseMember(m_pMoreShow);
    releaseMember(m_pMoreHide);
    releaseMember(m_pNodeJump);
    releaseMember(m_pNodeOtherRole);
    releaseMember(m_pNodeRole);
    releaseMember(m_pOtherRoleName);
    releaseMember(m_pOtherRoleLevel);
    releaseMember(m_pRoleName);
    releaseMember(m_pRoleLevel);
    releaseMember(m_pMenu);
    releaseMember(m_pNodeDungeon);
    releaseMember(m_pNodeSides);
    releaseMember(m_pLabelDungeonLevel);
    releaseMember(m_pMoveNodes);
    releaseMember(m_pBattleBg);
    releaseMember(m_pMenuSpeedUp);
    m_pReplayTarget = nullptr;
    m_pReplaySelector = nullptr;
}

// Takes over the record in every case. On failure the caller must not free or use it again.
QD_SceneGame* QD_SceneGame::create(sc_fight* fight)
{
    auto* layer = new QD_SceneGame();
    if (!layer->init(fight)) {
        delete layer;           // frees the record
        setTimeScale(1.0f);     // a stored speed-up applied by the constructor
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::CCScene* QD_SceneGame::scene(sc_fight* fight, p_reward* reward, unsigned short dungeonLevel,
                                     const char* background, bool firstFailed)
{
    // The reward is not yet attached when create fails, so the layer's destructor cannot free it
    // and it has to be freed here. On success the layer owns it.
    QD_SceneGame* layer = create(fight);
    if (!layer) {
        freeRewardRecord(reward);
        return nullptr;
    }
    layer->m_pReward = reward;
    layer->setDoungeon(dungeonLevel);
    // The player's own stage fight, with or without a stage level: the side
    // captions say which side is the player's (no name plate does).
    if (layer->m_pNodeSides) layer->m_pNodeSides->setVisible(true);
    if (background) layer->setBackground(background);
    layer->setFirstFailed(firstFailed);
    return wrap(layer);
}

engine::CCScene* QD_SceneGame::scene(sc_fight* fight, int bossValue1, int bossValue2)
{
    QD_SceneGame* layer = create(fight);
    if (!layer) return nullptr;
    layer->m_nBossValue1 = bossValue1;
    layer->m_nBossValue2 = bossValue2;
    return wrap(layer);
}

engine::CCScene* QD_SceneGame::scene(sc_fight* fight, const char* attacker, const char* defender,
                                     unsigned long long replayId, unsigned char table, unsigned char replayType)
{
    QD_SceneGame* layer = create(fight);
    if (!layer) return nullptr;
    layer->setResult(attacker, defender);
    layer->setReplayID(replayId);
    layer->setTable(table);
    layer->setReplayType(replayType);
    return wrap(layer);
}

engine::CCScene* QD_SceneGame::scene(sc_fight* fight, p_result_ranking* result, const char* background)
{
    QD_SceneGame* layer = create(fight);
    if (!layer) {
        delete result;
        return nullptr;
    }
    layer->setResult(result);
    if (background) layer->setBackground(background);
    return wrap(layer);
}

engine::CCScene* QD_SceneGame::scene(sc_fight* fight, const sTreasureRobResult* result)
{
    QD_SceneGame* layer = create(fight);
    if (!layer) return nullptr;
    // Keeps its own copy, which the destructor deletes; the caller's object is not touched.
    if (result) layer->m_pTreasureRob = new sTreasureRobResult(*result);
    return wrap(layer);
}

engine::CCScene* QD_SceneGame::scene(sc_fight* fight, const char* attacker, const char* defender,
                                     const char* background)
{
    QD_SceneGame* layer = create(fight);
    if (!layer) return nullptr;
    layer->setResult(attacker, defender);
    if (background) layer->setBackground(background);
    return wrap(layer);
}

// Fills the table of pauses, in seconds, between two successive rows from their action types. It
// is stored flat: the pause from type 2 to type 3 sits at 2 * kActionTypeCountForPause + 3. If a
// pair appears twice in the file, the later row wins, and a missing file leaves the table as it
// was.
void QD_SceneGame::readActionTimes()
{
    QD_XmlFile* file = QD_XmlFile::create("xml/actiontime.xml");
    engine::CCArray* top = file ? file->getChilden() : nullptr;
    for (unsigned int i = 0; top && i < top->count(); ++i) {
        auto* root = static_cast<QD_XmlNode*>(top->objectAtIndex(i));
        engine::CCArray* rows = root->getChilden();
        for (unsigned int r = 0; rows && r < rows->count(); ++r) {
            auto* row = static_cast<QD_XmlNode*>(rows->objectAtIndex(r));
            if (row->getName()->getString() != "actiontime") continue;
            const long t1 = std::strtol(row->queryAttributeByName("actionType1")->getCString(), nullptr, 10);
            const long t2 = std::strtol(row->queryAttributeByName("actionType2")->getCString(), nullptr, 10);
            if (t1 < 0 || t1 >= kActionTypeCountForPause || t2 < 0 || t2 >= kActionTypeCountForPause) {
                engine::CCLog("[Error]:actiontime row with types %ld, %ld outside 0-19 ignored", t1, t2);
                continue;
            }
            m_actionTimes[t1 * kActionTypeCountForPause + t2] =
                std::strtof(row->queryAttributeByName("time")->getCString(), nullptr);
        }
    }
}

// The first type is that of the row just started, the second that of the row after it. A type
// outside the table gives no pause, which also keeps the index within the array.
float QD_SceneGame::pauseBetween(int type1, int type2) const
{
    if (type1 < 0 || type1 >= kActionTypeCountForPause || type2 < 0 || type2 >= kActionTypeCountForPause) return 0;
    return m_actionTimes[type1 * kActionTypeCountForPause + type2];
}

bool QD_SceneGame::speedUpStored() const
{
    return engine::CCUserDefault::sharedUserDefault()->getBoolForKey(speedUpKey().c_str());
}

bool QD_SceneGame::init(sc_fight* fight)
{
    // Stored before anything can fail, so that the destructor frees the record when create deletes
    // a layer whose init returned false.
    m_pFight = fight;
    if (!fight || !CCLayer::init()) return false;
    m_bStarted = false;
    m_pRoot = readLayout("ccbfiles/gui_battle_main.ccbi", this, &m_pAnimationManager);
    if (!m_pRoot) return false;
    addChild(m_pRoot);
    // Must come after readLayout, which supplies the animation manager; before that the selector
    // would only be remembered and not installed. The end of the "ready" timeline then leads to
    // showStart.
    setTimelineEnd(static_cast<engine::CallFuncSelector>(&QD_SceneGame::showStart));
    // Hidden by default; the scene() overloads call setDoungeon or setResult afterwards to show
    // the plates that suit their fight, and showStart reveals the jump node.
    for (engine::CCNode* node : {m_pNodeJump, m_pNodeRole, m_pNodeOtherRole, m_pNodeDungeon, m_pNodeSides})
        if (node) node->setVisible(false);

    m_pReplayTarget = fight->replayTarget;
    m_pReplaySelector = fight->replaySelector;
    m_bOver = false;
    m_pCurrentAction = fight->actions;
    // Needs the layout bound and added to this layer: the fighters go into the holders, and their
    // world positions are computed through the chain of parents.
    loadArmy();
    m_fElapsed = 0;
    m_fPairDelay = 0;
    setTouch(false);
    if (m_pMoreHide) m_pMoreHide->setVisible(false);
    if (m_pMoreShow) m_pMoreShow->setVisible(false);
    schedule(static_cast<engine::ScheduleSelector>(&QD_SceneGame::tickInEnter), kSceneEnterInterval);

    bool boss = false;
    // One mark anywhere among the positions is enough for the boss music.
    for (int i = 0; i < kBattleSidePositions; ++i) boss = boss || fight->bossMarks[i] == '1';
    playSceneMusic(boss ? kSceneMusicBoss : kSceneMusicBattle, true);
    applySpeedUpLook(speedUpStored() && QD_RoleData::getInstance()->getVipLevel() >= 2);
    return true;
}

// Points the playback at another record and resets its counters. It does not place fighters or
// schedule tickInEnter, and m_bStarted keeps its value, so showStart will not reveal the jump node
// a second time.
void QD_SceneGame::startFurtherRecord(sc_fight* fight)
{
    m_pFight = fight;
    m_pReplayTarget = fight ? fight->replayTarget : nullptr;
    m_pReplaySelector = fight ? fight->replaySelector : nullptr;
    m_pCurrentAction = fight ? fight->actions : nullptr;
    m_bOver = false;
    m_bDelayOver = false;
    m_fElapsed = 0;
    m_fPairDelay = 0;
    m_nEnterIndexA = 0;
    m_nEnterIndexB = 0;
    m_nBossDamage = 0;
    setTimelineEnd(static_cast<engine::CallFuncSelector>(&QD_SceneGame::showStart));
    setTouch(false);
    if (m_pMoreHide) m_pMoreHide->setVisible(false);
    if (m_pMoreShow) m_pMoreShow->setVisible(false);
}

// Only changes the picture; the time scale is set separately. The item's selected image serves as
// its "on" look and its disabled image as its "off" look, both copied into the normal frame.
void QD_SceneGame::applySpeedUpLook(bool on)
{
    if (!m_pMenuSpeedUp) return;
    auto* image = dynamic_cast<engine::CCSprite*>(on ? m_pMenuSpeedUp->getSelectedImage()
                                                     : m_pMenuSpeedUp->getDisabledImage());
    if (image && image->displayFrame()) m_pMenuSpeedUp->setNormalSpriteFrame(image->displayFrame());
}

engine::CallFuncOSelector QD_SceneGame::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "goMainMenu") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_SceneGame::onMainMenuClick);
    if (std::strcmp(name, "onSpeedUpClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_SceneGame::onSpeedUpClick);
    return nullptr;
}

engine::ControlSelector QD_SceneGame::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

bool QD_SceneGame::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    // bindMember receives the name as its own expected name here, because holderIndex has already
    // matched it.
    if (int p = holderIndex(name, "a")) return bindMember(name, name, node, m_pHolderA[p - 1]);
    if (int p = holderIndex(name, "b")) return bindMember(name, name, node, m_pHolderB[p - 1]);
    if (int p = holderIndex(name, "boss")) return bindMember(name, name, node, m_pHolderBoss[p - 1]);
    if (name[0] == 'm' && name[1] >= '1' && name[1] <= '9') {
        // Printing the number back and comparing rejects names that atoi accepts in part: "m1x"
        // and "m1" both parse as 1, but only "m1" equals the printed text. Names such as "m_pMenu"
        // do not get here, since their second character is no digit.
        const int number = std::atoi(name + 1);
        char expected[8];
        std::snprintf(expected, sizeof expected, "m%d", number);
        if (number >= 1 && number <= 14 && std::strcmp(expected, name) == 0)
            return bindMember(name, name, node, m_pMovePoints[number - 1]);
    }
    return bindMember(name, "MoveNodes", node, m_pMoveNodes) || bindMember(name, "morehide", node, m_pMoreHide)
           || bindMember(name, "moreshow", node, m_pMoreShow) || bindMember(name, "m_pNodeJump", node, m_pNodeJump)
           || bindMember(name, "m_pNodeRole", node, m_pNodeRole)
           || bindMember(name, "m_pNodeOtherRole", node, m_pNodeOtherRole)
           || bindMember(name, "m_pRoleName", node, m_pRoleName) || bindMember(name, "m_pRoleLevel", node, m_pRoleLevel)
           || bindMember(name, "m_pOtherRoleName", node, m_pOtherRoleName)
           || bindMember(name, "m_pOtherRoleLevel", node, m_pOtherRoleLevel)
           || bindMember(name, "m_pMenu", node, m_pMenu) || bindMember(name, "m_pNodeDungeon", node, m_pNodeDungeon)
           || bindMember(name, "m_pNodeSides", node, m_pNodeSides)
           || bindMember(name, "m_pLabelDungeonLevel", node, m_pLabelDungeonLevel)
           || bindMember(name, "battle_bg", node, m_pBattleBg)
           || bindMember(name, "m_pMenuSpeedUp", node, m_pMenuSpeedUp);
}

// The sign selects the side and the absolute value the place: 3 is the third holder of the first
// side, -3 the third of the second. Zero and anything beyond 6 give null.
engine::CCNode* QD_SceneGame::getHolder(int position) const
{
    if (position >= 1 && position <= 6) return m_pHolderA[position - 1];
    if (position <= -1 && position >= -6) return m_pHolderB[-position - 1];
    return nullptr;
}

engine::CCNode* QD_SceneGame::getBossHolder(int position) const
{
    return position >= 1 && position <= 6 ? m_pHolderBoss[position - 1] : nullptr;
}

void QD_SceneGame::loadArmy()
{
    for (int i = 0; i < kBattleSidePositions; ++i) {
        // The slot's own reference keeps the node alive while it is taken from its parent; only
        // then is the reference dropped.
        if (m_pActorsA[i]) m_pActorsA[i]->removeFromParentAndCleanup(true);
        if (m_pActorsB[i]) m_pActorsB[i]->removeFromParentAndCleanup(true);
        releaseMember(m_pActorsA[i]);
        releaseMember(m_pActorsB[i]);
    }
    // Mean height of two holders in this layer's space. The sum is halved even if one holder is
    // missing, so a layout without it gives a lower value instead of an error.
    auto centreOf = [this](engine::CCNode* one, engine::CCNode* two) {
        float sum = 0;
        for (engine::CCNode* n : {one, two})
            if (n && n->getParent()) sum += convertToNodeSpace(n->getParent()->convertToWorldSpace(n->getPosition())).y;
        return sum / 2;
    };
    m_fCenterFirst = centreOf(m_pHolderA[1], m_pHolderA[4]);
    m_fCenterSecond = centreOf(m_pHolderB[1], m_pHolderB[4]);

    for (p_fighter* f = m_pFight ? m_pFight->fighters : nullptr; f; f = f->next) {
        // The sign of the position is the side, as in getHolder; position -4 goes to
        // m_pActorsB[3].
        const int p = std::abs(static_cast<int>(f->position));
        if (p < 1 || p > kBattleSidePositions) {
            engine::CCLog("[Error]:fighter at position %d cannot be placed", f->position);
            continue;
        }
        const bool first = f->position >= 1;
        QD_NodeShow*& slot = first ? m_pActorsA[p - 1] : m_pActorsB[p - 1];
        // The first fighter listed for a place keeps it; a later duplicate is logged and dropped.
        if (slot) {
            engine::CCLog("[Error]:second fighter at position %d not placed", f->position);
            continue;
        }
        QD_NodeShow* node = QD_NodeShow::createQD_NodeShow(f, first ? 0 : 1, this);
        if (!node) continue;
        // Boss marks are looked at for the second side alone: a '1' at index 1 concerns position
        // -2, which then stands in the holder "boss2" and not in "b2".
        engine::CCNode* holder = nullptr;
        if (first) {
            holder = m_pHolderA[p - 1];
        } else if (m_pFight->bossMarks[p - 1] == '1') {
            node->setBoss(true);
            holder = m_pHolderBoss[p - 1];
        } else {
            holder = m_pHolderB[p - 1];
        }
        if (!holder) {
            engine::CCLog("[Error]:no holder for position %d", f->position);
            continue;
        }
        // The slot owns a reference besides the holder's, so actors stay valid after
        // removeAllChildrenWithCleanup. A node that found no holder was not retained and goes with
        // the autorelease pool.
        node->retain();
        slot = node;
        holder->addChild(node, 2);
        // Hides the holder, and the fighter with it, until tickInEnter shows it again.
        holder->setVisible(false);
        if (engine::CCSprite* face = node->getSpriteFace(); face && face->getParent())
            node->setWorldPlace(face->getParent()->convertToWorldSpace(face->getPosition()));
        // Adds up the second side's starting HP; onMainOver subtracts what is left. With 5000 and
        // 3000 at the start and 1200 and 0 at the end, the damage is 8000 - 1200 = 6800.
        if (!first && isBossKind(m_pFight->kind)) m_nBossDamage += node->getFighter()->hp;
        node->setDetailShow(true);
    }
}

// Brings in at most one fighter of each side per tick, passing over empty places at no cost in
// time. With fighters at places 1 and 3, the first tick shows place 1, the second jumps to place
// 3, and the third finds nobody left. The ready step comes on the tick in which both sides have
// reached the end.
void QD_SceneGame::tickInEnter(float)
{
    auto enterOne = [this](QD_NodeShow* const* actors, int& index) {
        while (index < kBattleSidePositions && !actors[index]) ++index;
        if (index >= kBattleSidePositions) return;
        QD_NodeShow* node = actors[index];
        if (node->getParent()) node->getParent()->setVisible(true);
        node->callAnimationByName("enter");
        if (node->getFighter()->sp >= 100) node->getActionPlayer()->addAngryEffct();
        ++index;
        notify("enter");
    };
    enterOne(m_pActorsA, m_nEnterIndexA);
    enterOne(m_pActorsB, m_nEnterIndexB);
    if (m_nEnterIndexA >= kBattleSidePositions && m_nEnterIndexB >= kBattleSidePositions) {
        unschedule(static_cast<engine::ScheduleSelector>(&QD_SceneGame::tickInEnter));
        notify("ready");
        // The "ready" timeline calls showStart when it ends, through the callback set in init.
        // Without such a timeline nothing would call it, hence the direct call.
        if (m_pAnimationManager && m_pAnimationManager->getSequenceId("ready") >= 0)
            m_pAnimationManager->runAnimationsForSequenceNamed("ready");
        else
            showStart();
    }
}

// Runs once for every lead-in row and once more for the first row of the fight proper. A record
// with no rows, or with lead-in rows alone, ends here through onMainOver.
void QD_SceneGame::showStart()
{
    m_bOver = false;
    if (!m_bStarted) {
        m_bStarted = true;
        // Concerns kind 1 with a reward: a negative bestScoreBefore keeps the jump node hidden,
        // while 0 shows it and lets onMainMenuClick refuse with a message.
        const bool refused = m_pFight->kind == 1 && m_pReward && m_pReward->bestScoreBefore < 0;
        if (m_pNodeJump && !refused) m_pNodeJump->setVisible(true);
    }
    if (!m_pCurrentAction) {
        unschedule(static_cast<engine::ScheduleSelector>(&QD_SceneGame::tickAniamtion));
        onMainOver(nullptr);
        return;
    }
    // Ids 1 to 100 belong to the fight proper; 0 or 101, for instance, is a lead-in row. The test
    // stops mattering once the fight has started: tickAniamtion plays all later rows, whatever
    // their id.
    const int id = fightActionId(m_pCurrentAction);
    if (id >= 1 && id <= 100) {
        m_fPairDelay = 0;
        if (m_pAnimationManager && m_pAnimationManager->getSequenceId("start") >= 0) {
            // The callback must be changed before the timeline runs. If showStart stayed
            // installed, the end of "start" would find the same row again and play "start" over
            // and over.
            setTimelineEnd(static_cast<engine::CallFuncSelector>(&QD_SceneGame::startAnimation));
            m_pAnimationManager->runAnimationsForSequenceNamed("start");
        } else {
            startAnimation();
        }
        return;
    }
    // A lead-in row: played now, the next step after its pause.
    LoadOneFight(m_pCurrentAction);
    // LoadOneFight has just set m_fPairDelay and moved m_pCurrentAction on, so the next call sees
    // the following row. A skipped row has a pause of 0 and leads on almost at once.
    runAction(engine::CCSequence::create(
        engine::CCDelayTime::create(m_fPairDelay),
        engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_SceneGame::showStart)), nullptr));
}

void QD_SceneGame::startAnimation()
{
    // From here on rows are driven by the tick; a timeline that ends later must not start this
    // step again.
    setTimelineEnd(nullptr);
    for (int i = 0; i < kBattleSidePositions; ++i) {
        if (m_pActorsA[i]) m_pActorsA[i]->setDetailShow(false);
        if (m_pActorsB[i]) m_pActorsB[i]->setDetailShow(false);
    }
    if (m_pMoreHide) m_pMoreHide->setVisible(true);
    // init and startFurtherRecord switched touch off; speeding up, skipping and toggling the
    // details become possible only now.
    setTouch(true);
    notify("start");
    schedule(static_cast<engine::ScheduleSelector>(&QD_SceneGame::tickAniamtion));
}

// Waits until the time since the last row exceeds its pause, then starts the next. The tick that
// starts a row does not count its own dt: with a pause of 0.5 and ticks of 0.2, the time reads
// 0.2, 0.4 and 0.6, and the fourth tick plays the row. Even a pause of 0 therefore takes two
// ticks.
void QD_SceneGame::tickAniamtion(float dt)
{
    if (m_fElapsed > m_fPairDelay) {
        if (!m_pCurrentAction) {
            unschedule(static_cast<engine::ScheduleSelector>(&QD_SceneGame::tickAniamtion));
            onMainOver(nullptr);
        } else {
            LoadOneFight(m_pCurrentAction);
            m_fElapsed = 0;
        }
    } else {
        m_fElapsed += dt;
    }
}

// Starts one row on the fighter it names and prepares the pause before the following one. The
// actor lookup wants an index from 0 and a side type: position -3 becomes index 2 and type 0.
void QD_SceneGame::LoadOneFight(p_action* action)
{
    if (!action) return;
    p_action* next = action->next;
    QD_NodeShow* node = nullptr;
    if (action->position != 0 && action->position <= 6 && action->position >= -6)
        node = getActorByindexAndType(std::abs(static_cast<int>(action->position)) - 1, action->position >= 1 ? 1 : 0);
    if (!node) {
        // Nothing stands there: the row is skipped and playback goes on at once.
        m_pCurrentAction = next;
        // Clears the pause left by the row before, which would otherwise delay the next row
        // although nothing is being shown.
        m_fPairDelay = 0;
        notify("row", action);
        return;
    }
    node->startAction(action);
    // The last row has no successor to look up, so its pause is 0 and the fight ends shortly after
    // it starts.
    m_fPairDelay = next ? pauseBetween(fightActionType(action), fightActionType(next)) : 0;
    m_pCurrentAction = next;
    notify("row", action);
}

void QD_SceneGame::onSpeedUpClick(engine::CCObject*)
{
    if (QD_RoleData::getInstance()->getVipLevel() <= 1) {
        QD_Message::sharedQD_Message()->showMessage("主人，充值成为VIP2就可以加速战斗哦~~~");
        return;
    }
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    // The flag is stored and applied at once; the constructor reads it again for the next battle.
    const bool on = !defaults->getBoolForKey(speedUpKey().c_str());
    defaults->setBoolForKey(speedUpKey().c_str(), on);
    applySpeedUpLook(on);
    setTimeScale(on ? 2.0f : 1.0f);
}

void QD_SceneGame::onMainMenuClick(engine::CCObject*)
{
    if (m_bOver) return;
    // A fight of kind 1 with no positive earlier score has to be watched to the end. Without a
    // reward record this test does not apply.
    if (m_pFight->kind == 1 && m_pReward && m_pReward->bestScoreBefore <= 0) {
        QD_Message::sharedQD_Message()->showMessage("训练师，当前战况不明，不能跳过战斗。");
        return;
    }
    QD_RoleData* role = QD_RoleData::getInstance();
    if (role->getLevel() > 14 || role->getVipLevel() > 1) {
        notify("skip");
        onMainOver(nullptr);
    } else {
        QD_Message::sharedQD_Message()->showMessage("训练师15级或VIP2级以上才可以跳过战斗！");
    }
}

// Ends the fight, whether the rows ran out or the player skipped. Rows not yet played are applied
// here without their pauses, so that HP, SP and the boss damage come out as the record says. The
// flag m_bOver keeps a second call from starting the ending again.
void QD_SceneGame::onMainOver(engine::CCObject*)
{
    if (m_bOver) return;
    for (p_action* row = m_pCurrentAction; row; row = row->next) {
        QD_NodeShow* node = nullptr;
        if (row->position != 0 && row->position <= 6 && row->position >= -6)
            node = getActorByindexAndType(std::abs(static_cast<int>(row->position)) - 1, row->position >= 1 ? 1 : 0);
        if (!node) continue;
        const int id = fightActionId(row);
        // Rows that mark a death, or have id 4 or 9, go through the action player instead of a
        // plain change of the bars.
        if ((row->flags & kFightFlagDeath) || id == 4 || id == 9) {
            // The player applies this row's HP and SP itself: once.
            node->getActionPlayer()->setList(row);
            node->getActionPlayer()->goPlay();
        } else {
            node->changeSp(row->spChange);
            node->changeBoold(row->hpChange);
        }
    }
    // The rows are used up; leaving the pointer would let a later step apply them twice.
    m_pCurrentAction = nullptr;
    for (int i = 0; i < kBattleSidePositions; ++i) {
        for (QD_NodeShow* node : {m_pActorsA[i], m_pActorsB[i]}) {
            if (!node) continue;
            // Uses the node's own copy of the fighter, which carries the changes applied above, so
            // this has to follow the loop over the rows.
            if (node == m_pActorsB[i] && isBossKind(m_pFight->kind)) m_nBossDamage -= node->getFighter()->hp;
            engine::CCNode* holder = node->getParent();
            // removeChildByTag takes away one child per call, and several effects may share the
            // tag, so it is repeated until none is found.
            while (holder && holder->getChildByTag(QD_ActionManager::kAngryTag))
                holder->removeChildByTag(QD_ActionManager::kAngryTag, true);
            while (holder && holder->getChildByTag(QD_ActionManager::kReelTag))
                holder->removeChildByTag(QD_ActionManager::kReelTag, true);
        }
    }
    // Must come before the runAction below, which would otherwise be stopped together with the old
    // actions and delayOver would not be reached.
    stopAllActions();
    unscheduleAllSelectors();
    setTimelineEnd(nullptr);
    m_bOver = true;
    setTouch(false);
    notify("over");
    runAction(engine::CCSequence::create(
        engine::CCDelayTime::create(kOverDelay),
        engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_SceneGame::delayOver)), nullptr));
}

// Meaningful once onMainOver has run; until then the value is the whole starting HP of the second
// side. Sums beyond the int range are capped: 5000000000 is returned as 2147483647.
int QD_SceneGame::getBossDamage() const
{
    return static_cast<int>(std::clamp<int64_t>(m_nBossDamage, INT32_MIN, INT32_MAX));
}

void QD_SceneGame::delayOver()
{
    // Reset before the next wait begins, so that whenDelayOver comes after two real seconds. The
    // wait before this call still ran at the fight's speed, about half a second when sped up.
    setTimeScale(1.0f);
    playSceneMusic(m_pFight->result == 1 ? kSceneMusicWon : kSceneMusicLost, false);
    auto found = creators().find(m_pFight->kind);
    // A registered creator may also return null, for a kind that needs no layer here. Both cases
    // clear the stage through onAllover, but only a missing registration is logged.
    engine::CCNode* layer = found != creators().end() ? found->second(this) : nullptr;
    if (layer) {
        addChild(layer, kSceneResultZOrder);
    } else {
        if (found == creators().end())
            engine::CCLog("battle of kind %u ends without a result layer", static_cast<unsigned>(m_pFight->kind));
        onAllover();
    }
    notify("result");
    // Started with or without a result layer, because ccTouchEnded relies on the flag it sets for
    // kinds 4, 5 and 6.
    runAction(engine::CCSequence::create(
        engine::CCDelayTime::create(kDelayOverDelay),
        engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_SceneGame::whenDelayOver)),
        nullptr));
}

void QD_SceneGame::whenDelayOver()
{
    setIsDelayOver(true);
    notify("delay-over");
}

// Removes the children but not the layer itself, whose own actions, such as the wait for
// whenDelayOver, go on.
void QD_SceneGame::onAllover()
{
    setTimelineEnd(nullptr);
    removeAllChildrenWithCleanup(true);
}

void QD_SceneGame::onEnter()
{
    CCLayer::onEnter();
    // Back from a scene pushed over the battle (a team comparison): the
    // timeline under way tells its end again.
    if (m_timelineEnd && m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(this, m_timelineEnd);
}

void QD_SceneGame::onExit()
{
    CCLayer::onExit();
    // The manager holds its target: the call-back waits here while the
    // battle is off the stage.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    // Leaving the stage must not leave the rest of the game running at double speed.
    setTimeScale(1.0f);
}

// Every change of the callback should go through here: m_timelineEnd remembers it, so onEnter can
// install it again after onExit has taken it off the manager.
void QD_SceneGame::setTimelineEnd(engine::CallFuncSelector selector)
{
    m_timelineEnd = selector;
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(selector ? this : nullptr, selector);
}

// As a targeted delegate the layer receives ccTouchEnded only for touches that ccTouchBegan
// claimed, and with swallowing on, a claimed touch goes no further.
void QD_SceneGame::registerWithTouchDispatcher()
{
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

bool QD_SceneGame::ccTouchBegan(engine::CCTouch*, engine::CCEvent*)
{
    // A touch is claimed only after the end, so a tap during the fight toggles the details and
    // cannot reach leaveBattle.
    if (m_bOver) return true;
    for (int i = 0; i < kBattleSidePositions; ++i)
        for (QD_NodeShow* node : {m_pActorsA[i], m_pActorsB[i]})
            if (node) node->setDetailShow(!node->isDetailShow());
    if (m_pMoreHide && m_pMoreShow) {
        const bool hideWas = m_pMoreHide->isVisible();
        m_pMoreHide->setVisible(!hideWas);
        m_pMoreShow->setVisible(hideWas);
    }
    return false;
}

void QD_SceneGame::ccTouchEnded(engine::CCTouch*, engine::CCEvent*)
{
    const uint32_t kind = m_pFight->kind;
    // These kinds hold the player on the result until whenDelayOver has run; the others may be
    // left at once.
    if ((kind == 4 || kind == 5 || kind == 6) && !m_bDelayOver) return;
    leaveBattle();
}

void QD_SceneGame::leaveBattle()
{
    setTimelineEnd(nullptr);
    retain();  // popping the scene may release this layer
    removeAllChildrenWithCleanup(true);
    playSceneMusic(kSceneMusicMain, true);
    engine::CCDirector::sharedDirector()->popScene();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    engine::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    m_bOver = false;
    // Balances the retain above, but leaves the final release to the pool, so the member access
    // after popScene is still valid.
    autorelease();
}

void QD_SceneGame::setTouch(bool on)
{
    setTouchEnabled(on);
    if (m_pMenu) m_pMenu->setTouchEnabled(on);
}

void QD_SceneGame::setDoungeon(int level)
{
    // Level 0 means no stage level, and the plate stays hidden as init left it.
    if (level < 1 || !m_pNodeDungeon) return;
    m_pNodeDungeon->setVisible(true);
    if (m_pLabelDungeonLevel) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", level);
        m_pLabelDungeonLevel->setString(text);
    }
}

// The attacker's name goes to the "other role" plate and the defender's to the "role" plate, which
// getAttackName and getDefenceName rely on. No levels are known here, so both level labels are
// hidden.
void QD_SceneGame::setResult(const char* attacker, const char* defender)
{
    if (m_pNodeRole) m_pNodeRole->setVisible(true);
    if (m_pNodeOtherRole) m_pNodeOtherRole->setVisible(true);
    if (m_pOtherRoleName) m_pOtherRoleName->setString(attacker ? attacker : "");
    if (m_pRoleName) m_pRoleName->setString(defender ? defender : "");
    if (m_pRoleLevel) m_pRoleLevel->setVisible(false);
    if (m_pOtherRoleLevel) m_pOtherRoleLevel->setVisible(false);
}

// Takes ownership of the result. Passing the same pointer again does not delete it, and null
// empties the opponent's plate. The player's own data fill the "role" plate.
void QD_SceneGame::setResult(p_result_ranking* result)
{
    if (result != m_pResultRanking) delete m_pResultRanking;
    m_pResultRanking = result;
    if (m_pNodeRole) m_pNodeRole->setVisible(true);
    if (m_pNodeOtherRole) m_pNodeOtherRole->setVisible(true);
    QD_RoleData* role = QD_RoleData::getInstance();
    char text[16];
    if (m_pRoleName) m_pRoleName->setString(role->getName());
    if (m_pRoleLevel) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(role->getLevel()));
        m_pRoleLevel->setString(text);
        m_pRoleLevel->setVisible(true);
    }
    const QD_DataPVPRank* opponent = result ? result->target : nullptr;
    if (m_pOtherRoleName) m_pOtherRoleName->setString(opponent ? opponent->m_sRoleName.c_str() : "");
    if (m_pOtherRoleLevel) {
        const int level = opponent ? opponent->getRoleLevel() : 0;
        std::snprintf(text, sizeof text, "%d", level);
        m_pOtherRoleLevel->setString(text);
        // An unknown opponent, or one of level 0, shows no level instead of a "0".
        m_pOtherRoleLevel->setVisible(level != 0);
    }
}

// The name is tried first as a sprite frame in the cache, then as an image file. If neither is
// found, the layout's own picture stays.
void QD_SceneGame::setBackground(const char* name)
{
    if (!name || !*name || !m_pBattleBg) return;
    if (engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name)) {
        m_pBattleBg->setDisplayFrame(frame);
        return;
    }
    if (engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage(name)) {
        m_pBattleBg->setTexture(texture);
        const engine::CCSize size = texture->getContentSize();
        // setTexture keeps the old rectangle, so it is set to the full size of the new picture;
        // otherwise a picture of another size would be cropped or overrun.
        m_pBattleBg->setTextureRect(engine::CCRect(0, 0, size.width, size.height));
    }
}

void QD_SceneGame::releaseFightData(sc_fight* fight) { freeFightRecord(fight); }

// Leaves the battle and asks for the same fight again; the replay type says who makes the request.
// The layer retains itself because popScene may drop the last other reference while its members
// are still needed for the request.
void QD_SceneGame::rePlay()
{
    retain();
    engine::CCDirector::sharedDirector()->popScene();
    bool handled = false;
    if (m_nReplayType == 0) {
        // A mail report: the mailbox asks the server for the same fight again.
        QD_MailData::getInstance()->cs_hist_replay(m_nTable, m_nReplayID);
        handled = true;
    } else if (m_nReplayType == 1) {
        // A king tournament fight: the manager keeps the fight chosen last.
        if (QD_KingDataManager::hasInstance())
            if (QD_KingFightUnit* fight = QD_KingDataManager::getInstance()->getNowReplayData())
                QD_KingDataManager::getInstance()->cs_king_replay(fight->getFightReplayUID());
        handled = true;
    } else if (m_nReplayType == QD_EmperorDataManager::kReplayType) {
        // An emperor tournament fight: the manager keeps the fight chosen last.
        if (QD_EmperorDataManager::hasInstance())
            if (QD_EmperorLiveData* fight = QD_EmperorDataManager::getInstance()->getNowData())
                QD_EmperorDataManager::getInstance()->cs_emperor_get_replay(fight->getFightReplayUID());
        handled = true;
    } else if (m_nReplayType == 3) {
        // A top-eight fight of the ladder: function 204 keeps the replay id
        // the player chose last.
        requestReplayOf(kLadderFunction, m_pFight ? static_cast<int>(m_pFight->kind) : 0);
        handled = true;
    } else if (m_nReplayType > 4 && m_pFight && (m_pFight->kind == 9 || m_pFight->kind == 10)) {
        // A World King replay: function 207 keeps the replay id its record
        // window asked for last; kind 10 is an own fight, 9 a global one.
        requestReplayOf(kWorldKingFunction, static_cast<int>(m_pFight->kind));
        handled = true;
    } else if (m_nReplayType == QD_OnesData::kReplayType) {
        // A championship game: the store keeps the replay id and whether it
        // was a preliminary fight.
        if (QD_OnesData::hasInstance()) {
            QD_OnesData* ones = QD_OnesData::getInstance();
            ones->cs_cross_replay(ones->getNowReplayID(), ones->getIsPre());
        }
        handled = true;
    }
    // The general case for types above 4 that no branch has taken: it calls back the target and
    // selector that came with the fight record.
    if (!handled && m_nReplayType > 4 && m_pFight->kind != 9 && m_pFight->kind != 10 && m_pReplayTarget
        && m_pReplaySelector)
        (m_pReplayTarget->*m_pReplaySelector)();
    autorelease();
}

// Type 1 or more is the first side, 0 or less the second. The result is null for an empty place as
// well as for an index out of range.
QD_NodeShow* QD_SceneGame::getActorByindexAndType(int index, int type) const
{
    if (index < 0 || index >= kBattleSidePositions) return nullptr;
    return type >= 1 ? m_pActorsA[index] : m_pActorsB[index];
}

bool QD_SceneGame::getMoveNodePt(int position, engine::CCPoint* out) const
{
    // The 14 points are stored as m1 to m7 for positions 1 to 7 and m8 to m14 for -1 to -7.
    // Position -3 gives 7 + 3 - 1 = 9, which is m10.
    int index = -1;
    if (position >= 1 && position <= 7) index = position - 1;
    if (position <= -1 && position >= -7) index = 7 + (-position) - 1;
    engine::CCNode* point = index >= 0 ? m_pMovePoints[index] : nullptr;
    // On failure *out is left unchanged, so the caller has to look at the return value.
    if (!point || !point->getParent() || !out) return false;
    *out = point->getParent()->convertToWorldSpace(point->getPosition());
    return true;
}

// Here type 0 means the first side, the reverse of getActorByindexAndType. The heights were
// measured by loadArmy in this layer's space.
engine::CCPoint QD_SceneGame::getCenterByType(int type) const
{
    const float x = engine::CCDirector::sharedDirector()->getWinSize().width / 2;
    return engine::CCPoint(x, type == 0 ? m_fCenterFirst : m_fCenterSecond);
}

const char* QD_SceneGame::getAttackName() const { return m_pOtherRoleName ? m_pOtherRoleName->getString() : ""; }

const char* QD_SceneGame::getDefenceName() const { return m_pRoleName ? m_pRoleName->getString() : ""; }

// Tells the observer, if one is set, about each phase; the row is given for "row" alone. Rows that
// onMainOver applies in one go are not reported.
void QD_SceneGame::notify(const char* phase, const p_action* row)
{
    if (m_observer) m_observer(phase, row);
}
