/*
 * Stateless helpers for paged line-up views: one settles a released drag on a page, the others
 * pick a destiny's colour and fill labels, skipping a null label.
 */
#include "features/team/detail/LineUpPaging.h"

#include <cstdio>

#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_DestinyData.h"

namespace lineup {

int pageAfterDrag(float x, float width, int current, int step, int pages)
{
    int result = current;
    // With width 100 and current 1 the page rests at x = -100. At x = -130 the -120 mark is
    // passed, so a flick gives page 2; with step 0 the page stays at 1 until x reaches -150.
    if (x < -((current + 0.2f) * width)) {
        if (!(step == 0 && x > -((current + 0.5f) * width))) result = current + 1;
    } else if (x > -((current - 0.2f) * width)) {
        if (!(step == 0 && x < -((current - 0.5f) * width))) result = current - 1;
    }
    // The upper limit comes first, so that with no pages the resulting -1 is raised to 0.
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

void setNumber(engine::CCLabelTTF* label, const char* format, unsigned long long value)
{
    if (!label) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

bool showDestinyName(engine::CCLabelTTF* label, const QD_DestinyData* destiny)
{
    if (!label) return false;
    label->setVisible(destiny != nullptr);
    if (!destiny) return false;
    label->setString(("[" + destiny->getDestinyName() + "]").c_str());
    return true;
}

}  // namespace lineup
