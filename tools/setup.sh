#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine, and nothing that is already there.
# Idempotent: a second run only checks. Debian packages only.
set -euo pipefail

# locales: the command-line tests run under zh_CN.UTF-8, the window's under the five locales below.
# unicode-data: the Unicode Character Database (/usr/share/unicode) that tools/gen-unicode-tables
# reads and whose conformance files the tests run; python3 runs that generator.
want_native=(cmake ninja-build g++ make googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
             locales unicode-data python3)
want_win32=(g++-mingw-w64-i686 wine wine32:i386 xvfb x11-utils xdotool imagemagick fonts-wqy-zenhei
            python3)
# cmake-format: the CMake files kept formatted like the C++ (make format, make format-check).
want_format=(clang-format clang-tidy cmake-format)
want_dist=(zip)

scope=${1:-all}
case "$scope" in
  native) want=("${want_native[@]}") ;;
  all) want=("${want_native[@]}" "${want_win32[@]}") ;;
  format) want=("${want_format[@]}") ;;
  dist) want=("${want_native[@]}" "${want_win32[@]}" "${want_dist[@]}") ;;
  *) echo "usage: $0 [native|all|format|dist]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${want[@]}"; do
  # dpkg-query knows "pkg:arch" as well as plain names.
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ "$scope" != format ]]; then
  # The command-line tests need zh_CN.UTF-8 for a UTF-8 terminal. Wine takes its ANSI code page
  # from the locale: zh_CN.UTF-8 gives 936 (GBK), ja_JP.UTF-8 932, ko_KR.UTF-8 949, zh_TW.UTF-8
  # 950 and en_US.UTF-8 1252; the window is tested under each.
  for locale_name in zh_CN ja_JP ko_KR zh_TW en_US; do
    if ! locale -a 2>/dev/null | grep -qix "${locale_name}.utf8"; then
      echo "setup: generating the ${locale_name}.UTF-8 locale"
      "${sudo_cmd[@]}" localedef -i "$locale_name" -f UTF-8 "${locale_name}.UTF-8"
    fi
  done
fi
