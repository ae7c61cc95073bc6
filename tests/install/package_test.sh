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
