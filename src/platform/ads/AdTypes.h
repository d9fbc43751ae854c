#pragma once
// Plain values passed between the game and an advertising service.
#include <string>

namespace rf {

/// Why a load or show failed. Codes follow the usual service convention; the message is for logs only.
struct AdError {
    enum Code {
        InternalError = 0,
        InvalidRequest = 1,
        NetworkError = 2,
        NoFill = 3,
        AlreadyShown = 4,
        AnotherAdShowing = 5
    };
    int code = InternalError;
    std::string message;
};

/// What a rewarded advert paid out. The game only cares that it came, not what it says.
struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

/// Targeting for a load; the game always sends an empty one.
struct AdRequest {};

enum class AdFormat { Interstitial, Rewarded, Banner };

/// The service's standard banner: 320 x 50 density-independent pixels.
struct AdSize {
    int width = 320, height = 50;
    static AdSize Banner() { return {}; }
};

enum class AdPosition { Top, Bottom };

const char* AdFormatName(AdFormat format);

}  // namespace rf
