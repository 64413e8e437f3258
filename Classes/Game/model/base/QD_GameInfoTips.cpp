// The description-table tips of QD_GameInfo, shown through the pop-up service.

#include "Common/QD_GameInfo.h"
#include "model/base/QD_Message.h"

namespace {
/// Entry of "gameinfo.xml" that titles every tip box.
constexpr unsigned short kTipTitleEntry = 23;
}  // namespace

void QD_GameInfo::ShowWndTip(std::string key, unsigned short id, std::string buttonText, engine::CCPoint*)
{
    const std::string title = GetDescription("gameinfo.xml", kTipTitleEntry);
    const std::string text = GetDescription(key, id);
    QD_Message::sharedQD_Message()->showMessage(title.c_str(), text.c_str(), buttonText.c_str());
}

void QD_GameInfo::ShowWndTipLite(std::string key, unsigned short id)
{
    QD_Message::sharedQD_Message()->showMessage(GetDescription(key, id).c_str());
}
