#pragma once
// Which run of the interface's blended layer each part is drawn in. A run is one draw with its
// ink's program, and under a software renderer switching programs costs about as much as shading
// ten thousand pixels, so a part joins the last run of its ink, and is drawn earlier than its
// place in the painter's order, when nothing drawn after that run overlaps it: every pixel then
// blends the same parts in the same order. Overlaps are judged by the parts' boxes. GL-free.

#include <cstddef>
#include <vector>

#include "render/view/ui_layout.hpp"

namespace furrow {

class UiRunPlan {
public:
    /// Starts a frame: no runs.
    void reset();
    /// The run the next part, of ink `ink` (0 to 7) over the pixels inside `box`, is drawn in: an
    /// existing run or, numbered runs() before the call, a new one.
    std::size_t place(int ink, const ScreenRect& box);
    std::size_t runs() const { return runs_.size(); }
    int ink(std::size_t run) const { return runs_[run].ink; }

private:
    struct Run {
        int ink;
        ScreenRect bounds;  // of all its parts
        std::vector<ScreenRect> boxes;
    };
    std::vector<Run> runs_;
    int last_of_ink_[8] = {};  // 1 + the last run of each ink, 0 for none
};

}  // namespace furrow
