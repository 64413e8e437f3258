#pragma once

#include <string>

#include "ui/frame/detail/NamedMemberWindow.h"

class inviteData;

// One invited player in the invited list: portrait by title and sex, name,
// level, whether he has paid, and a button that writes him a letter.
class QD_LayerInviteUnite : public socialui::NamedMemberWindow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_invent_unit.ccbi";

    static QD_LayerInviteUnite* create();
    bool init() override;
    void setViteData(inviteData* record);
    /// The row size, from a probe row's "size".
    static engine::CCSize getUnitSize();

    void onMailClick(engine::CCObject* sender);

    const std::string& getRoleName() const { return m_name; }

private:
    std::string m_name;
};
