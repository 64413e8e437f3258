/*
 * Creates the feature's two windows: the entrance, bound to this interface, and the items page.
 */
#include "features/bag/JN_PackageInterface.h"

#include "features/bag/JN_NodePackageEntry.h"
#include "features/bag/QD_LayerListOther.h"

QD_LayerWindow* JN_PackageInterface::createEntryDialog() { return jn_entry::bindWithType<JN_NodePackageEntry>(this); }

QD_LayerWindow* JN_PackageInterface::createFunctionDialog() { return QD_LayerListOther::create(); }
