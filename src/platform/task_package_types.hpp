#pragma once
// Registers the packages the farming tasks call on (ScreenFader, MinimapMarker) by name, for
// scene files and scripts.

namespace furrow {

void register_task_package_types();

}  // namespace furrow
