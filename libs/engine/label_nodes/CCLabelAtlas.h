#pragma once

// The cheapest label: every byte of the text selects one cell of a
// character-map image (cell 0 shows the map's start character). Used for big
// digit counters.

#include <string>

#include "label_nodes/CCAtlasNode.h"
#include "label_nodes/CCLabelProtocol.h"

namespace engine {

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    CCLabelAtlas() = default;
    ~CCLabelAtlas() override = default;

    /// The map image through the texture cache; autoreleased, or null when
    /// the image cannot be loaded or initialisation fails. Sizes in points.
    static CCLabelAtlas* create(const char* text, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);

    /// An atlas of one quad per byte of text, then setString(text).
    bool initWithString(const char* text, CCTexture2D* texture, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);

    /// Grows the atlas when the text has more bytes than it holds quads,
    /// writes the quads and sets the content size to (bytes x item width,
    /// item height) points. Null is taken as "".
    void setString(const char* text) override;
    const char* getString() override { return m_sString.c_str(); }

    /// One quad per byte: the cell of (byte - start character) as an 8-bit value.
    void updateAtlasValues() override;

private:
    std::string m_sString;
    unsigned int m_uMapStartChar = 0;
};

}  // namespace engine
