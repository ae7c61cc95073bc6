#!/usr/bin/env bash
# The half-width, EUC-JP and Base64 commands against the tools a user would otherwise take:
# nkf, iconv and coreutils base64, on Debian's Japanese manual pages in code page 932 and on
# every double-byte code of the code page. Where the commands differ on purpose, the
# difference is listed here and checked to be exactly that.
set -euo pipefail
filter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*"; exit 1; }
utf8() { iconv -f CP932 -t UTF-8 "$@"; }

# The corpus: the manual pages as CR LF text in code page 932. 0x1A ends an EUC-JP conversion
# by design, so it is taken out.
shopt -s nullglob
pages=(/usr/share/man/ja/man*/*.gz)
((${#pages[@]} > 100)) || fail "the Japanese manual pages (manpages-ja) are not installed"
for p in "${pages[@]}"; do zcat "$p"; done > pages.txt
iconv -f UTF-8 -t CP932 -c pages.txt 2>/dev/null | sed 's/$/\r/' | tr -d '\032' > pages.sjis || true
head -c 8000000 pages.sjis | sed '$d' > corpus.sjis  # whole lines only
echo "corpus: $(wc -c < corpus.sjis) bytes, $(wc -l < corpus.sjis) lines"

# Every double-byte character of the code page, one per line (invalid codes drop out).
for lead in $(seq 129 159) $(seq 224 252); do
    for trail in $(seq 64 126) $(seq 128 252); do
        printf -v pair '\\x%02x\\x%02x\\r\\n' "$lead" "$trail"
        printf '%b' "$pair"
    done
done > pairs.raw
iconv -f CP932 -t UTF-8 -c pairs.raw 2>/dev/null | grep -v $'^\r$' | iconv -t CP932 > all.sjis
echo "code page: $(wc -l < all.sjis) double-byte characters"

# Half-width conversion against nkf -Z1 -Z4. The table converts ￥ to "\" where nkf keeps it,
# and has no entry for the others, which nkf turns into ASCII or half-width katakana signs
# (listed in code order):
differ='、。・：；？゛゜´｀＿―／＼｜‘“［］｛｝〈〉「」＋＜＞￥＊'
"$filter" halfwidth < all.sjis > ours.txt
nkf -S -s -x -m0 -Z1 -Z4 < all.sjis > nkf.txt
found=$(paste -d '\t' <(utf8 all.sjis | tr -d '\r') <(utf8 ours.txt | tr -d '\r') \
    <(utf8 nkf.txt | tr -d '\r') | awk -F '\t' '$2 != $3 { printf "%s", $1 }')
[[ "$found" == "$differ" ]] || fail "half-width differs from nkf on '$found', expected '$differ'"
utf8 corpus.sjis | sed "s/[$differ]//g" | iconv -t CP932 > corpus-hw.sjis
"$filter" halfwidth < corpus-hw.sjis | cmp -s - <(nkf -S -s -x -m0 -Z1 -Z4 < corpus-hw.sjis) ||
    fail "half-width differs from nkf on the corpus"
echo "halfwidth: agrees with nkf except on the ${#differ} characters listed"

# EUC-JP against iconv (EUC-JP-MS) and nkf, both ways.
"$filter" to-eucjp < corpus.sjis > ours.euc
cmp -s ours.euc <(iconv -f CP932 -t EUC-JP-MS corpus.sjis) || fail "to-eucjp differs from iconv"
cmp -s ours.euc <(nkf -S -e -x -m0 corpus.sjis) || fail "to-eucjp differs from nkf"
"$filter" from-eucjp < ours.euc | cmp -s - corpus.sjis || fail "from-eucjp does not give the text back"
iconv -f EUC-JP-MS -t CP932 ours.euc | cmp -s - corpus.sjis || fail "iconv reads our EUC-JP otherwise"
# Per code: no JIS X 0208 character differs, nor the NEC row 13. Outside them the arithmetic
# gives no meaningful character: the user-defined and IBM rows (first bytes 0xF0-0xFC) differ
# from both tools, which write them as three-byte JIS X 0212 codes or drop them. (The list of
# codes went through UTF-8, so each character stands at its preferred code.)
"$filter" to-eucjp < all.sjis > all-ours.euc
iconv -f CP932 -t EUC-JP-MS all.sjis > all-iconv.euc
nkf -S -e -x -m0 all.sjis > all-nkf.euc
leads() {
    paste -d '\t' <(xxd -p -c 1000000 all.sjis | sed 's/0d0a/\n/g') \
        <(xxd -p -c 1000000 all-ours.euc | sed 's/0d0a/\n/g') \
        <(xxd -p -c 1000000 "$1" | sed 's/0d0a/\n/g') |
        awk -F '\t' '$1 != "" && $2 != $3 { print substr($1, 1, 2) }' | sort -u | tr '\n' ' '
}
[[ "$(leads all-nkf.euc)" == "f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc " ]] ||
    fail "to-eucjp differs from nkf on first bytes $(leads all-nkf.euc)"
[[ "$(leads all-iconv.euc)" == "f0 f1 f2 f3 f4 f5 f6 f7 f8 f9 fa fb fc " ]] ||
    fail "to-eucjp differs from iconv on first bytes $(leads all-iconv.euc)"
echo "to-eucjp, from-eucjp: agree with iconv and nkf on the corpus and on JIS X 0208"

# Base64 against coreutils on random bytes, unwrapped and wrapped at 76 columns.
head -c 3000000 /dev/urandom > random.bin
"$filter" base64-encode < random.bin | cmp -s - <(base64 -w0 random.bin) || fail "base64-encode"
base64 random.bin | "$filter" base64-decode | cmp -s - random.bin || fail "base64-decode"
echo "base64: agrees with coreutils"
