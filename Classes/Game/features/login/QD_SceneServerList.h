#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

struct SerBuffer;
struct ServerListEntry;

/// The server list window and the socket login on the chosen server: the
/// client version (12301, reply 12302), then the account login (10001, reply
/// 10002), whose reply opens the loading barrier, story part 2 or role
/// creation. The table ("ccbfiles/gui_login_choosegs.ccbi") shows the
/// recent servers and then all servers, two per row, as the server list data
/// held them when the window was made; rows are built as they come into view.
class QD_SceneServerList : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver,
                           public engine::extension::CCTableViewDataSource,
                           public engine::extension::CCTableViewDelegate {
public:
    static constexpr uint16_t kVersionRequest = 12301;
    static constexpr uint16_t kVersionReply = 12302;
    static constexpr uint16_t kAccountLoginRequest = 10001;
    static constexpr uint16_t kAccountLoginReply = 10002;

    /// Autoreleased; null on failure.
    static QD_SceneServerList* create();
    ~QD_SceneServerList() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    /// (recent servers ? 3 : 1) + servers / 2 + (servers odd ? 1 : 0).
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    /// Tells the first-login panel above that the window closes.
    void onBackClicked(engine::CCObject* sender);
    engine::extension::CCTableView* getTableView() const { return m_pTable; }
    /// Lays the rows out again from the server list data (it has changed).
    void reloadServers();

    /// The socket login's entry: refused with a toast for a server in
    /// maintenance, else 12301 under a 15 s indicator and the two HTTP notes.
    void cs_version();
    /// 10001 under a 15 s indicator.
    void cs_account_login();
    /// Reply handler for 12302 and 10002 (data is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);
    void sc_account_login(SerBuffer* body);
    /// Back to the login background with the version gate armed again.
    void goUpdate(engine::CCObject* sender);
    /// The server-choice and device-record notes; the id becomes the selected server.
    void http_cs_server_info(int serverId);

    bool isUpdateRequired() const { return m_bUpdateRequired; }

private:
    void sc_version(SerBuffer* body);
    /// Adds the server's cell to the row in slot 0 or 1; nothing for null.
    void addServerNode(engine::CCNode* row, const ServerListEntry* entry, int slot);

    engine::CCNode* m_pServerList = nullptr;  // retained
    engine::extension::CCTableView* m_pTable = nullptr;  // child of m_pServerList
    engine::CCSize m_cellSize;
    bool m_bUpdateRequired = false;
};
