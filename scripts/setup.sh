#!/usr/bin/env bash
# Installs the system packages the build needs (when missing), configures and builds.
# usage: scripts/setup.sh BUILD_DIR [CMAKE_OPTIONS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$1
shift

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev
    qt6-translations-l10n  # Qt's own texts in Japanese
    libqscintilla2-qt6-dev  # the text area: a component built for big documents
    libicu-dev  # Unicode line breaking, East Asian Width and normalisation for the mail commands
    libgmime-3.0-dev  # a received .eml read for a reply: MIME parts, encoded words, QP and Base64
    libxml2-dev  # the text of an HTML-only message, through a real HTML parser
    fonts-ipafont-gothic
    libcurl4-openssl-dev liblhasa-dev libsodium-dev  # the update service
    minisign  # the tests sign their update fixtures with it
    nkf manpages-ja xxd  # the peers and the corpus the conversions are compared with
    locales  # the tests make a decimal-comma locale from its sources
    xvfb xauth  # window tests that need an X11 display
    xdotool  # the package test types into the installed window (open, change, save)
    neomutt tmux python3  # the mail client test: neomutt in tmux, its sent reply decoded by python3
    clang-format git  # the format check
    desktop-file-utils appstream  # the installed desktop entry and metadata are validated
    dpkg-dev lintian file  # the Debian package: its dependencies and its check
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S "$top" -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir"
