#pragma once

#include "GameExplorer.h"

/// What the explorer asks of the game: the role header's figures against the
/// role record's, the feature catalog's windows, and the reply ids the game
/// connection still waits for.
client::ExplorerProbes gameExplorerProbes();
