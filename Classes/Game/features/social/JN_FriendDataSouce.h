#pragma once

#include <cstdint>
#include <vector>

#include "GUI/CCScrollView/CCTableView.h"

class QD_DataFriend;

// The four tables of the friend window, one source per tab. Each serves one
// row kind at one cell size; the table keeps the engine's bottom-up order,
// so cell 0 is the bottom row. The friends source reverses its index so its
// first entry is the top row; the others show their first entry at the bottom.
class JN_FriendDataSouce : public engine::extension::CCTableViewDataSource {
public:
    explicit JN_FriendDataSouce(engine::CCSize cellSize) : m_cellSize(cellSize) {}

    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_cellSize; }
    /// Refreshes the source's own lists from the store before a reload.
    virtual void preReloadData() {}
    /// The table index of the row of `roleId`; 0 when none.
    virtual unsigned int getIndexByRoleId(uint32_t) { return 0; }

    void setTablePage(int page) { m_nTablePage = page; }
    int getTablePage() const { return m_nTablePage; }
    void setIsMail(bool mail) { m_bIsMail = mail; }

protected:
    /// A dequeued table cell emptied, or a new one, holding `row` (may be
    /// null: the cell stays empty) at its middle.
    engine::extension::CCTableViewCell* cellWith(engine::extension::CCTableView* table, engine::CCNode* row) const;

    engine::CCSize m_cellSize;
    int m_nTablePage = 0;
    bool m_bIsMail = false;
};

/// The friends tab: the store's friend list, friends with an open gold or
/// badge window first, each part by level, highest first.
class JN_OwenFriendDataSource : public JN_FriendDataSouce {
public:
    JN_OwenFriendDataSource();
    ~JN_OwenFriendDataSource() override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                        unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;
    void preReloadData() override;
    unsigned int getIndexByRoleId(uint32_t roleId) override;
    const std::vector<QD_DataFriend*>& getFriends() const { return m_friends; }

protected:
    /// Replaces `list` by the store's friend list, each record retained.
    static void copyFriends(std::vector<QD_DataFriend*>& list);
    static void releaseAll(std::vector<QD_DataFriend*>& list);

    std::vector<QD_DataFriend*> m_friends;  // retained
};

/// The add tab: the store's add list as it stands (offered or searched).
class JN_AddFriendDataSource : public JN_FriendDataSouce {
public:
    JN_AddFriendDataSource();
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                        unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;
};

/// The energy tab: the friends whose gift waits (flag exactly 1), in the
/// store's order.
class JN_RPSFriendDataSource : public JN_FriendDataSouce {
public:
    JN_RPSFriendDataSource();
    ~JN_RPSFriendDataSource() override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                        unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;
    void preReloadData() override;

private:
    std::vector<QD_DataFriend*> m_givers;  // retained
};

/// The delete tab: the friend list by level, lowest first.
class JN_DelFriendDataSource : public JN_OwenFriendDataSource {
public:
    JN_DelFriendDataSource() = default;
    ~JN_DelFriendDataSource() override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                        unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;
    void preReloadData() override;

private:
    std::vector<QD_DataFriend*> m_byLevel;  // retained
};
