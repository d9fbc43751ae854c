#!/usr/bin/env python3
"""Fails on an include that goes the wrong way between the folders of src/.

Usage: tools/check-layering.py [SRC_DIR]   (default: src/ beside this script's folder)
       tools/check-layering.py --self-test  (checks the checker on a small made-up tree)

Each folder sits on a level; a file may include headers of its own folder and of lower levels only.
Folders on the same level do not include each other. Inside platform/ the same holds for its subfolders.
Library headers (SDL, Bullet, SQLite, curl, libzip, GL) are for platform/ and app/ alone. A new folder
gets a line in LEVELS (or PLATFORM_LEVELS) below.

LEVELS is the one place the order is written. The README's Layers line must read as order_line() prints
it (`tools/check-layering.py --print-order`), and each `ragfight_game_library(name deps...)` line of
CMakeLists.txt may link only libraries below its own.
"""
import os
import re
import sys

# Lowest first.
LEVELS = [
    ["engine"],
    ["platform"],
    ["ads", "progress"],
    ["weapons"],
    ["character"],
    ["control"],
    ["match"],
    ["screens"],
    ["startup", "drills"],
    ["app"],
]

PLATFORM_LEVELS = [
    ["os"],
    ["prefs", "audio", "physics", "net"],
    ["render", "bundles"],
    ["input"],
    ["ui"],
    ["ads"],
]

LIBRARY_HEADER = re.compile(
    r"^(SDL|SDL2/|bt[A-Z]|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|sqlite3|curl/|zip\.h|zipconf\.h"
    r"|GL/|GLES|EGL/|KHR/)"
)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LIBRARY_FOLDERS = {"platform", "app"}


def rank_table(levels):
    return {name: i for i, group in enumerate(levels) for name in group}


RANK = rank_table(LEVELS)
# Levels that are not game libraries of their own in CMakeLists.txt.
NOT_GAME_LIBRARIES = {"engine", "platform", "app"}
README_ORDER = re.compile(r"^    engine\b.*<-")
GAME_LIBRARY = re.compile(r"^\s*ragfight_game_library\(\s*(\w+)((?:\s+\w+)*)\s*\)")


def order_line(levels=None):
    """The order as the README writes it, lowest first."""
    return " <- ".join(", ".join(group) for group in (levels or LEVELS))
PLATFORM_RANK = rank_table(PLATFORM_LEVELS)


def folder_of(path):
    """('platform', 'physics') for platform/physics/X.h, ('match', None) for match/Game.h."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return parts[0], parts[1]
    return parts[0], None


def check_file(src_root, rel, problems):
    here, here_sub = folder_of(rel)
    if here not in RANK:
        problems.append(f"{rel}: folder '{here}' has no level; add it to LEVELS in tools/check-layering.py")
        return
    if here == "platform" and here_sub is not None and here_sub not in PLATFORM_RANK:
        problems.append(f"{rel}: platform folder '{here_sub}' has no level; add it to PLATFORM_LEVELS")
        return
    with open(os.path.join(src_root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            bracket, target = m.groups()
            where = f"{rel}:{number}"
            if bracket == "<":
                if LIBRARY_HEADER.match(target) and here not in LIBRARY_FOLDERS:
                    problems.append(f"{where}: <{target}> is a library header; only platform/ and app/ use those")
                continue
            if "/" not in target:
                continue
            there, there_sub = folder_of(target)
            if there not in RANK:
                continue  # not a src/ folder (a test's support header, say)
            if there == here:
                if here == "platform" and here_sub and there_sub and there_sub != here_sub:
                    a, b = PLATFORM_RANK.get(here_sub), PLATFORM_RANK.get(there_sub)
                    if b is None:
                        problems.append(f"{where}: platform folder '{there_sub}' has no level")
                    elif b >= a:
                        problems.append(f"{where}: platform/{here_sub} includes \"{target}\", "
                                        f"which is not below it")
                continue
            if RANK[there] >= RANK[here]:
                problems.append(f"{where}: {here}/ includes \"{target}\", but {there}/ is not below {here}/")


def check_tree(src_root):
    problems = []
    files = 0
    for folder, _, names in os.walk(src_root):
        for name in sorted(names):
            if name.endswith((".h", ".hpp", ".cpp")):
                rel = os.path.relpath(os.path.join(folder, name), src_root).replace(os.sep, "/")
                check_file(src_root, rel, problems)
                files += 1
    return problems, files


def check_readme(readme, problems):
    """The README's Layers line (four spaces, then the order) must be the table's."""
    try:
        with open(readme, encoding="utf-8") as f:
            lines = f.readlines()
    except OSError:
        problems.append(f"{readme}: cannot be read")
        return
    found = [(n, line.rstrip("\n")[4:]) for n, line in enumerate(lines, 1) if README_ORDER.match(line)]
    if not found:
        problems.append(f"README.md: no layer order line; it should read:    {order_line()}")
    for number, text in found:
        if text != order_line():
            problems.append(f"README.md:{number}: the layer order differs from tools/check-layering.py; "
                            f"it should read:    {order_line()}")


def check_cmake(cmake, problems):
    """A game library links only libraries below its own level."""
    try:
        with open(cmake, encoding="utf-8") as f:
            lines = f.readlines()
    except OSError:
        problems.append(f"{cmake}: cannot be read")
        return
    for number, line in enumerate(lines, 1):
        m = GAME_LIBRARY.match(line)
        if not m:
            continue
        name, deps = m.group(1), m.group(2).split()
        where = f"CMakeLists.txt:{number}"
        if name not in RANK:
            problems.append(f"{where}: library '{name}' has no level in tools/check-layering.py")
            continue
        for dep in deps:
            if dep not in RANK:
                problems.append(f"{where}: {name} links '{dep}', which has no level")
            elif RANK[dep] >= RANK[name]:
                problems.append(f"{where}: {name} links {dep}, which is not below it")
    declared = {GAME_LIBRARY.match(l).group(1) for l in lines if GAME_LIBRARY.match(l)}
    for name in RANK:
        if name not in NOT_GAME_LIBRARIES and name not in declared:
            problems.append(f"CMakeLists.txt: level '{name}' has no ragfight_game_library line")


def check_repo(repo_root):
    problems = []
    check_readme(os.path.join(repo_root, "README.md"), problems)
    check_cmake(os.path.join(repo_root, "CMakeLists.txt"), problems)
    return problems


def self_test():
    import tempfile

    tree = {
        "engine/Math.h": "#include <cmath>\n",
        "platform/render/Sprite.h": '#include "engine/Math.h"\n#include <SDL.h>\n',
        "platform/render/Draw.cpp": '#include "platform/ui/Text.h"\n',
        "platform/ui/Text.h": '#include "platform/render/Sprite.h"\n',
        "progress/Coins.h": '#include "ads/Ads.h"\n',
        "ads/Ads.h": '#include "platform/ui/Text.h"\n',
        "character/Hub.cpp": '#include "character/Hub.h"\n#include "match/Game.h"\n#include <btBulletDynamicsCommon.h>\n',
        "character/Hub.h": '#include "weapons/Gun.h"\n',
        "weapons/Gun.h": '#include "progress/Coins.h"\n',
        "match/Game.h": '#include "screens/Panel.h"\n',
        "nowhere/Thing.h": "",
    }
    expected = {
        'platform/render/Draw.cpp:1: platform/render includes "platform/ui/Text.h", which is not below it',
        'progress/Coins.h:1: progress/ includes "ads/Ads.h", but ads/ is not below progress/',
        'character/Hub.cpp:2: character/ includes "match/Game.h", but match/ is not below character/',
        "character/Hub.cpp:3: <btBulletDynamicsCommon.h> is a library header; only platform/ and app/ use those",
        'match/Game.h:1: match/ includes "screens/Panel.h", but screens/ is not below match/',
        "nowhere/Thing.h: folder 'nowhere' has no level; add it to LEVELS in tools/check-layering.py",
    }
    libraries = "".join(f"ragfight_game_library({g} engine)\n" for group in LEVELS for g in group
                        if g not in NOT_GAME_LIBRARIES and g not in ("weapons", "control"))
    repo = {
        "README.md": "### Layers\n\n    " + order_line(LEVELS[:1] + LEVELS[2:] + LEVELS[1:2]) + "\n",
        "CMakeLists.txt": libraries + "ragfight_game_library(weapons character)\n",
    }
    expected |= {
        "README.md:3: the layer order differs from tools/check-layering.py; it should read:    " + order_line(),
        "CMakeLists.txt:%d: weapons links character, which is not below it" % (libraries.count("\n") + 1),
        "CMakeLists.txt: level 'control' has no ragfight_game_library line",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            os.makedirs(os.path.join(root, "src", os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, "src", rel), "w", encoding="utf-8") as f:
                f.write(text)
        for rel, text in repo.items():
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        problems, _ = check_tree(os.path.join(root, "src"))
        problems += check_repo(root)
    found = set(problems)
    ok = found == expected and len(problems) == len(expected)
    for p in sorted(expected - found):
        print(f"self-test: missed  {p}")
    for p in sorted(found - expected):
        print(f"self-test: extra   {p}")
    print("check-layering self-test: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    if len(argv) > 1 and argv[1] == "--print-order":
        print(order_line())
        return 0
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src_root = os.path.normpath(argv[1] if len(argv) > 1 else default)
    if not os.path.isdir(src_root):
        print(f"check-layering: no folder '{src_root}'", file=sys.stderr)
        return 2
    problems, files = check_tree(src_root)
    problems += check_repo(os.path.dirname(src_root))
    for p in problems:
        print(p)
    if problems:
        print(f"check-layering: {len(problems)} problem(s) in {files} files, the README and CMakeLists.txt",
              file=sys.stderr)
        return 1
    print(f"check-layering: {files} files, every include and link goes down, the README's order agrees")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
