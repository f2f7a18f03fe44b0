#!/bin/bash
# The zsh completion loads: it parses, and compinit in a scratch ZDOTDIR
# finds it for quorvel and autoloads it.
# Usage: zsh_completion_test.sh ZSH_COMPLETION_FILE
set -u
file=$(realpath "$1")
zsh -n "$file" || { echo "FAIL: zsh -n $file"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/functions"
cp "$file" "$scratch/functions/_quorvel"

ZDOTDIR=$scratch zsh -f -c '
  fpath=("$ZDOTDIR/functions" $fpath)
  autoload -Uz compinit
  compinit -u -d "$ZDOTDIR/.zcompdump"
  [[ ${_comps[quorvel]} == _quorvel ]] || { print "FAIL: quorvel not bound"; exit 1 }
  autoload +X _quorvel || { print "FAIL: _quorvel does not load"; exit 1 }
  print "ok    _quorvel bound to quorvel and loaded"
'
