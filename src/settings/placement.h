// Where the window goes on the desktop's work area.
#pragma once

namespace tabiro {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Position {
    int x = 0;
    int y = 0;
    bool operator==(const Position&) const = default;
};

// Centred on the work area's size; a window larger than the area keeps its left and top edges
// (and so its menu) on the area instead.
Position CentredOnWorkArea(const Rect& area, int width, int height);

}  // namespace tabiro
