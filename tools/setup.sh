#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test Corvane.
set -euo pipefail
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev libgmock-dev)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)  # built for the Windows suite
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# Plots of scenario traces, artwork and panel pictures: PNG and TrueType text, in the
# DejaVu faces.
[ -f /usr/include/png.h ] || need+=(libpng-dev)
[ -f /usr/include/freetype2/ft2build.h ] || need+=(libfreetype-dev)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || need+=(fonts-dejavu-core)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf ] || need+=(fonts-dejavu-extra)
# Voices of the sound pack.
[ -f /usr/include/espeak-ng/speak_lib.h ] || need+=(libespeak-ng-dev)
# Wine runs the 32-bit Windows host; its 32-bit half needs the i386 architecture.
wine_missing=0
command -v wine >/dev/null && dpkg -s wine32:i386 >/dev/null 2>&1 || wine_missing=1
[ "$wine_missing" -eq 0 ] || need+=(wine wine32:i386)
# The live panel (corvane-host --serve): Boost.Beast (headers) and OpenSSL's crypto for its
# token and base64; its browser test: Debian's chromium, driven by Playwright from npm.
[ -f /usr/include/boost/beast/http.hpp ] || need+=(libboost-dev)
[ -f /usr/include/openssl/rand.h ] || need+=(libssl-dev)
command -v chromium >/dev/null || need+=(chromium)
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
# The manual and the kneeboard pages: Markdown to HTML.
command -v cmark-gfm >/dev/null || need+=(cmark-gfm)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if [ "$wine_missing" -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
browser_tests="$(dirname "$0")/../tests/browser"
[ -d "$browser_tests/node_modules/playwright-core" ] || npm ci --prefix "$browser_tests" --no-audit --no-fund --silent
