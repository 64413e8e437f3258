#pragma once

#include <functional>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "ui/frame/QD_LayerWindow.h"
#include "text_input_node/CCTextFieldTTF.h"

namespace engine {
class CCMenuItemImage;
}
struct SerBuffer;

// The window in which the player writes a personal letter
// ("ccbfiles/gui_mail_edit.ccbi"): a one-line recipient box, a body field of
// at most 84 bytes of UTF-8 text, a button to the friend list and a send
// button. Sending checks the body's characters and masks forbidden words;
// the window closes itself when the server takes the letter. Main thread only.
class QD_MailEdit : public QD_LayerWindow,
                    public engine::extension::CCBMemberVariableAssigner,
                    public engine::extension::CCBSelectorResolver,
                    public engine::extension::CCEditBoxDelegate,
                    public engine::CCTextFieldDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_mail_edit.ccbi";
    /// The body's limit in UTF-8 bytes.
    static constexpr size_t kBodyLimit = 84;
    /// The recipient box's limit in characters.
    static constexpr int kNameLimit = 16;

    static QD_MailEdit* create();
    static QD_MailEdit* create(const std::string& name);
    QD_MailEdit();
    ~QD_MailEdit() override;

    bool init() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual void onInitDidFinish() {}

    void editBoxEditingDidBegin(engine::extension::CCEditBox*) override {}
    /// Removes every U+2006 (six-per-em space) from the recipient.
    void editBoxEditingDidEnd(engine::extension::CCEditBox* editBox) override;
    void editBoxTextChanged(engine::extension::CCEditBox*, const std::string&) override {}
    void editBoxReturn(engine::extension::CCEditBox*) override {}

    bool onTextFieldAttachWithIME(engine::CCTextFieldTTF*) override { return false; }
    /// The placeholder back and forbidden words masked.
    bool onTextFieldDetachWithIME(engine::CCTextFieldTTF* sender) override;
    /// Keeps the body within its limit: refuses a line feed; text that would
    /// pass the limit is cut between whole characters, with a toast.
    bool onTextFieldInsertText(engine::CCTextFieldTTF* sender, const char* text, int len) override;

    /// Stores the recipient and writes it into the recipient box.
    void setDefaultName(const char* name);

    void OnClickClose(engine::CCObject* sender);
    void OnClickNothing(engine::CCObject* sender) {}
    void OnClickFriend(engine::CCObject* sender);
    void OnClickFriendControl(engine::CCObject* sender, unsigned int event) { OnClickFriend(sender); }
    void onInputClick(engine::CCObject* sender);
    void OnClickSend(engine::CCObject* sender, unsigned int event);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    engine::extension::CCEditBox* getRecipientBox() const { return m_pRoleName; }
    engine::CCTextFieldTTF* getBodyField() const { return m_pBody; }

    /// The longest prefix of `text` made of whole UTF-8 characters whose
    /// size is at most `limit` bytes (a byte that starts no valid character
    /// counts as one character).
    static std::string utf8Prefix(const std::string& text, size_t limit);

private:
    engine::extension::CCEditBox* m_pRoleName = nullptr;
    engine::CCNode* m_pEditBox = nullptr;
    engine::CCMenuItemImage* m_pPreson = nullptr;
    engine::CCMenuItemImage* m_pUnion = nullptr;
    engine::CCTextFieldTTF* m_pBody = nullptr;  // a child of m_pEditBox
    std::string m_defaultName;
};
