#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a folder above it. The layers, lowest first:
#   text, io  <-  commands, update  <-  files, history, settings, program  <-  mail  <-  help, cli
#   <-  app
# (update builds on text and io only; files reads and writes texts with the commands' encoding
# guess; the history, the settings and the program's own folders and links know no window;
# mail reads received messages with the charsets files reads; help and cli may use the
# commands; only app sees them all).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
declare -A allowed=(
    [text]="text"
    [io]="io"
    [commands]="commands text"
    [update]="update text io"
    [help]="help text commands"
    [files]="files commands text io"
    [history]="history text io"
    [settings]="settings text commands"
    [program]="program text io"
    [mail]="mail files commands text io"
    [cli]="cli mail files commands text io"
    [app]="app help update mail files history settings program commands text io"
)
status=0
for folder in "${!allowed[@]}"; do
    [[ -d "$top/src/$folder" ]] || continue
    while IFS= read -r line; do
        file=${line%%:*}
        included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"${line#*:}")
        if [[ " ${allowed[$folder]} " != *" $included "* ]]; then
            echo "layer rule broken: ${file#"$top"/} includes $included/ (src/$folder may include: ${allowed[$folder]})"
            status=1
        fi
    done < <(grep -rHE '^#include "[^/"]+/' "$top/src/$folder" || true)
done
for folder in "$top"/src/*/; do
    name=$(basename "$folder")
    [[ -n "${allowed[$name]:-}" ]] || { echo "src/$name has no layer in $0"; status=1; }
done
exit $status
