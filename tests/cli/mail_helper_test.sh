#!/usr/bin/env bash
# reply-start runs in the mail helper: tabiro-text itself loads no mail library, hands the
# command over with its input untouched (a pipe, a file read from an offset), finds the helper
# beside it and in ../libexec/tabiro, and says so when it is missing.
# usage: mail_helper_test.sh TABIRO_TEXT TABIRO_TEXT_MAIL
set -euo pipefail
filter=$1
helper=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ldd "$filter" | grep -E 'gmime|glib|gio-|xml2|gpgme'; then
    echo "tabiro-text loads the mail libraries"; exit 1
fi

message="$scratch/message.eml"
printf 'From: =?UTF-8?B?5bGx55Sw?= <taro@example.jp>\nSubject: x\nDate: Tue, 15 Dec 2026 05:03:00 +0000\nContent-Type: text/plain; charset=UTF-8\n\n本文です\n' > "$message"
expected=$'2026年12月15日(火) 14:03、山田 様 <taro@example.jp> からのメール:\n\n> 本文です'
export TZ=JST-9
check() {  # label, then the command's output
    [[ "$2" == "$expected" ]] || { echo "$1 gave:"; printf '%s\n' "$2"; exit 1; }
}
check "the helper" "$("$helper" reply-start --utf8 < "$message")"
check "tabiro-text on a pipe" "$(cat "$message" | "$filter" reply-start --utf8)"
check "tabiro-text on a file" "$("$filter" reply-start --utf8 < "$message")"
# A script that read a line before hands on the rest: the helper reads from where it stands.
check "tabiro-text after a read" "$( { read -r _; "$filter" reply-start --utf8; } < <(printf 'skipped\n'; cat "$message"))"
printf 'skipped\n' | cat - "$message" > "$scratch/prefixed.eml"
{ read -r _; "$filter" reply-start --utf8 > "$scratch/offset.out"; } < "$scratch/prefixed.eml"
check "tabiro-text on a file from an offset" "$(cat "$scratch/offset.out")"

# An installed layout: bin/ and libexec/tabiro/.
mkdir -p "$scratch/root/bin" "$scratch/root/libexec/tabiro" "$scratch/alone"
cp "$filter" "$scratch/root/bin/tabiro-text"
cp "$helper" "$scratch/root/libexec/tabiro/tabiro-text-mail"
check "an installed tabiro-text" "$("$scratch/root/bin/tabiro-text" reply-start --utf8 < "$message")"

# Without the helper: refused, exit status 1, the helper named; the other commands still run.
cp "$filter" "$scratch/alone/tabiro-text"
set +e
err=$(LC_ALL=C.UTF-8 "$scratch/alone/tabiro-text" reply-start --utf8 < "$message" 2>&1 >/dev/null)
code=$?
set -e
[[ $code == 1 && "$err" == *tabiro-text-mail* ]] || { echo "without the helper: $code $err"; exit 1; }
quoted=$(printf 'a\n' | "$scratch/alone/tabiro-text" quote --utf8)
[[ "$quoted" == "> a" ]] || { echo "quote without the helper gave: $quoted"; exit 1; }
echo ok
