/*
 * Decodes reward records from a server message into RewardTempleteValue objects and shows them as
 * a pop-up. The readers advance the buffer they are given, so the calls must follow the message's
 * field order. showRewardMoreWithSerbuffer reads a list into an array through readRewardList,
 * which decodes record by record, and pushes the pop-up built from it.
 */
#include "features/player/JN_RewardView.h"

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_LayerWindow.h"
#include "features/publisher/RewardPopups.h"
#include "model/player/RewardTempleteValue.h"

#include <cstdint>

namespace {

// Item ids of the currencies of reward kinds 1 to 5.
constexpr uint16_t kCurrencyItems[] = {20007, 20008, 20006, 21103, 21104};
constexpr uint32_t kRecordSize = 5;

}  // namespace

bool JN_RewardView::readRewardTemplateValue(RewardTempleteValue* value, SerBuffer* buf)
{
    if (value == nullptr || buf == nullptr) return false;
    // A record cut short changes nothing: it is applied whole or not at all.
    uint8_t kind = 0;
    uint32_t amount = 0;
    if (!buf->ReadUINT8(&kind) || !buf->ReadUINT32(&amount)) return false;
    if (kind >= 1 && kind <= 5) {
        value->setType(1);
        value->setValueID(kCurrencyItems[kind - 1]);
        value->setNumber(amount);
    } else if (kind == 6 || kind == 7) {
        value->setType(kind == 6 ? 1 : 2);
        // Id and number share the 32 bits: 0x4E270003 is id 20007 (0x4E27) and number 3.
        value->setValueID(static_cast<uint16_t>(amount >> 16));
        value->setNumber(amount & 0xFFFFu);
    }
    return true;
}

void JN_RewardView::skipRepeatedSerbuffer(SerBuffer* buf)
{
    if (buf == nullptr) return;
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return;
    // The check on the remaining bytes ends the loop early when the count promises more records
    // than the buffer holds.
    for (uint16_t i = 0; i < count && buf->remaining() > 0; ++i) buf->SkipBYTE(kRecordSize);
}

unsigned int JN_RewardView::readRewardList(SerBuffer* buf, engine::CCArray* out)
{
    if (buf == nullptr || out == nullptr) return 0;
    uint16_t count = 0;
    if (!buf->ReadUINT16(&count)) return 0;
    unsigned int read = 0;
    for (uint16_t i = 0; i < count; ++i) {
        auto* value = new RewardTempleteValue();
        const bool whole = readRewardTemplateValue(value, buf);
        if (whole) {
            out->addObject(value);
            ++read;
        }
        // The array retains what it was given, so this drops only the reference from new; a record
        // cut short is freed here.
        value->release();
        if (!whole) break;
    }
    return read;
}

void JN_RewardView::showRewardMoreWithSerbuffer(SerBuffer* buf, QD_LayerWindow* window)
{
    if (buf == nullptr) return;
    if (window == nullptr) {
        // The list is still consumed, so whatever follows it in the message is read from the right
        // place.
        skipRepeatedSerbuffer(buf);
        return;
    }
    auto* values = engine::CCArray::create();
    readRewardList(buf, values);
    if (QD_LayerWindow* popup = rewardpopups::forValues(values, rewardpopups::OneForm::Plain))
        window->pushLayer(popup, false);
}
