#pragma once
// Registers every game behaviour type by name, so that scene files and scripts can use them.

namespace furrow {

void register_game_types();

}  // namespace furrow
