#pragma once

#include <map>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
namespace extension {
class CCControlButton;
}
}  // namespace engine
struct SerBuffer;
class QD_ChatData;
class QD_NodeChatInformation;

// The world-chat window: the last messages of channel 1 without muted
// speakers, a text box and a send button that counts the cooldown down, the
// player's diamonds, and the feedback entrance. The chat button adds it to
// the running scene with tag 111. The chat store has read each reply before
// this window's handler runs, so the window only re-reads it.
class QD_LayerChatList : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver,
                         public engine::extension::CCEditBoxDelegate,
                         public engine::extension::CCTableViewDataSource,
                         public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_chat.ccbi";
    static constexpr int kTag = 111;
    static constexpr int kZOrder = 6;
    /// The chat's feature row (its unlock) and the feedback function.
    static constexpr unsigned short kChatFunction = 503;
    static constexpr int kFeedbackFunction = 110;
    /// The longest text one send frame carries: 65,535 less the frame length
    /// (2), the flag (1), the message id (2), the channel (1) and the text's
    /// length (2).
    static constexpr size_t kMaxTextBytes = 65527;

    static QD_LayerChatList* create();
    QD_LayerChatList();
    ~QD_LayerChatList() override;
    bool init() override;

    void onResetWnd() override;
    /// The send button: enabled "发送" once the cooldown is over, else a
    /// once-a-second countdown "发送%dS".
    void resetStatus();
    void updateStatus(float dt);

    // Handlers bound by name.
    void onSendTouch(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);
    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    void onGogClicked(engine::CCObject* sender, unsigned int event);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void editBoxEditingDidEnd(engine::extension::CCEditBox* editBox) override;
    void editBoxReturn(engine::extension::CCEditBox*) override {}

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override { return m_cellSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                        unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// Replies 12602 and the push 12603.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::CCArray* getShownMessages() const { return m_pShown; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::extension::CCEditBox* getEditBox() const { return m_pNodeEdit; }
    engine::extension::CCControlButton* getSendButton() const { return SendButton; }
    engine::CCNode* getFeedbackNode() const { return node_feedback; }
    engine::CCLabelTTF* getMoneyLabel() const { return m_pLabelMoney; }

private:
    void onTalkReply(SerBuffer* data);
    void onTalkPush(SerBuffer* data);
    /// Shows one more message (the oldest goes at 50) and reloads unless a
    /// drag is under way with room left.
    void appendShown(QD_ChatData* message);
    void reloadToNewest();
    /// The cell of a shown message: kept while the message is shown, so a
    /// reload lays out only the lines it has not shown before.
    QD_NodeChatInformation* cellFor(QD_ChatData* message);
    /// Drops the kept cells of messages no longer shown.
    void pruneCells();

    uint8_t m_nChannel = 1;
    engine::CCArray* m_pShown;  // retained
    unsigned int m_nShowCount = 0;
    engine::CCSize m_cellSize;
    std::string m_lastSent;
    bool m_bCounting = false;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    std::map<QD_ChatData*, QD_NodeChatInformation*> m_cells;  // both retained
    engine::CCNode* m_pNodeChat = nullptr;
    engine::CCLabelTTF* m_pLabelMoney = nullptr;
    engine::CCMenuItemImage* m_pMenuItem = nullptr;
    engine::extension::CCControlButton* SendButton = nullptr;
    engine::CCNode* node_feedback = nullptr;
    engine::extension::CCEditBox* m_pNodeEdit = nullptr;
};
