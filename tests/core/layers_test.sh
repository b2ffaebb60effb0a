#!/usr/bin/env bash
# The folders of src/core use only the folders docs/ARCHITECTURE.md lets them use: every
# #include "core/<folder>/..." of a folder's files is checked against its row below.
#
#   layers_test.sh SOURCE_DIR
set -uo pipefail
readonly src=$1/src/core

# folder: the folders it may use (errors.h and version.h are open to all).
declare -A may_use=(
  [text]=""
  [platform]="text"
  [readers]="platform text"
  [settings]="platform text"
  [writers]="platform text readers settings"
  [run]="platform text readers settings writers"
  [window]="platform text readers settings writers run"
)

failures=0
for folder in "${!may_use[@]}"; do
  while IFS=: read -r file _ used; do
    used=${used#*\"core/}
    used=${used%%/*}
    [[ $used == "$folder" ]] && continue
    [[ " ${may_use[$folder]} " == *" $used "* ]] && continue
    echo "FAIL: ${file#"$1"/} uses core/$used/, which core/$folder/ may not use"
    failures=$((failures + 1))
  done < <(grep -rnE '^#include "core/[a-z_]+/' "$src/$folder")
done
for folder in "$src"/*/; do
  folder=$(basename "$folder")
  [[ -v may_use[$folder] ]] || { echo "FAIL: core/$folder/ has no row here"; failures=$((failures + 1)); }
done
if ((failures > 0)); then
  echo "layers_test: $failures failed"
  exit 1
fi
echo "layers_test: every include points down the layers"
