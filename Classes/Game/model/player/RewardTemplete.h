#pragma once

#include <cstdint>

#include "cocoa/CCArray.h"
#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One row of a reward table: an id and its reward values.
class RewardTemplete : public engine::CCObject {
public:
    RewardTemplete() : m_values(new engine::CCArray()) {}
    ~RewardTemplete() override { m_values->release(); }

    /// RewardTempleteValue entries in file order; owned.
    engine::CCArray* getValueArray() const { return m_values; }

private:
    engine::CCArray* m_values = nullptr;

    QD_RECORD_PROPERTY(uint8_t, m_nID, ID)
};
