#pragma once

#include <string>

#include "ui/frame/detail/NamedMemberWindow.h"

// One muted speaker in the mute list: the name and the button that lifts
// the mute. The list can be dragged from the button.
class QD_NodeGagUnit : public socialui::NamedMemberWindow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_chat_prohibitgoal.ccbi";

    static QD_NodeGagUnit* create(const char* name);
    using socialui::NamedMemberWindow::init;
    bool init(const char* name);
    engine::CCSize getNodeSize() const;

    void onDelClick(engine::CCObject* sender);

    const std::string& getName() const { return m_name; }

private:
    std::string m_name;
};
