#!/usr/bin/env bash
# Checks the package built in a build tree the way a player meets it: unpacks it into a throw-away
# root, runs the unpacked program from a folder outside the source tree (--version, then an
# offscreen screenshot whose picture and log must match the build tree's own), and validates the desktop entry,
# the AppStream metainfo, the icons, the man page, the changelog and (with lintian) the package
# as a whole.   Usage: scripts/check-package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build}")"
debs=("$build"/tabula_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "check-package: want one tabula_*.deb in $build" >&2; exit 1; }
deb="${debs[0]}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
version="$(field Version)"
[ "$(field Section)" = games ] || fail "section is '$(field Section)', not games"
field Depends | grep -q 'libsdl2-2.0-0' || fail "dependencies not read off the program: $(field Depends)"

# Every file is where Debian puts a game's files.
strays="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | grep -vE '^\./usr/(games/tabula|share/(games/tabula/.+|applications/tabula\.desktop|icons/hicolor/[0-9]+x[0-9]+/apps/tabula\.png|metainfo/[^/]+\.metainfo\.xml|man/man6/tabula\.6\.gz|doc/tabula/(copyright|changelog\.gz)))$' || true)"
[ -z "$strays" ] || fail "files outside the game layout: $strays"

root="$work/root"
dpkg -x "$deb" "$root"
# The fonts are links into Debian's font packages, each of which the package must depend on;
# the throw-away root borrows their files from this machine, where the build found them.
while IFS= read -r -d '' link; do
  installed="/${link#"$root"/}"
  target="$(realpath -ms "$(dirname "$installed")/$(readlink "$link")")"
  owner="$(dpkg -S "$target" 2>/dev/null | cut -d: -f1)" || fail "$installed links to $target, which no package holds"
  field Depends | tr -d ' ' | tr , '\n' | grep -qx "$owner" || fail "$installed links into $owner, which the package does not depend on"
  mkdir -p "$root$(dirname "$target")"
  ln -sf "$target" "$root$target"
done < <(find "$root/usr/share/games/tabula" -type l -print0)
program="$root/usr/games/tabula"
mkdir -p "$work/play"
cd "$work/play"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export TABULA_LAN_LOCAL=1
[ "$("$program" --version)" = "tabula $version" ] || fail "--version does not say tabula $version"

# The unpacked program finds its unpacked data by itself and draws what the build tree draws.
shot=(--seed 3 --size 683x384 --at 14 --screenshot)
"$program" "${shot[@]}" "$work/installed.png" > "$work/installed.log" 2>&1 || { cat "$work/installed.log"; fail "the unpacked program failed"; }
grep -qx "data: $root/usr/share/games/tabula" "$work/installed.log" || fail "the unpacked program did not use its unpacked data"
rm -rf "$XDG_DATA_HOME"
"$build/game/tabula" --assets "$build/assets" "${shot[@]}" "$work/built.png" > "$work/built.log" 2>&1 || fail "the built program failed"
cmp -s "$work/installed.png" "$work/built.png" || fail "the unpacked program draws otherwise than the build tree (missing data?)"
diff <(grep -v '^data: ' "$work/installed.log") <(grep -v '^data: ' "$work/built.log") ||
  fail "the unpacked program logs otherwise than the build tree (missing data?)"

desktop-file-validate "$root/usr/share/applications/tabula.desktop"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}"
appstreamcli validate-tree --no-net "$root"  # the metainfo's desktop entry is in the package
grep -q "<release version=\"$version\"" "${metainfo[@]}" || fail "the metainfo has no release $version"
for icon in "$root"/usr/share/icons/hicolor/*/apps/tabula.png; do
  size="$(basename "$(dirname "$(dirname "$icon")")")"
  file "$icon" | grep -q "PNG image data, ${size/x/ x }," || fail "$icon is not a ${size} PNG"
done
zgrep -q "\"Tabula $version\"" "$root/usr/share/man/man6/tabula.6.gz" || fail "the man page is not of version $version"
warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/tabula.6.gz" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man page warnings: $warnings"
zcat "$root/usr/share/doc/tabula/changelog.gz" | head -1 | grep -q "^tabula ($version) " ||
  fail "the changelog does not begin with version $version"
# Lintian's errors and warnings, all fixed once, stay fixed.
lintian --fail-on error,warning "$deb" || fail "lintian finds errors or warnings (above)"
echo "check-package: $(basename "$deb") is good"
