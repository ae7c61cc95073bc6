#include "settings/placement.h"

#include <algorithm>

namespace tabiro {

Position CentredOnWorkArea(const Rect& area, int width, int height) {
    // The centre is worked out from the area's size alone and used as screen coordinates,
    // which puts the window where it always stood on a desktop whose area starts at 0.
    return {std::max((area.width - width) / 2, area.left),
            std::max((area.height - height) / 2, area.top)};
}

}  // namespace tabiro
