#!/bin/sh
# Installs the build into a fresh temporary prefix and builds the README's C example against
# the installed copy, once with pkg-config and once from a CMake project with
# find_package(zunt); both programs must print the sum the example promises.
# usage: install_consume.sh SOURCE_DIR BUILD_DIR CMAKE CC GENERATOR
set -u
src=$1 build=$2 cmake=$3 cc=$4 generator=$5
fail() { echo "FAIL: $*"; exit 1; }
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "install"; }

# The first C block of the README, exactly as a reader copies it.
awk '/^```c$/ { on = 1; next } /^```/ { if (on) exit } on' "$src/README.md" >"$tmp/example.c"
[ -s "$tmp/example.c" ] || fail "no C example in README.md"
expect=$(sed -n 's|.*/\* \([0-9A-F ]*\): .*|\1|p' "$tmp/example.c" | head -n 1)
[ -n "$expect" ] || fail "the example names no expected bytes"

pc=$(find "$prefix" -name zunt.pc | head -n 1)
[ -n "$pc" ] || fail "no zunt.pc installed"
libdir=$(dirname "$(dirname "$pc")")

# pkg-config: the include directory must be the installed one, whatever the configured prefix.
cflags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags zunt) || fail "pkg-config --cflags"
inc=${cflags#-I}
inc=${inc%% *}
[ -d "$inc" ] && [ "$(cd "$inc" && pwd -P)" = "$(cd "$prefix/include" && pwd -P)" ] ||
  fail "pkg-config --cflags zunt gives '$cflags', not the prefix $prefix"
libs=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --libs zunt) || fail "pkg-config --libs"
# shellcheck disable=SC2086
"$cc" $cflags "$tmp/example.c" -o "$tmp/with_pkgconfig" $libs || fail "compile with pkg-config"
out=$(LD_LIBRARY_PATH=$libdir "$tmp/with_pkgconfig") || fail "run the pkg-config build"
[ "$out" = "$expect " ] || [ "$out" = "$expect" ] || fail "pkg-config build printed '$out', expected '$expect'"

# find_package(zunt) from a project of its own.
mkdir -p "$tmp/app" && cp "$tmp/example.c" "$tmp/app/" || exit 1
cat >"$tmp/app/CMakeLists.txt" <<'CM'
cmake_minimum_required(VERSION 3.20)
project(app LANGUAGES C)
find_package(zunt REQUIRED)
add_executable(app example.c)
target_link_libraries(app zunt::zunt32s)
CM
"$cmake" -S "$tmp/app" -B "$tmp/app/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" >"$tmp/app.log" 2>&1 || { cat "$tmp/app.log"; fail "configure with find_package"; }
"$cmake" --build "$tmp/app/build" >"$tmp/app.log" 2>&1 || { cat "$tmp/app.log"; fail "build with find_package"; }
out=$("$tmp/app/build/app") || fail "run the find_package build"
[ "$out" = "$expect " ] || [ "$out" = "$expect" ] || fail "find_package build printed '$out', expected '$expect'"
echo "ok: pkg-config and find_package builds print $expect"
