#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"

// One handbook entry: a general form (type id and form 1..3) or an item id
// (shape 1 in the catalogues). In a catalogue, activata false means the
// handbook always lists the entry; true means only once collected. Entries
// made from server messages always carry false.
class QD_PicShow : public engine::CCObject {
public:
    virtual uint16_t getID() const { return m_id; }
    virtual void setID(uint16_t value) { m_id = value; }
    virtual uint16_t getShape() const { return m_shape; }
    virtual void setShape(uint16_t value) { m_shape = value; }
    virtual bool getActivata() const { return m_activata; }
    virtual void setActivata(bool value) { m_activata = value; }

private:
    uint16_t m_id = 0;
    uint16_t m_shape = 1;
    bool m_activata = true;
};
