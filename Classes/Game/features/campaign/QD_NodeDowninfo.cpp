/*
 * Shows one encounter as a scrolling table and carries it from the fights to the claimed reward. A
 * battle button enters through onGoBattle, which records the role's values, keeps the dungeon and
 * sends the request; the reply comes back through onServerMsgRecv, scores that dungeon and asks
 * for a refresh. onResetWnd redraws the table and ends in the reward prompt, whose answer leads
 * through getReward, the claim reply and the reward popup to showNextChapter and the close.
 * m_pChapter doubles as state on that path: it is dropped when the reward is granted, and that
 * lets the closing box appear.
 */
#include "features/campaign/QD_NodeDowninfo.h"

#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/battle/QD_NetStructFight.h"
#include "model/campaign/QD_DungeonData.h"
#include "model/campaign/QD_ExpDungeonData.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/campaign/QD_NodeDungeonUnit.h"
#include "features/campaign/QD_NodeReword.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "features/campaign/detail/ExplorePanels.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/nav/JN_FunctionActivatedTip.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Request.h"
#include "sprite_nodes/CCSprite.h"

namespace {

constexpr uint16_t kChallenge = 10507;
constexpr uint16_t kDungeonChallengeReply = 10508;
constexpr uint16_t kRemovedPush = 10509;
constexpr uint16_t kPassRewardReply = 10521;
// The type a record must have: onGoBattle ignores other types, and a fight reply that finds
// another type closes the list.
constexpr uint8_t kDungeonEncounter = 1;
constexpr float kBattleWait = 20.0f;
constexpr float kRewardWait = 30.0f;
constexpr int kRewardPopupZOrder = 30;
// Longer lists are scrolled by a refresh. With 5 dungeons the old offset is just restored; with 6
// the table may move to the next fight.
constexpr int kVisibleDungeons = 5;

// The list constructed last, held without a reference, so it does not keep that list alive.
QD_NodeDowninfo* s_current = nullptr;

/// The unlock notice's call when it closes.
void promptCurrentList()
{
    if (s_current) s_current->goMessageBox(nullptr);
}

// Looks the record up anew on each call and returns it without a reference. Null means the
// encounter is no longer active.
QD_ExplorerData* activeRecord(int chapterId)
{
    return QD_ExplorerManager::getInstance()->getExplorerDataByID(static_cast<uint16_t>(chapterId));
}

// Null, or a chapter that is not an explorer record, fails the cast and counts as one that stays.
// The answer shapes both the row count in init and the row order in tableCellAtIndex, so the two
// must agree.
bool canGiveUp(QD_ChapterData* chapter)
{
    auto* record = dynamic_cast<QD_ExplorerData*>(chapter);
    return record && record->getChapterisgiveup() != 0;
}

}  // namespace

QD_NodeDowninfo* QD_NodeDowninfo::create(QD_ChapterData* chapter, uint8_t mode)
{
    auto* list = new QD_NodeDowninfo();
    // The constructor has already made this the current list. When init fails, release() runs the
    // destructor, which undoes that and the handlers registered so far.
    if (!list->init(chapter, mode)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_NodeDowninfo* QD_NodeDowninfo::getCurrent() { return s_current; }

QD_NodeDowninfo::QD_NodeDowninfo()
{
    s_current = this;
    JN_FunctionActivatedTip::setEncounterListPrompt(&promptCurrentList);
}

QD_NodeDowninfo::~QD_NodeDowninfo()
{
    // A newer list may have taken over: if B is built while A exists, destroying A must leave B's
    // pointer and prompt in place.
    if (s_current == this) {
        s_current = nullptr;
        JN_FunctionActivatedTip::setEncounterListPrompt(nullptr);
    }
    if (SocketClient::isAlive()) {
        SocketClient* socket = SocketClient::getInstance();
        // The fight reply is included because the list can be destroyed while a fight is
        // unanswered; a handler left behind would be called on a freed object.
        for (uint16_t id : {kPassRewardReply, kRemovedPush, kDungeonChallengeReply})
            socket->unregisterResponseObject(id, this);
    }
    releaseMember(text_title);
    releaseMember(chapterText);
    releaseMember(scrollsize);
    releaseMember(spriteRight);
    releaseMember(spriteLeft);
    releaseMember(m_pNext);
    releaseMember(m_pCurDungeon);
    if (m_pChapter) m_pChapter->release();
}

void QD_NodeDowninfo::setChapter(QD_ChapterData* chapter)
{
    if (chapter == m_pChapter) return;
    // Retaining first keeps the new chapter alive whatever the release below sets free. Null is
    // accepted and leaves the list without a chapter.
    if (chapter) chapter->retain();
    if (m_pChapter) m_pChapter->release();
    m_pChapter = chapter;
}

engine::CCArray* QD_NodeDowninfo::dungeons() const
{
    // The array is fetched again for each use and not retained, so rows and checks follow the
    // manager's present content. It may be null.
    return QD_ExplorerManager::getInstance()->getDungeonArrayByChapterID(static_cast<uint16_t>(m_nChapterID));
}

bool QD_NodeDowninfo::init(QD_ChapterData* chapter, uint8_t mode)
{
    m_nType = mode;
    if (!chapter || !QD_LayerWindow::init()) return false;
    // Starting from the present level keeps the first refresh from being taken for a level-up.
    m_nSnapLevel = QD_RoleData::getInstance()->getLevel();
    m_nLastChallenged = 0xFFFF;
    // A row without a dungeon is built just to read its background size. This has to come before
    // the table, which asks cellSizeForTable while laying itself out.
    if (QD_NodeDungeonUnit* measure = QD_NodeDungeonUnit::create(nullptr, kModeEncounter, false))
        m_cellSize = measure->getCellSize();
    m_nChapterID = chapter->getID();
    setChapter(chapter);
    setTouchEnabled(false);

    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_NodeDowninfo::onServerMsgRecv);
    // These two can arrive without a fight going on, so they stay registered for the list's
    // lifetime; the fight reply is registered per fight.
    socket->registerResponseObject(kPassRewardReply, handler, this);
    socket->registerResponseObject(kRemovedPush, handler, this);
    engine::CCNode* root = loadResource(kLayout);
    // loadResource fills scrollsize through onAssignCCBMemberVariable; without it the table has
    // neither a size nor a parent.
    if (!root || !scrollsize) return false;
    addChild(root, 1);

    engine::CCArray* list = dungeons();
    // Dungeons plus a reward and a give-up row; the latter is taken off below when giving up is
    // not possible. Six dungeons make 8 rows, or 7. Later refreshes keep this number until the
    // encounter is removed.
    m_nRows = static_cast<int>(list ? list->count() : 0) + 2;
    m_pTable = engine::extension::CCTableView::create(this, scrollsize->getContentSize());
    if (!m_pTable) return false;
    m_pTable->setDelegate(this);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    // The list still scrolls, but a window lying over it (the encounter
    // detail stays on the running scene above the container) keeps its
    // buttons.
    m_pTable->setSwaller(false);
    scrollsize->addChild(m_pTable, 2);
    if (chapterText) chapterText->setString(chapter->name.c_str());
    if (!canGiveUp(chapter)) --m_nRows;
    m_pTable->reloadData();
    return true;
}

engine::CCSize QD_NodeDowninfo::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_NodeDowninfo::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_nRows > 0 ? static_cast<unsigned int>(m_nRows) : 0;
}

engine::extension::CCTableViewCell* QD_NodeDowninfo::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                       unsigned int index)
{
    engine::extension::CCTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = engine::extension::CCTableViewCell::create();
    // A reused cell still carries the row of its former index.
    cell->removeAllChildrenWithCleanup(true);

    const int i = static_cast<int>(index);
    const bool giveUp = canGiveUp(m_pChapter);
    engine::CCArray* list = dungeons();
    const int count = list ? static_cast<int>(list->count()) : 0;
    QD_LayerWindow* row = nullptr;
    // With 6 dungeons and a give-up row there are 8 rows: 0 to 5 are dungeons, 6 the reward, 7 the
    // give-up row. Without it there are 7: index 5, now m_nRows - 2, is still a dungeon and 6 is
    // the reward.
    const bool dungeonRow = i < m_nRows - 2 || (i == m_nRows - 2 && !giveUp);
    if (dungeonRow) {
        // The row count dates from init while the array is read now; if the array has become
        // shorter, the surplus cells stay blank.
        if (i < count) {
            auto* dungeon = static_cast<QD_DungeonData*>(list->objectAtIndex(i));
            // Dungeons open one after another: with scores 1, 0, 0 the first two are open and the
            // third is locked.
            const bool open =
                i == 0 || static_cast<QD_DungeonData*>(list->objectAtIndex(i - 1))->getBestScore() > 0;
            // Must be set before the row is created, because the row reads it while binding its
            // layout and in its first refresh.
            dungeon->setIsCanTouch(open);
            if (QD_NodeDungeonUnit* unit = QD_NodeDungeonUnit::create(dungeon, kModeEncounter, false)) {
                if (dungeon->getBestScore() > 0) unit->setPass();
                row = unit;
            }
        }
    } else if (m_pChapter) {
        if (i == m_nRows - 2)
            row = QD_NodeReword::create(m_pChapter, 1);
        else
            row = giveUp ? QD_NodeReword::createGiveUp(m_pChapter) : QD_NodeReword::create(m_pChapter, 7);
    }
    if (row) {
        const float width = scrollsize ? scrollsize->getContentSize().width : m_cellSize.width;
        row->setPosition(engine::CCPoint(width / 2, m_cellSize.height / 2));
        row->setTag(kCellTag);
        cell->addChild(row);
    }
    return cell;
}

bool QD_NodeDowninfo::showsLiveEncounter() const
{
    return activeRecord(m_nChapterID) != nullptr && dungeons() != nullptr;
}

void QD_NodeDowninfo::takeSnapshot()
{
    // These values are from before the fight. The reply handler passes them to QD_NetStructFight,
    // by which time the role may have changed.
    QD_RoleData* role = QD_RoleData::getInstance();
    m_nSnapLevel = role->getLevel();
    m_nSnapExp = role->getEXP();
    m_nSnapEnergy = role->getEnergy();
    m_nSnapDiscovery = role->getDiscoveryTimes();
}

void QD_NodeDowninfo::onGoBattle(QD_DungeonData* dungeon)
{
    takeSnapshot();
    if (!dungeon || !m_pChapter || m_pChapter->getType() != kDungeonEncounter) return;
    if (!showsLiveEncounter()) {
        // The encounter was given up or removed under the list: nothing of
        // it can be fought any more.
        onDowninfoCloseClick(nullptr);
        return;
    }
    engine::CCArray* list = dungeons();
    // A row can outlive the array it was built from, so the dungeon must still be in the present
    // one.
    if (!list || !list->containsObject(dungeon)) return;
    // Retained before the previous one is released, since a lost dungeon may be fought again and
    // both are then the same object. The reference lasts until the reply needs it.
    dungeon->retain();
    releaseMember(m_pCurDungeon);
    m_pCurDungeon = dungeon;
    if (dungeon->getBestScore() > 0) {
        QD_Message::sharedQD_Message()->showMessage("此关卡已经通过，不能重复决斗.");
        return;
    }
    m_nScoreFlag = 1;
    QD_Message::sharedQD_Message()->showMessage("决斗关卡", kBattleWait);
    cs_explore_challenge_encounter(dungeon->getID());
}

void QD_NodeDowninfo::cs_explore_challenge_encounter(uint16_t dungeonId)
{
    // Registered before sending, so the reply finds its handler, and unregistered when it arrives.
    SocketClient::getInstance()->registerResponseObject(
        kDungeonChallengeReply, static_cast<engine::NodeDataSelector>(&QD_NodeDowninfo::onServerMsgRecv), this);
    m_nLastChallenged = dungeonId;
    playermsg::send(kChallenge, kDungeonChallengeReply, [dungeonId](SerBuffer& data) { data.WriteUINT16(dungeonId); });
}

void QD_NodeDowninfo::onServerMsgRecv(engine::CCNode*, void* response)
{
    uint16_t id = 0;
    SerBuffer* data = explorepanel::openReply(response, &id);
    if (!data) return;
    // A handler may take the list off the stack; it lives until the handler is done.
    retain();
    switch (id) {
    case kDungeonChallengeReply: sc_explore_challenge_encounter(data); break;
    case kPassRewardReply: sc_explore_encounter_pass_reward(data); break;
    case kRemovedPush: sc_explore_encounter_removed(data); break;
    default: break;
    }
    release();
}

void QD_NodeDowninfo::sc_explore_challenge_encounter(SerBuffer* data)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    SocketClient::getInstance()->unregisterResponseObject(kDungeonChallengeReply, this);
    QD_DungeonData* dungeon = m_pCurDungeon;
    if (!dungeon) return;
    QD_NetStructFight reader(m_nSnapLevel, static_cast<int64_t>(m_nSnapExp), dungeon->bossPosition.c_str(),
                             m_nSnapEnergy, m_nSnapDiscovery, m_nScoreFlag, dungeon->getDungeonLevel());
    // The reward and the state are read from the same buffer one after the other, so these two
    // calls must keep their order. A null reward leaves score and record unchanged.
    p_reward* reward = reader.sc_explore_challenge_encounter(data);
    if (!reward) return;
    const uint8_t state = reader.sc_explore_challenge_state(data);
    // A negative levelBefore marks a lost fight: -1 gives score 0, and the next dungeon stays
    // locked.
    const bool won = reward->levelBefore >= 0;
    dungeon->setBestScore(won ? 1 : 0);
    if (auto* expDungeon = dynamic_cast<QD_ExpDungeonData*>(dungeon)) expDungeon->setState(static_cast<int8_t>(state));

    QD_ExplorerData* record = activeRecord(m_nChapterID);
    // Swaps the held chapter for the present record, or for null if that is gone, in which case
    // the list closes.
    setChapter(record);
    if (!record || record->getType() != kDungeonEncounter) {
        explorepanel::leaveContainer(this);
        return;
    }
    engine::CCArray* list = dungeons();
    // Since dungeons open in order, winning the last implies the earlier ones are won. In a list
    // of 6, a win at index 5 sets the flags below and a win at index 2 clears them.
    const bool last = list && list->count() > 0 && list->lastObject() == dungeon;
    const bool perfect = won && last;
    if (perfect) m_bResultPending = true;
    record->setIsPerfectPass(perfect);
    record->setIsNicePass(perfect);
    dirty();
    // The battle scene may take over only after this frame's refresh: the
    // list refreshes again when it comes back, so the prompt and the level
    // check follow the fight.
    m_bRefreshOnReturn = true;
}

void QD_NodeDowninfo::onEnter()
{
    QD_LayerWindow::onEnter();
    if (!m_bRefreshOnReturn) return;
    // Cleared first, so one return from battle brings one extra refresh and other entries bring
    // none.
    m_bRefreshOnReturn = false;
    dirty();
}

void QD_NodeDowninfo::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    engine::CCArray* list = dungeons();
    if (m_pChapter && m_pTable) {
        const int count = list ? static_cast<int>(list->count()) : 0;
        // Ends as the index of the first dungeon not yet won, or as count when none is left;
        // scores 1, 1, 0 give 2.
        int next = 0;
        while (next < count && static_cast<QD_DungeonData*>(list->objectAtIndex(next))->getBestScore() > 0) ++next;
        // Taken before the reload and put back after it, so the list does not jump and the scroll
        // below starts from the player's position.
        const engine::CCPoint offset = m_pTable->getContentOffset();
        m_pTable->reloadData();
        m_pTable->setContentOffset(offset);
        if (count > kVisibleDungeons && scrollsize) {
            const float height = m_cellSize.height;
            if (next > 0) {
                // Offset 0 shows the bottom end and negative values lie above it. With 10 rows and
                // next = 3, y is -5 row heights: five rows are below the view, and the lowest one
                // shown is row 4, just after the next fight.
                const float y = height * static_cast<float>(next - m_nRows + 2);
                // Scrolls forward only; a player who is already further down is not pulled back.
                if (y > offset.y) m_pTable->setContentOffsetInDuration(engine::CCPoint(0, y), 0.5f);
            } else {
                // Nothing is won yet: view height minus content height is the offset that puts the
                // first row at the top.
                const float top = scrollsize->getContentSize().height - height * static_cast<float>(m_nRows);
                m_pTable->setContentOffsetInDuration(engine::CCPoint(0, top), 0.5f);
            }
        }
    }
    // Has to come before the prompt, which would otherwise be removed together with the waiting
    // message of the fight.
    QD_Message::sharedQD_Message()->removeALLMessage();
    QD_RoleData* role = QD_RoleData::getInstance();
    if (role->getLevel() != m_nSnapLevel) {
        m_nSnapLevel = role->getLevel();
        // A function unlocked by the new level shows its notice first; the
        // notice asks for the prompt when it closes.
        if (JN_FunctionManager::getInstance()->onRoleLevelUp(m_nSnapLevel)) return;
    }
    goMessageBox(nullptr);
}

void QD_NodeDowninfo::goMessageBox(engine::CCObject*)
{
    QD_ExplorerData* record = activeRecord(m_nChapterID);
    if (!record || !record->getIsPerfectPass()) return;
    // The second button also leads to showNextChapter, which does nothing while the chapter is
    // held, so the prompt just closes and a later refresh can offer the reward again.
    QD_Message::sharedQD_Message()->showMessage(
        "完美通关", "恭喜训练师！本冒险的所有关卡均以完美告破，您可以领取本冒险的完美通关的奖励了。", "领取", "稍后", this,
        static_cast<engine::CallFuncOSelector>(&QD_NodeDowninfo::getReward),
        static_cast<engine::CallFuncOSelector>(&QD_NodeDowninfo::showNextChapter));
}

void QD_NodeDowninfo::getReward(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("", kRewardWait);
    QD_ExplorerManager::getInstance()->cs_explore_encounter_pass_reward(static_cast<uint16_t>(m_nChapterID));
}

void QD_NodeDowninfo::sc_explore_encounter_pass_reward(SerBuffer* data)
{
    uint8_t result = 0;
    if (!data->ReadUINT8(&result) || result != 1) return;
    QD_ExplorerData* templete =
        QD_ExplorerManager::getInstance()->getExplorerInAllDataByID(static_cast<uint16_t>(m_nChapterID));
    if (!templete) return;
    auto* values = engine::CCArray::create();
    const struct {
        uint16_t item;
        long long amount;
    } rewards[] = {{20007, templete->getCoin()}, {20008, templete->getGoldBonus()}, {20006, templete->getReputation()}};
    for (const auto& reward : rewards) {
        // Amounts of zero get no entry: coin 500, gold 0 and reputation 20 make two entries.
        if (reward.amount <= 0) continue;
        auto* value = new RewardTempleteValue();
        value->autorelease();
        value->setType(1);
        value->setValueID(reward.item);
        value->setNumber(static_cast<uint32_t>(reward.amount));
        values->addObject(value);
    }
    // Set before the popup opens: a removal push that comes later sees it and leaves the list
    // standing, so the popup's callback still has its target.
    templete->setPerfectRewarded(true);
    setChapter(nullptr);
    if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values)) {
        popup->setCallBack(this, static_cast<engine::CallFuncOSelector>(&QD_NodeDowninfo::showNextChapter));
        pushLayer(popup, false);
        reorderChild(popup, kRewardPopupZOrder);
    }
}

void QD_NodeDowninfo::showNextChapter(engine::CCObject*)
{
    if (m_pChapter) return;
    char text[256];
    // The name is taken from the label because the chapter has already been released at this
    // point.
    std::snprintf(text, sizeof text, "训练师你已经成功通关了\"%s\".", chapterText ? chapterText->getString() : "");
    QD_Message::sharedQD_Message()->showMessage("战报", text, "确定", this,
                                                static_cast<engine::CallFuncOSelector>(&QD_NodeDowninfo::onDowninfoCloseClick));
}

void QD_NodeDowninfo::sc_explore_encounter_removed(SerBuffer* data)
{
    uint16_t chapter = 0;
    if (!data->ReadUINT16(&chapter) || chapter != static_cast<uint16_t>(m_nChapterID)) return;
    // With zero rows the reload empties the table without asking for dungeons that may be gone.
    m_nRows = 0;
    if (m_pTable) m_pTable->reloadData();
    QD_ExplorerData* templete = QD_ExplorerManager::getInstance()->getExplorerInAllDataByID(chapter);
    if (!explorepanel::nearestAncestor<QD_LayerMainCampaign>(this) || !templete) return;
    if (templete->getCloseTime() >= 1 && !templete->getPerfectRewarded()) explorepanel::leaveContainer(this);
}

void QD_NodeDowninfo::onDowninfoCloseClick(engine::CCObject*)
{
    // Without a parent the list is already off the stack, so a second close does nothing.
    if (getParent()) explorepanel::leaveContainer(this);
}

void QD_NodeDowninfo::onDowninfoCloseControl(engine::CCObject* sender, unsigned int) { onDowninfoCloseClick(sender); }

void QD_NodeDowninfo::onDowninfoNext(engine::CCObject*, unsigned int) {}

bool QD_NodeDowninfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "text_title", node, text_title) || bindMember(name, "chapterText", node, chapterText)
           || bindMember(name, "spriteRight", node, spriteRight) || bindMember(name, "spriteLeft", node, spriteLeft)
           || bindMember(name, "scrollsize", node, scrollsize) || bindMember(name, "m_pNext", node, m_pNext);
}

engine::CallFuncOSelector QD_NodeDowninfo::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target == this && name && std::strcmp(name, "downinfoClose") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeDowninfo::onDowninfoCloseClick);
    return nullptr;
}

engine::ControlSelector QD_NodeDowninfo::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The close button may be a menu item or a control in the layout; both resolve under this name
    // and end in onDowninfoCloseClick.
    if (std::strcmp(name, "downinfoClose") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeDowninfo::onDowninfoCloseControl);
    if (std::strcmp(name, "downinfoNext") == 0)
        return static_cast<engine::ControlSelector>(&QD_NodeDowninfo::onDowninfoNext);
    return nullptr;
}
