#pragma once

#include <string>

#include "ui/frame/QD_MessageEditDeleate.h"
#include "ui/frame/detail/NamedMemberWindow.h"

struct SerBuffer;

// The invitation window: the player's own invite code (the role id in base
// 36), how many friends have entered it, who invited the player once he has
// entered a code, whether he shared this week, the buttons that share the
// invitation (microblog, text message, messaging app), the input of somebody
// else's code and the list of invited players. It asks the server for the
// invitation state each time it is built. Main thread only.
class QD_LayerInviteHelp : public socialui::NamedMemberWindow, public QD_MessageEditDeleate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_invent_help.ccbi";
    static constexpr unsigned short kInfoReply = 11802;
    static constexpr unsigned short kCodeRequest = 11820;
    static constexpr unsigned short kCodeReply = 11821;
    static constexpr unsigned short kListRequest = 11830;
    static constexpr unsigned short kListReply = 11831;
    /// The code request waits long: the server checks the code with the
    /// inviter's server.
    static constexpr float kCodeWaitSeconds = 6000.0f;
    static constexpr float kListWaitSeconds = 15.0f;
    /// A share within this many seconds counts as this week's.
    static constexpr unsigned int kShareWeek = 604800;

    static QD_LayerInviteHelp* create();
    QD_LayerInviteHelp();
    ~QD_LayerInviteHelp() override;
    bool init() override;
    /// The inviter or the code input, and the invited count.
    void onResetWnd() override;
    /// The share mark follows the role's last share time, which a share made
    /// from this window sets while the window stays open.
    void tick(float dt) override;

    /// The own code: six characters and a terminating zero into `out`.
    static void getSelfCode(char* out);
    /// The own code of a role id (the least significant base-36 digit first, padded with 'z').
    static std::string codeOfRole(uint32_t roleId);
    /// The share text of `kind` (0 Sina, 1 Tencent): the template filled with
    /// the server id, the server name and the own code.
    std::string shareText(int kind);

    /// The input box's text: a code to enter.
    void setString(const char* text) override;
    void cs_invite_input_invite_code(const char* code);
    void cs_invite_list();
    void sc_invite_input_invite_code(SerBuffer* data);
    void sc_invite_list(SerBuffer* data);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    void onCloseClicked(engine::CCObject* sender);
    void onWeiBoSendClick(engine::CCObject* sender, unsigned int event);
    void onInputCodeClick(engine::CCObject* sender, unsigned int event);
    void onInvateRecordClick(engine::CCObject* sender, unsigned int event);
    void onSMSSendClick(engine::CCObject* sender, unsigned int event);
    void onWeiChatClicked(engine::CCObject* sender, unsigned int event);
    void onWebChatFriendClick(engine::CCObject* sender, unsigned int event);
    void onWebChatGroupClick(engine::CCObject* sender, unsigned int event);
    /// "发送" of the microblog box.
    void onWeiboPostConfirmed(engine::CCObject* sender);

    const std::string& getLastShareText() const { return m_lastShare; }

private:
    void showInviteCount();
    /// "本周已经分享" after a share within the week, else the layout's own text.
    void showShareMark();

    std::string m_ownCode;
    std::string m_lastShare;
    std::string m_unsharedMark;
    unsigned int m_markedShareSec = 0;
};
