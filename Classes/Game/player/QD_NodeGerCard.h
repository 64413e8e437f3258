#pragma once

#include <string>

#include "base_nodes/CCNode.h"

// The card of a general kind drawn for a rank: the card image of the rank's
// form (rank / 10 + 1), centred on the node's origin.
class QD_NodeGerCard : public engine::CCNode {
public:
    /// Autoreleased; null when the kind has no template or its card image
    /// cannot be loaded.
    static QD_NodeGerCard* create(short typeID, int rank);

    /// The image file shown.
    const std::string& getCardFile() const { return m_cardFile; }

private:
    bool initCard(short typeID, int rank);

    std::string m_cardFile;
};
