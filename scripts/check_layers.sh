#!/usr/bin/env bash
# Holds every #include of the folders below against what their folder may stand on, so that no
# folder reaches up into one built on top of it. A subfolder (core/app, game/levels/logic) is a
# folder of its own; tests/ and fuzz/ folders sit above what they exercise and are not held.
# Prints each include that reaches up and fails; usage: check_layers.sh [repository root]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

engine="core core/app platform math script render scene collision physics sound gui engine network"
game_objects="game game/base game/player game/effects game/world game/enemies"

# folder -> the folders it may include besides itself.
declare -A may_include=(
    [core]=""
    [platform]="core math script"
    [game]="$engine"
    [game/base]="$engine game"
    [game/player]="$engine game game/base"
    [game/effects]="$engine game game/base game/player"
    [game/world]="$engine game game/base game/player game/effects"
    [game/enemies]="$engine $game_objects"
    [game/levels]="$engine game game/base"
    [game/levels/logic]="$engine $game_objects game/levels"
    [game/testing]="$engine $game_objects game/levels game/levels/logic"
    [game/app]="$engine $game_objects game/levels game/levels/logic"
)

# The held folder an included path lies in: the longest one that prefixes its directory, else the
# top folder of the path; in REPLY.
folder_of() {
    local dir=${1%/*} best="" held
    for held in "${!may_include[@]}" $engine; do
        if [[ $dir == "$held" || $dir == "$held"/* ]] && ((${#held} > ${#best})); then
            best=$held
        fi
    done
    REPLY=${best:-${1%%/*}}
}

failures=0
for folder in "${!may_include[@]}"; do
    allowed=" $folder ${may_include[$folder]} "
    # Only the folder's own files: its subfolders, tests/ and fuzz/ are not part of it.
    while IFS= read -r file; do
        while IFS= read -r included; do
            folder_of "$included"
            if [[ $allowed != *" $REPLY "* ]]; then
                echo "$file includes $included: $folder/ does not stand on $REPLY/"
                failures=$((failures + 1))
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
    done < <(find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \))
done

if ((failures > 0)); then
    echo "$failures upward include(s)"
    exit 1
fi
echo "no folder includes one above it"
