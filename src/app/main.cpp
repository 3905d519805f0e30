#include "app/command_line.hpp"

int main(int argc, char** argv) { return furrow::run_furrow(argc, argv); }
