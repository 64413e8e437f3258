#pragma once

#include <cstdint>
#include <string>

#include "ui/frame/detail/NamedMemberWindow.h"

struct sMailCell;

// One row of the mailbox's system tab: "系统", the mail's date, and the
// title of its template with the mail's parameters (or a fixed title when
// the template table has none); its button opens the mail. It holds only the
// uid and re-reads the mail from the mail model when drawn.
class JN_NodeMailSystem : public socialui::NamedMemberWindow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_mail_unit.ccbi";

    /// Null unless the mail model holds the mail and the layout loads; drawn.
    static JN_NodeMailSystem* create(uint64_t uid);
    using socialui::NamedMemberWindow::init;
    bool init(uint64_t uid);
    void onResetWnd() override;
    /// The row size, read from a throwaway row's "m_pNodeSize"; (0, 0) when
    /// the layout cannot be read.
    static engine::CCSize getNodeSize();
    /// The title text of a mail: its template's title (or the fixed title),
    /// braces turned into markup brackets, then the parameters put in, the
    /// texts among them escaped so a player's words never act as markup.
    static std::string titleText(const sMailCell& mail);

    void onViewEmailClicked(engine::CCObject* sender, unsigned int event);

    uint64_t getMailUid() const { return m_nUid; }
    /// The rich text shown, as last drawn.
    const std::string& getTitleText() const { return m_title; }

private:
    uint64_t m_nUid = 0;
    std::string m_title;
};
