#pragma once
// Process-wide plain state that outlives every scene. Only `isStopCheckingDistance` is used.

#include <optional>
#include <string>

namespace furrow {

class Global {
public:
    /// The one Global, created on first use; never destroyed or replaced.
    static Global& Instance();

    int controlNumber = 1;
    int CurrentLevel = 1;
    std::optional<std::string> GameStatus;  // null until set
    int SessionStatus = 0;
    int selectedBicycle = 0;
    bool isStopCheckingDistance = false;

private:
    Global() = default;
};

}  // namespace furrow
