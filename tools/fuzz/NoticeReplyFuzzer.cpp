// Feeds arbitrary bytes as the body of the login notices' reply (10303) to the
// notice data, as the reply handler hands it over. The reader must stay
// inside the body, and whatever it kept must be what it answers.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "model/login/QD_PublicNoticeData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::fillGameSeams();
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SerBuffer body;
    body.m_vecData.assign(data, data + size);
    QD_PublicNoticeData* notices = QD_PublicNoticeData::getInstance();
    notices->sc_message_notice(&body);
    // Every kept notice took at least its id and two string lengths.
    if (notices->getNoticeCount() * 8 > size || body.m_nReadPos > size) std::abort();
    if (notices->getTopNotice().size() > size || notices->getContentNotice().size() > size) std::abort();
    QD_PublicNoticeData::destroyInstance();
    return 0;
}
