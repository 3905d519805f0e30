#pragma once
// Every key of the preference store, declared once. A constant is its key with the first letter
// raised and a `k` in front ("LevelNo" → kLevelNo, "race" → kRace); the two families of keys
// made from a vehicle's name are built by the functions at the end. The read site passes the
// default, since some keys are read with different defaults in different places.

#include <string>
#include <string_view>

namespace furrow {

// Level mode.
inline constexpr std::string_view kLevelNo = "LevelNo";          // int: level being played, 0..11
inline constexpr std::string_view kUnLocked = "UnLocked";        // int: open level buttons, 1..12
/// The farming levels the game has: level numbers 0..11, open buttons 1..12.
inline constexpr int kLevelCount = 12;
inline constexpr std::string_view kActualLevel = "ActualLevel";  // int: button 10 or 11 behind a random level, -1
inline constexpr std::string_view kCoinScore = "CoinScore";      // int: coins of level mode

// Episode mode.
inline constexpr std::string_view kCurrentEpisode = "CurrentEpisode";      // int: episode, 1-based
inline constexpr std::string_view kUnlockedEpisodes = "UnlockedEpisodes";  // int: open episode buttons, 1..20
inline constexpr std::string_view kGameOver = "GameOver";                  // string: "Crashed", "MissionCompleted", ""
inline constexpr std::string_view kEarning = "Earning";                    // int: earnings of the last episode
inline constexpr std::string_view kTotalEarning = "TotalEarning";          // int: money for vehicles
inline constexpr std::string_view kAuto = "Auto";                          // int: chosen vehicle's index
inline constexpr std::string_view kStartedFirstTime = "StartedFirstTime";  // int: 1 once prices are set
inline constexpr std::string_view kSelect = "Select";                      // int: written, never read
/// Ownership of the first garage vehicle (object "AutoMobile0", index 0), written on every garage start.
inline constexpr std::string_view kAutoMobile00 = "AutoMobile00";

// Control channel between the on-screen controls and the driven vehicle (floats).
inline constexpr std::string_view kRace = "race";    // drive pedal: 1, -1, 0
inline constexpr std::string_view kMove = "move";    // steering buttons: -1, 1, 0
inline constexpr std::string_view kBrake = "brake";  // handbrake: 1 held, 0 released
inline constexpr std::string_view kSteer = "steer";  // steering wheel, -1..1
inline constexpr std::string_view kCam = "cam";      // written 1 by the camera button, never read
inline constexpr std::string_view kRot = "rot";      // wheel spin published by the vehicle

// Sound and settings.
inline constexpr std::string_view kSoundOnOff = "SoundOnOff";                        // int: 1 on, 0 off
inline constexpr std::string_view kVolumevaluefromslider = "volumevaluefromslider";  // float: 0..1
inline constexpr std::string_view kSoundOn = "SoundOn";                              // int: 1 muted
inline constexpr std::string_view kVol = "vol";                                      // int: 1 muted
inline constexpr std::string_view kUserName = "UserName";                            // string: player's name
inline constexpr std::string_view kNameEnter = "NameEnter";                          // int: 1 once asked
inline constexpr std::string_view kRateUs = "rateUs";                                // int: 1 after rating
inline constexpr std::string_view kRemoveAds = "RemoveAds";                          // int: 1 once ads are removed
inline constexpr std::string_view kImageName = "ImageName";                          // int: last screenshot number
inline constexpr std::string_view kZelSceneToLoadName = "ZelSceneToLoadName";        // string: loading relay target

// Graphics settings.
inline constexpr std::string_view kShadows = "Shadows";  // string: "on", "off" or "auto" (the default)

/// Price of a garage vehicle: "Cost" followed by the vehicle's object name.
inline std::string cost_key(std::string_view vehicle_name) { return "Cost" + std::string(vehicle_name); }

/// Ownership flag of a garage vehicle: its object name followed by its index in decimal.
inline std::string owned_key(std::string_view vehicle_name, int index) {
    return std::string(vehicle_name) + std::to_string(index);
}

}  // namespace furrow
