#!/usr/bin/env bash
# The program as a mail client's editor, with a real client: neomutt, in tmux, replies to a
# Japanese ISO-2022-JP message from a local mbox with the installed program as its editor. The
# window (under Xvfb, driven by xdotool as a user would) rewraps the draft through 整形 →
# 折り返し整形… and quotes it once more with "> 追加", is closed from its menu and saved at the
# question; neomutt sends, and the stored message must hold that body, encoded ISO-2022-JP by
# neomutt. A second window started meanwhile is a process of its own that ends on its own close
# (保存しない: the file untouched, status 0); a reply closed unchanged is dropped by neomutt.
# Every wait is on a condition (a screen of neomutt, a window, a file), bounded by a timeout.
# usage: neomutt_reply_test.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
socket="tabiro-mail-$$"
xvfb=
# A tmux server of the test's own, also when the test itself runs inside tmux.
mux() { env -u TMUX tmux -L "$socket" "$@"; }
cleanup() {
    mux kill-server 2> /dev/null || true
    [[ -n "$xvfb" ]] && kill "$xvfb" 2> /dev/null
    chmod -R u+w "$scratch"
    rm -rf "$scratch"
}
trap cleanup EXIT
started=$(date +%s%N)
mark() {
    local ms=$((($(date +%s%N) - started) / 1000000))
    printf '%6d.%01d s  %s\n' $((ms / 1000)) $((ms % 1000 / 100)) "$1"
}
fail() {
    echo "FAIL: $*"
    echo "--- neomutt's screen:"
    mux capture-pane -p -t mail 2> /dev/null || true
    echo "--- the program's output:"
    cat "$scratch/editor.log" 2> /dev/null || true
    exit 1
}
# Polls COMMAND every 0.1 s until it succeeds, for at most SECONDS.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "waited ${seconds} s for $what"
        sleep 0.1
    done
}
screen_shows() { mux capture-pane -p -t mail | grep -qF -- "$1"; }
# Waits for a visible window whose name matches PATTERN and prints its id. Each search is done
# afresh: a menu or a dialog closing during one ends xdotool with an X error.
window=
window_shown() {
    window=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -1) && [[ -n "$window" ]]
}
window_named() { wait_until 30 "$2" window_shown "$1"; }
# An xdotool action, bounded: a focus that never comes fails the test instead of hanging it.
act() { timeout 20 xdotool "$@" || fail "xdotool $*"; }

# Installed as a user would have it: the program keeps its files under HOME. Root may write
# anywhere and keeps them there too; anybody else is kept from writing beside the program.
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
chmod a-w "$prefix/bin"
home="$scratch/home"
mkdir -p "$home/mail" "$home/tmp" "$home/sent" "$scratch/bin"
mkdir -m 700 "$scratch/runtime"

# The received message, made here: ISO-2022-JP text with its header words Base64-encoded.
jis() { printf '%s' "$1" | iconv -f UTF-8 -t ISO-2022-JP; }
word() { printf '=?ISO-2022-JP?B?%s?=' "$(jis "$1" | base64 -w0)"; }
long_line='来週の打ち合わせは、十二月二十二日の午後二時から本社三階の会議室で行います。資料は前日までにお送りしますので、ご確認のほどよろしくお願いいたします。'
{
    printf 'From taro@example.jp Tue Dec 15 14:03:00 2026\n'
    printf 'From: %s <taro@example.jp>\n' "$(word '山田 太郎')"
    printf 'To: %s <ichiro@example.jp>\n' "$(word '鈴木 一郎')"
    printf 'Subject: %s\n' "$(word '来週の打ち合わせについて')"
    printf 'Date: Tue, 15 Dec 2026 14:03:00 +0900\n'
    printf 'Message-ID: <meeting-0001@example.jp>\n'
    printf 'MIME-Version: 1.0\nContent-Type: text/plain; charset=ISO-2022-JP\n'
    printf 'Content-Transfer-Encoding: 7bit\n\n'
    jis "$(printf '鈴木様\n\n%s\n当日は駐車場が混み合います。\n\n山田\n' "$long_line")"
    printf '\n'
} > "$home/mail/inbox"

# The mail system the client hands the reply to: it stores the message and its recipients.
cat > "$scratch/bin/store-mail" << EOF
#!/bin/sh
printf '%s\n' "\$*" > "$home/sent/recipients"
cat > "$home/sent/message.tmp" && mv "$home/sent/message.tmp" "$home/sent/message.eml"
EOF
# This machine has no desktop to open the read-me with, which a first start does.
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$scratch" > "$scratch/bin/xdg-open"
chmod +x "$scratch/bin/store-mail" "$scratch/bin/xdg-open"

cat > "$home/.neomuttrc" << EOF
set editor="tabiro"
set sendmail="$scratch/bin/store-mail"
set charset="utf-8"
set send_charset="us-ascii:iso-2022-jp:utf-8"
set realname="鈴木 一郎"
set from="ichiro@example.jp"
set hostname="example.jp"
set folder="$home/mail"
set tmpdir="$home/tmp"
set record=""
set copy=no
set postpone=no
set fast_reply=yes
set include=yes
set attribution="%n さんは書きました:"
set sleep_time=0
set wait_key=no
set help=yes
set header_cache=""
set message_cachedir=""
EOF

Xvfb -ac -displayfd 3 -screen 0 1280x800x24 3> "$scratch/display" 2> /dev/null &
xvfb=$!
wait_until 10 "Xvfb" test -s "$scratch/display"
display=":$(cat "$scratch/display")"
export DISPLAY=$display
environment=(HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_RUNTIME_DIR="$scratch/runtime"
    LANG=C.UTF-8 LC_ALL=
    DISPLAY="$display" QT_QPA_PLATFORM=xcb PATH="$prefix/bin:$scratch/bin:$PATH"
    LSAN_OPTIONS="suppressions=$here/../app/x11_leaks.supp")
mark "set up"

mux -f /dev/null new-session -d -s mail -x 110 -y 32 \
    "env ${environment[*]@Q} neomutt -n -F '$home/.neomuttrc' -f '$home/mail/inbox' 2> '$scratch/editor.log'"
wait_until 20 "neomutt's index" screen_shows '来週の打ち合わせについて'
mark "neomutt shows the message"

# Reply: neomutt writes the draft and starts the editor on it, then waits.
mux send-keys -t mail r
window_named '^neomutt-' "the window of the draft"
wid=$window
draft=$(ls "$home"/tmp/neomutt-*)
cp "$draft" "$scratch/draft"
mark "the window shows the draft"
grep -qx '山田 太郎 さんは書きました:' "$scratch/draft" || fail "no attribution in the draft"
grep -qx "> $long_line" "$scratch/draft" || fail "the draft does not quote the message"

# While it runs, a second window of its own: a process the caller waits for. Changed with
# "> 追加" and closed with 保存しない (the button after the default 保存: Tab, Return), it ends
# with status 0 and leaves the file as it was. The "> 追加" button's middle is at (35, 56) in the
# window: (4, 26) to (66, 48) in the panel under the menu bar (19 pixels high with the IPA font),
# for any menu bar from 8 to 30 high.
click_quote() {
    act windowraise "$1"
    act mousemove --window "$1" 35 56 click 1
}
printf '別の返信です。\n' > "$scratch/other.txt"
cp "$scratch/other.txt" "$scratch/other.orig"
env "${environment[@]}" tabiro "$scratch/other.txt" >> "$scratch/editor.log" 2>&1 &
second=$!
window_named '^other\.txt' "the second window"
other=$window
mark "a second window beside it"
click_quote "$other"
window_named '^\*other\.txt' "the second window to mark its change"
act windowfocus --sync "$other" key alt+f x
window_named '^The' "the second window's question"
question=$window
act windowfocus --sync "$question" key Tab Return
status=0
timeout 20 tail --pid="$second" -f /dev/null || fail "the second window's process did not end"
wait "$second" || status=$?
[[ $status == 0 ]] || fail "the second window ended with status $status"
cmp -s "$scratch/other.txt" "$scratch/other.orig" || fail "保存しない wrote the file"
[[ -d "$home/.local/share/tabiro/UndoRedo/Window2" ]] ||
    fail "the second window shared the first one's history folder"
xdotool getwindowname "$wid" > /dev/null || fail "closing the second window closed the first"
mark "the second window ended on its own: 保存しない, status 0"

# 整形 → 折り返し整形… (the first item) with its width as set (70), then "> 追加".
act windowfocus --sync "$wid" key alt+s Return
window_named '折り返し整形' "the reflow dialog"
dialog=$window
act windowfocus --sync "$dialog" key Return
caption_marked() { xdotool getwindowname "$wid" | grep -q '^\*'; }
wait_until 20 "the reflow to mark the caption" caption_marked
click_quote "$wid"
mark "reflowed and quoted"

# Closes the window from its menu (ファイル → 終了) and answers the question it asks with its
# default button.
close_and_answer() {  # what the question is, for the message when it does not come
    act windowfocus --sync "$wid" key alt+f x
    window_named '^The' "$1"
    act windowfocus --sync "$window" key Return
}

# Closed from its menu; the question of saving answered with its default, 保存.
close_and_answer "the question of saving"
wait_until 30 "neomutt's compose screen" screen_shows 'y:Send'
mark "the editor ended; neomutt composes"
! screen_shows 'Error running' || fail "neomutt says the editor failed"
left=$(find /proc -mindepth 2 -maxdepth 2 -name exe -lname "$prefix/bin/tabiro" 2> /dev/null || true)
[[ -z "$left" ]] || fail "a process of the program is left: $left"

mux send-keys -t mail y
wait_until 20 "the stored message" test -s "$home/sent/message.eml"
mark "neomutt sent the reply"

# A reply whose window is closed with nothing changed (終了しますか？, はい): the draft is left as
# neomutt wrote it, the editor ends with status 0, and neomutt drops the untouched reply.
mux send-keys -t mail r
window_named '^neomutt-' "the window of the second draft"
wid=$window
close_and_answer "the question at the unchanged close"
wait_until 30 "neomutt to drop the untouched reply" screen_shows 'Aborted unmodified message'
mark "an untouched reply dropped by neomutt"

# What the window did, done by the filter that shares its commands: the draft rewrapped at 70
# columns, then every line quoted (blank lines too, as the panel's box is set by default).
LC_ALL=C.UTF-8 "$prefix/bin/tabiro-text" reflow --width 70 < "$scratch/draft" |
    LC_ALL=C.UTF-8 "$prefix/bin/tabiro-text" quote > "$scratch/expected"
python3 - "$home/sent/message.eml" "$scratch/expected" << 'EOF'
import sys
from email import message_from_binary_file, policy
raw = open(sys.argv[1], 'rb').read()
with open(sys.argv[1], 'rb') as f:
    message = message_from_binary_file(f, policy=policy.default)
expected = open(sys.argv[2], encoding='utf-8').read()
problems = []
if message.get_content_charset() != 'iso-2022-jp':
    problems.append('charset %s' % message.get_content_charset())
if any(b >= 0x80 for b in raw):
    problems.append('8-bit bytes in the message')
if str(message['Subject']) != 'Re: 来週の打ち合わせについて':
    problems.append('subject %r' % str(message['Subject']))
if message['In-Reply-To'] != '<meeting-0001@example.jp>':
    problems.append('in-reply-to %r' % message['In-Reply-To'])
body = message.get_content()
if '\n> > 来週の打ち合わせは、' not in body:
    problems.append('the quotation was not quoted again')
if body.rstrip('\n') != expected.rstrip('\n'):
    problems.append('the body differs from the draft rewrapped and quoted:\n%s\n--- expected:\n%s'
                    % (body, expected))
if b'\x1b$B' not in raw:
    problems.append('no ISO-2022-JP escape in the message')
if problems:
    print('\n'.join(problems))
    sys.exit(1)
print('--- the stored reply, decoded from %s (Content-Transfer-Encoding: %s):'
      % (message['Content-Type'], message['Content-Transfer-Encoding'] or 'none, 7bit'))
print('Subject:', message['Subject'])
print(body)
EOF
grep -qF "taro@example.jp" "$home/sent/recipients" || fail "the reply went to $(cat "$home/sent/recipients")"
mark "the stored reply holds the body"
echo ok
