#pragma once
// The holder of a second set of identifiers: AdMob units, the Vanta Ads game id and the rating
// address, filled from the ad configuration when the ad object starts. Nothing reads them; the ad
// object's prefab carries the holder.

#include <string>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class GameIds : public Behaviour {
    FURROW_TYPE(GameIds)

public:
    static inline std::string admobBannerId;
    static inline std::string admobInterstitialId;
    static inline std::string vantaId;
    static inline std::string rateusUrl;

    void fields(FieldVisitor& v) override;
};

}  // namespace furrow
