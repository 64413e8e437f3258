/*
 * Converts 16-, 32- and 64-bit integers between host and big-endian order by reversing their bytes
 * on a little-endian host and returning them unchanged on a big-endian one.
 */
#include "Common/ByteOrder.h"

namespace {

constexpr bool kHostIsBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

}  // namespace

uint16_t ByteOrder::SwapInt16(uint16_t value) {
    return kHostIsBigEndian ? value : __builtin_bswap16(value);
}

uint32_t ByteOrder::SwapInt32(uint32_t value) {
    return kHostIsBigEndian ? value : __builtin_bswap32(value);
}

uint64_t ByteOrder::SwapInt64(uint64_t value) {
    return kHostIsBigEndian ? value : __builtin_bswap64(value);
}
