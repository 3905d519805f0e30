#include "core/global.hpp"

namespace furrow {

Global& Global::Instance() {
    static Global* global = new Global();  // lives to the end of the process
    return *global;
}

}  // namespace furrow
