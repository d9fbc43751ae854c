#!/usr/bin/env python3
"""Fails on an include that goes the wrong way between the folders of src/.

Usage: tools/check-layering.py [SRC_DIR]   (default: src/ beside this script's folder)
       tools/check-layering.py --self-test  (checks the checker on a small made-up tree)

Each folder sits on a level; a file may include headers of its own folder and of lower levels only.
Folders on the same level (ads and progress, drills and startup) do not include each other. Inside
platform/ the same holds for its subfolders. Library headers (SDL, Bullet, SQLite, curl, libzip, GL) are
for platform/ and app/ alone. A new folder gets a line in LEVELS (or PLATFORM_LEVELS) below.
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
    ["screens"],
    ["match"],
    ["drills", "startup"],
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
        "nowhere/Thing.h: folder 'nowhere' has no level; add it to LEVELS in tools/check-layering.py",
    }
    with tempfile.TemporaryDirectory() as root:
        for rel, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(text)
        problems, _ = check_tree(root)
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
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src_root = os.path.normpath(argv[1] if len(argv) > 1 else default)
    if not os.path.isdir(src_root):
        print(f"check-layering: no folder '{src_root}'", file=sys.stderr)
        return 2
    problems, files = check_tree(src_root)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layering: {len(problems)} wrong-way include(s) in {files} files", file=sys.stderr)
        return 1
    print(f"check-layering: {files} files, every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
