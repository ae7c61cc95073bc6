#!/usr/bin/env bash
# The filter as a user runs it: real Japanese text through iconv, both ways.
set -euo pipefail
filter=$1
expected=$'山田様\r\nこんにちは\r\n> 本文\r'
actual=$(printf '山田様\r\nこんにちは\r\n本文\r\n' | iconv -t CP932 | "$filter" quote | iconv -f CP932)
if [[ "$actual" != "$expected" ]]; then
    echo "quote gave:"; printf '%s' "$actual" | od -c | head; exit 1
fi
back=$(printf '> 本文\r\n' | iconv -t CP932 | "$filter" unquote | iconv -f CP932)
[[ "$back" == $'本文\r' ]] || { echo "unquote gave: $back"; exit 1; }
"$filter" --version | grep -q '^tabiro-text [0-9]*\.[0-9]*\.[0-9]*\.[0-9]*$'
set +e
"$filter" 2>/dev/null; [[ $? == 2 ]] || { echo "no command should exit 2"; exit 1; }
# A wrong command line is told at once, whatever waits on standard input.
timeout 10 "$filter" nosuch < /dev/zero 2>/dev/null; code=$?
[[ $code == 2 ]] || { echo "an unknown command on an endless input gave exit $code"; exit 1; }

stepped=$(printf 'x 1, 2, 3\r\nif (a <= 5)\r\n' | "$filter" step 2)
[[ "$stepped" == $'x 3, 4, 5\r\nif (a <= 5)\r' ]] || { echo "step gave: $stepped"; exit 1; }

# An output that takes nothing more (a full disk) ends the filter with a message, not a loop.
err=$(printf 'a\r\n' | timeout 10 "$filter" quote 2>&1 >/dev/full); code=$?
[[ $code == 1 && "$err" == *"cannot write standard output"* ]] ||
    { echo "a full output gave exit $code: $err"; exit 1; }

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# A folder given as the input: the reason is told, whether the command reads in pieces or whole.
for command in quote mask; do
    err=$("$filter" "$command" < "$tmp" 2>&1 >/dev/null); code=$?
    [[ $code == 1 && "$err" == *"cannot read standard input: "?* ]] ||
        { echo "$command of a folder gave exit $code: $err"; exit 1; }
done

# A file-size limit is a write error like a full disk: told, exit status 1, no signal.
head -c 300000 /dev/zero | tr '\0' 'a' > "$tmp/big"
for command in quote mask; do
    err=$( (ulimit -f 64; "$filter" "$command" < "$tmp/big" > "$tmp/out") 2>&1); code=$?
    [[ $code == 1 && "$err" == *"cannot write standard output"* ]] ||
        { echo "$command over a file-size limit gave exit $code: $err"; exit 1; }
done

# A command that reads the whole text starts where standard input stands.
printf 'A header\r\nA B A\r\n' > "$tmp/headed"
counted=$( { read -r first; "$filter" count A; } < "$tmp/headed")
[[ "$counted" == 2 ]] || { echo "count after a header read gave: $counted"; exit 1; }
masked=$( { read -r first; "$filter" mask; } < "$tmp/headed")
[[ "$masked" == $'A B A\r' ]] || { echo "mask after a header read gave: $masked"; exit 1; }

# The conversion to EUC-JP ends at 0x1A, and says so.
err=$(printf 'ab\x1acde' | "$filter" to-eucjp 2>&1 >/dev/null); code=$?
[[ $code == 0 && "$err" == *"0x1A"*"3 bytes"* ]] ||
    { echo "to-eucjp at 0x1A gave exit $code: $err"; exit 1; }
err=$(printf 'abc' | "$filter" to-eucjp 2>&1 >/dev/null)
[[ -z "$err" ]] || { echo "to-eucjp without 0x1A said: $err"; exit 1; }

# The masking examples that once kept their numbers readable.
while IFS='|' read -r text masked; do
    got=$(printf '%s' "$text" | "$filter" mask --utf8)
    [[ "$got" == "$masked" ]] || { echo "mask of $text gave: $got"; exit 1; }
done <<'EXAMPLES'
taro@example.jp。電話09012345678|**r*@e**m**e.jp。電話***1***5***
連絡先：taro@example.jp　電話：090-1234-5678|**先**a**@**a**l*.jp　電話：***-***4-**7*
.@2631002827|.@***1***8**
EXAMPLES
echo ok
