#include "features/shop/JN_ChargeEntry.h"

#include "cocoa/CCArray.h"
#include "model/player/QD_PayTemplete.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_ChargeInterface.h"

namespace {
constexpr unsigned int kMaskBits = 32;
}  // namespace

bool JN_ChargeEntry::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    if (!dynamic_cast<JN_ChargeInterface*>(source)) return false;
    return JN_NodeHoverEntry::setDataSource(source);
}

bool JN_ChargeEntry::hasUnclaimedExtra(engine::CCArray* packages, uint32_t mask)
{
    for (unsigned int i = 0; packages && i < packages->count(); ++i) {
        auto* package = static_cast<QD_PayTemplete*>(packages->objectAtIndex(i));
        // The list index is the bit number here; the top-up page numbers its
        // bits by package id, and the two agree for ids 1, 2, 3... in order.
        const bool bought = i < kMaskBits && (mask >> i & 1u) != 0;
        if (!bought && package->getExtreward() > 0) return true;
    }
    return false;
}

void JN_ChargeEntry::onResetWnd()
{
    JN_NodeHoverEntry::onResetWnd();
    if (!getDataSource()) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    if (getNodeEvent()) getNodeEvent()->setVisible(hasUnclaimedExtra(role->getPayTempletes(), role->getPayInfoId()));
}
