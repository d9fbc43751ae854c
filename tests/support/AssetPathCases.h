#pragma once
// Safe and unsafe asset paths, shared by the tests of every asset source (a folder, a bundle).
#include <string>

namespace rf::test {

using namespace std::string_literals;

struct PathCase {
    std::string path;
    bool safe;
};

inline const PathCase kPaths[] = {
    {"a.json", true},
    {"templates/stickman.json", true},
    {"a/b/c.png", true},
    {"a..b.json", true},  // dots inside a name are only a name
    {".hidden", true},
    {"", false},
    {"..", false},
    {"../outside.json", false},
    {"a/../b", false},
    {"a/..", false},
    {"inside/../../outside.json", false},
    {".", false},
    {"./a", false},
    {"a/./b", false},
    {"/etc/passwd", false},
    {"//server/share", false},
    {"a\\b", false},
    {"..\\outside.json", false},
    {"C:/Windows/win.ini", false},
    {"c:outside.json", false},
    {"a//b", false},
    {"a/", false},
    {"a\0b"s, false},
    {"inside.json\0../outside.json"s, false},
};

inline std::string Printable(const std::string& p) {
    std::string out;
    for (char c : p) out += c == '\0' ? std::string("\\0") : std::string(1, c);
    return "'" + out + "'";
}

}  // namespace rf::test
