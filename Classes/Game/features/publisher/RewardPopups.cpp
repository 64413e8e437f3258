/*
 * Turns reward values into a pop-up layer. forValues picks by count and hands a single value to
 * oneFor, which builds it through createOne and then sets the share type. Nothing is added to a
 * scene here.
 */
#include "features/publisher/RewardPopups.h"

#include "cocoa/CCArray.h"
#include "model/player/RewardTempleteValue.h"
#include "ui/widgets/QD_LayerRewardMore.h"

namespace rewardpopups {

namespace {

constexpr uint8_t kItem = 1;
constexpr uint8_t kGeneral = 2;

QD_LayerRewardOne* createOne(const RewardTempleteValue& value, OneForm form)
{
    const uint8_t type = value.getType();
    const uint16_t id = value.getValueID();
    const uint32_t number = value.getNumber();
    switch (form) {
    case OneForm::Plain: return QD_LayerRewardOne::create(type, id, number, 0);
    case OneForm::ByKind:
        // A general of number 5 is shown with number 1, while a value of type 7 and number 5 is
        // passed as type 1 with number 5.
        return type == kGeneral ? QD_LayerRewardOne::createGer(kGeneral, id, 1, 0)
                                : QD_LayerRewardOne::create(kItem, id, number, 0);
    case OneForm::GeneralCard: return QD_LayerRewardOne::createGer(type, id, number, 0);
    case OneForm::ItemCard: return QD_LayerRewardOne::createItem(type, id, number, 0);
    }
    return nullptr;
}

}  // namespace

QD_LayerRewardOne* oneFor(const RewardTempleteValue* value, OneForm form, uint16_t shareType)
{
    if (!value) return nullptr;
    QD_LayerRewardOne* popup = createOne(*value, form);
    if (popup) popup->setShareType(shareType);
    return popup;
}

QD_LayerWindow* forValues(engine::CCArray* values, OneForm form, uint16_t shareType)
{
    if (!values || values->count() == 0) return nullptr;
    if (values->count() > 1) return QD_LayerRewardMore::create(values);
    // The cast is unchecked, so the array must hold RewardTempleteValue objects.
    return oneFor(static_cast<const RewardTempleteValue*>(values->objectAtIndex(0)), form, shareType);
}

}  // namespace rewardpopups
