/*
 * Builds the mail function's two windows on request: the entrance, bound to this interface, and
 * the mailbox.
 */
#include "features/mail/JN_EmailInterface.h"

#include "features/mail/JN_LayerMailView.h"
#include "features/mail/JN_NodeEmailEntry.h"

QD_LayerWindow* JN_EmailInterface::createEntryDialog() { return JN_NodeEmailEntry::create(this); }

QD_LayerWindow* JN_EmailInterface::createFunctionDialog() { return JN_LayerMailView::create(); }
