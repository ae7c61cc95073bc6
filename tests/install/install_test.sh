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

# A file manager's "open with" passes the files; the read-me opens in any desktop editor.
grep -qx 'Exec=tabiro %F' "$prefix/share/applications/tabiro.desktop" || { echo "Exec takes no files"; exit 1; }
# A saved mail (message/rfc822) opens as the start of a reply.
grep -qx 'MimeType=text/plain;message/rfc822;' "$prefix/share/applications/tabiro.desktop" || { echo "no MimeType"; exit 1; }
readme="$prefix/share/tabiro/ReadMe.txt"
iconv -f UTF-8 -t UTF-8 "$readme" > /dev/null || { echo "the installed read-me is not UTF-8"; exit 1; }
! grep -q $'\r' "$readme" || { echo "the installed read-me has CR line ends"; exit 1; }
grep -q '~/.config/tabiro' "$readme" || { echo "the installed read-me tells of another program"; exit 1; }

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
