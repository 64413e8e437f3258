// Feeds arbitrary message bodies to the chat model's readers (send reply,
// pushed line, mute list, recent lines), to every reader of the friend
// model and to the worship sign-in's info, then formats every held line
// through its template over the sample tables. The first byte picks the
// reply, the rest is the body. No read may pass the data, a list never holds
// more than 50 lines, and every line formats without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/social/QD_ChatData.h"
#include "model/social/QD_ChatDataManager.h"
#include "model/social/QD_DataFriend.h"
#include "model/social/QD_FriendManager.h"
#include "features/social/QD_NodeChatInformation.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneySignEmperor.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

constexpr uint16_t kChatIds[] = {12602, 12603, 12607, 12609};
constexpr uint16_t kFriendIds[] = {11702, 11707, 11721, 11709, 11731, 11732, 11740,
                                   11742, 11745, 11746, 11743, 20230, 20231, 20232};
constexpr size_t kChatCount = sizeof kChatIds / sizeof kChatIds[0];
constexpr size_t kFriendCount = sizeof kFriendIds / sizeof kFriendIds[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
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
    // The first byte picks a chat reply, a friend reply or the sign-in info.
    const size_t pick = data[0] % (kChatCount + kFriendCount + 1);
    const bool friendReply = pick >= kChatCount && pick < kChatCount + kFriendCount;
    const uint16_t id = pick < kChatCount ? kChatIds[pick] : friendReply ? kFriendIds[pick - kChatCount] : 11946;
    buf->WriteUINT16(static_cast<uint16_t>(size + 4));
    buf->WriteUINT8(0);
    buf->WriteUINT16(id);
    buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
    if (friendReply)
        QD_FriendManager::getInstance()->onServerMsgRecv(nullptr, response);
    else if (id == 11946)
        QD_MoneyEevntManager::getInstance()->onServerMsgRecv(nullptr, response);
    else
        chat->onServerMsgRecv(nullptr, response);
    response->release();

    for (uint8_t channel : {1, 3}) {
        engine::CCArray* list = chat->getChatListByType(channel);
        require(list != nullptr && list->count() <= QD_ChatDataManager::kMaxMessages);
        for (unsigned int i = 0; i < list->count(); ++i)
            (void)QD_NodeChatInformation::formatLine(*static_cast<QD_ChatData*>(list->objectAtIndex(i)));
    }
    QD_FriendManager* friends = QD_FriendManager::getInstance();
    for (const QD_FriendManager::List* list :
         {&friends->getFriendList(), &friends->getEnemyList(), &friends->getAddList()})
        for (const QD_DataFriend* f : *list) require(f != nullptr);
    // Keep the lists small across inputs.
    if (chat->getGagArray()->count() > 2000) QD_ChatDataManager::destroyInstance();
    if (friends->getFriendList().size() + friends->getEnemyList().size() > 2000) QD_FriendManager::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
