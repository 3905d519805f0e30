/*
 * Hands the four shared identifier strings to a field visitor, each under its own name.
 */
#include "ads/game_ids.hpp"

namespace furrow {

void GameIds::fields(FieldVisitor& v) {
    v("admobBannerId", admobBannerId);
    v("admobInterstitialId", admobInterstitialId);
    v("vantaId", vantaId);
    v("rateusUrl", rateusUrl);
}

}  // namespace furrow
