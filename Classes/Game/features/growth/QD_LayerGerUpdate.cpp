/*
 * Runs the window where one general, the trainee, gains experience by eating others. m_nUID names
 * the trainee and m_pFoods holds the chosen foods; reloadData turns the two into slot icons and a
 * preview of level, attack and life. The foods are sent by cs_ger_eat, either straight from the
 * update button or after a confirmation, and reply 10423 leads to reloadShow, which plays the
 * effects, steps the bar up level by level and empties the foods. Changing the trainee tears the
 * layout down and builds it again, so bound nodes are only valid between build and releaseMembers.
 */
#include "features/growth/QD_LayerGerUpdate.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "actions/CCActionProgressTimer.h"
#include "actions/CCCallFunc.h"
#include "actions/CCSequence.h"
#include "ui/widgets/NodeText.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/growth/GeneralGrowthRules.h"
#include "features/growth/GrowthWindows.h"
#include "features/growth/QD_NodeUpdateGerList.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "misc_nodes/CCProgressTimer.h"
#include "particle_nodes/CCParticleSystem.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "features/growth/QD_NodeGerList.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "sprite_nodes/CCSprite.h"

namespace {

// The same table drives registration and unregistration, so the two cannot drift apart.
// onServerMsgRecv acts on 10423 alone and ignores the other two.
constexpr uint16_t kGerUpdateReplies[] = {10421, 10405, 10423};
constexpr uint16_t kEatReply = 10423;

// The cast is unchecked: the array must hold GerData only, and the index must be below its count.
GerData* updateGerAt(engine::CCArray* array, unsigned int index)
{
    return static_cast<GerData*>(array->objectAtIndex(index));
}

// Read afresh at each use, so the limit on the trainee's level follows the player's current level.
int roleLevel() { return QD_RoleData::getInstance()->getLevel(); }

}  // namespace

// A failed init is answered with release, not delete, so the destructor runs and undoes the
// constructor's reply registration. On success the caller gets an autoreleased window and must add
// or retain it.
QD_LayerGerUpdate* QD_LayerGerUpdate::create(unsigned long long uid)
{
    auto* window = new QD_LayerGerUpdate();
    if (!window->init(uid)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// m_pFoods is created here with a reference of its own, so it is non-null from the start and the
// other methods use it without a check.
QD_LayerGerUpdate::QD_LayerGerUpdate() : m_pFoods(new engine::CCArray())
{
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kGerUpdateReplies)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_LayerGerUpdate::onServerMsgRecv),
                                       this);
}

QD_LayerGerUpdate::~QD_LayerGerUpdate()
{
    if (SocketClient::isAlive())
        for (uint16_t id : kGerUpdateReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMembers();
    m_pFoods->release();
}

// Prepares for another build on the same window object. The children go first, then the references
// to them, and the foods are replaced by a new empty array, since they were picked for the former
// trainee. The socket registrations stay, as they belong to the window and not to its layout.
// After this call the old array is no longer kept alive by the window, so a pointer to it must not
// be kept.
void QD_LayerGerUpdate::deallocAndReload()
{
    removeAllChildrenWithCleanup(true);
    releaseMembers();
    m_pFoods->release();
    m_pFoods = new engine::CCArray();
}

// Shared by the destructor and deallocAndReload. m_pTimelines is set to null by hand because
// reloadShow tests it before use and build may fail before giving a new one.
void QD_LayerGerUpdate::releaseMembers()
{
    if (m_pTimelines) {
        m_pTimelines->release();
        m_pTimelines = nullptr;
    }
    releaseMember(m_pBar);
    releaseMember(m_pGerName);
    releaseMember(m_pTextLevel);
    releaseMember(m_pTextNextExp);
    releaseMember(m_pTextAttack);
    releaseMember(m_pTextLife);
    releaseMember(m_pTextExp);
    releaseMember(m_pExpBar);
    releaseMember(m_pCard);
    releaseMember(m_pCollect);
    releaseMember(m_pUpdateBt);
    releaseMember(m_pMenu);
    releaseMember(m_pItem);
    releaseMember(parLevelUp);
    releaseMember(m_pParticLight);
    for (auto*& slot : m_pGer) releaseMember(slot);
    for (auto*& effect : par) releaseMember(effect);
}

// A uid of 0 means no general and makes create return null. The result of setGerUid is not
// checked: for a uid the store does not know, the window still opens, showing only the placeholder
// texts.
bool QD_LayerGerUpdate::init(unsigned long long uid)
{
    if (uid == 0 || !QD_LayerWindow::init()) return false;
    m_nUID = uid;
    if (!build()) return false;
    setGerUid(uid);
    return true;
}

bool QD_LayerGerUpdate::build()
{
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);
    // The level-up particles would otherwise start with the layout; changeLevel restarts them at
    // each level gained. The feeding effects and the light are likewise hidden until reloadShow.
    if (parLevelUp) parLevelUp->stopSystem();
    for (engine::CCNode* effect : par)
        if (effect) effect->setVisible(false);
    if (m_pParticLight) m_pParticLight->setVisible(false);
    // The layout's bar sprite becomes a bar that fills from the left.
    if (m_pExpBar && m_pExpBar->getParent()) {
        // Place, scale and z-order are read while the sprite is still in the tree, because the
        // progress bar must take over the same spot. The member's own reference keeps the sprite
        // alive once it leaves its parent.
        engine::CCNode* parent = m_pExpBar->getParent();
        const engine::CCPoint position = m_pExpBar->getPosition();
        const float scaleX = m_pExpBar->getScaleX();
        const int z = m_pExpBar->getZOrder();
        m_pExpBar->removeFromParentAndCleanup(false);
        m_pBar = engine::CCProgressTimer::create(m_pExpBar);
        if (m_pBar) {
            m_pBar->retain();
            m_pBar->setType(engine::kCCProgressTimerTypeBar);
            // Midpoint x = 0 pins the left edge, and the change rate (1, 0) lets only the width
            // vary: at 25 percent the left quarter of the sprite shows at full height.
            m_pBar->setMidpoint(engine::CCPoint(0, 1));
            m_pBar->setBarChangeRate(engine::CCPoint(1, 0));
            m_pBar->setPosition(position);
            m_pBar->setScaleX(scaleX);
            parent->addChild(m_pBar, z);
        }
    }
    return true;
}

// Writes neutral texts first, so an unknown uid leaves a blank form and not the former general's
// figures. In that case it returns false and m_nUID keeps its value.
bool QD_LayerGerUpdate::setGerUid(unsigned long long uid)
{
    if (m_pBar) m_pBar->setPercentage(0);
    nodetext::setText(m_pTextAttack, "攻击：");
    nodetext::setText(m_pTextLife, "生命：");
    nodetext::setText(m_pTextLevel, "等级：");
    nodetext::setText(m_pTextExp, "可获取经验：0");
    nodetext::setText(m_pTextNextExp, "下级需要经验：");
    nodetext::setText(m_pGerName, " ");
    if (!QD_GerManager::getInstance()->isGerExist(uid)) return false;
    m_nUID = uid;
    onResetWnd();
    return true;
}

// Redraws everything from the store's record of the trainee, and leaves the window as it is when
// that record has gone. It also sets m_nShownLevel to the true level, the starting point for the
// level steps in reloadShow.
void QD_LayerGerUpdate::onResetWnd()
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerData* trainee = gers->getGerDataByUID(m_nUID);
    if (!trainee) return;
    GerTemplete* templete = gers->getGerTempleteByID(trainee->getGerTypeID());
    if (m_pCard) {
        m_pCard->removeAllChildrenWithCleanup(true);
        if (QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<long long>(m_nUID)))
            m_pCard->addChild(card, 0, kCardTag);
    }
    nodetext::setText(m_pGerName, gers->getGerRealName(static_cast<long long>(m_nUID)).c_str());
    // Without a template the base values count as 0, so the texts can still be written.
    const int attack = templete ? static_cast<int>(templete->getGerAttack()) : 0;
    const int hp = templete ? static_cast<int>(templete->getGerHpMax()) : 0;
    const int level = trainee->getGerLevel();
    const int rank = trainee->getGerQuallity();
    char text[96];
    std::snprintf(text, sizeof text, "%s%d", "攻击：", QD_GerManager::calGerAttack(attack, level, rank));
    nodetext::setText(m_pTextAttack, text);
    std::snprintf(text, sizeof text, "%s%d", "生命：", QD_GerManager::calGerHP(hp, level, rank));
    nodetext::setText(m_pTextLife, text);
    std::snprintf(text, sizeof text, "%s%d", "等级：", level);
    nodetext::setText(m_pTextLevel, text);
    nodetext::setText(m_pTextExp, "可获取经验：0");
    // Replaces the plain attack, life and level texts written above with their "now -> after"
    // form, and puts the foods' experience in place of the 0.
    reloadData();
    m_nCurrentExp = trainee->getGerExp();
    m_nShownLevel = level;
    m_nNextExp = gers->getExpByLevel(level);
    // Both figures are widened to signed 64-bit before the subtraction, so the difference is taken
    // as a signed number. With 500 needed and 380 held, the text ends in 120.
    std::snprintf(text, sizeof text, "下级需要经验：%lld",
                  static_cast<long long>(m_nNextExp) - static_cast<long long>(m_nCurrentExp));
    nodetext::setText(m_pTextNextExp, text);
    if (m_pBar) m_pBar->setPercentage(generalgrowth::levelProgress(m_nCurrentExp, level));
    if (m_pGerName && templete) NSGameHelper::setColorByStar(m_pGerName, templete->getGerStar());
}

// Refreshes the slots and the preview from m_pFoods without touching the bar. m_nFoodExp is
// updated even when the trainee has gone, as that check comes later; onAutoUpdateClick depends on
// this fresh value.
void QD_LayerGerUpdate::reloadData()
{
    for (engine::CCNode* slot : m_pGer)
        if (slot) slot->removeAllChildrenWithCleanup(true);
    // Icons stop at kSlots, while the experience below is summed over the whole array.
    const unsigned int count = m_pFoods->count() < static_cast<unsigned int>(kSlots) ? m_pFoods->count() : kSlots;
    for (unsigned int i = 0; i < count; ++i)
        if (m_pGer[i])
            if (QD_NodeGer* icon =
                        QD_NodeGer::create(static_cast<unsigned long long>(updateGerAt(m_pFoods, i)->getGerID())))
                m_pGer[i]->addChild(icon);
    m_nFoodExp = generalgrowth::foodExperience(m_pFoods);
    char text[96];
    std::snprintf(text, sizeof text, "可获取经验：%lld", static_cast<long long>(m_nFoodExp));
    nodetext::setText(m_pTextExp, text);

    QD_GerManager* gers = QD_GerManager::getInstance();
    GerData* trainee = gers->getGerDataByUID(m_nUID);
    if (!trainee) return;
    GerTemplete* templete = gers->getGerTempleteByID(trainee->getGerTypeID());
    const int attack = templete ? static_cast<int>(templete->getGerAttack()) : 0;
    const int hp = templete ? static_cast<int>(templete->getGerHpMax()) : 0;
    const int level = trainee->getGerLevel();
    const int rank = trainee->getGerQuallity();
    // The preview works on total experience: what the trainee holds plus what the foods give, with
    // the role level passed along. If the result is 7 for a level 5 general, the level text reads
    // "5 -> 7", and attack and life are worked out once for each of the two levels at the same
    // rank.
    const int newLevel = generalgrowth::previewLevel(trainee->getGerExp() + m_nFoodExp, roleLevel());
    std::snprintf(text, sizeof text, "等级：%u -> %u", static_cast<unsigned>(level), static_cast<unsigned>(newLevel));
    nodetext::setText(m_pTextLevel, text);
    std::snprintf(text, sizeof text, "攻击：%u -> %u", static_cast<unsigned>(QD_GerManager::calGerAttack(attack, level, rank)),
                  static_cast<unsigned>(QD_GerManager::calGerAttack(attack, newLevel, rank)));
    nodetext::setText(m_pTextAttack, text);
    std::snprintf(text, sizeof text, "生命：%u -> %u", static_cast<unsigned>(QD_GerManager::calGerHP(hp, level, rank)),
                  static_cast<unsigned>(QD_GerManager::calGerHP(hp, newLevel, rank)));
    nodetext::setText(m_pTextLife, text);
}

void QD_LayerGerUpdate::completeTutorialStep()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

// The checks run from cheapest to explain to most specific: a trainee, at least one food, then a
// trainee level below the player's. At player level 30 a level 30 general is refused and a level
// 29 one passes.
void QD_LayerGerUpdate::onUpdateClick(engine::CCObject*, unsigned int)
{
    completeTutorialStep();
    GerData* trainee = QD_GerManager::getInstance()->getGerDataByUID(m_nUID);
    QD_Message* message = QD_Message::sharedQD_Message();
    if (!trainee) {
        message->showMessage("请选择需要升级的精灵.");
        return;
    }
    if (m_pFoods->count() == 0) {
        message->showMessage("请先选择被吞噬的精灵.");
        return;
    }
    if (trainee->getGerLevel() >= roleLevel()) {
        message->showMessage("精灵等级不能大于训练师等级.");
        return;
    }
    // One food of 3 stars or more is enough to ask, and the loop ends there so that only one
    // prompt appears. Sending is then left to the prompt's confirm button, which calls cs_ger_eat;
    // cancelling sends nothing and keeps the foods.
    for (unsigned int i = 0; i < m_pFoods->count(); ++i) {
        if (updateGerAt(m_pFoods, i)->getTemplateStar() >= 3) {
            message->showMessage("消耗提示", "训练师，消耗精灵中包含了3星以上的精灵，您是否需要继续？", "继续", "取消", this,
                                 static_cast<engine::CallFuncOSelector>(&QD_LayerGerUpdate::cs_ger_eat), nullptr);
            return;
        }
    }
    cs_ger_eat();
}

// Also the confirm callback of the prompt, so time may have passed since onUpdateClick made its
// checks. The foods and the trainee are therefore tested again. The foods stay in m_pFoods until
// the reply, because reloadShow needs their number.
void QD_LayerGerUpdate::cs_ger_eat(engine::CCObject*)
{
    if (m_pFoods->count() == 0 || !QD_GerManager::getInstance()->isGerExist(m_nUID)) return;
    QD_Message::sharedQD_Message()->showMessage("吞噬中", kWaitSeconds);
    QD_GerManager::getInstance()->cs_ger_eat(m_nUID, m_pFoods);
}

void QD_LayerGerUpdate::onAutoUpdateClick(engine::CCObject*, unsigned int)
{
    completeTutorialStep();
    GerData* trainee = QD_GerManager::getInstance()->getGerDataByUID(m_nUID);
    QD_Message* message = QD_Message::sharedQD_Message();
    if (!trainee) {
        message->showMessage("请选择需要升级的精灵.");
        return;
    }
    // A full food list is turned away before anything is worked out, so autoAdd is only started
    // when there is room for at least one more.
    if (m_pFoods->count() >= generalgrowth::kMaxFood) {
        message->showMessage("无法再添加精灵了,最多选择8个");
        return;
    }
    if (trainee->getGerLevel() >= roleLevel()) {
        message->showMessage("精灵等级不能大于训练师等级.");
        return;
    }
    // Brings m_nFoodExp up to date for the test below. That test counts the foods already chosen:
    // a level 10 trainee whose foods would lift it to 12 is refused at player level 12, but
    // accepted at 13.
    reloadData();
    if (QD_GerManager::getInstance()->calLevelByExp(trainee->getGerExp() + m_nFoodExp) < roleLevel()) {
        message->showMessage("载入中", kWaitSeconds);
        // Queued as an action, so the filling runs from the action manager after this click
        // handler has put up the waiting message.
        runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerGerUpdate::autoAdd)));
    } else {
        message->showMessage("精灵等级不能大于训练师等级.");
    }
}

// Judges success by comparing the number of foods before and after autoFill. If it went from 3 to
// 5 the preview is refreshed and that is all; if it stayed at 3 the player is offered the item
// shop.
void QD_LayerGerUpdate::autoAdd()
{
    const unsigned int before = m_pFoods->count();
    generalgrowth::autoFill(m_nUID, m_pFoods, roleLevel());
    // Must come before the shop prompt below, since clearing all messages afterwards would take
    // that prompt away too.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (m_pFoods->count() > 0) reloadData();
    if (m_pFoods->count() != before) return;
    QD_Message::sharedQD_Message()->showMessage("材料不足", "主人,能量块不足，我们去道具商城购买吧。", "前往", "取消", this,
                                                static_cast<engine::CallFuncOSelector>(&QD_LayerGerUpdate::goItemShop),
                                                nullptr);
}

// Confirm callback of autoAdd's shortage prompt.
void QD_LayerGerUpdate::goItemShop(engine::CCObject*) { JN_FunctionManager::getInstance()->goFunction(109, this); }

// Only the reply to the feeding request takes down the waiting message and starts the show; the
// other registered ids return early and change nothing on screen.
void QD_LayerGerUpdate::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || playermsg::openReply(reply->getData()) != kEatReply) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    reloadShow();
}

// Shows the result of a feeding. The order matters: the number of effects comes from m_pFoods, so
// the array is emptied only after they are set, and the bar's steps start from m_nShownLevel, the
// level on screen before the reply.
void QD_LayerGerUpdate::reloadShow()
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    for (engine::CCNode* effect : par)
        if (effect) effect->setVisible(false);
    const unsigned int count = m_pFoods->count() < static_cast<unsigned int>(kSlots) ? m_pFoods->count() : kSlots;
    for (unsigned int i = 0; i < count; ++i)
        if (par[i]) par[i]->setVisible(true);
    // The timeline is played only if the layout has one of that name; a negative id means it does
    // not.
    if (m_pTimelines && m_pTimelines->getSequenceId(kFeedTimeline) >= 0)
        m_pTimelines->runAnimationsForSequenceNamed(kFeedTimeline);
    if (m_pParticLight) m_pParticLight->setVisible(true);

    GerData* trainee = gers->getGerDataByUID(m_nUID);
    if (trainee) {
        const int level = trainee->getGerLevel();
        m_nNextExp = gers->getExpByLevel(level);
        const float target = generalgrowth::levelProgress(trainee->getGerExp(), level);
        if (m_pBar) {
            // Stops a run still going from an earlier feeding, so that two sequences never move
            // the bar or call changeLevel together.
            m_pBar->stopAllActions();
            // One changeLevel is queued for each level gained. From 5 to 8 the bar fills to 100,
            // then runs 0 to 100 twice (l = 6 and 7) with a call after each, and the last move to
            // the target brings the third call, which ends at 8.
            if (m_nShownLevel < level) {
                auto* steps = engine::CCArray::create();
                steps->addObject(engine::CCProgressTo::create(kStepSeconds, 100));
                const auto step = static_cast<engine::CallFuncSelector>(&QD_LayerGerUpdate::changeLevel);
                for (int l = m_nShownLevel + 1; l < level; ++l) {
                    steps->addObject(engine::CCProgressFromTo::create(kStepSeconds, 0, 100));
                    steps->addObject(engine::CCCallFunc::create(this, step));
                }
                steps->addObject(engine::CCProgressTo::create(kStepSeconds, target));
                steps->addObject(engine::CCCallFunc::create(this, step));
                m_pBar->runAction(engine::CCSequence::create(steps));
            } else {
                m_nShownLevel = level;
                // No level gained: the bar slides straight from where it stands to the new share
                // of the level.
                m_pBar->runAction(engine::CCProgressTo::create(kStepSeconds, target));
            }
        }
        m_nCurrentExp = trainee->getGerExp();
        GerTemplete* templete = gers->getGerTempleteByID(trainee->getGerTypeID());
        const int attack = templete ? static_cast<int>(templete->getGerAttack()) : 0;
        const int hp = templete ? static_cast<int>(templete->getGerHpMax()) : 0;
        char text[96];
        std::snprintf(text, sizeof text, "下级需要经验：%lld",
                      static_cast<long long>(m_nNextExp) - static_cast<long long>(m_nCurrentExp));
        nodetext::setText(m_pTextNextExp, text);
        std::snprintf(text, sizeof text, "%s%d", "攻击：",
                      QD_GerManager::calGerAttack(attack, level, trainee->getGerQuallity()));
        nodetext::setText(m_pTextAttack, text);
        std::snprintf(text, sizeof text, "%s%d", "生命：", QD_GerManager::calGerHP(hp, level, trainee->getGerQuallity()));
        nodetext::setText(m_pTextLife, text);
        // Uses the level on screen and not the store's, because the changeLevel steps will count
        // it up as the bar moves.
        std::snprintf(text, sizeof text, "%s%d", "等级：", m_nShownLevel);
        nodetext::setText(m_pTextLevel, text);
        nodetext::setText(m_pTextExp, "可获取经验：0");
    }
    // The foods have been eaten, so the array is emptied before reloadData clears the slots and
    // sets the expected experience again.
    m_pFoods->removeAllObjects();
    reloadData();
    if (trainee) {
        // The preview's level text gives way to the level shown by the steps.
        char text[32];
        std::snprintf(text, sizeof text, "%s%d", "等级：", m_nShownLevel);
        nodetext::setText(m_pTextLevel, text);
    }
}

// Raises the shown level by one, never past the trainee's real level, so an extra call only
// repeats the text, particles and sound.
void QD_LayerGerUpdate::changeLevel()
{
    GerData* trainee = QD_GerManager::getInstance()->getGerDataByUID(m_nUID);
    if (trainee && m_nShownLevel < trainee->getGerLevel()) ++m_nShownLevel;
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", "等级：", m_nShownLevel);
    nodetext::setText(m_pTextLevel, text);
    if (parLevelUp) parLevelUp->resetSystem();
    generalgrowth::playSoundEntry(kLevelSound);
}

void QD_LayerGerUpdate::onChangeGer(engine::CCObject*)
{
    if (QD_NodeGerList* list = QD_NodeGerList::create(2)) pushLayer(list, true);
}

// Swaps the trainee by rebuilding the whole layout. m_nUID is set first, so it holds the new uid
// even if build fails, and the former foods are dropped with the old layout. A uid of 0 leaves the
// window unchanged.
void QD_LayerGerUpdate::readLoadGer(unsigned long long uid)
{
    if (uid == 0) return;
    m_nUID = uid;
    deallocAndReload();
    if (build()) setGerUid(uid);
}

// Hands over the food array together with the trainee's uid, so the list knows which general the
// foods are for.
void QD_LayerGerUpdate::onListClick(engine::CCObject*)
{
    if (QD_NodeUpdateGerList* list = QD_NodeUpdateGerList::create(m_pFoods, m_nUID)) pushLayer(list, true);
}

void QD_LayerGerUpdate::onCloseClick(engine::CCObject*) { generalgrowth::closeToOpener(this); }

// The full names m_pGerName and parLevelUp are tried before the numbered groups "m_pGer" and
// "par", which share their first letters. The groups fill the slot and effect arrays that
// reloadData and reloadShow walk by the same index.
bool QD_LayerGerUpdate::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "m_pGerName", node, m_pGerName) || bindMember(name, "m_pTextLevel", node, m_pTextLevel) ||
           bindMember(name, "m_pTextNextExp", node, m_pTextNextExp) ||
           bindMember(name, "m_pTextAttack", node, m_pTextAttack) || bindMember(name, "m_pTextLife", node, m_pTextLife) ||
           bindMember(name, "m_pTextExp", node, m_pTextExp) || bindMember(name, "m_pExpBar", node, m_pExpBar) ||
           bindMember(name, "m_pCard", node, m_pCard) || bindMember(name, "m_pCollect", node, m_pCollect) ||
           bindMember(name, "m_pUpdateBt", node, m_pUpdateBt) || bindMember(name, "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_pItem", node, m_pItem) || bindMember(name, "parLevelUp", node, parLevelUp) ||
           bindMember(name, "m_pParticLight", node, m_pParticLight) || bindNumbered(name, "m_pGer", node, m_pGer) ||
           bindNumbered(name, "par", node, par);
}

// Covers the plain menu items only; the two growth buttons are controls with another callback
// signature and are resolved in onResolveCCBCCControlSelector.
engine::CallFuncOSelector QD_LayerGerUpdate::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onListClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerUpdate::onListClick);
    if (std::strcmp(name, "onChangeGer") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerUpdate::onChangeGer);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerUpdate::onCloseClick);
    return nullptr;
}

// Control callbacks take an event argument besides the sender, hence the separate selector type.
// Names not known here give null.
engine::ControlSelector QD_LayerGerUpdate::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onUpdateClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerGerUpdate::onUpdateClick);
    if (std::strcmp(name, "onAutoUpdateClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerGerUpdate::onAutoUpdateClick);
    return nullptr;
}
