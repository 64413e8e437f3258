#pragma once

#include <cstdint>
#include <vector>

struct SerBuffer;

// The two message pairs the restore and sale windows write and read
// themselves: 10475/10476 (restore one rank of a general) and 10414/10415
// (sell marked generals). A reply is read from just after its message id; a
// record is kept only when all its fields could be read, and reading stops at
// the first field the body cannot supply.
namespace generalgrowth {

/// A general the restore gives back.
struct ReturnedGeneral {
    uint16_t rank = 0;
    uint16_t level = 0;
    uint16_t typeId = 0;
};

struct RestoreReply {
    /// False when not even the result byte could be read.
    bool hasResult = false;
    /// 0 success; 1 to 4 refusals.
    uint8_t result = 0;
    std::vector<ReturnedGeneral> generals;
};

/// A reward of the sale: type 1 item, 2 general.
struct SaleReward {
    uint8_t type = 0;
    uint16_t valueId = 0;
    uint32_t number = 0;
};

struct SaleReply {
    bool hasResult = false;
    /// 1 success; 2 to 4 refusals.
    uint8_t result = 0;
    std::vector<SaleReward> rewards;
};

RestoreReply readRestoreReply(SerBuffer* body);
SaleReply readSaleReply(SerBuffer* body);

/// The toast of a restore refusal; null for results with no text.
const char* restoreRefusalText(uint8_t result);
/// The box text of a sale refusal; null for results with no text.
const char* saleRefusalText(uint8_t result);

/// 10475 {u64 uid}; reply 10476.
void sendRestore(unsigned long long uid);
/// 10414 {u16 n, n x u64}; reply 10415.
void sendSale(const std::vector<unsigned long long>& uids);

}  // namespace generalgrowth
