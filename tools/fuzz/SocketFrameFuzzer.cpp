// Feeds arbitrary byte streams to the game-server frame cutter, in reads of a
// size the input chooses, and every frame it cuts (and the whole input) to the
// message buffer's reads and the parameter-list reader. Reads must never pass
// the data, a failed read must move nothing, and cutting must take exactly
// the bytes it asked for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/ParamListParser.h"
#include "Common/SerBuffer.h"
#include "Common/SocketFrameReader.h"
#include "FuzzSupport.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

/// Runs reads chosen by the data itself over a reply buffer holding it.
void exerciseReads(const uint8_t* bytes, uint32_t size) {
    SerBuffer buffer;
    require(buffer.Write(bytes, size));
    buffer.m_nReadPos = 0;
    buffer.SkipUINT16();
    buffer.SkipUINT8();
    uint16_t id = 0;
    buffer.ReadUINT16(&id);

    const uint32_t steps = size < 512 ? size : 512;
    for (uint32_t i = 0; i < steps; ++i) {
        const uint32_t before = buffer.m_nReadPos;
        const uint32_t left = buffer.remaining();
        uint8_t out[64];
        bool ok = false;
        uint32_t width = 0;
        switch (bytes[i] % 9) {
            case 0: ok = buffer.ReadUINT8(out), width = 1; break;
            case 1: ok = buffer.ReadUINT16(out), width = 2; break;
            case 2: ok = buffer.ReadUINT32(out), width = 4; break;
            case 3: ok = buffer.ReadUINT64(out), width = 8; break;
            case 4: width = bytes[i] % 64, ok = buffer.Read(out, width); break;
            case 5: {
                char* text = buffer.ReadString();
                if (text) {
                    const size_t length = std::strlen(text);
                    require(length + 2 <= left);
                    std::free(text);
                }
                continue;
            }
            case 6: buffer.SkipUINT8(); continue;
            case 7: buffer.SkipBYTE(bytes[i]); continue;
            default: buffer.m_nReadPos = bytes[i] % (size + 1); continue;
        }
        require(ok == (width <= left));
        require(buffer.m_nReadPos == (ok ? before + width : before));
    }

    SerBuffer list;
    list.m_vecData.assign(bytes, bytes + size);
    ParamListParser parser;
    parser.parseParamList(&list);
    for (int i = 0; i < parser.getParamCount(); ++i) require(parser.getParam(i).size() <= static_cast<int>(size));
    parser.calculateNewRbfStrByOldRbfStr("a@(0)@b@(1)@@()@@(7)@@(-1)@@(");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint32_t chunk = data[0] % 64 + 1;

    SocketFrameReader reader;
    size_t offset = 1;
    while (offset < size && reader.state() == SocketFrameReader::State::Reading) {
        const uint32_t wanted = reader.wanted();
        require(wanted >= 1 && wanted <= SocketFrameReader::kChunkSize);
        uint32_t n = wanted < chunk ? wanted : chunk;
        if (n > size - offset) n = static_cast<uint32_t>(size - offset);
        require(reader.feed(data + offset, n) == n);
        offset += n;
        if (reader.state() == SocketFrameReader::State::FrameReady) {
            require(reader.frameLength() >= SocketFrameReader::kMinFrameLength);
            require(reader.payloadSize() == reader.frameLength() - 2u);
            exerciseReads(reader.payload(), reader.payloadSize());
            reader.next();
        }
    }
    if (reader.state() == SocketFrameReader::State::BadLength) {
        require(reader.frameLength() < SocketFrameReader::kMinFrameLength);
    }

    exerciseReads(data, static_cast<uint32_t>(size < SerBuffer::kMaxLength ? size : SerBuffer::kMaxLength));
    return 0;
}
