/*
 * Pairs the shared entrance template, handed this interface, with the mailbox window for the mail
 * feature.
 */
#include "tasks/JN_EmailInterface.h"

#include "mail/JN_LayerMailView.h"
#include "main/JN_TypedFunctionEntrance.h"

QD_LayerWindow* JN_EmailInterface::createEntryDialog() { return JN_TypedFunctionEntrance<JN_EmailInterface>::create(this); }

QD_LayerWindow* JN_EmailInterface::createFunctionDialog() { return JN_LayerMailView::create(); }
