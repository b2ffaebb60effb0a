#!/usr/bin/env bash
# The bash completion of scrivlet-cli, driven as bash drives it: COMP_WORDS and COMP_CWORD
# set, the completion function called, COMPREPLY compared.
#
#   completion_test.sh SCRIVLET_CLI COMPLETION_SCRIPT DEMO_ARCHIVE
set -uo pipefail

readonly cli=$1 script=$2 archive=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=/dev/null
source "$script"
# compopt works only while bash runs a completion; here it records what was asked.
compopt() { compopt_calls+=("$*"); }

failures=0
# expect "LINE" EXPECTED...: completes the word of LINE that ends with "^", else its last
# word (a trailing blank starts an empty one); "scrivlet-cli" stands for the built program.
expect() {
  local line=$1 i
  shift
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  for i in "${!COMP_WORDS[@]}"; do
    if [[ ${COMP_WORDS[i]} == *^ ]]; then
      COMP_WORDS[i]=${COMP_WORDS[i]%^}
      COMP_CWORD=$i
    fi
  done
  [[ ${COMP_WORDS[0]} == scrivlet-cli ]] && COMP_WORDS[0]=$cli
  compopt_calls=()
  COMPREPLY=()
  _scrivlet_cli
  local got="${COMPREPLY[*]}" want="$*"
  if [[ $got != "$want" ]]; then
    echo "FAIL: '$line': got '$got', want '$want'"
    failures=$((failures + 1))
  fi
}

# Options, and /AUTO only as the first word.
expect "scrivlet-cli --sp" --spacing
expect "scrivlet-cli --no" --no-drawings --notebooks
expect "scrivlet-cli -" -o --output -c --category --private --title --header --footer --spacing \
  --drawings --no-drawings --prefix --notebooks -q --quiet --list --encoding --help --version
expect "scrivlet-cli /" /AUTO
expect "scrivlet-cli -q /"

# The spacing words, also after "=" (which bash splits off).
expect "scrivlet-cli --spacing " nbsp pre none
expect "scrivlet-cli --spacing n" nbsp none
expect "scrivlet-cli --spacing = p" pre
# The encodings' names, never files.
expect "scrivlet-cli --encoding s" shift_jis
expect "scrivlet-cli --encoding = windows-125" windows-1252 windows-1250 windows-1251 windows-1253 \
  windows-1254 windows-1255 windows-1257

# The outputs' extensions after an output name's dot; other output names are files.
expect "scrivlet-cli in.dat -o memos." memos.htm memos.enex memos.md memos.pdb
expect "scrivlet-cli in.dat --output = notes.m" 
expect "scrivlet-cli in.dat -o "

# Category names from the input on the line, wherever it stands.
expect "scrivlet-cli $archive -c B" Books Business
expect "scrivlet-cli --category = e^ $archive -o x.htm" errands
expect "scrivlet-cli -o page.htm --category _^ $archive" _Archive
expect "scrivlet-cli -c $archive"
expect "scrivlet-cli -c "
expect "scrivlet-cli $work/none.dat -c "
[[ ${compopt_calls[*]} == "+o default +o bashdefault" ]] ||
  { echo "FAIL: a category was offered file names"; failures=$((failures + 1)); }

# Names with blanks come quoted, as the shell must see them; the listing's counts are not
# offered. A stand-in program prints the listing.
printf '#!/bin/sh\nprintf "Unfiled\\t1\\nBig Plans\\t2\\nBig\\t0\\n"\n' >"$work/lister"
chmod +x "$work/lister"
expect "$work/lister in.dat -c Bi" 'Big\ Plans' Big
expect "$work/lister in.dat -c " Unfiled 'Big\ Plans' Big

if ((failures > 0)); then
  echo "completion_test: $failures failed"
  exit 1
fi
echo "completion_test: all passed"
