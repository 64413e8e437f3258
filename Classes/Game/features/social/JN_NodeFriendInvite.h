#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class QD_DataFriend;

// One player of the friend window's add list (mode 1: invite), delete list
// (mode 2: delete) or a mail list (mode 3): head, name with location, level,
// fight power, online state and the one button of its mode. The cell keeps
// its record, so a record the store dropped stays readable until the table
// reloads.
class JN_NodeFriendInvite : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_role_unit3.ccbi";
    enum Mode { kInvite = 1, kDelete = 2, kMail = 3 };

    /// The cell of `record` in mode 1; null for a null record or an unreadable layout.
    static JN_NodeFriendInvite* create(QD_DataFriend* record);
    /// The cell's size for the tables (measured once from the layout).
    static engine::CCSize getUISize();

    JN_NodeFriendInvite() = default;
    ~JN_NodeFriendInvite() override;
    /// The node whose content size is the row size.
    engine::CCNode* sizeNode() const { return cellSize; }
    /// Loads and adds the layout (a cell without a record).
    bool init() override;

    /// Keeps `record` (null is ignored) and redraws.
    void setData(QD_DataFriend* record);
    QD_DataFriend* getData() const { return m_pData; }
    /// Shows the button group of `mode` only (none outside 1 to 3).
    void setMode(int mode);
    int getMode() const { return m_nMode; }

    void onResetWnd() override;

    // Handlers bound by name.
    void onAddClicked(engine::CCObject* sender);
    void onDelClicked(engine::CCObject* sender);
    void onMailClicked(engine::CCObject* sender);
    /// The delete box's "确定".
    void tryDeleteFriend(engine::CCObject* sender);
    /// The delete box's "取消".
    void onCancelDelete(engine::CCObject*) {}

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCNode* getAddNode() const { return nodeAdd; }
    engine::CCNode* getDeleteNode() const { return nodeDel; }
    engine::CCNode* getMailNode() const { return nodeMail; }
    engine::CCMenuItemImage* getAddButton() const { return btAdd; }
    /// The label member of that name ("roleName", "fightPower", "roleLevel",
    /// "status", "invite"), or null.
    engine::CCLabelTTF* getLabel(const std::string& name) const;

private:
    bool loadLayout();
    void updateMode();

    QD_DataFriend* m_pData = nullptr;  // retained
    int m_nMode = kInvite;
    uint32_t m_nDeleteRoleId = 0;
    engine::CCNode* cellSize = nullptr;
    engine::CCSprite* roleIcon = nullptr;
    engine::CCLabelTTF* roleName = nullptr;
    engine::CCLabelTTF* fightPower = nullptr;
    engine::CCLabelTTF* roleLevel = nullptr;
    engine::CCLabelTTF* status = nullptr;
    engine::CCLabelTTF* invite = nullptr;
    engine::CCNode* nodeAdd = nullptr;
    engine::CCNode* nodeDel = nullptr;
    engine::CCNode* nodeMail = nullptr;
    engine::CCMenuItemImage* btAdd = nullptr;
    engine::CCMenuItemImage* btDel = nullptr;
    engine::CCMenuItemImage* btMail = nullptr;
};
