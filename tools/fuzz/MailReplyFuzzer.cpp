// Feeds arbitrary message bodies to the mail model's list, page, result and
// push readers, then builds the rich text of every cell it holds, over the
// sample tables. The first byte picks the reply, the rest is the body. No
// read may pass the data, every table stays sorted newest first with each
// uid once, and the rich text is built for every cell without fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "cocoa/CCPoolManager.h"
#include "model/mail/QD_MailData.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

/// The replies read without a battle scene (the replay reply 11521 pushes one).
constexpr uint16_t kReplyIds[] = {11402, 11407, 11409, 11411, 11421, 11431, 11441, 11502, 11511, 11531, 11748};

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
    QD_MailData* model = QD_MailData::getInstance();
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    SerBuffer* buf = response->getData();
    const uint16_t id = kReplyIds[data[0] % (sizeof kReplyIds / sizeof kReplyIds[0])];
    buf->WriteUINT16(static_cast<uint16_t>(size + 4));
    buf->WriteUINT8(0);
    buf->WriteUINT16(id);
    buf->m_vecData.insert(buf->m_vecData.end(), data + 1, data + size);
    model->onServerMsgRecv(nullptr, response);
    response->release();

    size_t held = 0;
    for (int table = 1; table <= kMailTableCount; ++table) {
        const auto& cells = model->getMails(table);
        for (size_t i = 1; i < cells.size(); ++i) require(cells[i - 1]->uid > cells[i]->uid);
        for (const auto& cell : cells) (void)model->queryMailRbfContent(cell->uid);
        held += cells.size();
    }
    // Keep the model small across inputs.
    if (held > 4000) QD_MailData::destroyInstance();
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
