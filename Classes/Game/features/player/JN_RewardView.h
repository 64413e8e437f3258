#pragma once

namespace engine {
class CCArray;
}

class QD_LayerWindow;
class RewardTempleteValue;
struct SerBuffer;

// Readers of the reward records in server messages: a record is a u8 kind
// and a u32 value; a list is a u16 count and that many records.
class JN_RewardView {
public:
    JN_RewardView() = delete;

    /// Reads one record into `value`: kinds 1 to 5 are amounts of the
    /// currency items 20007, 20008, 20006, 21103, 21104; kind 6 an item and
    /// kind 7 a general, the value's upper 16 bits the id and its lower 16
    /// bits the number. Another kind consumes the value and leaves `value`
    /// empty. When the kind cannot be read nothing more is read and `value`
    /// is unchanged. False when the record could not be read whole.
    static bool readRewardTemplateValue(RewardTempleteValue* value, SerBuffer* buf);
    /// Reads a u16 count and skips that many five-byte records.
    static void skipRepeatedSerbuffer(SerBuffer* buf);
    /// Reads a reward list, appending one new RewardTempleteValue per record
    /// to `out`; stops at a record the buffer cannot supply. The number read.
    static unsigned int readRewardList(SerBuffer* buf, engine::CCArray* out);
    /// Reads a reward list and shows it over `window` (pushed, not covering):
    /// one value in QD_LayerRewardOne, more in QD_LayerRewardMore. Without a
    /// window the list is skipped; a count of 0 shows nothing.
    static void showRewardMoreWithSerbuffer(SerBuffer* buf, QD_LayerWindow* window);
};
