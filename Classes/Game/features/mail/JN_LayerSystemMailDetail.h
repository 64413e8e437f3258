#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
namespace extension {
class CCControlButton;
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
struct sMailCell;

// The pop-up that shows one system mail in full ("ccbfiles/gui_mail_rp.ccbi"):
// a title, the text, and for a mail with attachments a horizontally
// scrolling grid of the rewards with a take button. Its commit button takes
// (a mail with attachments or of kind 2) or deletes; the pop-up closes when
// the server answers. Main thread only.
class JN_LayerSystemMailDetail : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_mail_rp.ccbi";

    static JN_LayerSystemMailDetail* create(uint64_t uid);
    JN_LayerSystemMailDetail();
    ~JN_LayerSystemMailDetail() override;

    using QD_LayerWindow::init;
    virtual bool init(uint64_t uid);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual void onServerMsgRecv(engine::CCNode* sender, void* response);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    void onCloseClick(engine::CCObject* sender);
    void onComitClicked(engine::CCObject* sender, unsigned int event);

    /// The detail's text of a mail: parameters, the small kind-5 header, the
    /// report format, then "获得:" and the attachments when it has any.
    static std::string preProcessText(const std::string& text, const sMailCell& mail);

    engine::extension::CCControlButton* getCommitButton() const { return m_pBtnCommit; }
    engine::extension::CCScale9Sprite* getBackground() const { return m_pScal9Sprite; }
    engine::CCNode* getRewardArea() const { return m_pNodeRewardList; }
    const std::string& getTitleText() const { return m_title; }
    const std::string& getContentText() const { return m_content; }
    bool hasRewards() const { return m_bHasRewards; }

private:
    void setTitle(const std::string& text);
    void setContent(const std::string& text);
    void updateRewardNode(const sMailCell& mail);
    void showRewardArea(bool shown);
    void take();
    void deleteEmail();

    engine::extension::CCScale9Sprite* m_pScal9Sprite = nullptr;
    engine::CCNode* m_pNodeContent = nullptr;
    engine::CCNode* m_pMailTitle = nullptr;
    engine::extension::CCControlButton* m_pBtnCommit = nullptr;
    engine::CCNode* m_pNodeRewardList = nullptr;
    uint64_t m_nUid = 0;
    bool m_bRewardShown = true;
    bool m_bAttachmentMail = false;
    bool m_bHasRewards = false;
    engine::CCArray* m_pRewardList = nullptr;  // retained
    std::string m_title;
    std::string m_content;
};
