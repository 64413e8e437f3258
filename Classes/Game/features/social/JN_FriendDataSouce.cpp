/*
 * Supplies the friend window's tables with rows taken from the friend manager. Three of the
 * sources copy the friends they need into a retained list in preReloadData, and their cell count
 * and cells are read from that copy, so it must run before the table reloads. The add source keeps
 * no copy and reads the manager's list directly. In each source, tableCellAtIndex builds a fresh
 * row and cellWith places it in a recycled or new cell; an index past the list gives an empty
 * cell.
 */
#include "features/social/JN_FriendDataSouce.h"

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/social/JN_NodeFriendInformation.h"
#include "features/social/JN_NodeFriendInvite.h"
#include "features/social/JN_NodeFriendReceiveLife.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"

namespace {

/// Bubble passes that swap neighbours only when `before(right, left)`: a
/// stable order that keeps equal levels as they stand.
template <typename Before>
void bubble(std::vector<QD_DataFriend*>& list, size_t from, size_t to, Before before)
{
    // Each pass carries the entry that belongs last to the end of the range, so the next pass can
    // stop one earlier. With higherLevel, levels 3, 5, 4 become 5, 4, 3 in the first pass, and the
    // second swaps nothing and returns. Ranges of zero or one entry skip the loop.
    for (size_t end = to; end > from + 1; --end) {
        bool swapped = false;
        for (size_t i = from; i + 1 < end; ++i)
            if (before(list[i + 1], list[i])) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        if (!swapped) return;
    }
}

bool higherLevel(const QD_DataFriend* a, const QD_DataFriend* b) { return a->getLevel() > b->getLevel(); }
bool lowerLevel(const QD_DataFriend* a, const QD_DataFriend* b) { return a->getLevel() < b->getLevel(); }

}  // namespace

engine::extension::CCTableViewCell* JN_FriendDataSouce::cellWith(engine::extension::CCTableView* table,
                                                                 engine::CCNode* row) const
{
    // A recycled cell still holds the row of its former index, which has to go before the new one
    // is added.
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::extension::CCTableViewCell::create();
    if (row) {
        row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        // The position is the cell's middle, so the row must be anchored at its own middle and be
        // as large as the cell to cover it exactly.
        row->ignoreAnchorPointForPosition(false);
        row->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        row->setContentSize(m_cellSize);
        cell->addChild(row);
    }
    return cell;
}

// ---- Friends

JN_OwenFriendDataSource::JN_OwenFriendDataSource() : JN_FriendDataSouce(JN_NodeFriendInformation::getUISize()) {}

JN_OwenFriendDataSource::~JN_OwenFriendDataSource() { releaseAll(m_friends); }

void JN_OwenFriendDataSource::releaseAll(std::vector<QD_DataFriend*>& list)
{
    for (QD_DataFriend* f : list) f->release();
    list.clear();
}

void JN_OwenFriendDataSource::copyFriends(std::vector<QD_DataFriend*>& list)
{
    // The references of the previous load are given back first, so repeated reloads do not pile up
    // retains.
    releaseAll(list);
    const QD_FriendManager::List& friends = QD_FriendManager::getInstance()->getFriendList();
    list.reserve(friends.size());
    for (QD_DataFriend* f : friends) {
        // The retain keeps a record valid for the table even if the manager drops it before the
        // next reload.
        f->retain();
        list.push_back(f);
    }
}

void JN_OwenFriendDataSource::preReloadData()
{
    copyFriends(m_friends);
    if (m_friends.size() < 2) return;
    size_t open = 0;
    // Moves friends with an open window to the front, with open as the count placed so far. For A
    // closed, B open, C open the list goes A B C, B A C, B C A and open ends at 2. The swaps can
    // change the order among closed friends, so equal levels there need not keep the manager's
    // order.
    for (size_t i = 0; i < m_friends.size(); ++i)
        if (m_friends[i]->getCanGold() || m_friends[i]->getCanBadge()) std::swap(m_friends[i], m_friends[open++]);
    // The two parts are sorted apart, so a low-level friend with an open window still ranks above
    // any friend without one.
    bubble(m_friends, 0, open, higherLevel);
    bubble(m_friends, open, m_friends.size(), higherLevel);
}

unsigned int JN_OwenFriendDataSource::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_friends.size());
}

engine::extension::CCTableViewCell* JN_OwenFriendDataSource::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                             unsigned int idx)
{
    JN_NodeFriendInformation* row = nullptr;
    if (idx < m_friends.size()) {
        // The index is mirrored: of three friends, cell 0 shows entry 2 and cell 2 shows entry 0.
        row = JN_NodeFriendInformation::create(m_friends[m_friends.size() - 1 - idx]);
        if (row) {
            row->setIsMail(m_bIsMail);
            row->onResetWnd();
        }
    }
    return cellWith(table, row);
}

unsigned int JN_OwenFriendDataSource::getIndexByRoleId(uint32_t roleId)
{
    // Applies the same mirroring as tableCellAtIndex, and the two must change together. Index 0 is
    // also the last entry's row, so the result alone does not tell a miss from that friend.
    for (size_t i = 0; i < m_friends.size(); ++i)
        if (m_friends[i]->getRoleID() == roleId) return static_cast<unsigned int>(m_friends.size() - 1 - i);
    return 0;
}

// ---- Add list

JN_AddFriendDataSource::JN_AddFriendDataSource() : JN_FriendDataSouce(JN_NodeFriendInvite::getUISize()) {}

unsigned int JN_AddFriendDataSource::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(QD_FriendManager::getInstance()->getAddList().size());
}

engine::extension::CCTableViewCell* JN_AddFriendDataSource::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                            unsigned int idx)
{
    const QD_FriendManager::List& players = QD_FriendManager::getInstance()->getAddList();
    JN_NodeFriendInvite* row = idx < players.size() ? JN_NodeFriendInvite::create(players[idx]) : nullptr;
    // The delete table uses the same row class, so the mode has to be set on each new row.
    if (row) row->setMode(JN_NodeFriendInvite::kInvite);
    return cellWith(table, row);
}

// ---- Gifts waiting

JN_RPSFriendDataSource::JN_RPSFriendDataSource() : JN_FriendDataSouce(JN_NodeFriendReceiveLife::getUISize()) {}

JN_RPSFriendDataSource::~JN_RPSFriendDataSource()
{
    for (QD_DataFriend* f : m_givers) f->release();
}

void JN_RPSFriendDataSource::preReloadData()
{
    // Rebuilt from nothing at each reload, so a friend whose gift no longer waits drops out and
    // its reference is released.
    for (QD_DataFriend* f : m_givers) f->release();
    m_givers.clear();
    for (QD_DataFriend* f : QD_FriendManager::getInstance()->getFriendList())
        if (f->getCanGiveEnergy()) {
            f->retain();
            m_givers.push_back(f);
        }
}

unsigned int JN_RPSFriendDataSource::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_givers.size());
}

engine::extension::CCTableViewCell* JN_RPSFriendDataSource::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                            unsigned int idx)
{
    return cellWith(table, idx < m_givers.size() ? JN_NodeFriendReceiveLife::create(m_givers[idx]) : nullptr);
}

// ---- Delete

JN_DelFriendDataSource::~JN_DelFriendDataSource() { releaseAll(m_byLevel); }

// Fills its own list instead of the inherited m_friends, which is why the count and the cells are
// overridden as well.
void JN_DelFriendDataSource::preReloadData()
{
    copyFriends(m_byLevel);
    bubble(m_byLevel, 0, m_byLevel.size(), lowerLevel);
}

unsigned int JN_DelFriendDataSource::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_byLevel.size());
}

engine::extension::CCTableViewCell* JN_DelFriendDataSource::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                            unsigned int idx)
{
    JN_NodeFriendInvite* row = idx < m_byLevel.size() ? JN_NodeFriendInvite::create(m_byLevel[idx]) : nullptr;
    if (row) row->setMode(JN_NodeFriendInvite::kDelete);
    return cellWith(table, row);
}
