#pragma once

#include <string>

#include "ui/frame/JN_FunctionMainWnd.h"
#include "text_input_node/CCTextFieldTTF.h"

namespace engine {
namespace extension {
class CCEditBox;
}
}  // namespace engine
class JN_FeedBackInterface;

// The feedback window: a one-line title box and a content field of at most
// 400 bytes (cut between whole characters), sent to the operators under the
// ten-minute rule; the server's verdict is shown and an accepted feedback
// closes the window.
class JN_LayerFeedBackMain : public JN_FunctionMainWnd, public engine::CCTextFieldDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_feedback.ccbi";
    static constexpr const char* kPlaceholder = "点击输入内容";
    static constexpr size_t kContentLimit = 400;
    static constexpr float kWaitSeconds = 15.0f;

    /// Bound to `feedback` and initialised; null when either fails.
    static JN_LayerFeedBackMain* create(JN_FeedBackInterface* feedback);
    JN_LayerFeedBackMain();
    ~JN_LayerFeedBackMain() override;

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;

    void onCloseClick(engine::CCObject* sender);
    void onInputClicked(engine::CCObject* sender);
    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    /// An empty title or content toasts its refusal; false then.
    static bool chenkFeedBack(const std::string& title, const std::string& content);

    bool onTextFieldAttachWithIME(engine::CCTextFieldTTF*) override { return false; }
    bool onTextFieldDetachWithIME(engine::CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(engine::CCTextFieldTTF* sender, const char* text, int len) override;

    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::extension::CCEditBox* getTitleBox() const { return edit_title; }
    engine::CCTextFieldTTF* getContentField() const { return m_pContent; }

private:
    JN_FeedBackInterface* m_pFeedBack = nullptr;           // held by the window base
    engine::extension::CCEditBox* edit_title = nullptr;     // retained
    engine::CCNode* node_content = nullptr;                 // retained
    engine::CCTextFieldTTF* m_pContent = nullptr;           // child of node_content
};
