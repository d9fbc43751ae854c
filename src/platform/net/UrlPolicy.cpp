/*
 * Decides whether an address may be fetched, giving a refusal reason or nothing. Cheap text checks
 * run first, then libcurl splits the address and the rules are applied to its parts, so the host
 * is judged as curl's own parser reads it.
 */
#include "platform/net/UrlPolicy.h"

#include <curl/curl.h>

#include <memory>

namespace rf {

namespace {
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
std::string Part(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    // A part that is absent comes back as an empty string, which callers test for. Text that curl
    // does return is allocated by it and must go back through curl_free.
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}
}  // namespace

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.x.y.z with plain decimal parts only.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

std::optional<std::string> CheckFetchUrl(const std::string& url) {
    if (url.empty()) return "no address";
    if (url.size() > 2048) return "address too long";
    // Read as unsigned, so UTF-8 bytes above 0x7f are not negative and do not fall under the 0x20
    // test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "address with spaces or control characters";
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    // With no flags set, curl does not guess a scheme, so a bare "example.com/x" fails here.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "not a valid address";
    std::string scheme = Part(u.get(), CURLUPART_SCHEME);
    std::string host = Part(u.get(), CURLUPART_HOST);
    if (host.empty()) return "address without a host";
    if (!Part(u.get(), CURLUPART_USER).empty() || !Part(u.get(), CURLUPART_PASSWORD).empty())
        return "address with a user name or password";
    if (scheme == "https") return std::nullopt;
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return std::nullopt;
        return "plain http is accepted only from this machine; use https";
    }
    return "scheme '" + scheme + "' is not fetched";
}

}  // namespace rf
