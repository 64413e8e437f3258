/*
 * Shows a line-up handed in from outside one general at a time, keeping a row of heads and a paged
 * row of big cards on the same selected index. init packs and retains the occupied positions,
 * loads the layout, fills both rows and selects the starting general. After that a head tap enters
 * through moveToIndex and a drag of the cards through scrollViewDidScroll. Both pass through
 * changeSelect, which marks the head and lets onResetShow refill the labels, destinies and item
 * slots from the selected position. The layout has to be loaded before the rows are built, because
 * loading it binds the frames they are placed in.
 */
#include "features/team/QD_LayerEqCompare.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBLiveNodes.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCSequence.h"
#include "actions/CCMoveTo.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "model/player/GerData.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_DestinyData.h"
#include "model/player/QD_DestinyManager.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "ui/widgets/QD_NodeItem.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/EqCompareRules.h"
#include "features/team/QD_NodeGerAid.h"
#include "features/team/QD_NodeTeamCompare.h"
#include "features/team/QD_SceneTeamCompare.h"
#include "model/player/QD_TeamData.h"
#include "model/player/TeamCompareDetail.h"
#include "features/team/detail/LineUpPaging.h"
#include "ui/widgets/NodeText.h"

namespace {

// Maps 0 to 3 onto the four separate getters so that the needs can be checked in a loop. Any other
// index also gives the fourth need, so callers have to stay within 0 to 3.
int need(const QD_DestinyData* destiny, int index)
{
    switch (index) {
    case 0: return destiny->getDestinyNeed1();
    case 1: return destiny->getDestinyNeed2();
    case 2: return destiny->getDestinyNeed3();
    default: return destiny->getDestinyNeed4();
    }
}

// Takes one reference on the general and on each item present. releasePosition gives the same
// references back, so a position must pass through both the same number of times.
void retainPosition(const TeamDataStruct& position)
{
    if (position.ger) position.ger->retain();
    for (ItemData* item : position.items)
        if (item) item->retain();
}

// Clears each pointer after giving up its reference, so a second call on the same position finds
// nothing left to release.
void releasePosition(TeamDataStruct& position)
{
    if (position.ger) position.ger->release();
    for (ItemData*& item : position.items) {
        if (item) item->release();
        item = nullptr;
    }
    position.ger = nullptr;
}

}  // namespace

// The new view starts with one reference. When init fails, release drops it and the destructor
// returns whatever init had already retained. On success autorelease takes that reference over, so
// the caller has to add or retain the view to keep it.
QD_LayerEqCompare* QD_LayerEqCompare::create(const TeamDataStruct* positions, engine::CCArray* lieutenants,
                                             int selected, const char* name, uint16_t attackBonus, uint16_t hpBonus)
{
    auto* view = new QD_LayerEqCompare();
    if (!view->init(positions, lieutenants, selected, name, attackBonus, hpBonus)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

void QD_LayerEqCompare::installOpener()
{
    // The handler captures nothing, so it stays valid whether or not a view exists. Installing it
    // again simply replaces the one stored before.
    QD_NodeTeamCompare::equipCompareOpener() = [](QD_SceneTeamCompare* screen, TeamCompareDetail& detail) {
        if (!screen) return;
        // create wants six positions side by side, so they are collected in a local array. It may
        // vanish when the handler returns, because init makes its own copies and retains what they
        // point at.
        TeamDataStruct positions[kPositions];
        for (int i = 0; i < kPositions; ++i) positions[i] = detail.position(i);
        QD_LayerEqCompare* view =
            create(positions, detail.getLieutenants(), detail.getSelected(), detail.getRoleName().c_str(),
                   detail.getAttackBonus(), detail.getHpBonus());
        if (view) screen->pushLayer(view, true);
    };
}

QD_LayerEqCompare::QD_LayerEqCompare() = default;

// Also runs after an init that stopped halfway, when the rows and layout members may still be
// null. Positions, lieutenants, rows and bound nodes each give back the reference this view held.
QD_LayerEqCompare::~QD_LayerEqCompare()
{
    for (TeamDataStruct& position : m_positions) releasePosition(position);
    releaseMember(m_pLieutenants);
    releaseMember(m_pCardView);
    releaseMember(m_pHeadView);
    releaseMember(m_pCards);
    releaseMember(m_pHeads);
    releaseMember(m_pScoller);
    releaseMember(m_pNodeScroller);
    releaseMember(text_tile);
    releaseMember(m_pSpLeft);
    releaseMember(m_pSpRight);
    releaseMember(m_pGerName);
    releaseMember(m_pLevel);
    releaseMember(m_pAttack);
    releaseMember(m_pLife);
    releaseMember(m_pFightPower);
    for (auto*& star : m_pStars) releaseMember(star);
    for (auto*& label : m_pDestiny) releaseMember(label);
    for (auto*& holder : m_pItem) releaseMember(holder);
    for (auto*& label : m_pItemName) releaseMember(label);
    releaseMember(m_pAidAddAtk);
    releaseMember(m_pAidAddHp);
}

// Fails when the base window fails or when the layout lacks one of the two scroll frames. An empty
// line-up is no failure: the window opens with empty rows.
bool QD_LayerEqCompare::init(const TeamDataStruct* positions, engine::CCArray* lieutenants, int selected,
                             const char* name, uint16_t attackBonus, uint16_t hpBonus)
{
    m_nAttackBonus = attackBonus;
    m_nHpBonus = hpBonus;
    if (!QD_LayerWindow::init()) return false;
    // A null list is accepted. The member then stays null and is passed on like that to the
    // lieutenant check in onResetShow.
    if (lieutenants) {
        lieutenants->retain();
        m_pLieutenants = lieutenants;
    }
    // Closes the gaps between occupied positions. Generals at positions 0, 2 and 5 land in
    // m_positions 0, 1 and 2, and both counts become 3. Every later index in this class is such a
    // packed index, not the place in the original line-up.
    int occupied = 0;
    for (int i = 0; positions && i < kPositions; ++i) {
        if (!positions[i].ger) continue;
        m_positions[occupied] = positions[i];
        retainPosition(m_positions[occupied]);
        ++occupied;
    }
    m_nHeads = occupied;
    m_nCards = occupied;
    engine::CCNode* root = loadResource(kLayout);
    // Only these two frames are indispensable, because the sizes of both rows are read from them
    // below. Other layout nodes are tested for null where they are used.
    if (!root || !m_pScoller || !m_pNodeScroller) {
        engine::CCLog("equipment compare: layout %s unreadable or incomplete", kLayout);
        return false;
    }
    addChild(root);
    if (text_tile) text_tile->setString(name ? name : "");

    const engine::CCSize page = m_pScoller->getContentSize();
    const engine::CCSize headRow = m_pNodeScroller->getContentSize();
    // Five cells fill the visible width: a frame 500 wide gives cells of 100, and a sixth head
    // starts at x 500, just outside the view.
    m_fCellWidth = headRow.width / 5;
    // Builds one scroll row inside a frame. create returns autoreleased objects, so view and
    // container are retained here for the members that keep them until the destructor. Both rows
    // report to this object, which is why scrollViewDidScroll has to tell them apart.
    auto makeRow = [this](engine::CCNode* frame, engine::extension::CCScrollView*& view, engine::CCLayer*& container) {
        view = engine::extension::CCScrollView::create(frame->getContentSize());
        container = engine::CCLayer::create();
        view->retain();
        container->retain();
        view->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
        view->setDelegate(this);
        view->setSwaller(false);
        view->setContainer(container);
        frame->addChild(view);
    };
    makeRow(m_pScoller, m_pCardView, m_pCards);
    makeRow(m_pNodeScroller, m_pHeadView, m_pHeads);
    m_pNodeScroller->setVisible(true);

    for (int i = 0; i < occupied; ++i) {
        GerData* ger = m_positions[i].ger;
        // The cell carries the packed index as its tag. getHead looks heads up by it and
        // onHeadClick turns it back into an index, so tag and loop index must stay equal.
        auto* cell = engine::CCNode::create();
        cell->setPosition(engine::CCPoint(m_fCellWidth * i, 0));
        m_pHeads->addChild(cell, 0, i);
        if (QD_NodeGerAid* head = QD_NodeGerAid::createType(ger, 10)) {
            head->setIndex(static_cast<uint8_t>(i));
            head->setPosition(engine::CCPoint(m_fCellWidth / 2, headRow.height / 2));
            cell->addChild(head, 0, kHeadTag);
            // The slot node leaves type 10 to its host: taps select here.
            if (engine::CCMenu* menu = head->getMenu())
                if (engine::CCArray* items = menu->getChildren())
                    for (engine::CCObject* object : *items)
                        if (auto* item = dynamic_cast<engine::CCMenuItem*>(object))
                            item->setTarget(this, static_cast<engine::CallFuncOSelector>(&QD_LayerEqCompare::onHeadClick));
        }
        // The page node's origin is the centre line of its page: with pages 400 wide, page 0
        // stands at x 200 and page 1 at x 600. The card can then sit at x 0 and still be centred.
        auto* pageNode = engine::CCNode::create();
        pageNode->setContentSize(page);
        pageNode->setPosition(engine::CCPoint((i + 0.5f) * page.width, 0));
        m_pCards->addChild(pageNode, 0, i);
        if (QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<short>(ger->getGerTypeID()),
                                                          static_cast<int>(ger->getGerQuallity()))) {
            card->setPosition(engine::CCPoint(0, page.height / 2));
            pageNode->addChild(card);
        }
    }
    m_pHeads->setContentSize(engine::CCSize(m_fCellWidth * m_nHeads, headRow.height));
    m_pCards->setContentSize(engine::CCSize(page.width * m_nCards, page.height));
    m_pHeads->setPosition(engine::CCPoint(0, 0));
    m_pCards->setPosition(engine::CCPoint(0, 0));
    // Arrows appear only when the heads overflow the five visible cells, which with six positions
    // means a full line-up.
    nodetext::show(m_pSpLeft, m_nHeads > 5);
    nodetext::show(m_pSpRight, m_nHeads > 5);

    if (m_nCards == 0) return true;  // nothing to show: empty rows
    // Forces the requested index into the occupied range: with three generals, -1 becomes 0 and 7
    // becomes 2.
    if (selected < 0) selected = 0;
    if (selected >= m_nCards) selected = m_nCards - 1;
    // Has to be set before changeSelect, which leaves m_nSelected alone when the old index is -1,
    // while onResetShow reads it to choose the general.
    m_nSelected = selected;
    changeSelect(-1, selected);
    // The first page is jumped to without a slide: index 2 with pages 400 wide puts the container
    // at -800. No action runs that could call whenMoveOver at its end, so it is called directly.
    m_pCards->setPosition(engine::CCPoint(-page.width * selected, 0));
    whenMoveOver(m_pCards);
    // Counts the heads from the selected one to the last. With six heads, index 1 leaves five and
    // the row is placed at once; index 2 leaves four and the row slides there instead.
    if (m_nHeads - selected > 4)
        m_pHeads->setPosition(engine::CCPoint(eqcompare::headPositionX(m_nHeads, selected, m_fCellWidth), 0));
    else
        moveHeadsTo(selected);
    return true;
}

// Goes through the cell tagged with the index to the head tagged kHeadTag inside it. The result is
// null before the rows exist, for an index without a cell, and where the head could not be
// created.
QD_NodeGerAid* QD_LayerEqCompare::getHead(int index) const
{
    engine::CCNode* cell = m_pHeads ? m_pHeads->getChildByTag(index) : nullptr;
    return cell ? dynamic_cast<QD_NodeGerAid*>(cell->getChildByTag(kHeadTag)) : nullptr;
}

void QD_LayerEqCompare::moveHeadsTo(int index)
{
    if (!m_pHeads) return;
    // Ends a slide still under way, otherwise two moves would pull the row towards different
    // targets after quick taps.
    m_pHeads->stopAllActions();
    m_pHeads->runAction(engine::CCMoveTo::create(
        kMoveSeconds, engine::CCPoint(eqcompare::headPositionX(m_nHeads, index, m_fCellWidth), 0)));
}

// Slides the card row to a page and then calls whenMoveOver. Hiding waits for the end of the slide
// so that the page being left stays visible while it moves out.
void QD_LayerEqCompare::moveCardsTo(int index)
{
    if (!m_pCards || !m_pScoller) return;
    // Stopping the old sequence also drops its pending whenMoveOver call; the new sequence brings
    // its own.
    m_pCards->stopAllActions();
    auto* move = engine::CCMoveTo::create(kMoveSeconds,
                                          engine::CCPoint(-m_pScoller->getContentSize().width * index, 0));
    auto* over = engine::CCCallFuncN::create(this, static_cast<engine::CallFuncNSelector>(&QD_LayerEqCompare::whenMoveOver));
    m_pCards->runAction(engine::CCSequence::createWithTwoActions(move, over));
}

// An old index of -1 means a first selection: no head is unmarked and m_nSelected is left to the
// caller. Equal indices change no selection but still mark the head and refill the values. An
// index outside the cards is ignored.
void QD_LayerEqCompare::changeSelect(int oldIndex, int newIndex)
{
    if (newIndex < 0 || newIndex >= m_nCards) return;
    if (oldIndex != -1 && oldIndex != newIndex) {
        m_nSelected = newIndex;
        if (QD_NodeGerAid* old = getHead(oldIndex)) old->setIsSelect(false);
    }
    if (QD_NodeGerAid* now = getHead(newIndex)) now->setIsSelect(true);
    onResetShow();
}

void QD_LayerEqCompare::moveToIndex(unsigned char index)
{
    if (index >= m_nCards) return;
    // The old selection is passed by value, so changeSelect still knows which head to unmark after
    // it has overwritten m_nSelected.
    changeSelect(m_nSelected, index);
    m_nSelected = index;
    moveCardsTo(index);
    moveHeadsTo(index);
}

// Ignores its argument and works on m_pCards, so it serves both as the end of a slide and as a
// direct call.
void QD_LayerEqCompare::whenMoveOver(engine::CCNode*)
{
    if (!m_pCards) return;
    for (int i = 0; i < m_nCards; ++i)
        if (engine::CCNode* page = m_pCards->getChildByTag(i)) page->setVisible(i == m_nSelected);
}

// Handles a drag in two phases. While the finger drags, all pages are shown so that the neighbours
// can come into view. Once dragging is over, a page is chosen, both rows slide to it and the
// values are refilled.
void QD_LayerEqCompare::scrollViewDidScroll(engine::extension::CCScrollView* view)
{
    // The head row has the same delegate; without the comparison, scrolling the heads would turn
    // the card pages too.
    if (!view || view != m_pCardView || !m_pCards || !m_pScoller || m_nCards == 0) return;
    if (view->isDragging()) {
        for (int i = 0; i < m_nCards; ++i)
            if (engine::CCNode* page = m_pCards->getChildByTag(i)) page->setVisible(true);
        return;
    }
    const float width = m_pScoller->getContentSize().width;
    // The cast cuts off the fraction, so 12.7 counts as 12 and a distance below one point as 0.
    const int step = static_cast<int>(view->getScrollDistance().x);
    const int from = m_nSelected;
    const int result = lineup::pageAfterDrag(m_pCards->getPositionX(), width, from, step, m_nCards);
    m_nSelected = result;
    // Cancels the scroll view's own scheduled glide, which would otherwise keep shifting the
    // container against the slide started next.
    view->unscheduleAllSelectors();
    moveCardsTo(result);
    moveHeadsTo(result);
    // Also called when the drag falls back to the same page; changeSelect then just marks the head
    // again and refreshes the values.
    changeSelect(from, result);
}

// Fills the lower part of the window from the retained position. Figures come from the general
// itself, while stars, name and destinies are looked up by its type.
void QD_LayerEqCompare::onResetShow()
{
    if (m_nSelected < 0 || m_nSelected >= m_nCards) return;
    const TeamDataStruct& position = m_positions[m_nSelected];
    GerData* ger = position.ger;
    if (!ger) return;
    QD_GerManager* gers = QD_GerManager::getInstance();
    GerTemplete* templ = gers->getGerTempleteByID(ger->getGerTypeID());
    // Without a template the star count is 0, which hides every star, and the destiny loop below
    // works with null entries.
    const int star = templ ? templ->getGerStar() : 0;
    if (m_pGerName) {
        m_pGerName->setString(gers->getGerRealName(ger->getGerTypeID(), ger->getGerQuallity()).c_str());
        NSGameHelper::setQualityColor(m_pGerName, star);
    }
    lineup::setNumber(m_pAttack, "%llu", ger->getGerAttack());
    lineup::setNumber(m_pLife, "%llu", ger->getGerHpMax());
    lineup::setNumber(m_pFightPower, "%llu", ger->getGerFightPower());
    lineup::setNumber(m_pLevel, "%llu", ger->getGerLevel());
    // A general with 5 stars shows star nodes 0 to 4 and hides 5 and 6.
    for (int k = 0; k < kStars; ++k) nodetext::show(m_pStars[k], k + 1 <= star);
    for (int j = 0; j < kDestinies; ++j) {
        QD_DestinyData* destiny =
            templ ? QD_DestinyManager::getInstance()->getDestinyDataByID(templ->getDestinyByIndex(j)) : nullptr;
        // The lines below use the label and the destiny without a test of their own, so they
        // depend on a false result whenever either is missing.
        if (!lineup::showDestinyName(m_pDestiny[j], destiny)) continue;
        // Picks the colour: 1 when the line-up itself unlocks the destiny, 2 when a destiny of
        // type 1 has all four needs met by the lieutenants, 0 otherwise. The line-up is asked
        // first, so 1 wins when both would hold.
        int unlock = 0;
        if (eqcompare::IsUnLockDestiny(destiny, m_positions, m_nSelected)) {
            unlock = 1;
        } else if (destiny->getDestinyType() == 1) {
            bool all = true;
            // Stops at the first need that is not met, since one miss already rules out state 2.
            for (int n = 0; n < 4 && all; ++n) all = eqcompare::isActiveDestinyInLiteam(need(destiny, n), m_pLieutenants);
            if (all) unlock = 2;
        }
        m_pDestiny[j]->setColor(lineup::destinyColour(unlock));
    }
    for (int k = 0; k < kSlots; ++k) setItemShow(position.items[k], k);
    if (m_pAidAddAtk) m_pAidAddAtk->setString(eqcompare::bonusText(m_nAttackBonus).c_str());
    if (m_pAidAddHp) m_pAidAddHp->setString(eqcompare::bonusText(m_nHpBonus).c_str());
}

// Redraws one slot, numbered from 0 to kSlots - 1; the index is used unchecked. Holder and label
// are optional, and each is handled without the other.
void QD_LayerEqCompare::setItemShow(ItemData* item, int slot)
{
    engine::CCNode* holder = m_pItem[slot];
    engine::CCLabelTTF* label = m_pItemName[slot];
    // The holder is reused for every general, so the previous icon and glow have to go first or
    // they would pile up with each selection.
    if (holder) holder->removeAllChildrenWithCleanup(true);
    if (label) label->setString(eqcompare::itemSlotText(item, slot).c_str());
    if (!item) {
        // The label may still carry the quality colour of the previous general's item, so an empty
        // slot is set back to white.
        if (label) label->setColor(engine::ccColor3B{255, 255, 255});
        return;
    }
    if (holder)
        if (QD_NodeItem* icon = QD_NodeItem::create(item)) holder->addChild(icon);
    if (label)
        if (ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(item->getItemID()))
            NSGameHelper::setQualityColor(label, templ->getItemStar());
    // The item is tested against the whole position of the selected general, so m_nSelected must
    // already be up to date when the slots are drawn.
    if (holder && QD_TeamData::getInstance()->checkSuitActivate(item, &m_positions[m_nSelected])) {
        engine::extension::CCBAnimationManager* timelines = nullptr;
        if (engine::CCNode* effect = readLayout(kSuitEffect, nullptr, &timelines)) {
            // Its timeline loops for as long as the part shows: the page rests all the same.
            engine::extension::CCBLiveNodes::set(effect, "the active suit's glow pulses for ever");
            holder->addChild(effect);
            if (timelines) timelines->runAnimationsForSequenceNamed("Default Timeline");
        }
        // The manager arrives with a reference for this method to give back. That is done outside
        // the branch above, so it also happens when no effect node was made.
        if (timelines) timelines->release();
    }
}

void QD_LayerEqCompare::onCloseClick(engine::CCObject*) { popLayer(false); }

// The sender is the menu item deep inside a head, so the parents are climbed until the head itself
// turns up; its own parent is the cell whose tag is the index. A sender outside any head runs off
// the top and changes nothing.
void QD_LayerEqCompare::onHeadClick(engine::CCObject* sender)
{
    for (auto* node = dynamic_cast<engine::CCNode*>(sender); node; node = node->getParent()) {
        if (dynamic_cast<QD_NodeGerAid*>(node)) {
            if (engine::CCNode* cell = node->getParent()) moveToIndex(static_cast<unsigned char>(cell->getTag()));
            return;
        }
    }
}

// Called for each named node while the layout loads. The base window gets the first chance, and
// names nobody claims return false.
bool QD_LayerEqCompare::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "onCard") == 0) {
        // The menu lets touches through, so that a drag beginning on the card can still reach the
        // scroll row.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    // The chain ends at the first binding that accepts the name. A name such as itemname1 starts
    // with both item prefixes, and the longer one is tried first.
    return bindMember(name, "m_pScoller", node, m_pScoller) ||
           bindMember(name, "m_pNodeScroller", node, m_pNodeScroller) || bindMember(name, "text_tile", node, text_tile) ||
           bindMember(name, "m_pSpLeft", node, m_pSpLeft) || bindMember(name, "m_pSpRight", node, m_pSpRight) ||
           bindNumbered(name, "star", node, m_pStars) || bindNumbered(name, "itemname", node, m_pItemName) ||
           bindNumbered(name, "item", node, m_pItem) || bindNumbered(name, "destinyName", node, m_pDestiny) ||
           bindMember(name, "m_pGerName", node, m_pGerName) || bindMember(name, "m_pLevel", node, m_pLevel) ||
           bindMember(name, "m_pAttack", node, m_pAttack) || bindMember(name, "m_pLife", node, m_pLife) ||
           bindMember(name, "m_pFightPower", node, m_pFightPower) ||
           bindMember(name, "m_pAidAddAtk", node, m_pAidAddAtk) || bindMember(name, "m_pAidAddHp", node, m_pAidAddHp);
}

// Only the close button is resolved by name; the head items receive their target and selector
// directly in init.
engine::CallFuncOSelector QD_LayerEqCompare::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name || std::strcmp(name, "onCloseClick") != 0) return nullptr;
    return static_cast<engine::CallFuncOSelector>(&QD_LayerEqCompare::onCloseClick);
}

engine::ControlSelector QD_LayerEqCompare::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
