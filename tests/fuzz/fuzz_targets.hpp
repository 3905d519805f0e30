#pragma once
// The entry points of the fuzz targets: each feeds one input to a loader the way the game reads
// that kind of file, and checks what must hold for any input. libFuzzer drives them in the fuzz
// preset (tests/fuzz/libfuzzer_main.cpp, run by scripts/fuzz); the test suite replays the corpora
// in tests/fuzz/corpus/ and the crashes kept in tests/fuzz/regressions/ through the same functions.

#include <string>
#include <string_view>

namespace furrow::fuzz {

/// A scene file (assets/scenes/NAME.json) built with the game's types and prefabs. What follows
/// a line "#prefab" in the input is the prefab "fuzz" the scene may use.
std::string scene(std::string_view input);
/// An automation script: parsed, and when it is cheap (a few frames), run against a small scene.
std::string script(std::string_view input);
/// A preference file: opened as the store opens it; what loads saves and reloads the same.
std::string prefs(std::string_view input);
/// An autoplay plan file (assets/autoplay/SCENE.json).
std::string plan(std::string_view input);

/// Each returns "" or the property the input broke. By target name ("scene", "script", ...).
using Target = std::string (*)(std::string_view input);
Target target(std::string_view name);

}  // namespace furrow::fuzz
