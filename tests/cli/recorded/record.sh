#!/usr/bin/env bash
# Records the outputs of the runs in runs.txt with the given grafwalk-cli, as
# the cli tests compare them: only for an output that is meant to change.
#   tests/cli/recorded/record.sh build/src/cli/grafwalk-cli
set -euo pipefail
cli=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
cd "$here/../../.."
while IFS='|' read -r name graph options outputs; do
  name=$(echo $name)
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  graph=$(echo $graph)
  base="$here/$name"
  rm -rf "$base".out "$base".json "$base".png "$base".frames "$base".gif "$base".html
  args=()
  for output in $outputs; do
    case $output in
      trace) args+=(--trace) ;;
      png) args+=(--png "$base.png") ;;
      frames) args+=(--frames "$base.frames") ;;
      gif) args+=(--gif "$base.gif") ;;
      html) args+=(--html "$base.html") ;;
    esac
  done
  # shellcheck disable=SC2086  # the options are words
  "$cli" $options "${args[@]}" "$graph" >"$base.out"
  if [[ " $outputs " == *" json "* ]]; then
    # shellcheck disable=SC2086
    "$cli" $options --json "$graph" >"$base.json"
  fi
done <"$here/runs.txt"
