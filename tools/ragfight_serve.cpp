// ragfight-serve: a content server on this machine for trying bundles out.
//
//   ragfight-serve build/data/bundles --port 8000 --rate 200000
//   ragfight --config-url http://127.0.0.1:8000/config.json
//
// Serves every *.bundle of a folder and a /config.json that lists them (name and version from each
// bundle's manifest, its size and hash, "Scene" when it holds scenes). Listens on 127.0.0.1 only; --rate
// slows transfers down (bytes per second) so the download bar can be watched.
#include <httplib.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/Sha256.h"

namespace fs = std::filesystem;

// Loads the folder once, builds the configuration, then serves both from memory. A bundle changed
// on disk shows up only after a restart.
int main(int argc, char** argv) {
    CLI::App app{"Serves a folder's bundles and a configuration listing them on 127.0.0.1"};
    std::string folder;
    int port = 8000;
    long rate = 0;
    app.add_option("folder", folder, "folder of .bundle files")->required()->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "port on 127.0.0.1")->check(CLI::Range(1, 65535));
    app.add_option("--rate", rate, "bytes per second for bundle transfers (0: as fast as possible)");
    CLI11_PARSE(app, argc, argv);

    std::map<std::string, std::string> bundles;
    nlohmann::json list = nlohmann::json::array();
    for (auto& e : fs::directory_iterator(folder)) {
        if (!e.is_regular_file() || e.path().extension() != ".bundle") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string bytes = ss.str();
        // Opened from the same bytes that are hashed and served, so the listed version, size and
        // hash describe exactly what a client downloads. A bundle that does not open is reported
        // and left out, and the rest are still served.
        rf::BundleOpen opened = rf::Bundle::OpenMemory(bytes, e.path().string());
        if (!opened.bundle) {
            std::cerr << "skipped: " << opened.error << "\n";
            continue;
        }
        std::string file = e.path().filename().string();
        std::string name = opened.bundle->Name().empty() ? e.path().stem().string() : opened.bundle->Name();
        // The entry must be built before the bytes are moved into the map below, because it takes
        // their size and hash.
        list.push_back(
            {{"name", name},
             {"linkToAssetBundleOnServer", "http://127.0.0.1:" + std::to_string(port) + "/" + file},
             {"version", opened.bundle->Version()},
             {"fileSize", bytes.size()},
             {"sha256", rf::Sha256Hex(bytes)},
             {"type", opened.bundle->Scenes().empty() ? "" : "Scene"}});
        // The key carries the leading slash so that it can be compared with a request's path as it
        // stands.
        bundles["/" + file] = std::move(bytes);
        std::cout << "serving " << file << " as '" << name << "'\n";
    }
    nlohmann::json config = {{"admob",
                              {{"appId", "local-app"},
                               {"openApp", "local-open"},
                               {"banner", "sim-banner"},
                               {"interstitial", "sim-interstitial"},
                               {"rewarded", "sim-rewarded"}}},
                             {"listAssetBundle", list}};
    std::string configText = config.dump(1);

    httplib::Server server;
    server.Get("/config.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(configText, "application/json");
    });
    // Matches a single path segment only. The name is looked up among the loaded bundles, never on
    // disk, so anything else gets a 404.
    server.Get(R"(/[^/]+\.bundle)", [&](const httplib::Request& req, httplib::Response& res) {
        auto it = bundles.find(req.path);
        if (it == bundles.end()) {
            res.status = 404;
            return;
        }
        // The provider keeps a reference to these bytes while the transfer runs. That holds
        // because the map is not changed once the server starts and lives until main returns.
        const std::string& bytes = it->second;
        res.set_content_provider(bytes.size(), "application/octet-stream",
                                 [&bytes, rate](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // Called again with a new offset until everything is sent. A
                                     // limited transfer sends a tenth of a second's worth at a
                                     // time: a rate of 200000 gives 20001 bytes. The added 1 keeps
                                     // rates below 10 from sending nothing forever.
                                     size_t chunk =
                                         rate > 0 ? std::min<size_t>(length, rate / 10 + 1) : length;
                                     sink.write(bytes.data() + offset, chunk);
                                     // Pausing 100 ms after each piece makes ten pieces a second
                                     // at most, so the real speed stays a little under the rate as
                                     // writing takes time too.
                                     if (rate > 0)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                     return true;
                                 });
    });
    // Printed before listening, since listen blocks for as long as the server runs.
    std::cout << "configuration at http://127.0.0.1:" << port << "/config.json\n";
    // Returns false when the port cannot be bound, for example because another program holds it.
    if (!server.listen("127.0.0.1", port)) {
        std::cerr << "ragfight-serve: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    return 0;
}
