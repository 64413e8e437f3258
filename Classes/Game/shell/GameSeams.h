#pragma once

/// Fills every seam through which a lower layer of the game reaches a higher
/// one: the feature catalog the registry creates its interfaces from, the
/// main scene and the road between scenes for the windows, the stores' port
/// to the screens, the boxes behind the pop-up service, the tutorial's hooks
/// into the window frame, the battle scenes the stores' fights play in and the
/// role record's window openers. The application calls it at launch, the game
/// test programs before their first test. Main thread only.
void installGameSeams();
