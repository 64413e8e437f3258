#pragma once

#include "ui/frame/detail/NamedMemberWindow.h"

// The invite card shared as a picture to the messaging app: the player's
// invite code, where to find them and the login screen's artwork. It is never
// shown; the messaging-app glue renders it into a picture.
class QD_LayerWebChatInvite : public socialui::NamedMemberWindow {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_warning_share_3.ccbi";
    static constexpr const char* kArtwork = "ccbfiles/gui_login_main.ccbi";

    /// Autoreleased, with both layouts read; null when the card's own cannot be.
    static QD_LayerWebChatInvite* create();
    bool init() override;
    void setInviteCode(const char* code);
    void setTextDetail(const char* text);
};
