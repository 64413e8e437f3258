#pragma once

#include <functional>

class QD_LayerWindow;

namespace boss_detail {

/// The raid interfaces' opening: without the function's row nothing; below
/// its level the toast "训练师，此功能%d级开放"; else the window `make` builds
/// goes into the main scene's sub-layer slot (a null window included).
void openRaid(int functionType, const std::function<QD_LayerWindow*()>& make);

}  // namespace boss_detail
