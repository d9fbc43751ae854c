/*
 * Splits an address with libcurl, the library that also fetches it, between the raw text check and
 * the shared rules on its parts.
 */
#include "platform/net/UrlPolicy.h"

#include <curl/curl.h>

#include <memory>

namespace rf {

namespace {
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
// Gives an empty string for a part the address lacks; curl allocates the text, so it is copied and
// then freed.
std::string Part(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}
}  // namespace

std::optional<std::string> CheckFetchUrl(const std::string& url) {
    if (auto refused = CheckUrlText(url)) return refused;
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    // Without flags curl guesses no scheme, so "example.com/a" is refused here.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "not a valid address";
    std::string scheme = Part(u.get(), CURLUPART_SCHEME);
    std::string host = Part(u.get(), CURLUPART_HOST);
    const bool credentials =
        !Part(u.get(), CURLUPART_USER).empty() || !Part(u.get(), CURLUPART_PASSWORD).empty();
    return CheckUrlParts(scheme, host, credentials);
}

}  // namespace rf
