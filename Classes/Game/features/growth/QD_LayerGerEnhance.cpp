/*
 * Rank-up window: one owned general, the trainee, consumes another, the food, and the window
 * previews the names, levels, attack, life and coin cost before and after. Nearly everything hangs
 * on m_nUID and m_nFood: the setters change them and call dirty(), and onResetWnd turns them into
 * the display while also settling the food and m_nCost. A commit therefore relies on the last
 * refresh, checks what it left behind, and sends the request. Reply 10425 clears the food, asks
 * for a refresh and plays the success timeline. The special ranks 9 and 19 lead to another screen
 * instead.
 */
#include "features/growth/QD_LayerGerEnhance.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "model/growth/GeneralGrowthRules.h"
#include "features/growth/GrowthTimeline.h"
#include "features/growth/GrowthWindows.h"
#include "features/growth/JN_LayerGerRestore.h"
#include "features/growth/QD_LayerGerEnhanceSpecial.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "ui/frame/JN_FunctionMainWnd.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "features/growth/QD_NodeGerList.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "features/player/QD_LayerRoleInfoHeader.h"

namespace {

// Used to register, to unregister and to check the reply, so the three places cannot drift apart.
constexpr uint16_t kEnhanceRankUpReply = 10425;
const engine::ccColor3B kEnhanceWhite{255, 255, 255};
const engine::ccColor3B kEnhanceRed{255, 0, 0};

// The format must consume exactly one int. The longest prefix here is three full-width characters,
// 9 bytes in UTF-8; with up to 11 characters for an int and the terminator that makes 21 bytes,
// well inside the 64. A label the layout did not bind is skipped.
void setEnhanceNumber(engine::CCLabelTTF* label, const char* format, int value)
{
    if (!label) return;
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

// Called before a new card or icon is added, so that repeated refreshes do not stack children in
// the same holder. A null holder is accepted.
void empty(engine::CCNode* holder)
{
    if (holder) holder->removeAllChildrenWithCleanup(true);
}

}  // namespace

// Two-phase construction. When init fails, the release drops the one reference from new, and the
// destructor then undoes the constructor's registration. On success the caller gets an
// autoreleased window and must retain it or add it to a parent to keep it.
QD_LayerGerEnhance* QD_LayerGerEnhance::create(GerEnhanceEntr entry, unsigned long long uid)
{
    auto* window = new QD_LayerGerEnhance();
    if (!window->init(entry, uid)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Registration happens before the layout is read, so the destructor has to unregister even for a
// window whose init failed.
QD_LayerGerEnhance::QD_LayerGerEnhance()
{
    SocketClient::getInstance()->registerResponseObject(
        kEnhanceRankUpReply, static_cast<engine::NodeDataSelector>(&QD_LayerGerEnhance::onServerMsgRecv), this);
}

QD_LayerGerEnhance::~QD_LayerGerEnhance()
{
    // Asking isAlive first keeps a late destruction from reaching for a socket client that has
    // already gone.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kEnhanceRankUpReply, this);
    // The timeline manager is handed to forgetTimeline while this window still holds its
    // reference; releasing first could leave a dangling pointer in that call.
    generalgrowth::forgetTimeline(m_pTimelines);
    if (m_pTimelines) m_pTimelines->release();
    // These releases mirror the names bound in onAssignCCBMemberVariable, stars included. A member
    // added there needs its release here too.
    for (auto*& star : m_pStars) releaseMember(star);
    releaseMember(m_pCard);
    releaseMember(m_pExpBar);
    releaseMember(m_pGerName1);
    releaseMember(m_pGerName2);
    releaseMember(m_pTextLevel1);
    releaseMember(m_pTextAttack1);
    releaseMember(m_pTextLife1);
    releaseMember(m_pTextLevel2);
    releaseMember(m_pTextAttack2);
    releaseMember(m_pTextLife2);
    releaseMember(m_pCostIcon);
    releaseMember(m_pTextCostName);
    releaseMember(m_pTextCostCoin);
    releaseMember(m_pButtonCommit);
    releaseMember(m_pButtonChange);
    releaseMember(nodeCover);
    releaseMember(m_pNodeRank);
    releaseMember(m_pNodeRankMaxTip);
    releaseMember(m_pNodeGod);
    releaseMember(m_pNodeSaint);
    releaseMember(node_costger);
    releaseMember(node_coin);
    releaseMember(m_pNodeRestore);
}

bool QD_LayerGerEnhance::init(GerEnhanceEntr entry, unsigned long long uid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nEntry = entry;
    m_nUID = uid;
    // Passing this as owner lets the reader bind nodes and resolve handlers through the three CCB
    // callbacks at the end of this class, so the members used below are filled during this call.
    // It also hands back the timeline manager that the destructor releases.
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    m_pLayoutRoot = root;
    // The window hides the main scene's header and carries its own in the
    // band its layout leaves for it, as the general list does.
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);
    // The layout positions have to be recorded after the nodes are bound and before the first
    // onResetWnd, because showStars puts the stars back to these values before centring them.
    for (int k = 0; k < kStars; ++k)
        if (m_pStars[k]) m_starPositions[k] = m_pStars[k]->getPosition();
    onResetWnd();
    return true;
}

void QD_LayerGerEnhance::onEnter()
{
    QD_LayerWindow::onEnter();
    JN_RoleSoundSystem::getInstance()->playRoleSound(kRankUpVoice);
    JN_FunctionMainWnd::setRoleInfoPanelVisable(false);
}

// Changing the trainee also sets the food to 0, which makes the next refresh pick one
// automatically for the new general. Passing the current uid changes nothing, so a food chosen by
// hand survives.
void QD_LayerGerEnhance::resetGerID(unsigned long long uid)
{
    if (uid == m_nUID) return;
    m_nUID = uid;
    m_nFood = 0;
    dirty();
}

// Sets the food by hand. The trainee's own uid is ignored, since a general cannot be consumed by
// itself. Passing 0 returns to the automatic choice.
void QD_LayerGerEnhance::resetCostGerID(unsigned long long uid)
{
    if (uid == m_nUID) return;
    m_nFood = uid;
    dirty();
}

// The second argument is unused; the choice depends on the trainee's uid alone and follows the
// same rule as the automatic pick in onResetWnd.
GerData* QD_LayerGerEnhance::getCoseGer(unsigned long long traineeUid, unsigned short)
{
    return generalgrowth::autoRankUpFood(traineeUid);
}

// Shows the first `star` sprites, so 3 leaves indexes 0, 1 and 2 visible. Each sprite first
// returns to its layout position, so that centring for a new count does not build on the shift
// from the previous one. Centring is skipped unless all the sprites are bound, because the helper
// receives the whole array.
void QD_LayerGerEnhance::showStars(int star)
{
    engine::CCNode* stars[kStars];
    bool all = true;
    for (int k = 0; k < kStars; ++k) {
        stars[k] = m_pStars[k];
        all = all && stars[k];
        if (!m_pStars[k]) continue;
        m_pStars[k]->setPosition(m_starPositions[k]);
        m_pStars[k]->setVisible(k < star);
    }
    if (all) NSGameHelper::centerStars(stars, kStars, star);
}

// Rebuilds the display from m_nUID and m_nFood, and writes state as well. m_nFood has three
// meanings: 0 asks for an automatic pick, kNoFood records that none is available, and anything
// else is the uid of the chosen food. Outside the special ranks it leaves here as a uid or
// kNoFood. kNoFood stops later refreshes from searching again until resetGerID, resetCostGerID or
// a successful reply changes it.
void QD_LayerGerEnhance::onResetWnd()
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    // Blank state with no trainee. The ordinary cost area stays visible but emptied, the
    // special-rank prompts are hidden and both buttons are disabled.
    if (m_nUID == 0) {
        for (engine::CCLabelTTF* name : {m_pGerName1, m_pGerName2}) {
            nodetext::setText(name, "");
            nodetext::show(name, false);
        }
        for (engine::CCSprite* star : m_pStars) nodetext::show(star, false);
        nodetext::show(m_pExpBar, false);
        for (engine::CCLabelTTF* label : {m_pTextLevel1, m_pTextAttack1, m_pTextLife1, m_pTextLevel2, m_pTextAttack2,
                                          m_pTextLife2, m_pTextCostName, m_pTextCostCoin})
            nodetext::setText(label, "");
        empty(m_pCostIcon);
        nodetext::show(m_pCostIcon, false);
        if (m_pButtonCommit) m_pButtonCommit->setEnabled(false);
        if (m_pButtonChange) m_pButtonChange->setEnabled(false);
        nodetext::show(nodeCover, false);
        nodetext::show(m_pNodeRank, true);
        nodetext::show(node_costger, true);
        nodetext::show(node_coin, true);
        nodetext::show(m_pNodeRankMaxTip, false);
        nodetext::show(m_pNodeGod, false);
        nodetext::show(m_pNodeSaint, false);
        return;
    }
    // The general may have left the player's collection since it was chosen. Clearing the uid
    // before asking for another refresh sends that refresh into the blank branch above, so it does
    // not repeat this lookup.
    GerData* trainee = gers->getGerDataByUID(m_nUID);
    if (!trainee) {
        m_nUID = 0;
        dirty();
        return;
    }
    GerTemplete* templete = gers->getGerTempleteByID(trainee->getGerTypeID());
    // Without a template the star, attack and life bases fall back to 0, and the rest of the
    // window is still drawn.
    const int star = templete ? templete->getGerStar() : 0;
    const int rank = trainee->getGerQuallity();
    const int level = trainee->getGerLevel();
    const unsigned short type = trainee->getGerTypeID();
    const int attack = templete ? static_cast<int>(templete->getGerAttack()) : 0;
    const int hp = templete ? static_cast<int>(templete->getGerHpMax()) : 0;

    // The blank state disables these buttons, so the filled state has to enable them again.
    if (m_pButtonCommit) m_pButtonCommit->setEnabled(true);
    if (m_pButtonChange) m_pButtonChange->setEnabled(true);
    nodetext::show(m_pExpBar, true);
    showStars(star);

    // At these ranks the window offers no ordinary rank-up. Rank 9, for example, shows m_pNodeGod
    // and hides the food, the coin cost and the commit button; rank 10 brings them back, provided
    // it is below kMaxRank.
    const bool special = rank == 9 || rank == 19 || rank >= generalgrowth::kMaxRank;
    nodetext::show(m_pNodeGod, rank == 9);
    nodetext::show(m_pNodeSaint, rank == 19);
    nodetext::show(m_pNodeRankMaxTip, rank >= generalgrowth::kMaxRank);
    nodetext::show(node_costger, !special);
    nodetext::show(node_coin, !special);
    nodetext::show(m_pButtonCommit, !special);
    nodetext::show(m_pNodeRank, true);

    empty(m_pCard);
    if (m_pCard)
        if (QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<long long>(m_nUID))) m_pCard->addChild(card);
    nodetext::show(m_pCard, true);

    // Settles the food for this refresh. At a special rank any choice is dropped, 0 triggers the
    // automatic search, and a stored uid is looked up again because that general may be gone. With
    // kNoFood no branch applies and food stays null.
    GerData* food = nullptr;
    if (special)
        m_nFood = 0;
    else if (m_nFood == 0)
        food = generalgrowth::autoRankUpFood(m_nUID);
    else if (m_nFood != kNoFood)
        food = gers->getGerDataByUID(m_nFood);
    // Last guard against the trainee serving as its own food, whichever way the food was found.
    if (food && food->getGerID() == m_nUID) food = nullptr;

    for (engine::CCLabelTTF* name : {m_pGerName1, m_pGerName2})
        if (name) NSGameHelper::setQualityColor(name, star);

    if (food) {
        const int foodRank = food->getGerQuallity();
        // The resulting rank depends on the ranks of both generals. It feeds the second name, the
        // second attack and life values and the cost, so they all describe the same outcome.
        const int newRank = generalgrowth::rankAfter(rank, foodRank);
        nodetext::setText(m_pGerName1, gers->getGerRealName(type, static_cast<unsigned short>(rank)));
        nodetext::setText(m_pGerName2, gers->getGerRealName(type, static_cast<unsigned short>(newRank)));
        nodetext::show(m_pGerName1, true);
        nodetext::show(m_pGerName2, true);
        nodetext::show(nodeCover, false);
        // Storing the automatic pick makes the commit send the very general shown here, and keeps
        // later refreshes from switching to another one.
        m_nFood = food->getGerID();
        empty(m_pCostIcon);
        if (m_pCostIcon)
            if (QD_NodeGer* icon = QD_NodeGer::create(static_cast<unsigned long long>(food->getGerID())))
                m_pCostIcon->addChild(icon);
        nodetext::show(m_pCostIcon, true);
        if (m_pTextCostName) {
            m_pTextCostName->setColor(kEnhanceWhite);
            m_pTextCostName->setString(
                gers->getGerRealName(food->getGerTypeID(), static_cast<unsigned short>(foodRank)).c_str());
        }
        nodetext::show(m_pTextCostName, true);
        // The preview adds the food's experience to the trainee's and derives the level from the
        // sum, so a well-trained food can raise the level as well as the rank.
        const int newLevel = gers->calLevelByExp(trainee->getGerExp() + food->getGerExp());
        setEnhanceNumber(m_pTextLevel1, "等级:%d", level);
        setEnhanceNumber(m_pTextLevel2, "等级:%d", newLevel);
        setEnhanceNumber(m_pTextAttack1, "攻击:%d", QD_GerManager::calGerAttack(attack, level, rank));
        setEnhanceNumber(m_pTextAttack2, "攻击:%d", QD_GerManager::calGerAttack(attack, newLevel, newRank));
        setEnhanceNumber(m_pTextLife1, "生命:%d", QD_GerManager::calGerHP(hp, level, rank));
        setEnhanceNumber(m_pTextLife2, "生命:%d", QD_GerManager::calGerHP(hp, newLevel, newRank));
        m_nCost = generalgrowth::rankUpCost(star, rank, food->getTemplateStar(), foodRank, newRank);
    } else {
        // A food rank of -1 stands for no food, here and in the cost call below. The level does
        // not change in this branch, so the second attack and life values differ through the rank
        // alone.
        const int newRank = generalgrowth::rankAfter(rank, -1);
        nodetext::setText(m_pGerName1, gers->getGerRealName(type, static_cast<unsigned short>(rank)));
        nodetext::setText(m_pGerName2, gers->getGerRealName(type, static_cast<unsigned short>(newRank)));
        nodetext::show(m_pGerName1, true);
        nodetext::show(m_pGerName2, true);
        nodetext::show(nodeCover, true);
        // A special rank keeps 0 instead, so once the general has moved past that rank the next
        // refresh searches for food again.
        if (!special) m_nFood = kNoFood;
        empty(m_pCostIcon);
        if (m_pCostIcon)
            if (QD_NodeGer* icon = QD_NodeGer::create(type, 0, 0)) m_pCostIcon->addChild(icon);
        nodetext::show(m_pCostIcon, true);
        // With no food, the slot shows the trainee's own type at rank 0 as a placeholder, with its
        // name in red.
        if (m_pTextCostName) {
            m_pTextCostName->setColor(kEnhanceRed);
            m_pTextCostName->setString(gers->getGerRealName(type, 0).c_str());
        }
        nodetext::show(m_pTextCostName, true);
        setEnhanceNumber(m_pTextLevel1, "等级：%d", level);
        setEnhanceNumber(m_pTextLevel2, "等级：%d", level);
        setEnhanceNumber(m_pTextAttack1, "攻击：%d", QD_GerManager::calGerAttack(attack, level, rank));
        setEnhanceNumber(m_pTextAttack2, "攻击：%d", QD_GerManager::calGerAttack(attack, level, newRank));
        setEnhanceNumber(m_pTextLife1, "生命：%d", QD_GerManager::calGerHP(hp, level, rank));
        setEnhanceNumber(m_pTextLife2, "生命：%d", QD_GerManager::calGerHP(hp, level, newRank));
        m_nCost = generalgrowth::rankUpCost(star, rank, 0, -1, newRank);
    }
    if (m_pTextCostCoin) {
        NSGameHelper::LabelFormatNumber(m_pTextCostCoin, m_nCost, true, "金币：");
        // Red means the coins fall short. The test is the same strict comparison as in
        // onCommitClicked: 500 coins against a cost of 500 shows white and passes.
        m_pTextCostCoin->setColor(QD_RoleData::getInstance()->getCoin() < m_nCost ? kEnhanceRed : kEnhanceWhite);
        m_pTextCostCoin->setVisible(true);
    }
}

// Checks run from the most basic obstacle to the least: maximum rank, missing food, too few coins.
// Each one shows its own message and stops. The cost compared is m_nCost, the value the last
// refresh put on screen.
void QD_LayerGerEnhance::onCommitClicked(engine::CCObject*, unsigned int)
{
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerData* trainee = gers->getGerDataByUID(m_nUID);
    if (trainee && trainee->getGerQuallity() >= generalgrowth::kMaxRank) {
        QD_Message::sharedQD_Message()->showMessage("已经达到最大品阶.");
        return;
    }
    GerData* food = m_nFood != kNoFood ? gers->getGerDataByUID(m_nFood) : nullptr;
    if (!trainee || !food) {
        QD_Message::sharedQD_Message()->showMessage("进化需要吞噬一张相同星级的精灵卡。");
        return;
    }
    if (QD_RoleData::getInstance()->getCoin() < m_nCost) {
        QD_Message::sharedQD_Message()->showMessage("进化需要消耗的金币不足。");
        return;
    }
    // A rank 0, level 1 food goes straight through. Anything more developed needs a confirmation
    // first, so a rank 0 food at level 5 asks as well as a rank 1 food at level 1.
    if (food->getGerQuallity() == 0 && food->getGerLevel() < 2) {
        onCommit(nullptr);
        return;
    }
    QD_Message::sharedQD_Message()->showMessage("消耗提示", "训练师,消耗的材料品阶大于0级,您是否需要继续?", "继续", "取消",
                                                this, static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhance::onCommit),
                                                nullptr);
}

// Reached in two ways: directly from onCommitClicked for a plain food, or as the confirmation
// box's callback. The sender is unused, which is why the direct call can pass null.
void QD_LayerGerEnhance::onCommit(engine::CCObject*)
{
    // The box's answer may come after the food went: send only what is still owned.
    QD_GerManager* gers = QD_GerManager::getInstance();
    // kNoFood is tested before the lookup, so the marker is not treated as a real uid.
    if (!gers->getGerDataByUID(m_nUID) || m_nFood == kNoFood || !gers->getGerDataByUID(m_nFood)) return;
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    gers->cs_ger_up_rank(m_nUID, m_nFood);
}

// Acts on a 10425 reply whose result byte is 1. A null response, another message id, an unreadable
// byte or a different result returns early and leaves the chosen food as it was.
void QD_LayerGerEnhance::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || playermsg::openReply(reply->getData()) != kEnhanceRankUpReply) return;
    uint8_t result = 0;
    playermsg::WireReader reader(reply->getData());
    if (!reader.u8(result) || result != 1) return;
    // The uid just used is dropped before the refresh, which then makes a fresh automatic pick for
    // the trainee's new state.
    m_nFood = 0;
    dirty();
    // A negative sequence id means the layout has no timeline of that name; the animation is then
    // skipped and the sound still plays.
    if (m_pTimelines && m_pTimelines->getSequenceId(kTimeline) >= 0) m_pTimelines->runAnimationsForSequenceNamed(kTimeline);
    generalgrowth::playSoundEntry(kRankUpSound);
}

// The automatic search serves as a test here: if it finds nothing, a message appears instead of
// the list. Its result is not stored, so opening the list leaves the current food unchanged.
void QD_LayerGerEnhance::onChangeCostClicked(engine::CCObject*, unsigned int)
{
    GerData* trainee = QD_GerManager::getInstance()->getGerDataByUID(m_nUID);
    if (!trainee) return;
    if (!generalgrowth::autoRankUpFood(m_nUID)) {
        QD_Message::sharedQD_Message()->showMessage("没有升级材料");
        return;
    }
    if (QD_NodeGerList* list = QD_NodeGerList::create(4, trainee->getGerTypeID(), m_nUID)) pushLayer(list, true);
}

void QD_LayerGerEnhance::onChangeGerClicked(engine::CCObject*)
{
    if (QD_NodeGerList* list = QD_NodeGerList::create(3)) pushLayer(list, true);
}

// Shared by the prompts for ranks 9 and 19. This window is replaced rather than covered, unlike in
// the list and restore handlers, which push on top of it. If the screen cannot be created, this
// window stays.
void QD_LayerGerEnhance::showSpecial()
{
    if (QD_LayerGerEnhanceSpecial* screen = QD_LayerGerEnhanceSpecial::create(m_nUID)) replaceLayer(screen, false);
}

void QD_LayerGerEnhance::onGodClicked(engine::CCObject*, unsigned int) { showSpecial(); }

void QD_LayerGerEnhance::onSaintClicked(engine::CCObject*, unsigned int) { showSpecial(); }

void QD_LayerGerEnhance::onGerRestoreClicked(engine::CCObject*, unsigned int)
{
    // Create returns null when the restore layout cannot be read, and this window then stays as it
    // is. Otherwise the restore window is pushed first and then passed on as the overlay for which
    // the layout root is hidden. The header is a sibling of that root, not a child, so this call
    // does not cover it.
    if (JN_LayerGerRestore* restore = JN_LayerGerRestore::create(m_nUID)) {
        pushLayer(restore, false);
        hideWhileOverlaid(m_pLayoutRoot, restore);
    }
}

void QD_LayerGerEnhance::onCloseClick(engine::CCObject*) { generalgrowth::closeToOpener(this); }

// Looks a label up by its member name. The result is null both for an unknown name and for a label
// the layout did not bind. The name itself must not be null, since it goes straight to strcmp.
engine::CCLabelTTF* QD_LayerGerEnhance::getLabel(const char* member) const
{
    const std::pair<const char*, engine::CCLabelTTF*> labels[] = {
        {"m_pGerName1", m_pGerName1},       {"m_pGerName2", m_pGerName2},       {"m_pTextLevel1", m_pTextLevel1},
        {"m_pTextAttack1", m_pTextAttack1}, {"m_pTextLife1", m_pTextLife1},     {"m_pTextLevel2", m_pTextLevel2},
        {"m_pTextAttack2", m_pTextAttack2}, {"m_pTextLife2", m_pTextLife2},     {"m_pTextCostName", m_pTextCostName},
        {"m_pTextCostCoin", m_pTextCostCoin},
    };
    for (const auto& entry : labels)
        if (std::strcmp(entry.first, member) == 0) return entry.second;
    return nullptr;
}

// Same lookup for plain nodes, with the same two null cases. Stars, labels and buttons are not in
// this table.
engine::CCNode* QD_LayerGerEnhance::getNode(const char* member) const
{
    const std::pair<const char*, engine::CCNode*> nodes[] = {
        {"m_pCard", m_pCard},         {"m_pExpBar", m_pExpBar},         {"m_pCostIcon", m_pCostIcon},
        {"nodeCover", nodeCover},     {"m_pNodeRank", m_pNodeRank},     {"m_pNodeRankMaxTip", m_pNodeRankMaxTip},
        {"m_pNodeGod", m_pNodeGod},   {"m_pNodeSaint", m_pNodeSaint},   {"node_costger", node_costger},
        {"node_coin", node_coin},     {"m_pNodeRestore", m_pNodeRestore},
    };
    for (const auto& entry : nodes)
        if (std::strcmp(entry.first, member) == 0) return entry.second;
    return nullptr;
}

// Called back while the layout is being read. The chain stops at the first binding that accepts
// the name, and the result tells the reader whether the name was taken. Names meant for another
// target are refused. The strings must match those in the layout, so renaming a member here means
// changing the layout too.
bool QD_LayerGerEnhance::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || !name) return false;
    return bindNumbered(name, "m_pStar", node, m_pStars) || bindMember(name, "m_pCard", node, m_pCard) ||
           bindMember(name, "m_pExpBar", node, m_pExpBar) || bindMember(name, "m_pGerName1", node, m_pGerName1) ||
           bindMember(name, "m_pGerName2", node, m_pGerName2) ||
           bindMember(name, "m_pTextLevel1", node, m_pTextLevel1) ||
           bindMember(name, "m_pTextAttack1", node, m_pTextAttack1) ||
           bindMember(name, "m_pTextLife1", node, m_pTextLife1) ||
           bindMember(name, "m_pTextLevel2", node, m_pTextLevel2) ||
           bindMember(name, "m_pTextAttack2", node, m_pTextAttack2) ||
           bindMember(name, "m_pTextLife2", node, m_pTextLife2) || bindMember(name, "m_pCostIcon", node, m_pCostIcon) ||
           bindMember(name, "m_pTextCostName", node, m_pTextCostName) ||
           bindMember(name, "m_pTextCostCoin", node, m_pTextCostCoin) ||
           bindMember(name, "m_pButtonCommit", node, m_pButtonCommit) ||
           bindMember(name, "m_pButtonChange", node, m_pButtonChange) || bindMember(name, "nodeCover", node, nodeCover) ||
           bindMember(name, "m_pNodeRank", node, m_pNodeRank) ||
           bindMember(name, "m_pNodeRankMaxTip", node, m_pNodeRankMaxTip) ||
           bindMember(name, "m_pNodeGod", node, m_pNodeGod) || bindMember(name, "m_pNodeSaint", node, m_pNodeSaint) ||
           bindMember(name, "node_costger", node, node_costger) || bindMember(name, "node_coin", node, node_coin) ||
           bindMember(name, "m_pNodeRestore", node, m_pNodeRestore);
}

// Menu items call back with the sender alone, while control buttons also pass an event, so the two
// kinds of handler are resolved separately. A name not listed here yields null.
engine::CallFuncOSelector QD_LayerGerEnhance::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onChangeGerClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhance::onChangeGerClicked);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerEnhance::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerGerEnhance::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::ControlSelector selector;
    };
    // Handlers for control buttons. A new button in the layout needs an entry here under the exact
    // name the layout uses, otherwise the lookup ends in null.
    static const Entry entries[] = {
        {"onChangeCostClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhance::onChangeCostClicked)},
        {"onCommitClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhance::onCommitClicked)},
        {"onGodClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhance::onGodClicked)},
        {"onSaintClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhance::onSaintClicked)},
        {"onGerRestoreClicked", static_cast<engine::ControlSelector>(&QD_LayerGerEnhance::onGerRestoreClicked)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}
