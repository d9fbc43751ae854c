/*
 * Sends an address to the installed opener if there is one, otherwise to SDL, and reports whether
 * that worked.
 */
#include "platform/os/Url.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "engine/Log.h"

namespace rf {

namespace {
// Built on first use, so an opener can be installed even during static initialisation.
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

bool OpenUrl(const std::string& url) {
    if (Opener()) return Opener()(url);
    // SDL signals success with 0, the reverse of this function's bool.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Warning("could not open '{}': {}", url, SDL_GetError());
        return false;
    }
    return true;
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

std::string PackageIdentifier() {
    return "dev.ragfight.game";
}

}  // namespace rf
