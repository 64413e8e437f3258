#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "player/detail/Property.h"

// One chapter template of "xml/chapter/chapterlist.xml". For now it holds
// what the broadcast header names: the id, the number and the name.
class QD_ChapterData : public engine::CCObject {
public:
    std::string name;

    QD_RECORD_PROPERTY(uint16_t, m_nID, ID)
    QD_RECORD_PROPERTY(int16_t, m_nNumber, Number)
};
