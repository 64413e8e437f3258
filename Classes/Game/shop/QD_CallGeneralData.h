#pragma once

#include <cstdint>

#include "shop/sCallGeneralCard.h"

// The summon data. For now it converts the reward kinds of the treasure draw
// into cards; its draws and messages grow here. Main thread only.
class QD_CallGeneralData {
public:
    /// Template ids of the item cards that reward kinds 3, 4 and 5 become.
    static constexpr uint32_t kKind3Item = 20008;
    static constexpr uint32_t kKind4Item = 20007;
    static constexpr uint32_t kKind5Item = 20006;

    /// The summon data, made on first use.
    static QD_CallGeneralData* getInstance();
    static void destroyInstance();

    /// Kinds 1 and 2: type = kind, id = value, number 1; kinds 3, 4, 5: an
    /// item card of 20008, 20007, 20006 with number = value; any other kind
    /// (or a null card) leaves the card as it was.
    void convertDataToCard(sCallGeneralCard* card, kmCardType kind, uint32_t value) const;

private:
    QD_CallGeneralData() = default;

    static QD_CallGeneralData* s_pInstance;
};
