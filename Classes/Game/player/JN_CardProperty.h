#pragma once

#include <string>

#include "ccTypes.h"
#include "cocoa/CCObject.h"

// One row of the card-star configuration: the frames and the name colour of
// cards and icons of one star.
class JN_CardProperty : public engine::CCObject {
public:
    static JN_CardProperty* create();

    /// "rankFrame2" for ranks 10-19, "rankFrame3" for rank 20, "rankFrame1" otherwise.
    const std::string& getRankFrameByRank(int rank) const;
    /// "ItemHeadFrame" for kind 1, "MonsterHeadFrame" otherwise.
    const std::string& getHeadFrame(int kind) const;

    int star = 0;
    /// Sprite-frame names.
    std::string cardFrame;
    std::string monsterHeadFrame;
    std::string itemHeadFrame;
    std::string rankFrame1;
    std::string rankFrame2;
    std::string rankFrame3;
    /// Name colour of the star.
    engine::ccColor3B headFrameColor;
};
