// Game-server protocol costs: encoding and decoding a typical 200-byte reply
// (mixed integers and strings) in the message buffer, and a loopback round
// trip of 10,000 messages through the socket client and the fake game server,
// delivered by the dispatcher at one reply per frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "BenchDescription.h"
#include "CCScheduler.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCCommon.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"

namespace {
// Measures the message buffer alone and then the whole transport. writeReply defines one reply
// layout that BM_EncodeReply writes and BM_DecodeReply reads back field by field, so the two must
// change together. The round trip sends numbered requests through SocketClient to a fake server
// that echoes the body, while a frame pump drives the scheduler until ReplyCounter has seen every
// reply. The client, its scheduler and the log sink are process-wide, so that benchmark sets them
// up before the loop and takes them down after it.
const int kDescribed = benchsupport::describe(
    "time per encode or decode of a 200-byte reply (ns) and per loopback round trip of 10,000 messages (ms); counter bytes: bytes per second");
}  // namespace

namespace {

constexpr uint16_t kReplyId = 10402;
const char* const kNames[] = {"Azure Drake", "Ember Fox of the Vale", "Stonehide", "Mistwing Sprite"};

/// A reply shaped like a list of general records: 5 header bytes, 4 strings
/// and 38 integer fields of mixed widths, about 200 bytes in all.
void writeReply(SerBuffer& buffer) {
    // Size without the string length prefixes: 5 bytes of head, 4 times 30 bytes of integers, 56
    // bytes of names and 6 bytes of tail make 187.
    buffer.WriteBegin();
    buffer.WriteUINT8(0);
    buffer.WriteUINT16(kReplyId);
    for (int i = 0; i < 4; ++i) {
        buffer.WriteUINT64(0x0102030405060708ull + static_cast<uint64_t>(i));
        // Cast before the shift, because shifting a 32-bit int by 40 would be undefined.
        buffer.WriteUINT64(static_cast<uint64_t>(i) << 40);
        buffer.WriteUINT32(100000u + static_cast<uint32_t>(i));
        // The negative wraps to a large unsigned value: i = 1 gives 0xFFFFFFFF, i = 3 gives
        // 0xFFFFFFFD.
        buffer.WriteUINT32(static_cast<uint32_t>(-i));
        buffer.WriteUINT16(static_cast<uint16_t>(300 + i));
        buffer.WriteUINT16(static_cast<uint16_t>(7 * i));
        buffer.WriteUINT8(static_cast<uint8_t>(i));
        buffer.WriteUINT8(1);
        buffer.Write(kNames[i], static_cast<uint32_t>(std::strlen(kNames[i])));
    }
    buffer.WriteUINT32(42);
    buffer.WriteUINT16(9);
    buffer.WriteEnd();
}

void BM_EncodeReply(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        // A new buffer for each pass, so the growth of its storage is part of the encoding cost.
        SerBuffer buffer;
        writeReply(buffer);
        bytes = buffer.m_vecData.size();
        benchmark::DoNotOptimize(buffer.m_vecData.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    // Every pass writes the same reply, so the last size times the number of passes is the total.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeReply);

void BM_DecodeReply(benchmark::State& state) {
    SerBuffer buffer;
    writeReply(buffer);
    uint64_t sum = 0;
    for (auto _ : state) {
        // Reading moves this position, so each pass has to go back to the start of the frame.
        buffer.m_nReadPos = 0;
        buffer.SkipUINT16();
        buffer.SkipUINT8();
        uint16_t id = 0;
        buffer.ReadUINT16(&id);
        for (int i = 0; i < 4; ++i) {
            uint64_t u64 = 0;
            uint32_t a = 0, b = 0;
            uint16_t c = 0, d = 0;
            uint8_t e = 0, f = 0;
            buffer.ReadUINT64(&u64);
            // Overwrites the first 64-bit field; both are read, but only the second enters the
            // sum.
            buffer.ReadUINT64(&u64);
            buffer.ReadUINT32(&a);
            buffer.ReadUINT32(&b);
            buffer.ReadUINT16(&c);
            buffer.ReadUINT16(&d);
            buffer.ReadUINT8(&e);
            buffer.ReadUINT8(&f);
            char* name = buffer.ReadString();
            sum += u64 + a + b + c + d + e + f + (name ? static_cast<uint8_t>(name[0]) : 0);
            // ReadString gives the caller a C-allocated copy, to be freed here; the line above
            // allows for a null result.
            std::free(name);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.m_vecData.size()));
}
BENCHMARK(BM_DecodeReply);

/// Counts the replies the dispatcher delivers.
class ReplyCounter : public engine::CCObject {
public:
    // Has the signature of a NodeDataSelector, and data must be a SocketResponse. It rewinds the
    // buffer before reading and counts a reply by its id alone; the serial is read but not
    // compared, so the order of arrival is not checked.
    void onReply(engine::CCNode*, void* data) {
        SerBuffer* buffer = static_cast<SocketResponse*>(data)->getData();
        buffer->m_nReadPos = 0;
        buffer->SkipUINT16();
        buffer->SkipUINT8();
        uint16_t id = 0;
        buffer->ReadUINT16(&id);
        uint32_t serial = 0;
        buffer->ReadUINT32(&serial);
        received += id == 2 ? 1 : 0;
    }
    int received = 0;
};

void BM_LoopbackRoundTrip10k(benchmark::State& state) {
    constexpr int kMessages = 10000;
    // An empty sink keeps the cost of writing log lines out of the figures.
    engine::CCLogSetSink([](const char*, void*) {}, nullptr);
    testsupport::FakeGameServer server;
    // Message 1 is answered with message 2 and the same body, so the serial comes back unchanged.
    server.answer(1, 2, [](const testsupport::ByteVector& body) { return body; });
    auto* scheduler = new engine::CCScheduler();
    // Set before the first getInstance, so the client has its scheduler from the start.
    SocketClient::setScheduler(scheduler);
    SocketClient* client = SocketClient::getInstance();
    client->setServerIP(testsupport::FakeGameServer::host());
    client->setServerPort(server.port());
    auto* counter = new ReplyCounter();
    client->registerResponseObject(2, static_cast<engine::NodeDataSelector>(&ReplyCounter::onReply), counter);
    testsupport::FramePump pump = testsupport::FramePump::forScheduler(scheduler);
    pump.setRealPause(std::chrono::microseconds(0));

    for (auto _ : state) {
        counter->received = 0;
        for (uint32_t serial = 0; serial < kMessages; ++serial) {
            auto* request = new SocketRequest();
            SerBuffer* data = request->getData();
            data->WriteBegin();
            data->WriteUINT8(0);
            data->WriteUINT16(1);
            data->WriteUINT32(serial);
            data->WriteEnd();
            request->setReplyId(2);
            client->Send(request);
            request->release();
        }
        // Frames are pumped back to back: the figure is the transport and
        // dispatch cost, not 10,000 frames of a 60 fps clock.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The predicate also turns true at the deadline, so a true result does not prove success
        // and the count is checked again below. The frame limit is the largest int because one
        // reply per frame takes at least 10,000 frames.
        const bool done = pump.runUntil(
            [&] { return counter->received >= kMessages || std::chrono::steady_clock::now() > deadline; },
            std::numeric_limits<int>::max());
        if (!done || counter->received < kMessages) {
            state.SkipWithError("replies did not all arrive");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMessages));

    // The client goes first, while the scheduler and the counter registered with it are still
    // alive.
    SocketClient::destroyInstance();
    SocketClient::setScheduler(nullptr);
    counter->release();
    scheduler->release();
    engine::CCPoolManager::sharedPoolManager()->pop();
    engine::CCLogSetSink(nullptr, nullptr);
}
// Real time, since the work on the server's side and the waiting do not show in this thread's CPU
// time.
BENCHMARK(BM_LoopbackRoundTrip10k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
