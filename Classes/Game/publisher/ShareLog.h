#pragma once

#include <string>
#include <vector>

// What the sharing bridges handed to a service that does not exist on this
// platform: every post or share is recorded here, printed as one line in a
// windowed run, and nothing leaves the machine. Main thread only.
struct ShareRecord {
    /// "sina", "tencent", "sms" or "wechat".
    std::string service;
    std::string text;
    /// The image path or the invite code sent with the text; "" for none.
    std::string attachment;
    /// The messaging app's scene (0 a chat, 1 the timeline); 0 elsewhere.
    int scene = 0;
};

namespace sharelog {
void record(ShareRecord share);
const std::vector<ShareRecord>& records();
void clear();
}  // namespace sharelog
