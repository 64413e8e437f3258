#pragma once

// What the model benchmarks share: the sample resources as the bundle root,
// a big-endian writer of reply bodies and frames, and handing a whole frame
// to a reply owner as the socket client does.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace benchframes {

/// The compiled sample resources as the bundle root (once per process).
inline void useSampleResources()
{
    static const bool done = [] {
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)done;
}

struct Writer {
    std::vector<uint8_t> bytes;
    Writer& u8(uint64_t v) { return put(v, 1); }
    Writer& u16(uint64_t v) { return put(v, 2); }
    Writer& u32(uint64_t v) { return put(v, 4); }
    Writer& u64(uint64_t v) { return put(v, 8); }
    Writer& str(const std::string& s)
    {
        u16(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Writer& put(uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
};

/// A whole frame: length, flag, id, then `body`.
inline std::vector<uint8_t> frame(uint16_t id, const Writer& body)
{
    Writer out;
    out.u16(body.bytes.size() + 5).u8(0).u16(id);
    out.bytes.insert(out.bytes.end(), body.bytes.begin(), body.bytes.end());
    return out.bytes;
}

/// Hands a whole frame to `owner`'s reply handler.
template <typename Owner>
void deliver(Owner* owner, const std::vector<uint8_t>& frame)
{
    auto* routing = new SocketRequest();
    auto* response = new SocketResponse(routing);
    routing->release();
    response->getData()->m_vecData = frame;
    owner->onServerMsgRecv(nullptr, response);
    response->release();
}

}  // namespace benchframes
