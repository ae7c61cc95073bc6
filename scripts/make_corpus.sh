#!/usr/bin/env bash
# Makes the benchmark corpus: Debian's Japanese manual pages in code page 932 with CR LF, and a
# synthetic part with full-width letters, half-width katakana, addresses, URLs and phone
# numbers, so that every command has work to do. Writes corpus-1mb.sjis, corpus-10mb.sjis and
# corpus-100mb.sjis into the folder given.
set -euo pipefail
out=$1
mkdir -p "$out"
[[ -s "$out/corpus-10mb.sjis" ]] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for p in /usr/share/man/ja/man*/*.gz; do zcat "$p"; done > "$work/pages.txt"
iconv -f UTF-8 -t CP932 -c "$work/pages.txt" 2>/dev/null | sed 's/$/\r/' | tr -d '\032' > "$work/pages.sjis" || true

awk 'BEGIN {
    for (i = 0; i < 40000; i++) {
        printf "お世話になっております。山田様　ＡＢＣ商事の鈴木です。ｱｲｳｴｵ ｶﾞｷﾞ\n"
        printf "連絡先: user%d@example.co.jp, ＴＥＬ 03-%04d-%04d　ＦＡＸ０３－１２３４－５６７８\n", i, i % 10000, (i * 7) % 10000
        printf "詳しくは http://www.example.jp/page%d.html?id=%d&x=1 をご覧ください＞%d, %d\n", i, i, i, i * 3
        printf "> 引用された行 %d\tタブ\t値 = %d;\n", i, i
        printf "\n"
    }
}' > "$work/synthetic.txt"
iconv -f UTF-8 -t CP932 "$work/synthetic.txt" | sed 's/$/\r/' > "$work/synthetic.sjis"

# A line of the manual pages, then a line of the synthetic part, and so on; repeated to size,
# whole lines only.
pageLines=$(wc -l < "$work/pages.sjis")
while (($(wc -l < "$work/synthetic.sjis") < pageLines)); do
    cat "$work/synthetic.sjis" "$work/synthetic.sjis" > "$work/s2" && mv "$work/s2" "$work/synthetic.sjis"
done
head -n "$pageLines" "$work/synthetic.sjis" > "$work/s2"
paste -d '\n' "$work/pages.sjis" "$work/s2" > "$work/one.sjis"
make_size() {
    local bytes=$1 target=$2
    while (($(stat -c %s "$work/one.sjis") < bytes)); do
        cat "$work/one.sjis" "$work/one.sjis" > "$work/two.sjis"
        mv "$work/two.sjis" "$work/one.sjis"
    done
    head -c "$bytes" "$work/one.sjis" | sed '$d' > "$target"
}
make_size 1000000 "$out/corpus-1mb.sjis"
make_size 10000000 "$out/corpus-10mb.sjis"
make_size 100000000 "$out/corpus-100mb.sjis"
ls -l "$out"/corpus-*.sjis
