#!/usr/bin/env bash
# Builds the Debian package from this build, checks it with lintian, unpacks it into a scratch
# root and starts both programs from there: the filter on Japanese text, the window offscreen as
# an installed program that writes only under a scratch HOME.
# usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" > cpack.log 2>&1) ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/tabiro_*_amd64.deb)
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" > /dev/null 2>&1 || { echo "lintian found errors"; exit 1; }

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
quoted=$(printf '本文です 😀\n' | "$root/usr/bin/tabiro-text" quote --utf8)
[[ "$quoted" == "> 本文です 😀" ]] || { echo "packaged filter gave: $quoted"; exit 1; }

# reply-start runs in the installed mail helper.
replied=$(printf 'From: taro@example.jp\nDate: Tue, 15 Dec 2026 05:03:00 +0000\n\n本文\n' |
          TZ=JST-9 "$root/usr/bin/tabiro-text" reply-start --utf8)
[[ "$replied" == *$'\n\n> 本文' ]] || { echo "packaged reply-start gave: $replied"; exit 1; }

# The program's folder is not the user's to write: started from it, the window keeps its files
# under HOME. Root may write anywhere, so it runs as nobody.
home="$scratch/home"
mkdir -p "$home"
chmod a-w "$root/usr/bin"
run=()
if [[ $(id -u) == 0 ]]; then
    chown nobody "$home"
    chmod a+x "$scratch"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen \
    timeout 5 "${run[@]}" "$root/usr/bin/tabiro" > "$scratch/window.log" 2>&1 || true
for folder in .config/tabiro .local/share/tabiro/UndoRedo .local/share/tabiro/Backup; do
    [[ -d "$home/$folder" ]] || { echo "no $folder under HOME"; cat "$scratch/window.log"; exit 1; }
done
# The filter follows the locale: UTF-8 text with no option under a UTF-8 locale.
quoted=$(printf '本文です\n' | LC_ALL=C.UTF-8 "$root/usr/bin/tabiro-text" quote)
[[ "$quoted" == "> 本文です" ]] || { echo "packaged filter in C.UTF-8 gave: $quoted"; exit 1; }

# The installed window opens a UTF-8 mail given on its command line and saves it back (Ctrl+S)
# in the form it was read in: the text as it was, with what was typed at its end. Driven under
# Xvfb by keys (xdotool); the display is open to the user the window runs as.
mail="$home/mail.txt"
printf 'Subject: 会議\n山田様\n\nお世話になっております。😀\n' > "$mail"
cp "$mail" "$scratch/original.txt"
[[ $(id -u) == 0 ]] && chown nobody "$mail"
Xvfb -ac -displayfd 3 -screen 0 1280x800x24 3> "$scratch/display" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
for _ in $(seq 50); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")
# Starts the installed window on the mail, waits for it, types the keys and waits for the save.
save_with_keys() {
    HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= QT_QPA_PLATFORM=xcb \
        "${run[@]}" "$root/usr/bin/tabiro" "$mail" >> "$scratch/window2.log" 2>&1 &
    local window=$! wid inode
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'mail\.txt' | head -1) ||
        { echo "no window shows mail.txt"; cat "$scratch/window2.log"; exit 1; }
    inode=$(stat -c %i "$mail")
    sleep 1  # the window's start-up timers
    xdotool windowfocus --sync "$wid"
    xdotool key "$@"
    for _ in $(seq 50); do [[ $(stat -c %i "$mail") != "$inode" ]] && break; sleep 0.1; done
    kill "$window"
    wait "$window" 2>/dev/null || true
}
save_with_keys ctrl+End x ctrl+s
expected=$(cat "$scratch/original.txt"; printf x)
[[ "$(cat "$mail")" == "$expected" ]] ||
    { echo "saved mail differs:"; od -c "$mail" | head; cat "$scratch/window2.log"; exit 1; }
# Opened again and saved unchanged: the same bytes.
cp "$mail" "$scratch/changed.txt"
save_with_keys ctrl+s
cmp -s "$mail" "$scratch/changed.txt" || { echo "a reopened mail saved differently"; exit 1; }
cmp -s <(head -c "$(stat -c %s "$scratch/original.txt")" "$mail") "$scratch/original.txt" ||
    { echo "the unchanged part was not saved byte for byte"; exit 1; }

# Root may write beside the program, and still keeps its files under its own home: a run as root
# must not turn the program folder into a portable one for everybody after it.
if [[ $(id -u) == 0 ]]; then
    roothome="$scratch/roothome"
    mkdir -p "$roothome"
    HOME="$roothome" XDG_CONFIG_HOME= XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen \
        timeout 5 "$root/usr/bin/tabiro" > "$scratch/root-window.log" 2>&1 || true
    [[ -d "$roothome/.config/tabiro" ]] ||
        { echo "root kept no settings folder in its home"; cat "$scratch/root-window.log"; exit 1; }
fi
extra=$(ls -A "$root/usr/bin" | grep -vx -e tabiro -e tabiro-text || true)
[[ -z "$extra" ]] || { echo "written beside the program: $extra"; exit 1; }
echo ok
