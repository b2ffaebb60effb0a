#!/usr/bin/env bash
# The demo: installs what is missing, builds, and converts the bundled demo archive, then
# the handheld's memo database of the same memos, with the demo's own settings and templates
# in build/demo (never the user's own settings); last, writes the archive's memos as a memo
# database.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default --target scrivlet-cli

demo=build/demo
rm -rf "$demo"
mkdir -p "$demo"
cp -R samples/demo/. "$demo/"

cd "$demo"
# The exports: the demo's settings with an output whose extension picks the kind.
sed 's/^Output=.*/Output=Demo.enex/' SCRIVLET.INI >Enex.INI
sed 's/^Output=.*/Output=Demo.md/' SCRIVLET.INI >Markdown.INI
SCRIVLET_INI="$PWD/SCRIVLET.INI" ../default/src/cli/scrivlet-cli /AUTO
SCRIVLET_INI="$PWD/MemoDB.INI" ../default/src/cli/scrivlet-cli /AUTO
SCRIVLET_INI="$PWD/Enex.INI" ../default/src/cli/scrivlet-cli /AUTO
SCRIVLET_INI="$PWD/Markdown.INI" ../default/src/cli/scrivlet-cli /AUTO
# The handheld's memo database of the archive's memos (run from the top as
# scrivlet-cli samples/demo/Memopad/Memopad.dat -o build/demo/MemoDB-from-archive.pdb).
../default/src/cli/scrivlet-cli Memopad/Memopad.dat -o MemoDB-from-archive.pdb
echo
echo "The page of the archive is at $PWD/MemoPad.htm"
echo "The page of the memo database is at $PWD/MemoDB.htm"
echo "The Evernote export is at $PWD/Demo.enex"
echo "The Markdown notes are at $PWD/Demo.md and $PWD/Demo/"
echo "The handheld's memo database is at $PWD/MemoDB-from-archive.pdb"
