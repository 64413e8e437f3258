#pragma once

// The noon and evening energy windows as the activity entrances read them.

namespace energywindows {

/// Whether an energy claim waits at server time `now`: the noon window is
/// open (start <= now < end), not claimed and "isClickEnergy1_2" is false;
/// or, when it is not open, the same for the evening window and
/// "isClickEnergy2_2". False without the activities manager.
bool claimWaiting(long long now);

/// Coin purchases left today (the limit of kind 5 minus those made).
int coinPurchasesLeft();

}  // namespace energywindows
