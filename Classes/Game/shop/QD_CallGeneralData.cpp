/*
 * Turns a reward kind and value into a card, behind a lazily made singleton. The conversion reads
 * no stored state and writes only to the card passed in.
 */
#include "shop/QD_CallGeneralData.h"

QD_CallGeneralData* QD_CallGeneralData::s_pInstance = nullptr;

QD_CallGeneralData* QD_CallGeneralData::getInstance()
{
    if (!s_pInstance) s_pInstance = new QD_CallGeneralData();
    return s_pInstance;
}

void QD_CallGeneralData::destroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void QD_CallGeneralData::convertDataToCard(sCallGeneralCard* card, kmCardType kind, uint32_t value) const
{
    if (!card) return;
    switch (static_cast<int>(kind)) {
    case kmCardType_Ger:
    case kmCardType_Item:
        card->setType(kind);
        card->setID(value);
        card->setNum(1);
        break;
    case 3:
    case 4:
    case 5: {
        static constexpr uint32_t kItems[] = {kKind3Item, kKind4Item, kKind5Item};
        card->setType(kmCardType_Item);
        // Kind 3 maps to index 0. Kind 4 with value 50 gives index 1, so 50 pieces of item 20007.
        card->setID(kItems[static_cast<int>(kind) - 3]);
        card->setNum(value);
        break;
    }
    default:
        break;
    }
}
