#!/usr/bin/env bash
# Every filter command on 10 MB and on 100 MB of Japanese text: no crash, and time that grows
# with the text (100 MB may take at most 20 times as long as 10 MB, room left for a busy machine).
set -euo pipefail
filter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sample=$'お世話になっております。山田様　ＡＢＣ商事の鈴木です。ｱｲｳｴｵ ｶﾞｷﾞ\r\n連絡先: taro@example.co.jp, ＴＥＬ 03-1234-5678\r\n詳しくは http://www.example.jp/page.html?id=1&x=1 をご覧ください＞1, 2\r\n> 引用された行 12\tタブ\t値 = 3;\r\n\r\n'
printf '%s' "$sample" | iconv -t CP932 > "$work/one"
while (($(stat -c %s "$work/one") < 10000000)); do cat "$work/one" "$work/one" > "$work/two"; mv "$work/two" "$work/one"; done
head -c 10000000 "$work/one" | sed '$d' > "$work/10mb"
for _ in 1 2 3 4 5 6 7 8 9 10; do cat "$work/10mb"; done > "$work/100mb"
for size in 10mb 100mb; do "$filter" to-eucjp < "$work/$size" > "$work/$size.euc"; done

commands=(
    "quote" "unquote" "prefix ・" "suffix 。" "cut :" "indent" "outdent" "double"
    "replace 様 さま" "delete-lines http" "cut-before :" "cut-after :" "strip-end 。"
    "cond-replace http x 1 2" "count の" "step 2" "charcount --esc" "extract-mail" "extract-url"
    "halfwidth" "url-encode" "url-decode" "tag-url-encode" "base64-encode" "base64-decode"
    "to-eucjp" "guess" "mask" "greeting 9"
)
# Processor time (user and system) of one run, in milliseconds: unlike the wall clock it
# hardly changes when other work shares the machine.
ms() {
    local times
    # shellcheck disable=SC2086
    times=$({ TIMEFORMAT='%3U %3S'; time "$filter" $1 < "$2" > /dev/null; } 2>&1 | tail -1)
    awk '{ printf "%d", ($1 + $2) * 1000 }' <<< "$times"
}
for command in "${commands[@]}"; do
    small=$(ms "$command" "$work/10mb")
    big=$(ms "$command" "$work/100mb")
    printf '%-26s %6d ms %7d ms\n' "$command" "$small" "$big"
    ((big <= 20 * small + 500)) || { echo "FAIL: $command does not grow linearly"; exit 1; }
done
small=$(ms from-eucjp "$work/10mb.euc")
big=$(ms from-eucjp "$work/100mb.euc")
printf '%-26s %6d ms %7d ms\n' from-eucjp "$small" "$big"
((big <= 20 * small + 500)) || { echo "FAIL: from-eucjp does not grow linearly"; exit 1; }
echo ok
