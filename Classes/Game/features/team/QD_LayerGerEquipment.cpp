/*
 * Shows the player's own generals one at a time with their equipment, and opens the windows that
 * change them. onResetWnd sorts the line-up positions into filled and empty ones, and
 * buildStripAndPages turns them into a strip of portraits and a row of card pages. Selection runs
 * through changeSelect, which stores the current general, tells QD_TeamData about it and has
 * onResetMain redraw the figures, destinies, items and lieutenant bonuses. m_nCurrent counts
 * filled positions only; currentPosition translates it into a line-up position for calls that need
 * one.
 */
#include "features/team/QD_LayerGerEquipment.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBLiveNodes.h"
#include "CCDirector.h"
#include "actions/CCMoveTo.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "features/growth/QD_NodeGerList.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/LiBoxTemlete.h"
#include "model/player/LieutenantData.h"
#include "features/team/QD_LayerGerCommand.h"
#include "features/team/QD_LayerListEquipChange.h"
#include "features/team/QD_NodeGerAid.h"
#include "model/player/QD_TeamData.h"
#include "model/player/TeamDataStruct.h"
#include "features/team/detail/LineUpPaging.h"
#include "ui/widgets/NodeText.h"

namespace {

// Captions for empty slots, indexed like the items of a position, so the order has to follow the
// item order there.
constexpr const char* kSlotNames[QD_LayerGerEquipment::kSlots] = {"武器", "头饰", "战甲", "翅膀", "符石", "图腾"};

// Reports a tutorial step as done, but only while the tutorial is open. Several handlers call it,
// so in normal play it has no effect.
void completeEquipmentOpenStep()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

}  // namespace

QD_LayerGerEquipment* QD_LayerGerEquipment::create(unsigned long long gerUID)
{
    auto* page = new QD_LayerGerEquipment();
    if (!page->init(gerUID)) {
        // Dropping the only reference destroys the page, and the destructor then gives back
        // whatever init had bound or retained.
        page->release();
        return nullptr;
    }
    page->autorelease();
    return page;
}

QD_LayerGerEquipment::QD_LayerGerEquipment() = default;

// Members whose layout node was missing are still null here. The portrait strip is not listed,
// because only its parent holds it.
QD_LayerGerEquipment::~QD_LayerGerEquipment()
{
    releaseMember(m_pScrollView);
    releaseMember(m_pContainer);
    releaseMember(m_pScoller);
    releaseMember(m_pNodeScroller);
    releaseMember(menu_card);
    for (auto*& star : m_pStars) releaseMember(star);
    for (auto*& label : m_pItemName) releaseMember(label);
    for (auto*& holder : m_pItem) releaseMember(holder);
    for (auto*& label : m_pDestiny) releaseMember(label);
    releaseMember(m_pLevel);
    releaseMember(m_pAttack);
    releaseMember(m_pLife);
    releaseMember(m_pFightPower);
    releaseMember(m_pGerName);
    releaseMember(m_pMainGerCmd);
    releaseMember(m_pAidAddAtk);
    releaseMember(m_pAidAddHp);
    releaseMember(m_pLabelFigterCovert);
}

// Returns how many line-up places are still closed: level 9 gives 3, level 10 gives 2, level 29
// gives 1, and from level 30 on it is 0.
uint8_t QD_LayerGerEquipment::lockedByLevel(int level)
{
    if (level < 10) return 3;
    if (level < 20) return 2;
    if (level < 30) return 1;
    return 0;
}

// Finds the page to start on, sets up the scroll view and then lets onResetWnd build the contents.
// A missing layout or frame does not fail the window; later steps test for what they need.
bool QD_LayerGerEquipment::init(unsigned long long gerUID)
{
    if (!QD_LayerWindow::init()) return false;
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    QD_TeamData* team = QD_TeamData::getInstance();
    m_nCurrent = 0;
    // Counts the filled positions ahead of the wanted general. With generals at positions 0 and 2
    // and the second one wanted, m_nCurrent becomes 1, not 2. An ID of 0, or one not in the
    // line-up, leaves it at 0.
    int filledBefore = 0;
    for (int i = 0; i < QD_TeamData::kPositions; ++i) {
        TeamDataStruct* slot = team->getTeamData(i);
        if (!slot || !slot->ger) continue;
        if (gerUID != 0 && slot->ger->getGerID() == gerUID) {
            m_nCurrent = filledBefore;
            break;
        }
        ++filledBefore;
    }
    if (m_pScoller) {
        m_pScrollView = engine::extension::CCScrollView::create(m_pScoller->getContentSize());
        if (m_pScrollView) {
            m_pScrollView->retain();
            m_pScrollView->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
            m_pScrollView->setDelegate(this);
            m_pScrollView->setSwaller(false);
            m_pScoller->addChild(m_pScrollView);
        }
    }
    nodetext::show(m_pNodeScroller, true);
    // Has to be known before onResetWnd, since buildStripAndPages subtracts it from the empty
    // positions.
    m_nLocked = lockedByLevel(QD_RoleData::getInstance()->getLevel());
    nodetext::show(m_pMainGerCmd, true);
    onResetWnd();
    return true;
}

void QD_LayerGerEquipment::onEnter()
{
    QD_LayerWindow::onEnter();
    // The level-up and rank-up windows close back to this page without asking
    // it to refresh (it keeps its page and selection), but the general they
    // fed or ranked up has new figures in the store by then.
    onResetMain();
}

// Translates the page index into a line-up position: with m_filled holding 0, 2 and 5, page 1
// gives position 2. The result is -1 when no general is shown, and callers test for that before
// they ask for team data.
int QD_LayerGerEquipment::currentPosition() const
{
    return m_nCurrent >= 0 && m_nCurrent < static_cast<int>(m_filled.size()) ? m_filled[m_nCurrent] : -1;
}

// Rebuilds strip and pages from the current line-up and keeps the page index where it still
// exists.
void QD_LayerGerEquipment::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // buildStripAndPages only counts upwards and appends, so the lists and both counters have to
    // start from nothing.
    m_filled.clear();
    m_empty.clear();
    m_nStripSlots = 0;
    m_nPages = 0;
    // Only the pages are removed. The container itself is kept, because the scroll view goes on
    // using it.
    if (m_pContainer) m_pContainer->removeAllChildrenWithCleanup(true);
    QD_TeamData* team = QD_TeamData::getInstance();
    for (int i = 0; i < QD_TeamData::kPositions; ++i) {
        TeamDataStruct* slot = team->getTeamData(i);
        (slot && slot->ger ? m_filled : m_empty).push_back(i);
    }
    buildStripAndPages();
    if (m_filled.empty()) {
        m_nCurrentGer = 0;
        return;  // an empty line-up: an empty strip and no page
    }
    // The line-up may have shrunk since the last build: index 2 with two generals left becomes 1.
    if (m_nCurrent >= static_cast<int>(m_filled.size())) m_nCurrent = static_cast<int>(m_filled.size()) - 1;
    m_nCurrentGer = team->getTeamData(m_filled[m_nCurrent])->ger->getGerID();
    // The -1 marks the portrait without unmarking another one and without reporting a tutorial
    // step. That is why m_nCurrentGer is set by hand just above.
    changeSelect(-1, m_nCurrent);
    if (m_pContainer && m_pScoller) {
        // buildStripAndPages left the container at page 0, so it is moved to the selected page
        // here, without a slide.
        m_pContainer->setPosition(engine::CCPoint(-(m_pScoller->getContentSize().width * m_nCurrent), 0));
        whenMoveOver(m_pContainer);
    }
}

// Lays out six places in a fixed order: generals first, then open positions, then locked places.
// Generals also get a card page, so strip index, page index and index into m_filled agree for
// them; getPortrait and changeSelect rely on that.
void QD_LayerGerEquipment::buildStripAndPages()
{
    if (!m_pNodeScroller) return;
    const float slotHeight = m_pNodeScroller->getContentSize().height;
    const engine::CCSize page = m_pScoller ? m_pScoller->getContentSize() : engine::CCSize(0, 0);
    engine::CCLayer* strip = engine::CCLayer::create();
    // Created once and retained, then reused by later rebuilds, unlike the strip, which is made
    // anew each time.
    if (!m_pContainer) {
        m_pContainer = engine::CCLayer::create();
        m_pContainer->retain();
        m_pContainer->setTag(kContainerTag);
    }
    // Appends one place to the strip. The holder's tag is the place in the strip, while the
    // portrait's own index is the line-up position; locked places pass -1, which the cast turns
    // into 255. A portrait that could not be created still uses up its place, so later tags do not
    // shift.
    auto addSlot = [&](QD_NodeGerAid* aid, int index) {
        auto* holder = engine::CCNode::create();
        holder->setPosition(engine::CCPoint(m_nStripSlots * kSlotWidth, 0));
        holder->setTag(m_nStripSlots);
        strip->addChild(holder);
        if (aid) {
            aid->setIndex(static_cast<uint8_t>(index));
            aid->setPosition(engine::CCPoint(kSlotWidth / 2, slotHeight / 2));
            holder->addChild(aid, 0, kPortraitTag);
        }
        ++m_nStripSlots;
    };
    QD_TeamData* team = QD_TeamData::getInstance();
    for (size_t i = 0; i < m_filled.size(); ++i) {
        const unsigned long long uid = team->getTeamData(m_filled[i])->ger->getGerID();
        addSlot(QD_NodeGerAid::create(uid, 0, i == 1), m_filled[i]);
        auto* pageNode = engine::CCNode::create();
        // The node's origin is the page's centre line, so the card at x 0
        // stands in the middle of its page (an anchor would shift it left).
        pageNode->setContentSize(page);
        if (QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<long long>(uid))) {
            card->setPosition(engine::CCPoint(0, page.height / 2));
            pageNode->addChild(card);
        }
        // Pages stand at half a width plus whole widths: 400 wide, page 0 lies at x 200 and page 2
        // at x 1000.
        pageNode->setPosition(engine::CCPoint((m_nPages + 0.5f) * page.width, 0));
        m_pContainer->addChild(pageNode, 0, m_nPages);
        ++m_nPages;
    }
    // Two generals leave four empty positions; with three locked, one open place is shown. Five
    // generals with three locked give 1 - 3 = -2, and the loop adds none.
    const int open = static_cast<int>(m_empty.size()) - m_nLocked;
    for (int k = 0; k < open && k < static_cast<int>(m_empty.size()); ++k)
        addSlot(QD_NodeGerAid::create(0, 1, k == 0), m_empty[k]);
    // Fills the rest up to six with locked places. The level comes from the place and not from the
    // number locked: with four places taken, the fifth shows 20 and the sixth 30.
    while (m_nStripSlots < kSlots) {
        const int place = m_nStripSlots + 1;  // fourth, fifth and sixth places show 10, 20, 30
        const unsigned long long level = place == 4 ? 10 : place == 5 ? 20 : place == 6 ? 30 : 0;
        addSlot(QD_NodeGerAid::create(level, 3, false), -1);
    }
    strip->setContentSize(engine::CCSize(kSlotWidth * kSlots, slotHeight));
    // The new strip uses the same tag, so the old one has to leave first, or getPortrait could
    // find the outdated portraits.
    if (engine::CCNode* old = m_pNodeScroller->getChildByTag(kStripTag)) old->removeFromParentAndCleanup(true);
    strip->setPosition(engine::CCPoint(0, 0));
    m_pNodeScroller->addChild(strip, 0, kStripTag);
    m_pContainer->setContentSize(engine::CCSize(page.width * m_nPages, page.height));
    // Needed on the first build only; afterwards the scroll view already holds this container.
    if (m_pScrollView && m_pScrollView->getContainer() != m_pContainer) m_pScrollView->setContainer(m_pContainer);
    m_pContainer->setPosition(engine::CCPoint(0, 0));
}

// Finds the portrait through strip, holder and portrait tags. It gives null while no strip exists
// or when the place has no portrait.
QD_NodeGerAid* QD_LayerGerEquipment::getPortrait(int index) const
{
    engine::CCNode* strip = m_pNodeScroller ? m_pNodeScroller->getChildByTag(kStripTag) : nullptr;
    engine::CCNode* holder = strip ? strip->getChildByTag(index) : nullptr;
    return holder ? dynamic_cast<QD_NodeGerAid*>(holder->getChildByTag(kPortraitTag)) : nullptr;
}

// Takes indices into m_filled, not line-up positions. An old index of -1 means a first selection,
// and equal indices only mark and redraw; in both cases m_nCurrent and m_nCurrentGer stay as the
// caller left them.
void QD_LayerGerEquipment::changeSelect(int oldIndex, int newIndex)
{
    if (newIndex < 0 || newIndex >= static_cast<int>(m_filled.size())) return;
    if (oldIndex != -1 && oldIndex != newIndex) {
        m_nCurrent = newIndex;
        // The position came from m_filled, so its general is used without a test. This holds as
        // long as onResetWnd runs again after the line-up has changed.
        m_nCurrentGer = QD_TeamData::getInstance()->getTeamData(m_filled[newIndex])->ger->getGerID();
        if (QD_NodeGerAid* old = getPortrait(oldIndex)) old->setIsSelect(false);
        completeEquipmentOpenStep();
    }
    if (QD_NodeGerAid* now = getPortrait(newIndex)) now->setIsSelect(true);
    // The general shown is the line-up's current one: the order page's
    // detail, level-up and rank-up buttons act on it.
    QD_TeamData::getInstance()->setCurIndex(m_filled[newIndex]);
    onResetMain();
}

// Selects a page and slides the cards to it. Indices outside the pages are ignored, which covers
// open and locked places, as they have no page.
void QD_LayerGerEquipment::moveToIndex(int index)
{
    if (index < 0 || index >= m_nPages || !m_pContainer || !m_pScoller) return;
    changeSelect(m_nCurrent, index);
    m_nCurrent = index;
    // An unfinished slide is dropped, so that only one move acts on the container.
    m_pContainer->stopAllActions();
    m_pContainer->runAction(
        engine::CCMoveTo::create(kMoveSeconds, engine::CCPoint(-(m_pScoller->getContentSize().width * index), 0)));
    // Hides the other pages at once, without waiting for the slide to end.
    whenMoveOver(m_pContainer);
}

// Pages are found by their tag, which buildStripAndPages sets to the page index.
void QD_LayerGerEquipment::whenMoveOver(engine::CCNode* container)
{
    if (!container) return;
    for (int i = 0; i < m_nPages; ++i)
        if (engine::CCNode* page = container->getChildByTag(i)) page->setVisible(i == m_nCurrent);
}

// While a drag lasts, every page is visible so that the neighbours can slide in. When it is over,
// the nearest fitting page is settled, the cards move there and the selection follows.
void QD_LayerGerEquipment::scrollViewDidScroll(engine::extension::CCScrollView* view)
{
    if (!view || !m_pContainer || m_nPages == 0 || !m_pScoller) return;
    // The card menu is off during a drag, so letting go over the card does not count as a click on
    // it. It is switched on again once dragging has ended.
    if (menu_card) menu_card->setEnabled(false);
    if (view->isDragging()) {
        for (int i = 0; i < m_nPages; ++i)
            if (engine::CCNode* page = m_pContainer->getChildByTag(i)) page->setVisible(true);
        return;
    }
    if (menu_card) menu_card->setEnabled(true);
    const float width = m_pScoller->getContentSize().width;
    // The fraction is cut off: a distance of -3.8 becomes -3.
    const int step = static_cast<int>(view->getScrollDistance().x);
    const int from = m_nCurrent;
    const int result = lineup::pageAfterDrag(m_pContainer->getPositionX(), width, from, step, m_nPages);
    // Stops the glide the scroll view has scheduled for itself, which would work against the move
    // started below.
    view->unscheduleAllSelectors();
    m_pContainer->stopAllActions();
    m_nCurrent = result;
    m_pContainer->runAction(engine::CCMoveTo::create(kMoveSeconds, engine::CCPoint(-(width * result), 0)));
    whenMoveOver(m_pContainer);
    // The old index was saved before m_nCurrent was overwritten, so the right portrait is
    // unmarked. When the page did not change, the values are just drawn again.
    changeSelect(from, result);
}

// Redraws everything that depends on the current general. It changes no selection, so onEnter can
// call it freely; without a general the labels keep what they showed.
void QD_LayerGerEquipment::onResetMain()
{
    const int position = currentPosition();
    QD_TeamData* team = QD_TeamData::getInstance();
    TeamDataStruct* slot = position >= 0 ? team->getTeamData(position) : nullptr;
    GerData* ger = slot ? slot->ger : nullptr;
    if (!ger) return;
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerTemplete* templ = gers->getGerTempleteByID(ger->getGerTypeID());
    // A general without a template counts as having no stars, and its destinies are looked up as
    // null.
    const int star = templ ? templ->getGerStar() : 0;
    if (m_pGerName) {
        m_pGerName->setString(gers->getGerRealName(static_cast<long long>(ger->getGerID())).c_str());
        NSGameHelper::setColorByStar(m_pGerName, star);
    }
    // With 3 stars, nodes 0 to 2 are shown and nodes 3 to 6 hidden, where present.
    for (int k = 0; k < kStars; ++k) nodetext::show(m_pStars[k], k < star);
    lineup::setNumber(m_pAttack, "%llu", ger->getGerAttack());
    lineup::setNumber(m_pLife, "%llu", ger->getGerHpMax());
    lineup::setNumber(m_pFightPower, "%llu", ger->getGerFightPower());
    lineup::setNumber(m_pLevel, "%llu", ger->getGerLevel());
    for (int j = 0; j < kDestinies; ++j) {
        QD_DestinyData* destiny =
            templ ? QD_DestinyManager::getInstance()->getDestinyDataByID(templ->getDestinyByIndex(j)) : nullptr;
        // Label and destiny are used unchecked on the next line, so a false result has to cover
        // either one missing.
        if (!lineup::showDestinyName(m_pDestiny[j], destiny)) continue;
        m_pDestiny[j]->setColor(lineup::destinyColour(team->IsUnLockDestiny(destiny, slot)));
    }
    for (int k = 0; k < kSlots; ++k) setItemShow(slot->items[k], k, position);

    // Adds up the bonuses of the lieutenants over all positions, whichever general is shown. Each
    // lieutenant's change counts once for attack and once for life, and only where the matching
    // box exists: a box value of 150 with a change of 25 adds 175.
    int attack = 0;
    int hp = 0;
    for (int i = 0; i < QD_TeamData::kPositions; ++i) {
        LieutenantData* lieutenant = team->getLieutenant(i);
        if (!lieutenant || !lieutenant->getGer()) continue;
        const int change = lieutenant->getFighterChange();
        if (LiBoxTemlete* box = team->getLiBoxTemleteByID(lieutenant->getAtkID())) attack += box->getValue() + change;
        if (LiBoxTemlete* box = team->getLiBoxTemleteByID(lieutenant->getHP())) hp += box->getValue() + change;
    }
    char text[32];
    if (m_pAidAddAtk) {
        // The sums are in hundredths of a percent, so 1250 is shown as (+12.5%).
        std::snprintf(text, sizeof text, "(+%.1f%%)", attack / 100.0);
        m_pAidAddAtk->setString(text);
    }
    if (m_pAidAddHp) {
        std::snprintf(text, sizeof text, "(+%.1f%%)", hp / 100.0);
        m_pAidAddHp->setString(text);
    }
}

// Draws slot k, counted from 0 and not checked. The line-up position is passed along because the
// suit check needs the whole set of items worn there.
void QD_LayerGerEquipment::setItemShow(ItemData* item, int k, int position)
{
    engine::CCNode* holder = m_pItem[k];
    engine::CCLabelTTF* label = m_pItemName[k];
    // Takes away the icon and glow of the general shown before, which would otherwise stay
    // underneath.
    if (holder) holder->removeAllChildrenWithCleanup(true);
    if (!item) {
        if (label) {
            label->setString(kSlotNames[k]);
            // White replaces the quality colour a previous item may have left on the label.
            label->setColor(engine::ccColor3B{255, 255, 255});
        }
        return;
    }
    if (holder) {
        if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(item->getItemUID())))
            holder->addChild(icon);
    }
    ItemManager* items = ItemManager::getInstance();
    if (label) {
        label->setString(items->realName(item->getItemUID()).c_str());
        if (ItemTemplete* templ = items->getItemTempleteByID(item->getItemID()))
            NSGameHelper::setQualityColor(label, templ->getItemStar());
    }
    QD_TeamData* team = QD_TeamData::getInstance();
    // Whether the suit is active depends on the other items of the position too, so it is asked
    // again on each redraw.
    if (holder && team->checkSuitActivate(item, team->getTeamData(position))) {
        engine::extension::CCBAnimationManager* timelines = nullptr;
        if (engine::CCNode* effect = readLayout(kSuitEffect, nullptr, &timelines)) {
            // Its timeline loops for as long as the part shows: the page rests all the same.
            engine::extension::CCBLiveNodes::set(effect, "the active suit's glow pulses for ever");
            holder->addChild(effect);
            if (timelines) timelines->runAnimationsForSequenceNamed("Default Timeline");
        }
        // Gives back the manager's reference whether or not the effect node could be made.
        if (timelines) timelines->release();
    }
}

void QD_LayerGerEquipment::onTeamClick(engine::CCObject*)
{
    // The line-up page's buttons go on with the general shown here.
    if (currentPosition() >= 0) QD_TeamData::getInstance()->setCurIndex(currentPosition());
    // The page does not know its frame, so it climbs the parents to the command window.
    // enterTeamPage replaces this very page, which is why the method returns at once and touches
    // nothing of its own afterwards.
    for (engine::CCNode* node = getParent(); node; node = node->getParent())
        if (auto* command = dynamic_cast<QD_LayerGerCommand*>(node)) return command->enterTeamPage();
}

void QD_LayerGerEquipment::onCardClick(engine::CCObject*)
{
    const int position = currentPosition();
    TeamDataStruct* slot = position >= 0 ? QD_TeamData::getInstance()->getTeamData(position) : nullptr;
    // Read again from the line-up, so that the detail window opens for the general now at this
    // position; an ID of 0 means there is none.
    m_nCurrentGer = slot && slot->ger ? slot->ger->getGerID() : 0;
    if (!m_nCurrentGer) return;
    engine::CCScene* running = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!running) return;
    if (QD_LayerGerDetail* detail = QD_LayerGerDetail::createWithGerID(static_cast<long long>(m_nCurrentGer)))
        running->addChild(detail, 4);
}

// Opens the item list for a slot counted from 1 to 6, as in the button names; items is counted
// from 0, hence the subtraction. An empty slot passes item ID 0.
void QD_LayerGerEquipment::openSlot(int slot)
{
    if (slot < 1 || slot > kSlots) return;
    const int position = currentPosition();
    TeamDataStruct* data = position >= 0 ? QD_TeamData::getInstance()->getTeamData(position) : nullptr;
    if (!data || !data->ger) return;
    ItemData* item = data->items[slot - 1];
    const unsigned long long itemUID = item ? item->getItemUID() : 0;
    if (slot <= 2) completeEquipmentOpenStep();
    // Slots 1, 2 and 3 have list types of their own, 4, 5 and 6; slots 4 to 6 share type 7, so the
    // slot number is passed as well to tell them apart.
    const int listType = slot == 1 ? 4 : slot == 2 ? 5 : slot == 3 ? 6 : 7;
    QD_LayerListEquipChange* list =
        QD_LayerListEquipChange::create(listType, static_cast<uint8_t>(slot), itemUID, data->ger->getGerID());
    // An empty first slot reports a second step here, after the one above, so the order around
    // creating the list matters to the tutorial.
    if (slot == 1 && !item) completeEquipmentOpenStep();
    if (list) pushLayer(list, true);
}

// Works on m_nCurrentGer, which changeSelect and onResetWnd keep in line with the page shown. When
// the window closes, onEnter picks up the new figures.
void QD_LayerGerEquipment::onLevelUpClick(engine::CCObject*, unsigned int)
{
    completeEquipmentOpenStep();
    if (QD_LayerGerUpdate* window = QD_LayerGerUpdate::create(m_nCurrentGer)) pushLayer(window, true);
}

void QD_LayerGerEquipment::onQualityUpClick(engine::CCObject*, unsigned int)
{
    if (QD_LayerGerEnhance* window = QD_LayerGerEnhance::create(1, m_nCurrentGer)) pushLayer(window, true);
}

// Hands over the line-up position and not the page index, as the two differ once there is a gap in
// the line-up.
void QD_LayerGerEquipment::onChangeClick(engine::CCObject*, unsigned int)
{
    const int position = currentPosition();
    if (position < 0) return;
    completeEquipmentOpenStep();
    if (QD_NodeGerList* list = QD_NodeGerList::create(7, position, 0)) pushLayer(list, true);
}

// Binds the layout's named nodes while it loads. A node the layout lacks leaves its member null,
// which the drawing methods allow for.
bool QD_LayerGerEquipment::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "onCard") == 0) {
        // The card's menu passes touches on, so a drag that starts on the card can still turn the
        // page.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    return bindMember(name, "m_pScoller", node, m_pScoller) ||
           bindMember(name, "m_pNodeScroller", node, m_pNodeScroller) ||
           bindMember(name, "menu_card", node, menu_card) || bindNumbered(name, "star", node, m_pStars) ||
           bindNumbered(name, "itemname", node, m_pItemName) || bindNumbered(name, "item", node, m_pItem) ||
           bindNumbered(name, "destinyName", node, m_pDestiny) || bindMember(name, "m_pLevel", node, m_pLevel) ||
           bindMember(name, "m_pAttack", node, m_pAttack) || bindMember(name, "m_pLife", node, m_pLife) ||
           bindMember(name, "m_pFightPower", node, m_pFightPower) || bindMember(name, "m_pGerName", node, m_pGerName) ||
           bindMember(name, "m_pMainGerCmd", node, m_pMainGerCmd) ||
           bindMember(name, "m_pAidAddAtk", node, m_pAidAddAtk) || bindMember(name, "m_pAidAddHp", node, m_pAidAddHp) ||
           bindMember(name, "m_pLabelFigterCovert", node, m_pLabelFigterCovert);
}

engine::CallFuncOSelector QD_LayerGerEquipment::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onTeamClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onTeamClick);
    if (std::strcmp(name, "onCardClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onCardClick);
    // Each slot button has its own template instance, because a menu selector receives only the
    // sender and no slot number. The table is in slot order, so the digit in the name picks the
    // entry.
    static const engine::CallFuncOSelector weapons[] = {
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onWeaponClick<1>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onWeaponClick<2>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onWeaponClick<3>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onWeaponClick<4>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onWeaponClick<5>),
        static_cast<engine::CallFuncOSelector>(&QD_LayerGerEquipment::onWeaponClick<6>),
    };
    // The tests run from left to right: the eight matching characters make name[8] readable, and a
    // digit there makes name + 9 readable. For onWeapon3Click the digit gives index 2, which is
    // the handler for slot 3.
    if (std::strncmp(name, "onWeapon", 8) == 0 && name[8] >= '1' && name[8] <= '6' &&
        std::strcmp(name + 9, "Click") == 0)
        return weapons[name[8] - '1'];
    return nullptr;
}

// These three buttons are controls, whose handlers also take an event argument, so they are
// resolved apart from the menu items. Unknown names and foreign targets give null.
engine::ControlSelector QD_LayerGerEquipment::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onLevelUpClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerGerEquipment::onLevelUpClick);
    if (std::strcmp(name, "onQualityUpClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerGerEquipment::onQualityUpClick);
    if (std::strcmp(name, "onChangeClick") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerGerEquipment::onChangeClick);
    return nullptr;
}
