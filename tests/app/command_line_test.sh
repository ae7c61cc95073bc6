#!/usr/bin/env bash
# The program's command line as a terminal sees it: no display is needed for any of it.
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# No display of any kind: a window would abort the program.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES HOME="$work" "$@"; }

out=$(run LC_ALL=C.UTF-8 "$program" --help); code=$?
[[ $code == 0 && "$out" == "Usage: tabiro [OPTION]... [FILE]..."* ]] || fail "--help gave $code: $out"
out=$(run LC_ALL=ja_JP.UTF-8 "$program" -h); code=$?
[[ $code == 0 && "$out" == "使い方: tabiro [オプション]... [ファイル]..."* ]] ||
    fail "-h in Japanese gave $code: $out"
out=$(run LANG=C "$program" --version); code=$?
[[ $code == 0 && "$out" =~ ^tabiro\ [0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version gave $code: $out"

err=$(run LANG=C "$program" --bogus 2>&1 >/dev/null); code=$?
[[ $code == 2 && "$err" == *"unknown option '--bogus'"* ]] || fail "--bogus gave $code: $err"
err=$(run LANG=ja_JP.UTF-8 "$program" -x 2>&1 >/dev/null); code=$?
[[ $code == 2 && "$err" == *"不明なオプションです: '-x'"* ]] || fail "-x gave $code: $err"

err=$(run LANG=C "$program" "$work/missing.txt" 2>&1 >/dev/null); code=$?
[[ $code == 1 && "$err" == *"missing.txt"*"no such file"* ]] || fail "a missing file gave $code: $err"
err=$(run LANG=ja_JP.UTF-8 "$program" "$work" 2>&1 >/dev/null); code=$?
[[ $code == 1 && "$err" == *"ファイルではありません"* ]] || fail "a folder gave $code: $err"
# Nothing was written for any of it.
[[ -z "$(ls -A "$work")" ]] || fail "files were made: $(ls -A "$work")"
echo ok
