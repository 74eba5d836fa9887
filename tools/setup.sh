#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine, as root.
# Idempotent and non-interactive: a second run installs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  zlib1g-dev libz-mingw-w64-dev libssl-dev
  doctest-dev libbenchmark-dev
  wine wine32:i386
  xvfb xfonts-base evilwm xdotool imagemagick x11-apps x11-utils fonts-wqy-microhei locales
  python3 python3-cryptography python3-pil fonts-dejavu-core
  dante-server microsocks tinyproxy
)

missing=()
arch_ok=1
dpkg --print-foreign-architectures | grep -qx i386 || arch_ok=0
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "$arch_ok" = 0 ] || [ ${#missing[@]} -gt 0 ]; then
  [ "$arch_ok" = 1 ] || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q </dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi

# Daemons installed from Debian must not run as system services: tests start their own.
for svc in danted tinyproxy; do
  if command -v systemctl >/dev/null 2>&1; then systemctl disable --now "$svc" >/dev/null 2>&1 || true; fi
  pkill -x "$svc" >/dev/null 2>&1 || true
done

if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null 2>&1 || localedef -i zh_CN -f UTF-8 zh_CN.UTF-8 || true
fi
