#include "app/command_line.hpp"

namespace furrow {

int run_furrow(int, char**) { return 0; }

}  // namespace furrow
