#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One title of "xml/title.xml": its name, the face and card frames for each
// sex (frame names of "pic_2.plist", or image files) and what it needs.
class QD_TitleTemplete : public engine::CCObject {
public:
    const char* getTitleName() const { return m_strTitleName.c_str(); }
    const char* getMFaceFrame() const { return m_strMFace.c_str(); }
    const char* getFFaceFrame() const { return m_strFFace.c_str(); }
    const char* getMCardFrame() const { return m_strMCard.c_str(); }
    const char* getFCardFrame() const { return m_strFCard.c_str(); }

    std::string m_strTitleName;
    std::string m_strMFace;
    std::string m_strFFace;
    std::string m_strMCard;
    std::string m_strFCard;

    /// Role level and ladder rank needed.
    QD_RECORD_PROPERTY(int32_t, m_nLeveLNeed, LeveLNeed)
    QD_RECORD_PROPERTY(int32_t, m_nRankNeed, RankNeed)
    QD_RECORD_PROPERTY(uint8_t, m_nTitleID, TitleID)
};
