#pragma once

// The feature catalog: every feature's interface by function type, in the
// order the registry creates them (their reply registrations follow it).
namespace FeatureCatalog {

/// Hands the catalog to the feature registry (JN_FunctionManager::setCatalog).
void install();

}  // namespace FeatureCatalog
