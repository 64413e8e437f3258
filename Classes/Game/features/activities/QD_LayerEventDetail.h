#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

// The page of one configurable activity ("ccbfiles/obj_event_1.ccbi"): its
// name and a table whose first row describes it and whose further rows are
// its entries. The page keeps the activity's id, not the record: every row
// looks the record up when it is built, so an activity that has left the
// manager's list draws nothing more.
class QD_LayerEventDetail : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver,
                            public engine::extension::CCTableViewDataSource,
                            public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_1.ccbi";

    /// The page of `activityID`; null when the manager does not hold it.
    static QD_LayerEventDetail* create(int activityID);
    ~QD_LayerEventDetail() override;
    using QD_LayerWindow::init;
    virtual bool init(int activityID);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_rowSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return m_nRowCount; }
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    virtual int getEventID() const { return m_nEventID; }
    virtual void setEventID(int id) { m_nEventID = id; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCLabelTTF* getEventName() const { return m_pEventName; }

protected:
    QD_LayerEventDetail() = default;

    engine::CCLabelTTF* m_pEventName = nullptr;
    engine::CCSprite* m_pNode = nullptr;
    engine::CCNode* m_pNodeScroller = nullptr;
    engine::extension::CCTableView* m_pTable = nullptr;  // a child of m_pNodeScroller
    unsigned int m_nRowCount = 0;
    engine::CCSize m_rowSize;
    int m_nEventID = 0;
};
