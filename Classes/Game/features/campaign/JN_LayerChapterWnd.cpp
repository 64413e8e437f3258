/*
 * Lists the dungeons of one chapter and carries out battles, sweeps and the claim of the reward
 * for a perfect chapter. A battle or sweep first notes the chosen dungeon and the role's values,
 * then sends a request; onMsgDeliver hands the reply to the matching sc_ method, which updates
 * both the row data and the campaign's records. Prompts that follow a battle or a claim go through
 * a shared queue, and showNextPrompt takes them out one at a time. setDataSource has to come
 * before init, and the interface it stores is the source of chapter, progress and records for
 * everything else.
 */
#include "features/campaign/JN_LayerChapterWnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/battle/QD_NetStructFight.h"
#include "features/campaign/JN_AbsolvedConfigure.h"
#include "features/campaign/JN_AbsolvedInterface.h"
#include "model/campaign/JN_BattleInfo.h"
#include "model/campaign/JN_ChapterData.h"
#include "features/campaign/JN_ChapterInterface.h"
#include "model/campaign/JN_ChapterPage.h"
#include "model/campaign/JN_ChapterProgress.h"
#include "model/campaign/JN_DungeonInfo.h"
#include "features/campaign/JN_LayerAbsolvedPage.h"
#include "features/campaign/JN_LayerStoryPlayer.h"
#include "features/campaign/JN_NodeChapterReward.h"
#include "model/campaign/JN_RewardData.h"
#include "model/campaign/JN_SynopsisConfig.h"
#include "model/campaign/QD_DungeonData.h"
#include "features/campaign/QD_LayerSweep.h"
#include "features/campaign/QD_NodeDungeonUnit.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "cocoa/CCString.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/frame/JN_CcbAutoMemberWnd.h"
#include "ui/frame/JN_GlobelModalDlgMsgQueue.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "ui/nav/JN_FunctionManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCUserDefault.h"

namespace {

constexpr int kFunctionType = 303;
// The battle reply is listened for during the window's whole life; the perfect and sweep replies
// are registered with their request and dropped by their handlers.
constexpr uint16_t kBattleReply = 10207;
constexpr uint16_t kPerfectRequest = 10208;
constexpr uint16_t kPerfectReply = 10209;
constexpr uint16_t kSweepRequest = 10214;
constexpr uint16_t kSweepReply = 10215;
// The same key is written by the campaign page, so both windows measure level-ups against one
// stored level.
constexpr const char* kPreLevelKey = "PreLevel";
/// Reward value kinds of the reward pop-ups.
constexpr uint8_t kRewardItem = 1;
constexpr uint8_t kRewardGeneral = 2;

// Null when the function manager does not exist or has no campaign function; callers test the
// result before using it.
JN_AbsolvedInterface* chapterWndCampaign()
{
    if (!JN_FunctionManager::hasInstance()) return nullptr;
    return JN_FunctionManager::getInstance()->queryFunctionByType<JN_AbsolvedInterface>(kFunctionType);
}

// An absent attribute and a text that does not start with a number both give 0.
int toInt(engine::CCString* text) { return text ? std::atoi(text->getCString()) : 0; }

void writePreLevel(int level) { engine::CCUserDefault::sharedUserDefault()->setIntegerForKey(kPreLevelKey, level); }

/// Calls the chapter window's next-prompt step from a pop-up that does not
/// keep its callback target alive: the relay rides on the pop-up as a child,
/// so it lives exactly as long as the pop-up that calls it.
class PromptRelay : public engine::CCNode {
public:
    static PromptRelay* create()
    {
        auto* relay = new PromptRelay();
        relay->init();
        // Autoreleased, so the caller has to add it to its pop-up at once; from then on the pop-up
        // holds it.
        relay->autorelease();
        return relay;
    }
    // Reaches the prompt queue through a static method, so it still works when the chapter window
    // that queued the pop-up has been destroyed.
    void next(engine::CCObject*) { JN_LayerChapterWnd::showNextPrompt(); }
};

/// A zero-filled list element, freed by the fight records' release functions.
template <typename T>
T* listNode()
{
    // The zero fill leaves `next` null, so a list is properly ended after each append. Running out
    // of memory aborts, which is why callers do not test the result.
    void* block = std::calloc(1, sizeof(T));
    if (!block) std::abort();
    return static_cast<T*>(block);
}

/// Frees the record's lists and zeroes it, keeping the record.
void clearRewardLists(p_reward* reward)
{
    // freeRewardRecords takes a whole block, whereas `reward` may be one element inside a larger
    // one. Its contents are therefore moved to a block of a single record, which is freed together
    // with the lists; zeroing the original afterwards keeps it from pointing at freed rows.
    p_reward* holder = allocRewardRecords(1);
    *holder = *reward;
    freeRewardRecords(holder, 1);
    *reward = p_reward{};
}

/// The dungeon list. The window's touch shield claims touches at its own
/// priority ahead of the engine's default one; the list registers at the
/// shield's priority after it, so it comes first and keeps scrolling.
class ShieldedTable : public engine::extension::CCTableView {
public:
    static ShieldedTable* create(engine::extension::CCTableViewDataSource* source, engine::CCSize size)
    {
        auto* table = new ShieldedTable();
        if (!table->initWithViewSize(size, nullptr)) {
            table->release();
            return nullptr;
        }
        table->autorelease();
        // The source has to be set before _updateContentSize, which asks it for the number and
        // size of the cells.
        table->setDataSource(source);
        table->_updateContentSize();
        return table;
    }
    void registerWithTouchDispatcher() override
    {
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(
            this, JN_LayerShielding::kTouchPriority, getSwaller());
    }
};

/// The tutorial's question whether a window is the chapter window.
bool isChapterWindow(QD_LayerWindow* window) { return dynamic_cast<JN_LayerChapterWnd*>(window) != nullptr; }

}  // namespace

JN_LayerChapterWnd::JN_LayerChapterWnd()
{
    // Steps are completed unseen only inside this window: the tutorial learns
    // to recognise it once one exists.
    QD_TutorialManager::setChapterWindowTest(&isChapterWindow);
    m_bShowRoleInfoPanel = true;
    m_pDungeonArray = new engine::CCArray();
    m_pDungeonArray->init();
    // Registered here, not per request, because requestBattle sends the challenge through the
    // campaign interface and does no registering itself.
    SocketClient::getInstance()->registerResponseObject(
        kBattleReply, static_cast<engine::NodeDataSelector>(&JN_LayerChapterWnd::onServerMsgRecv), this);
}

JN_LayerChapterWnd::~JN_LayerChapterWnd()
{
    // The socket client may already be gone when the window is destroyed. While it lives, all
    // three handlers are withdrawn, because a sweep or claim may still be waiting for a reply and
    // would be delivered to a dead window.
    if (SocketClient::isAlive()) {
        SocketClient* socket = SocketClient::getInstance();
        socket->unregisterResponseObject(kBattleReply, this);
        socket->unregisterResponseObject(kPerfectReply, this);
        socket->unregisterResponseObject(kSweepReply, this);
    }
    releaseMember(sp_bg);
    releaseMember(ttf_chaptername);
    releaseMember(node_container);
    if (m_pTable) m_pTable->release();
    if (m_pRewardNode) m_pRewardNode->release();
    m_pDungeonArray->release();
    if (m_pInterface) m_pInterface->release();
}

bool JN_LayerChapterWnd::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    auto* chapter = dynamic_cast<JN_ChapterInterface*>(source);
    if (!chapter) return false;
    // Held: the configuration's cache may let the interface go (the registry
    // destroys it) while this window still stands.
    chapter->retain();
    // Released after the new one is retained, so passing the interface already held cannot destroy
    // it in between.
    if (m_pInterface) m_pInterface->release();
    m_pInterface = chapter;
    return true;
}

bool JN_LayerChapterWnd::init()
{
    if (!QD_LayerWindow::init() || !m_pInterface) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root || !node_container) return false;
    if (JN_LayerShielding* shield = NSGameHelper::createDisableTouchLayer12()) addChild(shield);
    // The layout's buttons lie under the shield's band: they take its
    // priority and, registered after it, come first.
    if (engine::CCArray* children = root->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* menu = dynamic_cast<engine::CCMenu*>(children->objectAtIndex(i)))
                menu->setTouchPriority(JN_LayerShielding::kTouchPriority);
    addChild(root);
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);

    // The row layout is loaded once just to measure its background. That size becomes the cell
    // size and also the height of the strip kept free for the reward box.
    if (JN_CcbAutoMemberWnd* probe = JN_CcbAutoMemberWnd::create(QD_NodeDungeonUnit::kLayout)) {
        if (engine::CCNode* back = (*probe)["sprite_back"]) m_cellSize = back->getContentSize();
    }
    JN_BattleInfo* info = m_pInterface->getBattleInfo();
    m_bPerfectRewarded = info && info->getPerfect() != 0;
    // The state at opening. It later decides whether the chapter-cleared prompt is still due and
    // whether a refresh keeps the list's position.
    m_bChapterComplete = m_pInterface->complated() ? 1 : 0;
    initConfigure();

    // Has to run before the content size is read, because the table is built from that size.
    NSGameHelper::adjustScrollNode(node_container);
    const engine::CCSize area = node_container->getContentSize();
    m_pTable = ShieldedTable::create(this, area);
    if (!m_pTable) return false;
    m_pTable->retain();
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    node_container->addChild(m_pTable);
    // The strip freed at the bottom holds the reward box.
    m_pTable->setViewSize(engine::CCSize(area.width, area.height - m_cellSize.height));
    // With an area 600 high and cells of 120, the view becomes 480 high and starts 120 above the
    // bottom.
    m_pTable->setPositionY(m_pTable->getPositionY() + m_cellSize.height);

    // Fills the table for the first time. The reward box does not exist yet, and onResetWnd allows
    // for that.
    onResetWnd();

    // Read, compare, then write: checkLevelUp needs the old level, and storing the current one
    // afterwards keeps the same tips from being queued again at the next opening.
    m_nPreLevel = engine::CCUserDefault::sharedUserDefault()->getIntegerForKey(kPreLevelKey);
    checkLevelUp();
    writePreLevel(QD_RoleData::getInstance()->getLevel());

    // Offset 0 shows the lower end of the list, where the chapter's last dungeons are.
    if (m_bChapterComplete) m_pTable->setContentOffset(engine::CCPoint(0, 0));

    m_pRewardNode = JN_NodeChapterReward::create(m_pInterface);
    if (m_pRewardNode) {
        m_pRewardNode->retain();
        // The centre of the strip left free below the table.
        m_pRewardNode->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        node_container->addChild(m_pRewardNode);
    }
    return true;
}

// Sets the title and background from the configuration, then reads the chapter's dungeons from its
// XML file. Without that file the heading is still set and the list stays empty.
void JN_LayerChapterWnd::initConfigure()
{
    JN_ChapterPage* page = nullptr;
    if (JN_AbsolvedConfigure::getInstance()->queryChapterPage(m_pInterface->getType(), m_pInterface->getPageId(),
                                                              &page) &&
        page) {
        m_bgFrameName = page->getBackground();
    }
    if (JN_ChapterData* chapter = m_pInterface->getChapterData())
        if (ttf_chaptername) ttf_chaptername->setString(chapter->getName().c_str());
    if (sp_bg && !m_bgFrameName.empty()) {
        engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        // The page window drops frames nothing shows when it turns a page.
        if (!frames->spriteFrameByName(m_bgFrameName.c_str()) && page) page->loadResource2SpriteCache();
        if (engine::CCSpriteFrame* frame = frames->spriteFrameByName(m_bgFrameName.c_str())) sp_bg->setDisplayFrame(frame);
    }

    m_pDungeonArray->removeAllObjects();
    char path[64];
    // Chapter 12 is read from "xml/chapter/chapter_12.xml".
    std::snprintf(path, sizeof path, "xml/chapter/chapter_%d.xml", m_pInterface->getChapterId());
    QD_XmlFile* file = QD_XmlFile::create(path);
    if (!file) return;
    engine::CCArray* nodes = engine::CCArray::create();
    file->queryNodesByName("Dungeons|Dungeon", nodes);
    for (unsigned int i = 0; i < nodes->count(); ++i) {
        auto* dungeon = new QD_DungeonData();
        if (initDungeonData(dungeon, static_cast<QD_XmlNode*>(nodes->objectAtIndex(i))))
            m_pDungeonArray->addObject(dungeon);
        // Gives up the reference from `new`: an accepted dungeon lives on in the array, a rejected
        // one is destroyed here.
        dungeon->release();
    }
}

// Copies the fixed values of one XML node and then lets updateDungeonData add the player's state.
// The node's order in the file becomes the dungeon's place in the array, on which row order and
// the search for the next dungeon depend.
bool JN_LayerChapterWnd::initDungeonData(QD_DungeonData* dungeon, QD_XmlNode* node)
{
    if (!dungeon || !node) return false;
    auto value = [node](const char* name) { return toInt(node->queryAttributeByName(name)); };
    // The casts keep the low 16 bits, so ids, costs and counts in the XML have to stay below
    // 65536.
    dungeon->setID(static_cast<uint16_t>(value("ID")));
    dungeon->setNumber(static_cast<uint16_t>(value("Number")));
    dungeon->setActiveNeedPass(static_cast<uint16_t>(value("activeneedpass")));
    if (engine::CCString* name = node->queryAttributeByName("Name")) dungeon->name = name->getCString();
    dungeon->setCostEnergy(static_cast<uint16_t>(value("costenergy")));
    dungeon->setMaxTimes(static_cast<uint16_t>(value("maxtimes")));
    dungeon->setCoin(value("coin"));
    dungeon->setExpRole(value("exprole"));
    dungeon->setExpGeneral(value("expgeneral"));
    dungeon->setDropItem1(static_cast<uint16_t>(value("dropitem1")));
    dungeon->setDropItem2(static_cast<uint16_t>(value("dropitem2")));
    if (engine::CCString* boss = node->queryAttributeByName("boss_postion")) dungeon->bossPosition = boss->getCString();
    dungeon->setAddMorale(value("addMorale"));
    dungeon->setDungeon_icon(value("dungeon_icon"));
    dungeon->setDungeonLevel(static_cast<uint16_t>(value("dungeon_level")));
    // Must follow the attributes: it looks up the record by the ID and falls back on the maximum
    // number of attempts set above.
    updateDungeonData(dungeon);
    return true;
}

// Overlays the player's state on the fixed data. A dungeon without a record counts as unplayed,
// with no stars and all its attempts left.
void JN_LayerChapterWnd::updateDungeonData(QD_DungeonData* dungeon)
{
    if (!dungeon) return;
    if (JN_DungeonInfo* record = getDungeonInfoById(dungeon->getID())) {
        dungeon->setBestScore(record->getBestScore());
        dungeon->setLeftTime(record->getRestTimes());
    } else {
        dungeon->setBestScore(0);
        dungeon->setLeftTime(dungeon->getMaxTimes());
    }
    JN_ChapterProgress* progress = m_pInterface ? m_pInterface->getChapterProgress() : nullptr;
    // Dungeon ids rise along the chapter, and progress names the furthest open one: with progress
    // at 105, dungeons 101 to 105 can be touched and 106 cannot. Without progress all are closed.
    dungeon->setIsCanTouch(progress && progress->getDungeonId() >= dungeon->getID());
}

JN_DungeonInfo* JN_LayerChapterWnd::getDungeonInfoById(uint16_t dungeonId) const
{
    JN_BattleInfo* info = m_pInterface ? m_pInterface->getBattleInfo() : nullptr;
    return info ? info->queryDungeonInfoByDungeonId(dungeonId) : nullptr;
}

// Null for an id outside this chapter. sc_battle_challenge counts on that when it asks for the
// dungeon after the last one.
QD_DungeonData* JN_LayerChapterWnd::queryDungeonDataById(uint16_t dungeonId) const
{
    for (unsigned int i = 0; i < m_pDungeonArray->count(); ++i) {
        auto* dungeon = static_cast<QD_DungeonData*>(m_pDungeonArray->objectAtIndex(i));
        if (dungeon->getID() == dungeonId) return dungeon;
    }
    return nullptr;
}

// Asks the interface afresh, unlike m_bChapterComplete, which holds the state noted at opening or
// after the clearing battle.
bool JN_LayerChapterWnd::hasPassed() const { return m_pInterface && m_pInterface->complated(); }

engine::CCSize JN_LayerChapterWnd::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int JN_LayerChapterWnd::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pDungeonArray->count();
}

engine::extension::CCTableViewCell* JN_LayerChapterWnd::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                         unsigned int idx)
{
    // A reused cell still carries the row of another dungeon, so its children are removed and the
    // row is built anew.
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::extension::CCTableViewCell::create();
    const unsigned int count = m_pDungeonArray->count();
    // Also covers an empty list, where the subtraction below would wrap around.
    if (idx >= count) return cell;
    // The table fills from the bottom: the chapter's first dungeon is the top row.
    const int k = static_cast<int>(count - 1 - idx);
    // With 8 dungeons, table index 7 is the top row and gives k = 0, the first dungeon; index 0
    // gives k = 7, the last.
    auto* dungeon = static_cast<QD_DungeonData*>(m_pDungeonArray->objectAtIndex(k));
    // The tutorial's cell index is compared with the dungeon's place counted from the top, not
    // with the table's index.
    const bool tutorialRow = k == QD_TutorialManager::getInstance()->getCellIndex();
    if (QD_NodeDungeonUnit* row = QD_NodeDungeonUnit::create(dungeon, 0, tutorialRow)) {
        row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}

// Reloads the rows each time the window comes back on stage, so stars and attempts changed in the
// meantime are shown.
void JN_LayerChapterWnd::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    if (m_pTable) NSGameHelper::reloadDataWithNoMove(m_pTable);
}

void JN_LayerChapterWnd::onResetWnd()
{
    if (m_pRewardNode) m_pRewardNode->onResetWnd();
    if (!m_pTable) return;
    // Taken before the reload so that the position can be put back afterwards.
    const engine::CCPoint kept = m_pTable->getContentOffset();
    m_pTable->reloadData();
    // In a cleared chapter the player's place in the list is kept; otherwise the list moves to the
    // first dungeon without stars.
    if (m_bChapterComplete) {
        m_pTable->setContentOffset(kept, false);
        return;
    }
    scrollToNextDungeon();
}

// Needs an existing table with its content size up to date, which is why onResetWnd calls it after
// reloadData. The first dungeon without stars is brought to the second visible row, so the one
// before it stays in sight.
void JN_LayerChapterWnd::scrollToNextDungeon()
{
    int k = -1;
    for (unsigned int i = 0; i < m_pDungeonArray->count(); ++i)
        if (static_cast<QD_DungeonData*>(m_pDungeonArray->objectAtIndex(i))->getBestScore() == 0) {
            k = static_cast<int>(i);
            break;
        }
    // Every dungeon has stars, or the list is empty: show the lower end.
    if (k < 0) {
        m_pTable->setContentOffset(engine::CCPoint(0, 0), false);
        return;
    }
    const float cell = m_cellSize.height;
    // The container node is one cell higher than the table's view, hence the final subtraction.
    // With cells of 100, a node of 500 and ten dungeons (content 1000), k = 3 gives 300 - 500 -
    // 100 = -300, the offset that puts that dungeon in the top row.
    const float y = k * cell + (node_container->getContentSize().height - m_pTable->getContainer()->getContentSize().height) -
                    cell;
    engine::CCPoint offset(0, 0);
    // One more cell up shows the dungeon before it as well: -300 becomes -400. The first dungeon
    // has none before it and keeps y. A positive y, such as 100 for k = 7 in the same list, lies
    // past the lower end, so the offset stays 0.
    if (y <= 0) offset.y = k > 0 ? y - cell : y;
    m_pTable->setContentOffset(offset, false);
}

bool JN_LayerChapterWnd::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base gets the first chance at a name; what it does not take is matched here. init fails
    // when node_container has not been bound.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "sp_bg", node, sp_bg) || bindMember(name, "ttf_chaptername", node, ttf_chaptername) ||
           bindMember(name, "node_container", node, node_container);
}

engine::CallFuncOSelector JN_LayerChapterWnd::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerChapterWnd::onCloseClicked);
    return nullptr;
}

// Queues the tips for functions tied to the level reached. It does not show them; showNextPrompt
// has to take them from the queue.
void JN_LayerChapterWnd::checkLevelUp()
{
    const int level = QD_RoleData::getInstance()->getLevel();
    if (level == m_nPreLevel) return;
    // Moved up before the tips are fetched, so a second call at the same level returns early and
    // queues nothing twice.
    m_nPreLevel = level;
    if (!JN_FunctionManager::hasInstance()) return;
    engine::CCArray* tips = JN_FunctionManager::getInstance()->getFunctionLevelUpTips(level);
    if (tips && tips->count()) JN_GlobelModalDlgMsgQueue::getInstance()->addMsgWndQueue(tips);
}

// Gives the static step the selector signature that message boxes call on this window.
void JN_LayerChapterWnd::goMessageShow(engine::CCObject*) { showNextPrompt(); }

// Runs after a battle or claim reply and again from pop-up callbacks, forming a chain that ends
// when the queue is empty. The flag under kBlockingName stays set for the tutorial until a call
// finds nothing left to show.
void JN_LayerChapterWnd::showNextPrompt()
{
    JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (queue->msgCount() > 0) {
        tutorial->setPopupFlag(kBlockingName, true);
        queue->popFront();
    } else {
        tutorial->setPopupFlag(kBlockingName, false);
    }
}

void JN_LayerChapterWnd::onCloseClicked(engine::CCObject* sender)
{
    JN_AbsolvedInterface* campaign = chapterWndCampaign();
    if (!campaign || !m_pInterface) return;
    // Copied now because the interface belongs to this window and may go with it.
    const int type = m_pInterface->getType();
    const int pageId = m_pInterface->getPageId();
    // This window goes away inside the call: only locals from here on.
    campaign->onEntryClicked(sender);
    // A newly opened campaign page starts at the furthest page; this takes it back to the page the
    // closed chapter belongs to. The cast skips the step when another window is current.
    if (auto* page = dynamic_cast<JN_LayerAbsolvedPage*>(NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd()))
        page->setData(type, pageId);
}

// Keeps the role's values from before the request. sc_battle_challenge passes them to the fight
// reader, by which time the role data may have changed.
void JN_LayerChapterWnd::takeSnapshot()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    m_nSnapLevel = role->getLevel();
    m_nSnapExp = static_cast<int>(role->getEXP());
    m_nSnapDiscovery = role->getDiscoveryTimes();
    m_nSnapEnergy = role->getEnergy();
}

void JN_LayerChapterWnd::onBattleClicked(engine::CCObject* object)
{
    auto* dungeon = dynamic_cast<QD_DungeonData*>(object);
    if (!dungeon) return;
    takeSnapshot();
    // Stores the level from before the fight, so a chapter window opened after it can still notice
    // a level-up.
    writePreLevel(m_nSnapLevel);
    // Held without a reference: the dungeon array keeps the row data alive while the window
    // stands.
    m_pCurrentDungeon = dungeon;
    m_nSnapBestScore = dungeon->getBestScore();
    // The opening plot plays just for a dungeon without stars and while there is energy. When it
    // starts, the request is left to the plot's callback; otherwise it goes out at once.
    if (m_nSnapBestScore == 0 && QD_RoleData::getInstance()->getEnergy() != 0 && playPlot(dungeon->getID(), 1)) return;
    requestBattle(nullptr);
}

// Returns 1 when a plot was started and 0 when the caller has to go on by itself. The player
// receives requestBattle as its callback, which is what continues the battle.
int JN_LayerChapterWnd::playPlot(int dungeonId, int moment)
{
    JN_LayerStoryPlayer* player = tryCreateStoryPlayer(dungeonId, moment);
    if (!player) return 0;
    player->setTarget(this, static_cast<engine::CallFuncOSelector>(&JN_LayerChapterWnd::requestBattle));
    if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene()) scene->addChild(player, kPlotZOrder);
    QD_TutorialManager::getInstance()->setPopupFlag(kBlockingName, true);
    return 1;
}

// Moment 1 is the plot before the battle, moment 2 the one after the first result. Null when the
// configuration has no lines for that pair.
JN_LayerStoryPlayer* JN_LayerChapterWnd::tryCreateStoryPlayer(int dungeonId, int moment)
{
    engine::CCArray* lines = engine::CCArray::create();
    if (!JN_SynopsisConfig::getInstance()->querySynopsisItem(dungeonId, moment, &lines) || lines->count() == 0)
        return nullptr;
    return JN_LayerStoryPlayer::create(lines);
}

// Reached directly from a tap or as the plot's callback, so it takes the dungeon from
// m_pCurrentDungeon and ignores its argument.
void JN_LayerChapterWnd::requestBattle(engine::CCObject*)
{
    if (!m_pCurrentDungeon || !m_pInterface) return;
    QD_Message::sharedQD_Message()->showMessage("", kBattleWait);
    // The id is kept apart from the dungeon object; the reply handler uses it to find the record
    // and the following dungeon.
    m_nCurrentDungeonId = m_pCurrentDungeon->getID();
    if (JN_AbsolvedInterface* campaign = chapterWndCampaign())
        campaign->cs_battle_challenge(static_cast<uint8_t>(m_pInterface->getType()), m_nCurrentDungeonId);
    // The tutorial is paused from here on; in this window onNextClick lifts the pause.
    QD_TutorialManager::getInstance()->setIsPause(true);
}

void JN_LayerChapterWnd::onSweepClicked(engine::CCObject* object)
{
    auto* dungeon = dynamic_cast<QD_DungeonData*>(object);
    if (!dungeon) return;
    m_pCurrentDungeon = dungeon;
    takeSnapshot();
    QD_Message::sharedQD_Message()->showMessage("", kRequestWait);
    // Registered before the request is sent, so the handler is in place when the reply arrives.
    SocketClient::getInstance()->registerResponseObject(
        kSweepReply, static_cast<engine::NodeDataSelector>(&JN_LayerChapterWnd::onServerMsgRecv), this);
    // The lambda captures the plain id and does not depend on the dungeon object.
    const uint16_t id = dungeon->getID();
    playermsg::send(kSweepRequest, kSweepReply, [id](SerBuffer& data) { data.WriteUINT16(id); });
}

void JN_LayerChapterWnd::onGetRewardClicked(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("", kRequestWait);
    cs_battle_perfect_reward();
}

void JN_LayerChapterWnd::cs_battle_perfect_reward()
{
    if (!m_pInterface) return;
    QD_Message::sharedQD_Message()->showMessage("", kRequestWait);
    SocketClient::getInstance()->registerResponseObject(
        kPerfectReply, static_cast<engine::NodeDataSelector>(&JN_LayerChapterWnd::onServerMsgRecv), this);
    // The chapter id travels as 16 bits and is read before the lambda, which then needs nothing
    // from the window.
    const auto chapterId = static_cast<uint16_t>(m_pInterface->getChapterId());
    playermsg::send(kPerfectRequest, kPerfectReply, [chapterId](SerBuffer& data) { data.WriteUINT16(chapterId); });
}

void JN_LayerChapterWnd::onNextClick(engine::CCObject*)
{
    QD_TutorialManager::getInstance()->setIsPause(false);
    if (!m_pInterface) {
        QD_Message::sharedQD_Message()->showMessage("错误的章节数据");
        return;
    }
    // All three values are read into locals first, since the window may be gone once goChapter has
    // run. From chapter 7 it asks for chapter 8, and a false result brings the message that there
    // are no further chapters.
    const int type = m_pInterface->getType();
    const int pageId = m_pInterface->getPageId();
    const int next = m_pInterface->getChapterId() + 1;
    // A new chapter window may replace this one inside the call.
    if (!JN_AbsolvedConfigure::getInstance()->goChapter(type, pageId, next))
        QD_Message::sharedQD_Message()->showMessage("当前模式已完全通关，更多关卡将在后续陆续更新");
}

// Turns the chapter's configured rewards into pop-up values and puts the pop-up in the queue. It
// appears when the reply handler calls showNextPrompt.
void JN_LayerChapterWnd::showReward()
{
    JN_ChapterData* chapter = m_pInterface ? m_pInterface->getChapterData() : nullptr;
    engine::CCArray* rewards = chapter ? chapter->getRewardArray() : nullptr;
    engine::CCArray* values = engine::CCArray::create();
    for (unsigned int i = 0; rewards && i < rewards->count(); ++i) {
        auto* row = static_cast<JN_RewardData*>(rewards->objectAtIndex(i));
        auto* value = new RewardTempleteValue();
        // The numbering differs on the two sides: type 1 in the chapter data is a general, which
        // the pop-up knows as 2; other types become items, which it knows as 1.
        value->setType(row->getType() == 1 ? kRewardGeneral : kRewardItem);
        value->setValueID(row->getTypeId());
        value->setNumber(static_cast<uint32_t>(row->getValue()));
        values->addObject(value);
        value->release();
    }
    QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values);
    if (!popup) return;
    // It shows over this window's touch shield: its confirm and its row of
    // rewards take the finger before the shield does.
    JN_LayerShielding::setTouchPriorityOfTree(popup, JN_LayerShielding::kTouchPriority - 1);
    PromptRelay* relay = PromptRelay::create();
    popup->addChild(relay);
    popup->setCallBack(relay, static_cast<engine::CallFuncOSelector>(&PromptRelay::next));
    // Index 0 puts the reward ahead of prompts already waiting, so it is the next one taken out.
    JN_GlobelModalDlgMsgQueue::getInstance()->insertAtIndex(popup, 0);
}

void JN_LayerChapterWnd::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    switch (messageId) {
    case kBattleReply: sc_battle_challenge(buffer); break;
    case kPerfectReply: sc_battlt_perfect_reward(buffer); break;
    case kSweepReply: sc_battle_dungeon_raids(buffer); break;
    default: break;
    }
}

// Applies a battle result in a fixed order: read the fight, use up an attempt, raise stars and
// progress, queue the prompts, and only then start showing them. A reply without a reward or with
// a score of 0 changes none of the attempts, stars or progress.
void JN_LayerChapterWnd::sc_battle_challenge(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (!m_pInterface || !m_pCurrentDungeon) return;
    QD_NetStructFight reader(m_nSnapLevel, m_nSnapExp, m_pCurrentDungeon->bossPosition.c_str(), m_nSnapEnergy,
                             m_nSnapDiscovery, m_nSnapBestScore, m_pCurrentDungeon->getDungeonLevel());
    std::string background;
    if (JN_ChapterPage* page = m_pInterface->getChapterPage()) {
        background = page->getBattleBg();
        page->loadResource2SpriteCache();
    }
    p_reward* reward = reader.sc_battle_challenge(buffer, background.empty() ? nullptr : background.c_str());
    if (!reward || reward->score == 0) return;
    const uint8_t stars = reward->score;
    // The sign of levelBefore tells the outcome: a negative value is no win. Attempts and stars
    // are updated either way, but progress moves on a win alone.
    const bool won = reward->levelBefore >= 0;

    QD_DungeonData* dungeon = m_pCurrentDungeon;
    // The row data and the campaign record hold separate counts of remaining attempts, so both are
    // lowered, and neither goes below 0.
    if (dungeon->getLeftTime() > 0) dungeon->setLeftTime(dungeon->getLeftTime() - 1);
    JN_BattleInfo* info = m_pInterface->getBattleInfo();
    JN_DungeonInfo* record = getDungeonInfoById(m_nCurrentDungeonId);
    if (record) {
        if (record->getRestTimes() != 0) record->setRestTimes(record->getRestTimes() - 1);
    } else if (info) {
        record = new JN_DungeonInfo();
        record->setDungeonID(m_nCurrentDungeonId);
        record->setBestScore(0);
        QD_DungeonData* known = queryDungeonDataById(m_nCurrentDungeonId);
        // The battle just fought is already taken off: a maximum of 5 leaves 4. An unknown dungeon
        // or a maximum of 0 leaves 0.
        record->setRestTimes(known && known->getMaxTimes() > 0 ? known->getMaxTimes() - 1 : 0);
        info->addDungeonInfo(record);
        // The record is used again further down, so this relies on addDungeonInfo having taken its
        // own reference.
        record->release();
        // The first win: the plot after it comes before anything else queued.
        JN_GlobelModalDlgMsgQueue::getInstance()->clearMsg();
        if (JN_LayerStoryPlayer* plot = tryCreateStoryPlayer(m_nCurrentDungeonId, 2)) {
            PromptRelay* relay = PromptRelay::create();
            plot->addChild(relay);
            plot->setTarget(relay, static_cast<engine::CallFuncOSelector>(&PromptRelay::next));
            JN_GlobelModalDlgMsgQueue::getInstance()->addMsgWnd(plot);
        }
    }
    // The best score can only rise: a 1-star result after a 2-star one leaves 2.
    if (dungeon->getBestScore() < stars) dungeon->setBestScore(stars);
    if (record && record->getBestScore() < stars) record->setBestScore(stars);

    JN_ChapterProgress* progress = m_pInterface->getChapterProgress();
    // Winning the furthest dungeon opens the next: with progress at 105, a win in 105 sets 106,
    // while a repeat of 102 changes nothing.
    if (won && progress && progress->getDungeonId() <= m_nCurrentDungeonId)
        progress->setDungeonId(static_cast<uint16_t>(m_nCurrentDungeonId + 1));
    // Recomputes whether the next row can be touched. There is no such row after the chapter's
    // last dungeon.
    if (QD_DungeonData* next = queryDungeonDataById(static_cast<uint16_t>(m_nCurrentDungeonId + 1)))
        updateDungeonData(next);

    const unsigned int count = m_pDungeonArray->count();
    auto* last = count ? static_cast<QD_DungeonData*>(m_pDungeonArray->objectAtIndex(count - 1)) : nullptr;
    // The chapter is cleared once progress has passed its last dungeon, for instance last 110 and
    // progress 111. This also holds for later wins in a cleared chapter;
    // queueChapterClearedPrompts sorts out what is still new.
    if (won && progress && last && last->getID() < progress->getDungeonId()) queueChapterClearedPrompts(progress);

    // Level tips are queued after the plot and the clearing prompts, and the chain is started when
    // all of them are waiting.
    checkLevelUp();
    showNextPrompt();
    dirty();
}

void JN_LayerChapterWnd::queueChapterClearedPrompts(JN_ChapterProgress* progress)
{
    QD_Message* messages = QD_Message::sharedQD_Message();
    JN_GlobelModalDlgMsgQueue* queue = JN_GlobelModalDlgMsgQueue::getInstance();
    const auto next = static_cast<engine::CallFuncOSelector>(&JN_LayerChapterWnd::goMessageShow);
    const int chapterId = m_pInterface->getChapterId();
    // This part stands before the early return below because a chapter may reach 3 stars on a
    // repeat, long after it was first cleared. Claiming sends the request, whose reply handler
    // continues the prompts; declining continues them directly.
    if (m_pInterface->getChapterStar() == 3) {
        if (JN_AbsolvedInterface* campaign = chapterWndCampaign())
            campaign->addPerfectDungeonID(static_cast<uint16_t>(chapterId));
        if (!m_bPerfectRewarded)
            queue->addMsgWnd(messages->createMessageBox2(
                "完美通关", "恭喜训练师！本章节的所有关卡均已完美告破，您可以领取本章节的完美通关的奖励了。", "领取",
                "稍后", this, static_cast<engine::CallFuncOSelector>(&JN_LayerChapterWnd::onGetRewardClicked), next));
    }
    // The clearing prompt and the step to the next chapter happen once; from here on the window
    // counts as complete.
    if (m_bChapterComplete) return;
    m_bChapterComplete = 1;
    const int type = m_pInterface->getType();
    const int following = progress->getChapterId() + 1;
    if (JN_AbsolvedConfigure::getInstance()->chapterExist(type, following)) {
        // Progress moves on only to a chapter that exists. JN_LayerAbsolvedPage reads this chapter
        // id to decide how far its right arrow leads.
        progress->setChapterId(static_cast<uint16_t>(following));
        JN_ChapterData* chapter = m_pInterface->getChapterData();
        char text[512];
        // A very long chapter name is cut to fit the buffer instead of running past it.
        std::snprintf(text, sizeof text, "训练师你已经成功通关了\"%s\".\n可以开始下一章节",
                      chapter ? chapter->getName().c_str() : "");
        queue->addMsgWnd(messages->createMessageBox2("战报", text, "下一章节", "继续本章", this,
                                                     static_cast<engine::CallFuncOSelector>(&JN_LayerChapterWnd::onNextClick),
                                                     next));
    } else {
        queue->addMsgWnd(messages->createMessageBox1("战报", "已通关当前模式的所有章节", "确定", nullptr, nullptr));
    }
}

void JN_LayerChapterWnd::sc_battlt_perfect_reward(SerBuffer* buffer)
{
    // The registration served this one claim; the next claim registers again.
    SocketClient::getInstance()->unregisterResponseObject(kPerfectReply, this);
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    const bool read = in.u8(result);
    QD_Message* messages = QD_Message::sharedQD_Message();
    messages->removeALLMessage();
    if (read) {
        // Result 1 grants the reward, 2 means it was taken before, 3 that the chapter is not
        // perfect. Other values show nothing.
        if (result == 3) {
            messages->showMessage("未完美通关");
        } else if (result == 2) {
            messages->showMessage("不能再次领取");
        } else if (result == 1) {
            showReward();
            // Marks the claim in the campaign's record, which a later window reads in init, and
            // then in this window, so that the claim box is not queued again.
            if (JN_BattleInfo* info = m_pInterface ? m_pInterface->getBattleInfo() : nullptr) info->setPerfect(1);
            m_bPerfectRewarded = 1;
            if (m_pRewardNode) m_pRewardNode->onResetWnd();
        }
    }
    // Runs whatever the result was, so prompts queued behind the claim box still get their turn
    // after a refusal or an unreadable reply.
    showNextPrompt();
}

// Reads one sweep entry: coins, role experience, the generals' experience rows, a reserved number,
// items and generals. False means the data ended early; the rows linked so far then stay in the
// record, and the caller has to clear them.
bool JN_LayerChapterWnd::onSetReward(p_reward* reward, SerBuffer* buffer)
{
    if (!reward || !buffer) return false;
    clearRewardLists(reward);
    // A second reader on the caller's buffer: it has to continue where the caller's reader
    // stopped, so the read position must belong to the buffer.
    playermsg::WireReader in(buffer);
    if (!in.u32(reward->coin) || !in.u32(reward->roleExp)) return false;
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    // Points at the link to fill next, first the list head and then the last row's `next`. Rows
    // are thus appended in the order they arrive, with no special case for an empty list.
    p_ger_exp** gerTail = &reward->gerExps;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t position = 0;
        uint32_t exp = 0;
        uint8_t levelUp = 0;
        if (!in.u8(position) || !in.u32(exp) || !in.u8(levelUp)) return false;
        // Allocated after all fields of the row have been read, so a short read leaves no
        // half-filled row in the list.
        auto* row = listNode<p_ger_exp>();
        row->teamPos = position;
        row->exp = exp;
        row->levelUp = levelUp;
        *gerTail = row;
        gerTail = &row->next;
    }
    if (!in.u32(reward->reserved)) return false;
    // Items first, then generals, in one list.
    p_drop** dropTail = &reward->drops;
    if (!in.u16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t type = 0;
        uint8_t level = 0;
        uint8_t rank = 0;
        uint16_t number = 0;
        if (!in.u16(type) || !in.u8(level) || !in.u8(rank) || !in.u16(number)) return false;
        auto* drop = listNode<p_drop>();
        drop->typeId = type;
        drop->level = level;
        drop->rank = rank;
        drop->count = number;
        *dropTail = drop;
        dropTail = &drop->next;
    }
    if (!in.u16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t rank = 0;
        uint16_t level = 0;
        uint16_t type = 0;
        // Generals arrive as rank, level, type, all 16 bits wide, unlike the item rows, which
        // begin with the type. Swapping the reads would still succeed but fill the wrong fields.
        if (!in.u16(rank) || !in.u16(level) || !in.u16(type)) return false;
        auto* drop = listNode<p_drop>();
        drop->typeId = type;
        drop->level = level;
        drop->rank = rank;
        // Both kinds share one list; this special count marks the row as a general and not as a
        // number of items.
        drop->count = kFightDropGeneral;
        *dropTail = drop;
        dropTail = &drop->next;
    }
    return true;
}

// Applies a sweep: it drops its registration and the waiting message first, so a refused or
// unreadable reply leaves neither behind. On success it reads the entries, uses up attempts and
// opens the result window.
void JN_LayerChapterWnd::sc_battle_dungeon_raids(SerBuffer* buffer)
{
    SocketClient::getInstance()->unregisterResponseObject(kSweepReply, this);
    QD_Message* messages = QD_Message::sharedQD_Message();
    messages->removeALLMessage();
    playermsg::WireReader in(buffer);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    static const char* const kRefusals[] = {"体力不足", "冒险次数不足", "该关卡没完成3星通过", "该关卡未解锁", "等级不足",
                                            "vip等级不足"};
    // Codes 2 to 7 pick one of the six texts: code 4 takes index 2, the one about a dungeon not
    // yet passed with 3 stars.
    if (result >= 2 && result <= 7) {
        messages->showMessage(kRefusals[result - 2]);
        return;
    }
    if (result != 1) return;
    uint8_t sweeps = 0;
    uint16_t count = 0;
    // The return values are not tested here; a failed read shows up in in.ok(), which keeps the
    // loop below from starting.
    in.u8(sweeps);
    in.u16(count);
    // Only entries read whole are kept; reading stops at the first short one.
    p_reward* rewards = allocRewardRecords(count);
    // Counts the complete entries and is at the same time the index of the one being read.
    uint16_t kept = 0;
    while (in.ok() && kept < count && onSetReward(&rewards[kept], buffer)) ++kept;
    // The entry that failed may hold part of its lists; the sweep window
    // frees only the entries it shows.
    if (kept < count) clearRewardLists(&rewards[kept]);
    if (QD_DungeonData* dungeon = m_pCurrentDungeon) {
        const uint16_t left = dungeon->getLeftTime();
        // The values are unsigned, so a plain subtraction could wrap around: 10 attempts less 3
        // sweeps leave 7, while 2 less 3 are held at 0.
        dungeon->setLeftTime(left > sweeps ? static_cast<uint16_t>(left - sweeps) : 0);
        // The record is lowered in the same way, since updateDungeonData would otherwise bring the
        // old number back to the row.
        if (JN_DungeonInfo* record = getDungeonInfoById(dungeon->getID())) {
            const uint16_t rest = record->getRestTimes();
            record->setRestTimes(rest > sweeps ? static_cast<uint16_t>(rest - sweeps) : 0);
        }
    }
    dirty();
    if (QD_LayerSweep* window = QD_LayerSweep::create(rewards, kept)) {
        if (engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene())
            scene->addChild(window, kSweepZOrder);
    }
}
