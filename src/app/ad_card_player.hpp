#pragma once
// A served ad's card as the player meets it in the desktop game: the game stands still under it
// while it plays in real time, and the player may close it early. The end of a rewarded video is
// recorded, because a headless replay (where nobody watches) plays the video over the game's own
// frames instead: the recorded end finishes it there at the same frame, and the same way.
// Interstitials need nothing: headless, they close as soon as they open.

namespace furrow {

class InputRecorder;
class SimulatedAdNetwork;

/// Plays the card on by `real_seconds`; a video that reaches its end is recorded as finished.
void play_ad_card(SimulatedAdNetwork& ad, float real_seconds, InputRecorder* recorder);
/// The player's close button, or the back key: the card goes, a video recorded as closed.
void close_ad_card(SimulatedAdNetwork& ad, InputRecorder* recorder);

}  // namespace furrow
