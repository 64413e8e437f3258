/*
 * Loads a fake game server with canned replies keyed by request and reply id, and gives an HTTP
 * server, if there is one, two routes. script() builds the bodies from its options with the
 * big-endian put helpers, and takes the counted exchanges from one fixed table. Afterwards
 * sentIds() and framesWithId() filter the frames the game server received.
 */
#include "support/RoadScenario.h"

#include "support/LoopbackHttpServer.h"

namespace testsupport {

RoadScenario::RoadScenario(FakeGameServer& game, LoopbackHttpServer* http) : m_game(game), m_http(http) {}

const std::vector<RoadScenario::Exchange>& RoadScenario::countedExchanges()
{
    static const std::vector<Exchange> exchanges = {
        {10101, 10102}, {10401, 10402}, {10601, 10602}, {10604, 10605}, {10411, 10412}, {10201, 10202},
        {10512, 10513}, {10710, 10711}, {10701, 10702}, {10801, 10802}, {10901, 10902}, {10302, 10303},
        {11601, 11602}, {10153, 10154}, {12007, 12008}, {10518, 10519}, {12101, 12102}, {10450, 10451},
        {10459, 10460}, {10469, 10470}, {10637, 10638}, {11001, 11002}};
    return exchanges;
}

// High byte first: 0x1234 goes out as 0x12, 0x34. Bits above the low 16 are dropped, so counts and
// lengths must stay within 65535.
void RoadScenario::put16(ByteVector& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void RoadScenario::put32(ByteVector& out, unsigned value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// The length prefix counts bytes, not characters: a three-byte UTF-8 character adds 3.
void RoadScenario::putText(ByteVector& out, const std::string& text)
{
    put16(out, static_cast<unsigned>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Both lists are preceded by a 16-bit count, even when empty. Ids {1, 2} take 2 + 4 + 4 = 10 bytes
// before the text count; each text entry is its id, an empty string and the text.
ByteVector RoadScenario::notices(const std::vector<uint32_t>& ids,
                                 const std::vector<std::pair<uint32_t, std::string>>& texts)
{
    ByteVector out;
    put16(out, static_cast<unsigned>(ids.size()));
    for (uint32_t id : ids) put32(out, id);
    put16(out, static_cast<unsigned>(texts.size()));
    for (const auto& [id, text] : texts) {
        put32(out, id);
        putText(out, "");
        putText(out, text);
    }
    return out;
}

void RoadScenario::script(const Options& options)
{
    m_options = options;
    m_game.answer(12301, 12302, ByteVector{options.version});
    ByteVector login;
    put16(login, options.loginResult);
    // Only result 1 is followed by the three extra bytes; another result makes a two-byte body.
    if (options.loginResult == 1) {
        login.push_back(options.hasRole);
        login.push_back(options.entry);
        login.push_back(options.invite);
    }
    m_game.answer(10001, 10002, login);
    ByteVector beat;
    put32(beat, options.serverTime);
    m_game.answer(10013, 10014, beat);
    m_game.answer(10016, 10017, ByteVector{options.nameCheck});
    m_game.answer(10003, 10004, ByteVector{options.create});
    m_game.answer(10182, 10183, ByteVector{options.selectGer});

    const ByteVector noticeBody =
        options.noticeReply.empty() ? notices({1, 2}, {{1, "服务器公告"}, {2, "欢迎来到精灵世界"}}) : options.noticeReply;
    for (const Exchange& exchange : countedExchanges()) {
        // Withheld replies are simply not scripted: the request is only recorded.
        if (!options.answerCounted) continue;
        // Reply 10303 carries the notices; the other counted replies have an empty body.
        m_game.answer(exchange.request, exchange.reply,
                      exchange.reply == 10303 ? noticeBody : ByteVector());
    }
    if (m_http) {
        ScriptedReply ok;
        ok.status = 200;
        ok.body = "{}";
        m_http->route("/select", ok);
        m_http->route("/record_dev", ok);
    }
}

std::vector<uint16_t> RoadScenario::sentIds(int connection) const
{
    std::vector<uint16_t> ids;
    // Connection 0 selects the frames of all connections; ids keep the order of received().
    for (const ReceivedFrame& frame : m_game.received())
        if (connection == 0 || frame.connection == connection) ids.push_back(frame.id);
    return ids;
}

std::vector<ReceivedFrame> RoadScenario::framesWithId(uint16_t id) const
{
    std::vector<ReceivedFrame> out;
    for (const ReceivedFrame& frame : m_game.received())
        if (frame.id == id) out.push_back(frame);
    return out;
}

}  // namespace testsupport
