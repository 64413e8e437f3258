#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCScene;
}  // namespace engine

/// The screen under the whole login road: the login artwork and the client's
/// version ("ccbfiles/gui_login_main.ccbi"). On its first frame it asks the
/// version server, once per run (user default "ischeckedupdate"), whether the
/// client must or may be updated from the store, then pushes the resource
/// update window.
class QD_SceneLoginBackground : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kVersionCheckTag = "version check";

    /// A new scene whose only child is a new login background; autoreleased.
    static engine::CCScene* scene();
    static QD_SceneLoginBackground* create();
    ~QD_SceneLoginBackground() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// The gate: skipped once "ischeckedupdate" is set, else one GET of
    /// "update_info" under a 15 s waiting indicator.
    void sendMainVersionCheck();
    /// The gate's reply (data is the CCHttpResponse).
    void onHttpMsgRecv(engine::CCNode* node, void* data);
    void onUpdateClick(engine::CCObject* sender);
    void onCancel(engine::CCObject* sender);

    /// True when the server's version text asks for an update of the local
    /// one: the local dots are skipped, every other byte is compared as a
    /// signed 8-bit value, and extra bytes of either text never count.
    static bool needsUpdate(const std::string& server, const std::string& local);
    /// The gate reply's "type", "version" and "url": false unless the body is
    /// a JSON object whose three members are all strings.
    static bool readGateReply(const char* body, size_t length, std::string& type, std::string& version,
                              std::string& url);

    engine::CCLabelTTF* getVersionLabel() const { return m_pLabelVersion; }
    int getUpdateKind() const { return m_nUpdateKind; }

private:
    void pushUpdateWindow();
    void showUpdateBox();

    engine::CCLabelTTF* m_pLabelVersion = nullptr;  // retained
    std::string m_strUpdateUrl;
    int m_nUpdateKind = 0;
};
