/*
 * Turns a server error code into a fixed text by using the code as an index into a table, wrapped
 * so that any int finds an entry.
 */
#include "model/home/JN_HomeSteadError.h"

namespace {

// The position is the code, so entries must not be reordered or removed; code 8 is the text for
// too few diamonds.
constexpr const char* kErrors[] = {
        "",
        "",
        "炼金工厂没有开启",
        "只能请求好友炼金工厂",
        "好友炼金工厂没有开启",
        "机器已经开启",
        "该机器前面还有未开始的机器，不能开启",
        "没有该机器",
        "钻石不足",
        "机器没有解锁",
        "没有播种",
        "还没有收成,不能铲除",
        "机器已经播种",
        "种子不存在",
        "种子还没有成熟",
        "没有收成",
        "没有该武将",
        "好友神兽暂时无法进行基因融合",
        "好友机器忙碌",
        "好友这个机器没有解锁",
        "基因融合次数不足",
        "充能次数不足",
        "不能给没有种子的机器充能",
        "好友没有守护神兽",
        "没有守护神兽",
        "已经放入了此守护神兽",
        "请求玩家不存在",
        "机器还没有收成、不能播种",
};
constexpr int kErrorCount = static_cast<int>(sizeof kErrors / sizeof kErrors[0]);
// Stops the build when an entry is added or lost, since the count is also the divisor for
// wrapping.
static_assert(kErrorCount == 28, "the error table has 28 entries");

}  // namespace

const char* getHomeSteadError(int code)
{
    // The code arrives as an unsigned byte; a negative one still lands in the table.
    int index = code % kErrorCount;
    // In C++ the remainder takes the sign of the code: -1 gives -1 and becomes 27, while 30 gives
    // 2 directly.
    if (index < 0) index += kErrorCount;
    return kErrors[index];
}
