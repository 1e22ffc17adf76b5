#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test (only the missing ones).
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev lld
    libwxgtk3.2-dev
    # The toolkit's own texts in Japanese (print preview, standard dialogs): its catalogue.
    wx3.2-i18n
    xvfb xauth fonts-dejavu-core fonts-noto-cjk
    # The Japanese faces chosen by their measurements (platform/ui/japanese_face.h).
    fonts-ipafont-gothic fonts-ipafont-mincho
    libx11-dev libxtst-dev libpng-dev trayer
    desktop-file-utils shared-mime-info
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
