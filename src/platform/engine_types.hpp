#pragma once
// Registers every component type of the engine layer by name (transform, widgets, audio,
// physics, effects, render model, input and vehicle packages), for scene files and scripts. The
// World does so when it is made; the game's own types are registered by the app.

namespace furrow {

void register_engine_types();

}  // namespace furrow
