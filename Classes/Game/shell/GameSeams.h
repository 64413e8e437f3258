#pragma once

/// The one place that connects the game's layers: fills every port through
/// which a lower layer reaches a higher one, one install per area, bottom
/// first. The model's ports (the recharge offer and top-up, the reward
/// pop-ups, the main scene's pages by name, the payment glue, the role's
/// screens and events, the fight's energy purchase, the battle launcher and
/// scene makers, the pop-up service's boxes), the ui's (the main scene and
/// the road between scenes, the tutorial's hooks into the window frame, the
/// feature catalog, the layout reader's member hook), the features' (the
/// result window of each fight kind, the compose platform of the bag, the
/// registration of the campaign result, the world-king hooks of the compare
/// rows) and the shell's (the connection's heartbeat). No install call stands
/// anywhere else: the application calls this at launch, the game test
/// programs before their first test, the benchmarks, the fuzzers and
/// fightplay before their first case (the test programs, fuzzers and
/// benchmarks then take the heartbeat away: they count the frames a fake peer
/// receives). Calling it again puts back what a test replaced. Main thread
/// only.
void installGameSeams();
