#pragma once

#include <string>

namespace engine {
class CCPoint;
}

// The description-table tips of QD_GameInfo (Common), shown through the
// pop-up service (QD_Message).
class QD_GameInfoTips {
public:
    /// The one-button box titled QD_GameInfo::GetDescription("gameinfo.xml", 23)
    /// with the text GetDescription(key, id) and `buttonText`, without target;
    /// the position is not used.
    static void ShowWndTip(std::string key, unsigned short id, std::string buttonText, engine::CCPoint* position);
    /// GetDescription(key, id) as a toast.
    static void ShowWndTipLite(std::string key, unsigned short id);
};
