#pragma once

#include <string>

#include "ccTypes.h"
#include "cocoa/CCObject.h"

class QD_XmlNode;

// One row of the card-star table: the frames and the name colour of cards and
// icons of one star grade. Frame names refer to the sheet "pic_3.plist".
class JN_CardProperty : public engine::CCObject {
public:
    static JN_CardProperty* create();

    /// Reads the row's attributes ("star", "cardFrame", "headFrameColor",
    /// "MonsterHeadFrame", "ItemHeadFrame", "rankFrame1" to "rankFrame3"); an
    /// absent attribute reads as empty (star 0, colour 0, 0, 0). The colour
    /// takes at most three comma-separated numbers, each held to 0..255;
    /// missing ones read 0. False for a null node (nothing changed).
    virtual bool init(QD_XmlNode* node);

    /// "rankFrame2" for ranks 10-19, "rankFrame3" for rank 20, "rankFrame1" otherwise.
    const std::string& getRankFrameByRank(int rank) const;
    /// "ItemHeadFrame" for kind 1, "MonsterHeadFrame" for every other kind.
    const std::string& getHeadFrame(int kind) const;

    int star = 0;
    /// Name colour of the star.
    engine::ccColor3B headFrameColor{0, 0, 0};
    /// Sprite-frame names.
    std::string cardFrame;
    std::string rankFrame1;
    std::string rankFrame2;
    std::string rankFrame3;
    std::string monsterHeadFrame;
    std::string itemHeadFrame;
};
