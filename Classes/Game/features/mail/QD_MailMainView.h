#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"
#include "model/mail/MailCellCache.h"
#include "features/mail/QD_MailSubItem.h"
#include "model/mail/sMailCell.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
struct SerBuffer;

// The mailbox ("ccbfiles/gui_main_maillist.ccbi"): three letter tabs
// (system, personal, union) with unread badges over one scrolling table of
// mail cells, a write button and a close button. Everything it shows comes
// from the mail model; it refreshes when the model's replies arrive (the
// model has handled them first). The mail function's window derives from it.
// Main thread only.
class QD_MailMainView : public QD_LayerWindow,
                        public engine::extension::CCBMemberVariableAssigner,
                        public engine::extension::CCBSelectorResolver,
                        public engine::extension::CCTableViewDataSource,
                        public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_maillist.ccbi";
    /// Share type of the one-reward pop-up after a take.
    static constexpr uint16_t kRewardShareType = 10003;

    QD_MailMainView();
    ~QD_MailMainView() override;

    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    virtual void onInitDidFinish();
    virtual void onMessage(unsigned int event, engine::CCObject* data);
    virtual void OnSelectSystem(engine::CCObject* sender);
    virtual void OnSelectPreson(engine::CCObject* sender);
    void OnSelectUnion(engine::CCObject* sender);
    void OnClose(engine::CCObject* sender);
    void OnWriteNewMail(engine::CCObject* sender);
    virtual void onServerMsgRecv(engine::CCNode* sender, void* response);
    /// After a take: the reward pop-up of what was taken (result 1), then a refresh.
    virtual void sc_mail_draw_reward(SerBuffer* data);

    /// The rewards of the letter being taken, filled by its cell.
    engine::CCArray* getRewardList() const { return m_pRewardList; }
    int getCurrentTable() const { return m_nCurrentTable; }
    engine::extension::CCTableView* getTableView() const { return m_pTableView; }
    /// The cached cell bound to row `idx` of the current table, or a free one.
    QD_MailSubItem* generateItemInCache(unsigned int idx);
    /// Unbinds every cached cell.
    void clearCache();
    engine::CCNode* getBadge(int table) const;
    engine::CCLabelTTF* getBadgeLabel(int table) const;
    engine::CCMenuItemImage* getTab(int table) const;

protected:
    /// Selects a letter table and asks the model for it.
    void selectTable(int table);
    /// The badges of the three letter tables.
    void updateBadges();

    engine::CCSize m_cellSize;
    int m_nCurrentTable = kmMailsSystem;
    int m_nLastTable = 0;

private:
    engine::CCLabelTTF* m_pMailNumPreson = nullptr;
    engine::CCLabelTTF* m_pMailNumSystem = nullptr;
    engine::CCLabelTTF* m_pMailNumUnion = nullptr;
    engine::CCMenuItemImage* m_pPreson = nullptr;
    engine::CCMenuItemImage* m_pSystem = nullptr;
    engine::CCMenuItemImage* m_pUnion = nullptr;
    engine::CCNode* m_pPositionSign = nullptr;
    engine::CCNode* m_pNodeMailPerson = nullptr;
    engine::CCNode* m_pNodeMailSystem = nullptr;
    engine::CCNode* m_pNodeMailUnion = nullptr;
    engine::extension::CCTableView* m_pTableView = nullptr;  // retained
    engine::CCArray* m_pRewardList = nullptr;                // retained
    MailCellCache<QD_MailSubItem> m_cells;
};
