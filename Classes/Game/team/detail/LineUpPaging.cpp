/*
 * Works out which page a line-up drag ends on and which colour a destiny state is shown in; both
 * functions keep no state.
 */
#include "team/detail/LineUpPaging.h"

namespace lineup {

int pageAfterDrag(float x, float width, int current, int step, int pages)
{
    int result = current;
    // Page n rests at x = -n * width. From page 1 at width 100, x = -130 reaches page 2 if step is
    // not 0; with step 0 it must reach -150.
    if (x < -((current + 0.2f) * width)) {
        if (!(step == 0 && x > -((current + 0.5f) * width))) result = current + 1;
    } else if (x > -((current - 0.2f) * width)) {
        if (!(step == 0 && x < -((current - 0.5f) * width))) result = current - 1;
    }
    // The lower limit comes last, so pages = 0 gives page 0 and not -1.
    if (result > pages - 1) result = pages - 1;
    if (result < 0) result = 0;
    return result;
}

engine::ccColor3B destinyColour(int unlock)
{
    if (unlock == 1) return engine::ccColor3B{255, 255, 0};
    if (unlock == 2) return engine::ccColor3B{67, 248, 255};
    return engine::ccColor3B{200, 200, 200};
}

}  // namespace lineup
