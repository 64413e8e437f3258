/*
 * Fetches the compose feature's timed lucky-star information and creates its windows. Loading the
 * scene sends the request; the reply arrives through the handler registered in the constructor,
 * and sc_combine_info() stores its fields. The lucky queries then compare a star with the stored
 * lists for as long as the server time is before the stored stop time.
 */
#include "features/compose/JN_ComposeInterface.h"

#include "Common/SocketClient.h"
#include "ui/frame/detail/FeatureWindow.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/compose/JN_LayerComposeMain.h"
#include "features/compose/JN_NodeComposeEntry.h"

namespace {

constexpr uint16_t kInfoRequest = 13207;
constexpr uint16_t kComposeInfoReply = 13208;

/// A u16 count and that many star bytes, the first seven kept in `stars`.
bool readStars(playermsg::WireReader& in, uint8_t (&stars)[JN_ComposeInterface::kMaxLuckyStars])
{
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    // Bytes beyond the seventh are still read, though not stored: with a count of 9, stopping
    // after 7 would make the next list start two bytes early.
    for (unsigned int i = 0; i < count; ++i) {
        uint8_t star = 0;
        if (!in.u8(star)) return false;
        if (i < JN_ComposeInterface::kMaxLuckyStars) stars[i] = star;
    }
    return true;
}

}  // namespace

JN_ComposeInterface::JN_ComposeInterface()
{
    const auto handler = static_cast<engine::NodeDataSelector>(&JN_ComposeInterface::onServerMsgRecv);
    SocketClient::getInstance()->registerResponseObject(kComposeInfoReply, handler, this);
}

JN_ComposeInterface::~JN_ComposeInterface()
{
    // The registration holds this object as its target, so it must end with the object; the
    // isAlive() test avoids using the socket client once it is gone.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kComposeInfoReply, this);
}

QD_LayerWindow* JN_ComposeInterface::createEntryDialog() { return campaignwnd::make<JN_NodeComposeEntry>(this); }

QD_LayerWindow* JN_ComposeInterface::createFunctionDialog()
{
    auto* window = new JN_LayerComposeMain();
    if (!window->init()) {
        // The new window still has only its creation reference, so release() destroys it when
        // init() fails.
        window->release();
        return nullptr;
    }
    window->autorelease();
    window->setDataSource(this);
    return window;
}

void JN_ComposeInterface::onLoadingScene() { cs_combine_info(); }

void JN_ComposeInterface::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (messageId == kComposeInfoReply) sc_combine_info(buffer);
}

void JN_ComposeInterface::cs_combine_info() { playermsg::send(kInfoRequest, kComposeInfoReply); }

void JN_ComposeInterface::sc_combine_info(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    uint32_t stopTime = 0;
    // Fields are read in wire order: stop time, text, general stars, item stars. A failed read
    // ends the parsing, and the fields stored before it keep their new values.
    if (!in.u32(stopTime)) return;
    m_nStopTime = stopTime;
    std::string content;
    if (!in.text(content)) return;
    m_content = content;
    if (!readStars(in, m_luckyGerStars)) return;
    readStars(in, m_luckyItemStars);
}

bool JN_ComposeInterface::isLucky(const uint8_t (&stars)[kMaxLuckyStars], int star) const
{
    // Star 0 is refused here, so a zero entry in the list can never count as lucky.
    if (star < 1 || star > kMaxLuckyStars) return false;
    // The stop time itself is already outside the period: with a stop time of 1000, a star can be
    // lucky at 999 but not at 1000.
    if (SocketClient::getInstance()->getServerTime() >= m_nStopTime) return false;
    for (uint8_t lucky : stars) {
        if (lucky == star) return true;
    }
    return false;
}

bool JN_ComposeInterface::isLuckyItemStar(int star) const { return isLucky(m_luckyItemStars, star); }

bool JN_ComposeInterface::isLuckyGerStar(int star) const { return isLucky(m_luckyGerStars, star); }
