#!/usr/bin/env bash
# Prints the version shown to users ("1.1f"): the project version with its revision letter,
# both read from the top CMakeLists.txt, where alone they are set.
set -euo pipefail
cd "$(dirname "$0")/.."
release=$(sed -n 's/^project(Scrivlet VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
revision=$(sed -n 's/^set(SCRIVLET_SHOWN_VERSION "\${PROJECT_VERSION}\(.*\)")$/\1/p' CMakeLists.txt)
[ -n "$release" ] || { echo "shown-version: no project version in CMakeLists.txt" >&2; exit 1; }
echo "$release$revision"
