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

stepped=$(printf 'x 1, 2, 3\r\nif (a <= 5)\r\n' | "$filter" step 2)
[[ "$stepped" == $'x 3, 4, 5\r\nif (a <= 5)\r' ]] || { echo "step gave: $stepped"; exit 1; }

# An output that takes nothing more (a full disk) ends the filter with a message, not a loop.
err=$(printf 'a\r\n' | timeout 10 "$filter" quote 2>&1 >/dev/full); code=$?
[[ $code == 1 && "$err" == *"cannot write standard output"* ]] ||
    { echo "a full output gave exit $code: $err"; exit 1; }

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
