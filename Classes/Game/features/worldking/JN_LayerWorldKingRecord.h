#pragma once

#include <string>

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/CCFunctionWnd.h"

class JN_WorldKingInterface;

// A record page of the battlefield: one table of record lines, the player's
// own fights (type 1) or the battlefield's global lines (type 0), from the
// interface's lists, which it reads from 13624 and 13626. A line's replay
// comes back here: the window remembers the replay id and the two names,
// asks for the fight (13630 own, 13632 global) and plays the answer (13631 on
// the own page, 13633 on the global one) in the battle scene.
class JN_LayerWorldKingRecord : public NSGameFunction::CCFunctionWnd,
                                public engine::extension::CCTableViewDataSource {
public:
    enum RecordType { kGlobal = 0, kOwn = 1 };
    static constexpr const char* kBattleMap = "pic_map/pic_map_7.pvr.ccz";
    /// The fight kinds of an own and of a global replay.
    static constexpr unsigned int kOwnReplayKind = 10;
    static constexpr unsigned int kGlobalReplayKind = 9;
    /// The answers the window registers for, in registration order.
    static const int kReplies[4];

    JN_LayerWorldKingRecord();
    ~JN_LayerWorldKingRecord() override;
    JN_LayerWorldKingRecord(const JN_LayerWorldKingRecord&) = delete;
    JN_LayerWorldKingRecord& operator=(const JN_LayerWorldKingRecord&) = delete;

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    using QD_LayerWindow::init;
    /// The table, its cells sized by a line without a row. Always true.
    virtual bool init(int type);
    /// Reloads the table.
    void onResetWnd() override;
    /// The table's view size, scrolled to its top and reloaded.
    void setScrollSize(const engine::CCSize& size);
    /// Remembers the replay, shows the waiting indicator and asks for an own fight (13630).
    void fightSelfRepaly(long long replayID, const std::string& first, const std::string& second);
    /// The same for a global line (13632).
    void fightRepaly(long long replayID, const std::string& first, const std::string& second);
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    int getType() const { return m_nType; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    long long getReplayID() const { return m_nReplayID; }
    const std::string& getFirstName() const { return m_sFirstName; }
    const std::string& getSecondName() const { return m_sSecondName; }

private:
    void remember(long long replayID, const std::string& first, const std::string& second);
    /// Reads the fight and pushes the battle scene of `kind`.
    void playReplay(SerBuffer* buffer, unsigned int kind);
    engine::CCArray* rows() const;

    JN_WorldKingInterface* m_pInterface = nullptr;       // held by the window base
    int m_nType = kGlobal;
    engine::extension::CCTableView* m_pTable = nullptr;  // a child
    engine::CCSize m_cellSize;
    long long m_nReplayID = 0;
    std::string m_sFirstName;
    std::string m_sSecondName;
};
