// Feeds arbitrary message bodies to the chat model's readers (send reply,
// pushed line, mute list, recent lines), to the friend model's invitation
// reply and to the worship sign-in's info, then formats every held line
// through its template over the sample tables. The first byte picks the
// reply, the rest is the body. No read may pass the data, a list never holds
// more than 50 lines, and every line formats without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "social/QD_ChatData.h"
#include "social/QD_ChatDataManager.h"
#include "social/QD_FriendManager.h"
#include "social/QD_NodeChatInformation.h"
#include "tasks/QD_MoneyEevntManager.h"
#include "tasks/QD_MoneySignEmperor.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr uint16_t kReplyIds[] = {12602, 12603, 12607, 12609, 11709, 11946};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        fuzz::silenceEngineLog();
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
    if (size < 1 || size > 0xFFF0) return 0;
    QD_ChatDataManager* chat = QD_ChatDataManager::getInstance();
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    const uint16_t id = kReplyIds[data[0] % (sizeof kReplyIds / sizeof kReplyIds[0])];
    buf->WriteUINT16(static_cast<uint16_t>(size + 4));
    buf->WriteUINT8(0);
    buf->WriteUINT16(id);
    buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
    if (id == 11709)
        QD_FriendManager::getInstance()->onServerMsgRecv(nullptr, response);
    else if (id == 11946)
        QD_MoneyEevntManager::getInstance()->getSignEmperor()->onServerMsgRecv(nullptr, response);
    else
        chat->onServerMsgRecv(nullptr, response);
    response->release();

    for (uint8_t channel : {1, 3}) {
        engine::CCArray* list = chat->getChatListByType(channel);
        require(list != nullptr && list->count() <= QD_ChatDataManager::kMaxMessages);
        for (unsigned int i = 0; i < list->count(); ++i)
            (void)QD_NodeChatInformation::formatLine(*static_cast<QD_ChatData*>(list->objectAtIndex(i)));
    }
    // Keep the mute list small across inputs.
    if (chat->getGagArray()->count() > 2000) QD_ChatDataManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
