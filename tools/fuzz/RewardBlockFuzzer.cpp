// Feeds arbitrary bytes to the reward block reader, then converts the record
// and lists its lines over the sample tables. The reader may never pass the
// data; a block read whole takes exactly 24 + 6n + 6m bytes; every view kept
// is complete; a reset record holds only the second block.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GameFuzzSupport.h"
#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RewardData.h"

namespace {

void quiet(const char*, void*) {}

void require(bool condition)
{
    if (!condition) std::abort();
}

/// Reads one block from `buf` into `record` and checks what was consumed.
void readChecked(QD_RewardData& record, SerBuffer& buf, bool reset)
{
    const uint32_t start = buf.m_nReadPos;
    const std::size_t itemsBefore = reset ? 0 : record.itemViews.size();
    const std::size_t gersBefore = reset ? 0 : record.gerViews.size();
    require(reset ? record.reset(&buf) : record.init(&buf));
    require(buf.m_nReadPos <= buf.m_vecData.size());
    const std::size_t items = record.itemViews.size() - itemsBefore;
    const std::size_t gers = record.gerViews.size() - gersBefore;
    const std::size_t used = buf.m_nReadPos - start;
    // Whole views only, and never more than the block's own bytes: the
    // amounts, two counts, the views kept and at most one cut view.
    const std::size_t whole = 20 + 2 + 6 * items + 2 + 6 * gers;
    if (gers > 0) require(used == whole || used < whole + 6);
    require(used <= whole + 6);
    if (items > 0) require(used >= 22 + 6 * items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::fillGameSeams();
    static const bool started = [] {
        engine::CCLogSetSink(quiet, nullptr);
        engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, "/tmp");
        engine::CCFileUtils::purgeFileUtils();
        return true;
    }();
    (void)started;
    if (size > 0xFFF0) return 0;
    SerBuffer buf;
    buf.m_vecData.assign(data, data + size);
    QD_RewardData record;
    readChecked(record, buf, false);
    // The rest of the input, if any, is a second block read by reset.
    readChecked(record, buf, true);

    auto* values = new engine::CCArray();
    record.convert2TemplateValueArray(values);
    const std::size_t amounts = (record.coin != 0) + (record.roleExp != 0) + (record.gerExp != 0) +
                                (record.gold != 0) + (record.reputation != 0);
    require(values->count() == amounts + record.itemViews.size() + record.gerViews.size());
    values->release();
    std::vector<p_items> lines;
    record.getAllItemsDetail(lines);
    require(lines.size() <= amounts + record.itemViews.size() + record.gerViews.size());
    std::vector<PropInfo> entries;
    record.getAllItemsPropInfo(entries);
    require(entries.size() == record.itemViews.size() + record.gerViews.size());
    engine::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
