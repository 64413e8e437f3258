#pragma once

#include "ui/nav/JN_NodeBannerEntry.h"

// The 3v3 match's banner entrance (function 206): the feature's picture and
// description; while the match is open and the player has energy, its
// particles and "starequip" timeline run. Every 13532 refreshes it (the
// interface has read the open flag from the same message before); 13502 and
// 13504 change the flag without refreshing it.
class JN_Node3v3Entry : public JN_NodeBannerEntry {
public:
    static constexpr int kStatusReply = 13532;

    /// Autoreleased entrance of function 206, or null when its layout fails.
    static JN_Node3v3Entry* create();
    JN_Node3v3Entry();
    ~JN_Node3v3Entry() override;

    /// The banner's refresh, then the effects: energy above 0 and the match open.
    void onResetWnd() override;
    /// 13532 refreshes the entrance; other ids are ignored.
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
};
