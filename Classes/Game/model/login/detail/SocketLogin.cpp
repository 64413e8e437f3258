/*
 * Builds and sends the version and account login frames, and maps a refused login's result to its
 * toast text. Both senders take the same path: beginFrame opens the buffer and writes the head,
 * the sender appends the body in wire order, and sendFrame closes the buffer, sets the reply id
 * and sends.
 */
#include "model/login/detail/SocketLogin.h"

#include <cstdlib>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "OCandCppHelper.h"
#include "model/base/NSGameHelper.h"
#include "model/login/QD_ServerList.h"

namespace socketlogin {
namespace {

/// Appends a u16-length string; false when it does not fit.
bool writeLoginText(SerBuffer* data, const std::string& text)
{
    return data->Write(text.data(), static_cast<uint32_t>(text.size()));
}

/// Starts a frame with its message id; the caller writes the body.
SocketRequest* beginFrame(uint16_t messageId)
{
    // The reference made by new is given back in sendFrame, so every beginFrame needs one
    // sendFrame, and the request must not be touched after it.
    auto* request = new SocketRequest();
    SerBuffer* data = request->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(messageId);
    return request;
}

void sendFrame(SocketRequest* request, uint16_t replyId)
{
    request->getData()->WriteEnd();
    request->setReplyId(replyId);
    SocketClient::getInstance()->Send(request);
    request->release();
}

}  // namespace

void sendVersion()
{
    SocketRequest* request = beginFrame(kVersionRequest);
    const char* version = OCandCppHelper::getVervion();
    writeLoginText(request->getData(), version ? version : "");
    sendFrame(request, kVersionReply);
}

void sendAccountLogin()
{
    QD_ServerList* list = QD_ServerList::getInstance();
    char* mac = SocketClient::getMacAddress();
    // The address is copied before its C buffer is freed. A null address becomes an empty string,
    // and free accepts null.
    const std::string hardware = mac ? mac : "";
    std::free(mac);
    const char* device = OCandCppHelper::getUniString();

    SocketRequest* request = beginFrame(kAccountLoginRequest);
    SerBuffer* data = request->getData();
    // The id is kept as text; atoi gives 0 when it is empty or does not start with a number.
    data->WriteUINT32(static_cast<uint32_t>(std::atoi(list->getAccountId().c_str())));
    data->WriteUINT32(list->getValidTime());
    writeLoginText(data, list->getAccount());
    writeLoginText(data, list->getLoginTicket());
    writeLoginText(data, hardware);
    data->WriteUINT16(QD_ServerList::m_nSelectServerid);
    writeLoginText(data, device ? device : "");
    data->WriteUINT16(static_cast<uint16_t>(NSGameHelper::getSrcType()));
    sendFrame(request, kAccountLoginReply);
}

const char* accountLoginFailureText(int result)
{
    switch (result) {
    case 2: return "key错误请重试.";
    case 3: return "key超时请重试.";
    case 4: return "帐号被封禁.";
    case 5: return "服务器人数已满,请稍后重试";
    default: return "服务器验证失败,请重试.";
    }
}

}  // namespace socketlogin
