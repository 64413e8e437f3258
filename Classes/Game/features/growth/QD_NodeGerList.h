#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
class GerData;

// The list of the player's owned generals: the general room (LayerType 0),
// a line-up or lieutenant position's choice (1, 7), the growth windows'
// choices (2, 3, 4). Rows are QD_NodeGerUnit in the list's mode. A row's
// change button sends the stand-up request; a stand-up reply with result 1
// closes the list with refresh.
class QD_NodeGerList : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCTableViewDataSource,
                       public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_generallist.ccbi";
    static constexpr const char* kLayoutRoom = "ccbfiles/gui_main_generallist1.ccbi";
    static constexpr int kUnitTag = 1;
    static constexpr float kWaitSeconds = 15.0f;

    /// A list for a position; `type` 0 line-up, 2 lieutenant, 1 general room.
    static QD_NodeGerList* create(int layerType, int pos, int type);
    /// A growth window's list (2 level-up, 3 rank-up).
    static QD_NodeGerList* create(int layerType);
    /// The rank-up food list (4) for the general `uid` of template `typeId`.
    static QD_NodeGerList* create(int layerType, unsigned short typeId, unsigned long long uid);
    QD_NodeGerList();
    ~QD_NodeGerList() override;

    virtual int getType() const { return m_nType; }
    virtual void setType(int type) { m_nType = type; }
    virtual int getLayerType() const { return m_nLayerType; }
    virtual void setLayerType(int type) { m_nLayerType = type; }
    virtual int getPos() const { return m_nPos; }
    virtual void setPos(int pos) { m_nPos = pos; }
    virtual bool getCanTouch() const { return m_bCanTouch; }
    virtual void setCanTouch(bool canTouch) { m_bCanTouch = canTouch; }
    using QD_LayerWindow::init;
    virtual bool init(int layerType, int pos, int type, unsigned short typeId, unsigned long long uid);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int index) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    /// Fills `cell` with the row of the general at `index` in the list's mode.
    virtual void reloadCellData(engine::extension::CCTableViewCell* cell, int index);
    void onResetWnd() override;

    /// Waiting indicator, then 10452 (Type not 0) or 10407 for Pos + 1.
    void cs_ger_standup(unsigned long long uid);
    /// Rebuilds the shown generals by the list's filter; the count.
    int reloadArray();
    /// The food order (mode 4): the stored type first by rank then level,
    /// the rest by rank, level, then type id.
    void sortArray();

    void onLevelUpClicked(engine::CCObject*) {}
    void onQualityUpClicked(engine::CCObject*) {}
    void onSoldClick(engine::CCObject* sender);
    void OnClickUnion(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onGerPicClicked(engine::CCObject* sender, unsigned int event);

    /// The shown generals (GerData), in display order.
    engine::CCArray* getGerArray() const { return m_pGers; }
    int getCount() const { return m_nCount; }
    bool usesRoomLayout() const { return m_bRoomLayout; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getCountLabel() const { return now_show_node; }
    engine::CCMenuItemImage* getPreson() const { return Preson; }
    engine::CCNode* getNodePiece() const { return nodePiece; }
    engine::CCNode* getNodeGer() const { return m_pNodeGer; }
    engine::CCLabelTTF* getGerNumber() const { return m_pGerNumber; }
    engine::CCNode* getScrollSize() const { return scrollsize; }

    /// Stand-up replies 10408 and 10453: result 1 closes the list with refresh.
    void onServerMsgRecv(engine::CCNode* node, void* response);

private:
    void showCount();

    int m_nLayerType = 0;
    int m_nPos = 0;
    int m_nType = 0;
    unsigned short m_nTypeID = 0;
    unsigned long long m_nUID = 0;
    bool m_bCanTouch = true;
    bool m_bRoomLayout = false;
    engine::CCArray* m_pGers = nullptr;  // owned
    int m_nCount = 0;
    engine::CCSize m_rowSize;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCLabelTTF* now_show_node = nullptr;         // retained
    engine::CCNode* scrollsize = nullptr;                // retained
    engine::CCMenuItemImage* Preson = nullptr;           // retained
    engine::CCNode* nodePiece = nullptr;                 // retained
    engine::CCNode* m_pNodeGer = nullptr;                // retained
    engine::CCLabelTTF* m_pGerNumber = nullptr;          // retained
};
