/*
 * Keeps one shared hook table, built on first use; an empty completeOpenStep is skipped.
 */
#include "ui/frame/WindowTutorial.h"

namespace windowtutorial {

Hooks& hooks()
{
    static Hooks installed;
    return installed;
}

void completeOpenStep()
{
    if (hooks().completeOpenStep) hooks().completeOpenStep();
}

}  // namespace windowtutorial
