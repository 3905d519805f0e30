/*
 * Groups parts into runs greedily, in the order they arrive. A part joins its ink's last run
 * unless some later run holds a box overlapping it; then it opens a new run at the end. Call
 * reset() before a frame's first place().
 */
#include "render/view/ui_runs.hpp"

#include <algorithm>

namespace furrow {
namespace {

// Whether two boxes share any pixel: edges that only touch share none.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

ScreenRect joined(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

}  // namespace

void UiRunPlan::reset() {
    runs_.clear();
    std::fill(std::begin(last_of_ink_), std::end(last_of_ink_), 0);
}

std::size_t UiRunPlan::place(int ink, const ScreenRect& box) {
    std::size_t run = static_cast<std::size_t>(last_of_ink_[ink]);  // 1 + the run it would join
    // `run` is one past the candidate's index, so the scan starts just after it: 2 means candidate
    // 1, scanning from 2.
    for (std::size_t later = run; run > 0 && later < runs_.size(); ++later) {
        const Run& r = runs_[later];
        if (!overlap(r.bounds, box)) continue;
        // The joined bounds can span gaps between boxes, so only a hit on a single box counts.
        if (std::any_of(r.boxes.begin(), r.boxes.end(), [&](const ScreenRect& b) { return overlap(b, box); })) run = 0;
    }
    if (run == 0) {
        runs_.push_back({ink, box, {}});
        run = runs_.size();
        last_of_ink_[ink] = static_cast<int>(run);
    }
    Run& r = runs_[run - 1];
    r.bounds = r.boxes.empty() ? box : joined(r.bounds, box);
    r.boxes.push_back(box);
    return run - 1;
}

}  // namespace furrow
