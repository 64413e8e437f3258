#pragma once

#include <cstdint>

#include "model/campaign/QD_DungeonData.h"
#include "model/player/detail/Property.h"

// One dungeon of an explored chapter. State is the part of the dungeon still
// left, in percent: 100 untouched, 0 done.
class QD_ExpDungeonData : public QD_DungeonData {
public:
    QD_RECORD_PROPERTY(int8_t, m_nState, State)

public:
    QD_ExpDungeonData() { m_nState = 100; }
};
