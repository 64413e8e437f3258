/*
 * Looks up tip texts in the description tables and passes them to the pop-up service.
 */
#include "model/base/QD_GameInfoTips.h"

#include "Common/QD_GameInfo.h"
#include "model/base/QD_Message.h"

namespace {
/// Entry of "gameinfo.xml" that titles every tip box.
constexpr unsigned short kTipTitleEntry = 23;
}  // namespace

void QD_GameInfoTips::ShowWndTip(std::string key, unsigned short id, std::string buttonText, engine::CCPoint*)
{
    const std::string title = QD_GameInfo::GetDescription("gameinfo.xml", kTipTitleEntry);
    const std::string text = QD_GameInfo::GetDescription(key, id);
    // The pointers belong to local strings and are valid only until this function returns.
    QD_Message::sharedQD_Message()->showMessage(title.c_str(), text.c_str(), buttonText.c_str());
}

void QD_GameInfoTips::ShowWndTipLite(std::string key, unsigned short id)
{
    // The temporary string lives until showMessage has returned.
    QD_Message::sharedQD_Message()->showMessage(QD_GameInfo::GetDescription(key, id).c_str());
}
