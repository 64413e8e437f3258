#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class QD_ChapterData;
class QD_DungeonData;
struct SerBuffer;

// The dungeon list of a dungeon encounter ("ccbfiles/gui_main_encounterlist.ccbi"):
// its dungeons top down, each a dungeon row with its battle button, then the
// reward row and, when the encounter may be given up, the give-up row. The
// dungeons are fought in order (10507, fight reply 10508); when all are won,
// the perfect reward is offered (10520/10521).
//
// While a list exists it is the current one (getCurrent): the unlock notice
// asks it for its deferred perfect prompt when it closes. The destructor
// clears that pointer. Main thread only.
class QD_NodeDowninfo : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver,
                        public engine::extension::CCTableViewDataSource,
                        public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_encounterlist.ccbi";
    static constexpr int kCellTag = 103;
    /// The mode of the encounter list.
    static constexpr uint8_t kModeEncounter = 1;

    /// The list of `chapter` (an active encounter) in `mode`; null on failure.
    static QD_NodeDowninfo* create(QD_ChapterData* chapter, uint8_t mode);
    /// The list that exists now, or null.
    static QD_NodeDowninfo* getCurrent();
    QD_NodeDowninfo();
    ~QD_NodeDowninfo() override;

    virtual uint8_t getType() const { return m_nType; }
    virtual void setType(uint8_t type) { m_nType = type; }
    using QD_LayerWindow::init;
    virtual bool init(QD_ChapterData* chapter, uint8_t mode);
    void onResetWnd() override;
    /// Back from a battle: refreshes once more.
    void onEnter() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// A dungeon row's battle button. When the encounter is no longer active
    /// (given up from its detail, removed by the server) the list closes.
    void onGoBattle(QD_DungeonData* dungeon);
    /// Whether the encounter shown is still active with its dungeons loaded.
    bool showsLiveEncounter() const;
    /// 10507 {uint16 dungeon}, awaiting 10508.
    void cs_explore_challenge_encounter(uint16_t dungeonId);
    /// Claims the perfect reward (10520).
    void getReward(engine::CCObject* sender);
    /// The perfect-reward prompt, when due.
    void goMessageBox(engine::CCObject* sender);
    /// The closing box after the perfect reward.
    void showNextChapter(engine::CCObject* sender);
    void onDowninfoCloseClick(engine::CCObject* sender);
    void onDowninfoCloseControl(engine::CCObject* sender, unsigned int event);
    void onDowninfoNext(engine::CCObject* sender, unsigned int event);
    void onServerMsgRecv(engine::CCNode* node, void* response);

    int getChapterID() const { return m_nChapterID; }
    QD_ChapterData* getChapter() const { return m_pChapter; }
    int getRows() const { return m_nRows; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getChapterText() const { return chapterText; }
    engine::CCNode* getScrollSize() const { return scrollsize; }
    bool isResultPending() const { return m_bResultPending; }
    uint16_t getLastChallenged() const { return m_nLastChallenged; }

private:
    void sc_explore_challenge_encounter(SerBuffer* buffer);
    void sc_explore_encounter_pass_reward(SerBuffer* buffer);
    void sc_explore_encounter_removed(SerBuffer* buffer);
    void takeSnapshot();
    /// Holds `chapter` (one reference) in place of the one held.
    void setChapter(QD_ChapterData* chapter);
    engine::CCArray* dungeons() const;

    engine::CCLabelTTF* text_title = nullptr;   // retained
    engine::CCLabelTTF* chapterText = nullptr;  // retained
    engine::CCNode* scrollsize = nullptr;       // retained
    engine::CCSprite* spriteRight = nullptr;    // retained
    engine::CCSprite* spriteLeft = nullptr;     // retained
    engine::extension::CCControlButton* m_pNext = nullptr;  // retained
    engine::extension::CCTableView* m_pTable = nullptr;     // child of scrollsize
    int m_nChapterID = 0;
    QD_ChapterData* m_pChapter = nullptr;  // retained; looked up again after fights, cleared after the perfect reward
    int m_nRows = 0;
    QD_DungeonData* m_pCurDungeon = nullptr;  // retained
    int m_nSnapLevel = 0;
    uint64_t m_nSnapExp = 0;
    int m_nSnapEnergy = 0;
    int m_nSnapDiscovery = 0;
    uint16_t m_nLastChallenged = 0xFFFF;
    bool m_bResultPending = false;
    int m_nScoreFlag = 0;
    engine::CCSize m_cellSize;
    uint8_t m_nType = 0;
    bool m_bRefreshOnReturn = false;
};
