#!/usr/bin/env bash
# Installs into a scratch prefix and checks what a desktop expects: the desktop entry and the
# AppStream metadata validate, every file is in place, the manual pages name every command of the
# filter, and the installed filter runs on Japanese text.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

desktop-file-validate "$prefix/share/applications/tabiro.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/tabiro.metainfo.xml" > /dev/null
for file in bin/tabiro bin/tabiro-text share/tabiro/ReadMe.txt share/tabiro/help/index.htm \
    share/icons/hicolor/scalable/apps/tabiro.svg share/icons/hicolor/48x48/apps/tabiro.png \
    share/icons/hicolor/256x256/apps/tabiro.png share/man/man1/tabiro.1.gz \
    share/man/man1/tabiro-text.1.gz share/man/ja/man1/tabiro.1.gz share/man/ja/man1/tabiro-text.1.gz \
    share/bash-completion/completions/tabiro-text; do
    [[ -s "$prefix/$file" ]] || { echo "missing: $file"; exit 1; }
done

# Every command of the filter has its entry in both manual pages.
commands=$("$prefix/bin/tabiro-text" --help | sed -n '/^Commands:/,/^$/{s/^  \([a-z0-9-]*\).*/\1/p}')
for page in man1/tabiro-text.1.gz ja/man1/tabiro-text.1.gz; do
    for command in $commands; do
        zgrep -qF ".B ${command//-/\\-}" "$prefix/share/man/$page" ||
            { echo "$page does not describe $command"; exit 1; }
    done
done

quoted=$(printf '本文です\n' | "$prefix/bin/tabiro-text" quote --utf8)
[[ "$quoted" == "> 本文です" ]] || { echo "installed filter gave: $quoted"; exit 1; }
echo ok
