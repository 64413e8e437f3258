/*
 * Runs the line-up page, where generals are shown as cards on six positions that the player can
 * tap or drag. The reset pass rebuilds the cards, labels, locks and add buttons from the team
 * record, and the touch handlers then turn a gesture into a tap or a move request. A move is
 * completed in two halves: the drop sends the request and keeps source and target, and the 10410
 * reply uses that pair to update cards and labels without a full rebuild. The bottom buttons work
 * on the record's current position instead, so the reset and the move reply both keep that index
 * in step with the cards.
 */
#include "features/team/QD_LayerGerTeam.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBSelectorNames.h"
#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "actions/CCMoveTo.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/GerData.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "features/growth/QD_NodeGerList.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/team/QD_LayerGerCommand.h"
#include "model/player/QD_TeamData.h"
#include "model/player/TeamDataStruct.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "ui/widgets/NodeText.h"
#include "ui/frame/MainSceneNavigator.h"

namespace {

// The constructor and destructor both walk this list, so a number added here is registered and
// unregistered together. It also needs a case in onServerMsgRecv before it has any effect.
constexpr uint16_t kTeamReplyIds[] = {10410, 10440, 10405, 10462};

/// Enables the buttons along the bottom that act on a general of the
/// line-up (details, level-up, quality-up, change), found by their handlers.
void enableGeneralButtons(engine::CCNode* node, bool enabled)
{
    // The recursion covers the node itself and then its whole subtree, so passing the page reaches
    // buttons at any depth of the loaded layout.
    if (!node) return;
    // Buttons are recognised by the handler name recorded for them, so no member has to be bound
    // for them. The equip and close buttons are not in the list and keep their state on an empty
    // line-up.
    if (auto* item = dynamic_cast<engine::CCMenuItem*>(node))
        if (const std::string* selector = engine::extension::CCBSelectorNames::find(item))
            for (const char* name : {"onDetailClicked", "onLevelClicked", "onQualityClicked", "onGerClicked"})
                if (*selector == name) item->setEnabled(enabled);
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i)
            enableGeneralButtons(static_cast<engine::CCNode*>(children->objectAtIndex(i)), enabled);
}

void completeTeamOpenStep()
{
    // Does nothing unless the tutorial is open, so the button handlers can call it
    // unconditionally.
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

/// The unlock text of the lock labels for a role level.
const char* lockText(int level)
{
    // The bounds are exclusive: level 9 gives the text for 10, level 10 already gives the text for
    // 20, and from 30 the label holds a single blank.
    if (level < 10) return "10级解锁";
    if (level < 20) return "20级解锁";
    if (level < 30) return "30级解锁";
    return " ";
}

/// Binds `name` when it is `prefix` followed by a number from `first` to
/// `first + 5`, into slots[number - first].
template <typename T>
bool bindIndexed(const char* name, const char* prefix, int first, engine::CCNode* node, T* (&slots)[6])
{
    // The longest name built here is a prefix such as "node_shardow" plus one digit, well within
    // 32 bytes. A much longer prefix would be cut off by snprintf and never match.
    char expected[32];
    // The layout counts some names from 1 and others from 0, while the array always starts at 0.
    // With first = 1, "ger3" lands in slots[2]; with first = 0, "m_pLock3" lands in slots[3].
    for (int i = 0; i < 6; ++i) {
        std::snprintf(expected, sizeof expected, "%s%d", prefix, i + first);
        if (bindMember(name, expected, node, slots[i])) return true;
    }
    return false;
}

}  // namespace

QD_LayerGerTeam* QD_LayerGerTeam::create(int type)
{
    // The new object starts with one reference. On failure release() drops it and runs the
    // destructor, which also undoes the socket registration; on success autorelease() hands it
    // over, so a caller that wants to keep the page must retain it or add it to a parent.
    auto* page = new QD_LayerGerTeam();
    if (!page->init(type)) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

QD_LayerGerTeam::QD_LayerGerTeam()
{
    // Registration happens in the constructor, before init can fail, so it pairs with the
    // destructor on every path through create.
    SocketClient* socket = SocketClient::getInstance();
    for (uint16_t id : kTeamReplyIds)
        socket->registerResponseObject(id, static_cast<engine::NodeDataSelector>(&QD_LayerGerTeam::onServerMsgRecv),
                                       this);
}

QD_LayerGerTeam::~QD_LayerGerTeam()
{
    // The client may already be gone when the page is destroyed, so it is asked for only while it
    // is alive. Unregistering matters because the client was given a plain pointer to this page.
    if (SocketClient::isAlive())
        for (uint16_t id : kTeamReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // Members bound from the layout and the cards are held by reference here, so a new bound
    // member needs its own release in this destructor.
    for (int i = 0; i < kPositions; ++i) {
        releaseMember(m_pCards[i]);
        releaseMember(m_pGer[i]);
        releaseMember(m_pTxtGer[i]);
        releaseMember(m_pTxtGerLv[i]);
        releaseMember(m_pItem[i]);
        releaseMember(m_pSpGer[i]);
        releaseMember(m_pShadow[i]);
        releaseMember(m_pLock[i]);
        releaseMember(m_pNodeAid[i]);
    }
    releaseMember(text_attackCount);
    releaseMember(menu_SelectGer);
    releaseMember(m_pAddAttck);
    releaseMember(m_pAddHp);
    releaseMember(m_pLibox);
}

bool QD_LayerGerTeam::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    m_nType = type;
    if (engine::CCNode* back = loadResource(kLayoutBack)) addChild(back);
    engine::extension::CCBAnimationManager* timelines = nullptr;
    // Reading the layout binds the members through onAssignCCBMemberVariable. It must therefore
    // come before onResetWnd and the lock texts below, which work on those members.
    if (engine::CCNode* root = readLayout(kLayout, this, &timelines)) {
        addChild(root);
        if (timelines) timelines->runAnimationsForSequenceNamed("open");
    }
    // The animation manager comes back with a reference that belongs to this method, so it is
    // released whether or not a root was loaded.
    if (timelines) timelines->release();
    m_nFull = 1;
    onResetWnd();
    // The lock texts are set once here from the role level at opening; onResetWnd changes the
    // visibility of the locks but not their wording.
    const char* text = lockText(QD_RoleData::getInstance()->getLevel());
    for (engine::CCLabelTTF* lock : m_pLock) nodetext::setText(lock, text);
    return true;
}

void QD_LayerGerTeam::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // Both totals are counted again in the loop below, so they must start at zero on every reset
    // or repeated calls would add up.
    m_nFilled = 0;
    m_nFightPower = 0;
    // Names and levels are cleared first because the loop writes them for filled positions only;
    // otherwise an emptied position would keep its old text.
    if (m_nType == 1)
        for (int i = 0; i < kPositions; ++i) {
            nodetext::setText(m_pTxtGer[i], "");
            nodetext::setText(m_pTxtGerLv[i], "");
        }
    QD_TeamData* team = QD_TeamData::getInstance();
    QD_GerManager* gers = QD_GerManager::getInstance();
    for (int i = 0; i < kPositions; ++i) {
        // Every lock starts visible and is hidden again below for a filled position, or for all
        // positions while there is still room in the line-up.
        nodetext::show(m_pLock[i], true);
        if (m_pCards[i]) {
            // The old card is taken out of the scene before the page gives up its own reference,
            // so the pointer is still valid for the removal.
            m_pCards[i]->removeFromParentAndCleanup(true);
            releaseMember(m_pCards[i]);
        }
        TeamDataStruct* slot = team->getTeamData(i);
        GerData* ger = slot ? slot->ger : nullptr;
        if (ger) {
            QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<long long>(ger->getGerID()));
            // The card is placed as a sibling of the position's marker node, so the marker's
            // coordinates can be used unchanged. Without a marker or parent no card is kept, but
            // the general still counts towards the totals.
            if (card && m_pGer[i] && m_pGer[i]->getParent()) {
                // This reference belongs to m_pCards and is separate from the one the parent
                // takes. It is given back by the next reset or by the destructor.
                card->retain();
                m_pCards[i] = card;
                card->setPosition(m_pGer[i]->getPosition());
                card->setScale(kCardScale);
                card->setAnchorPoint(engine::CCPoint(0, 0));
                m_pGer[i]->getParent()->addChild(card, 0);
            }
            m_nFightPower += ger->getGerFightPower();
            ++m_nFilled;
            if (m_nType == 1) {
                nodetext::setText(m_pTxtGer[i], gers->getGerRealNameNoSpace(static_cast<long long>(ger->getGerID())).c_str());
                if (m_pTxtGer[i]) NSGameHelper::setColorByStar(m_pTxtGer[i], gers->getGerTemplateStarByUID(ger->getGerID()));
                char level[16];
                std::snprintf(level, sizeof level, "%d", static_cast<int>(ger->getGerLevel()));
                nodetext::setText(m_pTxtGerLv[i], level);
            }
            nodetext::show(m_pLock[i], false);
            nodetext::show(m_pItem[i], false);
            nodetext::show(m_pSpGer[i], true);
            nodetext::show(m_pShadow[i], false);
        } else {
            nodetext::show(m_pItem[i], true);
            nodetext::show(m_pShadow[i], true);
            nodetext::show(m_pSpGer[i], false);
        }
    }
    // The buttons along the bottom act on the record's current position:
    // one that holds no general (none chosen yet, or emptied) becomes the
    // first filled position.
    const int current = team->getCurIndex();
    // The index is checked before it is used for a lookup, so a record without a valid choice
    // counts as holding no general. If no position is filled, the loop ends without changing the
    // index.
    TeamDataStruct* chosen = valid(current) ? team->getTeamData(current) : nullptr;
    if (!chosen || !chosen->ger)
        for (int i = 0; i < kPositions; ++i) {
            TeamDataStruct* slot = team->getTeamData(i);
            if (slot && slot->ger) {
                team->setCurIndex(i);
                break;
            }
        }
    // Without a general they have nothing to act on.
    enableGeneralButtons(this, m_nFilled > 0);
    showFightPower();
    setTouchEnabled(true);
    // The page works out taps and drags itself from the menu's items. The menu's own touch
    // handling is off, as it would otherwise compete for the same touches.
    if (menu_SelectGer) menu_SelectGer->setTouchEnabled(false);
    // At the limit, empty positions keep their locks and lose their add buttons; below it, all
    // locks go and the add buttons stay. With a limit of 3 and 3 generals, three positions show
    // locks; with 2 generals, four positions show add buttons.
    if (m_nFilled >= team->getLimitGer()) {
        m_nFull = 1;
        for (engine::CCMenuItemImage* add : m_pItem) nodetext::show(add, false);
    } else {
        m_nFull = 0;
        for (engine::CCLabelTTF* lock : m_pLock) nodetext::show(lock, false);
    }
}

void QD_LayerGerTeam::showFightPower()
{
    // The figure comes from the team record rather than from m_nFightPower, so replies can refresh
    // it without a reset of the page.
    if (!text_attackCount) return;
    char text[32];
    std::snprintf(text, sizeof text, "%llu",
                  static_cast<unsigned long long>(QD_TeamData::getInstance()->getFightPower()));
    text_attackCount->setString(text);
}

void QD_LayerGerTeam::registerWithTouchDispatcher()
{
    // Registers as a targeted delegate with priority 0 that swallows touches: a touch accepted by
    // ccTouchBegan is not passed on to later handlers, and a refused one is.
    if (engine::CCDirector::hasSharedDirector())
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

int QD_LayerGerTeam::itemForTouch(engine::CCTouch* touch) const
{
    if (!menu_SelectGer || !touch) return -1;
    engine::CCArray* children = menu_SelectGer->getChildren();
    const engine::CCPoint location = touch->getLocation();
    // The child order of the menu defines the position number, so the first six children must stay
    // in line-up order in the layout. Other children after them are never hit.
    for (unsigned int i = 0; children && i < children->count() && i < static_cast<unsigned int>(kPositions); ++i) {
        auto* item = dynamic_cast<engine::CCMenuItem*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
        // Hidden or disabled items cannot be a source or a target, and a later item under the same
        // point can still match.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The touch is converted into the item's own space, where the item spans from (0, 0) to
        // its content size, so its position, scale and anchor need no separate handling.
        const engine::CCPoint local = item->convertToNodeSpace(location);
        const engine::CCSize size = item->getContentSize();
        if (engine::CCRect(0, 0, size.width, size.height).containsPoint(local)) {
            item->setTag(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool QD_LayerGerTeam::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    // The source is cleared before the test, so a touch that misses leaves no old position behind.
    // Returning false also means no moved or ended calls follow for that touch.
    m_nSource = -1;
    const int hit = itemForTouch(touch);
    if (hit < 0) return false;
    m_nSource = hit;
    // The touched card is raised to order 2 so that it is drawn over the other cards, which sit at
    // 0; ccTouchEnded puts it back. An empty position is accepted too, since a tap on it opens the
    // list.
    if (QD_NodeGerCard* card = m_pCards[m_nSource]) {
        if (card->getParent()) card->getParent()->reorderChild(card, 2);
    }
    return true;
}

void QD_LayerGerTeam::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    // With type 0 cards cannot be dragged, but the touch still ends in ccTouchEnded and can count
    // as a tap.
    if (m_nType == 0 || !valid(m_nSource)) return;
    QD_NodeGerCard* card = m_pCards[m_nSource];
    if (!card || !card->getParent()) return;
    card->setPosition(card->getParent()->convertToNodeSpace(touch->getLocation()));
}

void QD_LayerGerTeam::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    if (!valid(m_nSource)) return;
    QD_NodeGerCard* card = m_pCards[m_nSource];
    if (card && card->getParent()) card->getParent()->reorderChild(card, 0);
    // The target is found from the finger's position and not from where the card is, so -1 means
    // the finger was lifted outside the positions.
    m_nTarget = itemForTouch(touch);
    const int source = m_nSource;
    // Copies are needed because the members are reset before the tap is handled.
    const int target = m_nTarget;
    // A drag that ends on its own position counts as a tap, however far the card travelled in
    // between. An empty source, type 0 or a miss sends nothing, and the card, if there is one,
    // slides back.
    if (target == source || !card || m_nType == 0 || target < 0) {
        // Nothing goes out: no move is pending, so a later 10410 (another
        // window's request) cannot move this page's cards.
        m_nSource = -1;
        m_nTarget = -1;
        moveCardTo(card, source);
        if (target == source) check_posAndChangeCand(source);  // a tap; may replace this page
        return;
    }
    // The dragged card goes to the target at once, before the server has answered. The reply
    // therefore only has to move the card it displaces.
    moveCardTo(card, m_nTarget);
    // The server counts positions from 1 and the page from 0: a drag from index 0 to index 2 is
    // sent as 1 and 3. m_nSource and m_nTarget stay set until sc_ger_move_pos reads them.
    QD_TeamData::getInstance()->cs_ger_move_pos(static_cast<uint8_t>(m_nSource + 1),
                                                static_cast<uint8_t>(m_nTarget + 1));
    QD_Message::sharedQD_Message()->showMessage("读取网络数据", kWaitSeconds);
}

void QD_LayerGerTeam::moveCardTo(QD_NodeGerCard* card, int index)
{
    if (!card || !valid(index) || !m_pGer[index]) return;
    // Running actions are stopped first, since an earlier move would otherwise go on changing the
    // position and fight with the new one.
    card->stopAllActions();
    card->runAction(engine::CCMoveTo::create(kMoveSeconds, m_pGer[index]->getPosition()));
}

void QD_LayerGerTeam::check_posAndChangeCand(int index)
{
    if (!valid(index)) return;
    QD_TeamData* team = QD_TeamData::getInstance();
    TeamDataStruct* slot = team->getTeamData(index);
    GerData* ger = slot ? slot->ger : nullptr;
    if (!ger) {
        // An empty position opens the list of generals only while the line-up is below its limit;
        // at the limit a tap on it does nothing.
        if (m_nFilled >= team->getLimitGer()) return;
        if (QD_NodeGerList* list = QD_NodeGerList::create(m_nType, index, 0)) pushWindow(list);
        return;
    }
    // The tapped general is stored in the team record first, because the switch to the equipment
    // page carries no argument.
    team->setNowGer(ger->getGerID());
    onEquipClicked2(nullptr);
}

void QD_LayerGerTeam::pushWindow(QD_LayerWindow* window)
{
    if (window) pushLayer(window, true);
}

unsigned long long QD_LayerGerTeam::currentGer() const
{
    QD_TeamData* team = QD_TeamData::getInstance();
    const int index = team->getCurIndex();
    // Zero stands for "no general" and covers a bad index, a missing slot and an empty one. The
    // button handlers test for it before opening anything.
    if (!valid(index)) return 0;
    TeamDataStruct* slot = team->getTeamData(index);
    return slot && slot->ger ? slot->ger->getGerID() : 0;
}

void QD_LayerGerTeam::onDetailClicked(engine::CCObject*)
{
    const unsigned long long uid = currentGer();
    if (!uid) return;
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!running) return;
    // The detail page is added to the running scene at order 4 instead of going through
    // pushWindow, so it is not a window stacked by this page.
    if (QD_LayerGerDetail* detail = QD_LayerGerDetail::createWithGerID(static_cast<long long>(uid)))
        running->addChild(detail, 4);
}

void QD_LayerGerTeam::onEquipClicked2(engine::CCObject*)
{
    // The page cannot switch to the equipment view by itself; it asks the command layer that is
    // its logic parent. Under any other parent the call has no effect and the tutorial step stays
    // open.
    auto* command = dynamic_cast<QD_LayerGerCommand*>(getLogicParent());
    if (!command) return;
    // The step is completed before the switch, since entering the equipment page may replace this
    // one.
    completeTeamOpenStep();
    command->enterGerEquip();
}

void QD_LayerGerTeam::onLevelClicked(engine::CCObject*)
{
    const unsigned long long uid = currentGer();
    if (!uid) return;
    pushWindow(QD_LayerGerUpdate::create(uid));
    completeTeamOpenStep();
}

void QD_LayerGerTeam::onQualityClicked(engine::CCObject*)
{
    const unsigned long long uid = currentGer();
    if (!uid) return;
    pushWindow(QD_LayerGerEnhance::create(1, uid));
}

void QD_LayerGerTeam::onGerClicked(engine::CCObject*)
{
    if (!currentGer()) return;
    completeTeamOpenStep();
    pushWindow(QD_NodeGerList::create(m_nType, QD_TeamData::getInstance()->getCurIndex(), 0));
}

void QD_LayerGerTeam::onCloseClick(engine::CCObject*)
{
    // Without a general there is no general page to go back to: home.
    if (m_nFilled == 0) {
        if (MainSceneNavigator* main = MainSceneNavigator::running()) main->goLayerHome();
        return;
    }
    // Here the command layer is searched for along the chain of scene parents, so it is found even
    // with other nodes in between. The search stops at the first match.
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* command = dynamic_cast<QD_LayerGerCommand*>(node)) return command->enterGerEquip();
}

void QD_LayerGerTeam::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply) return;
    SerBuffer* buf = reply->getData();
    // openReply gives the message number, and the same buffer is then handed on so that the rest
    // of the reply can be read from it.
    switch (playermsg::openReply(buf)) {
    case 10405:
    case 10440: showFightPower(); break;
    case 10410:
        // Takes down the waiting message shown when the move was sent. This happens before the
        // result is looked at, so a refused move does not leave it on screen.
        QD_Message::sharedQD_Message()->removeALLMessage();
        sc_ger_move_pos(buf);
        break;
    default: break;
    }
}

void QD_LayerGerTeam::sc_ger_move_pos(SerBuffer* buffer)
{
    uint8_t result = 0;
    playermsg::WireReader reader(buffer);
    // Only a result of 1 with a pending source and target changes the page. With no move of its
    // own pending both indexes are -1, and the reply is ignored.
    if (!reader.u8(result) || result != 1 || !valid(m_nSource) || !valid(m_nTarget)) return;
    const int s = m_nSource;
    const int t = m_nTarget;
    auto swapLabel = [](engine::CCLabelTTF* a, engine::CCLabelTTF* b) {
        if (!a || !b) return;
        // The first text is copied into a string because the label it comes from is overwritten
        // before the text is used.
        const std::string textA = a->getString();
        const engine::ccColor3B colourA = a->getColor();
        a->setString(b->getString());
        a->setColor(b->getColor());
        b->setString(textA.c_str());
        b->setColor(colourA);
    };
    // The target is occupied, so the two generals trade places: the displaced card slides to the
    // source and the labels swap. For a move from 0 to 2, the card of 2 slides to 0 while the
    // dragged one is already at 2.
    if (m_pCards[t]) {
        moveCardTo(m_pCards[t], s);
        // The pointers change places together with the references they stand for, so no retain or
        // release is needed.
        std::swap(m_pCards[s], m_pCards[t]);
        swapLabel(m_pTxtGer[s], m_pTxtGer[t]);
        swapLabel(m_pTxtGerLv[s], m_pTxtGerLv[t]);
    } else {
        if (m_pTxtGer[t] && m_pTxtGer[s]) {
            m_pTxtGer[t]->setString(m_pTxtGer[s]->getString());
            m_pTxtGer[t]->setColor(m_pTxtGer[s]->getColor());
        }
        if (m_pTxtGerLv[t] && m_pTxtGerLv[s]) m_pTxtGerLv[t]->setString(m_pTxtGerLv[s]->getString());
        // The reference moves with the pointer. The source must then be set to null, or two
        // entries would claim the same card and it would be released twice.
        m_pCards[t] = m_pCards[s];
        m_pCards[s] = nullptr;
        nodetext::setText(m_pTxtGer[s], "");
        nodetext::setText(m_pTxtGerLv[s], "");
        nodetext::show(m_pLock[t], false);
        // The lock returns to the emptied position only when the line-up is at its limit;
        // otherwise the position shows an add button through the loop below.
        if (m_nFull == 1) nodetext::show(m_pLock[s], true);
    }
    QD_TeamData* team = QD_TeamData::getInstance();
    // If the bottom buttons were acting on the moved general, the index follows it to the new
    // position, so they keep acting on the same one.
    if (team->getCurIndex() == s) team->setCurIndex(t);
    // The move is done, so the pair is cleared and a further 10410 reply cannot apply it a second
    // time.
    m_nSource = -1;
    m_nTarget = -1;
    for (int i = 0; i < kPositions; ++i) {
        if (m_pCards[i]) {
            nodetext::show(m_pItem[i], false);
            nodetext::show(m_pSpGer[i], true);
            nodetext::show(m_pShadow[i], false);
        } else {
            nodetext::show(m_pSpGer[i], false);
            nodetext::show(m_pShadow[i], true);
            // Moving generals does not change how many there are, so m_nFilled from the last reset
            // is still right for choosing between add button and none.
            nodetext::show(m_pItem[i], m_nFilled < team->getLimitGer());
        }
    }
}

bool QD_LayerGerTeam::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class is offered the name first. After that, names meant for another target are
    // refused, and the chain below stops at the first binding that takes the name.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    return bindMember(name, "text_attackCount", node, text_attackCount) ||
           bindMember(name, "menu_SelectGer", node, menu_SelectGer) || bindIndexed(name, "ger", 1, node, m_pGer) ||
           bindIndexed(name, "txt_gerlv", 1, node, m_pTxtGerLv) || bindIndexed(name, "txt_ger", 1, node, m_pTxtGer) ||
           bindIndexed(name, "m_pItem", 1, node, m_pItem) || bindIndexed(name, "sp_ger", 1, node, m_pSpGer) ||
           bindIndexed(name, "node_shardow", 1, node, m_pShadow) || bindIndexed(name, "m_pLock", 0, node, m_pLock) ||
           bindIndexed(name, "m_pNodeAid", 0, node, m_pNodeAid) || bindMember(name, "m_pAddAttck", node, m_pAddAttck) ||
           bindMember(name, "m_pAddHp", node, m_pAddHp) || bindMember(name, "m_pLibox", node, m_pLibox);
}

engine::CallFuncOSelector QD_LayerGerTeam::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // Each position has its own instance of the template handler, so the position is fixed by the
    // handler and does not depend on the button's tag.
    static const engine::CallFuncOSelector changes[] = {
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onGerChange<0>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onGerChange<1>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onGerChange<2>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onGerChange<3>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onGerChange<4>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onGerChange<5>),
    };
    // Matches "ger1Change" to "ger6Change"; "ger3Change" gives changes[2]. The digit test also
    // fails on the end of a short name such as "ger", so name + 4 is never read past the
    // terminator.
    if (std::strncmp(name, "ger", 3) == 0 && name[3] >= '1' && name[3] <= '6' && std::strcmp(name + 4, "Change") == 0)
        return changes[name[3] - '1'];
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    static const Entry entries[] = {
        {"onDetailClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onDetailClicked)},
        {"onEquipClicked2", static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onEquipClicked2)},
        {"onLevelClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onLevelClicked)},
        {"onQualityClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onQualityClicked)},
        {"onGerClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onGerClicked)},
        {"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_LayerGerTeam::onCloseClick)},
    };
    // Names are compared exactly and an unknown one gives null. A handler added to the layout must
    // be listed in the table above to be connected.
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}

engine::ControlSelector QD_LayerGerTeam::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    // The page has no handlers for control events; its buttons are menu items and are resolved by
    // the method above.
    return nullptr;
}
