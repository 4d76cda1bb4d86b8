#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack, unpacked into a
# scratch root (the system's own package database is never touched),
# validated, started from there on a display of its own, then removed.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

id=org.kavelin.Kavelin
system_files=(/usr/games/kavelin "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml")
before=$(ls -l "${system_files[@]}" 2>/dev/null)

# cmake --install puts the same files in place as the package.
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install"
[[ -x "$scratch/stage/usr/games/kavelin" ]] || fail "cmake --install: no usr/games/kavelin"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null || fail "cpack"
deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -n 1)
[[ -f "$deb" ]] || { fail "no .deb built"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libc6 "fonts-ipafont-gothic | fonts-japanese-gothic"; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "Section is not games"
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland"

root="$scratch/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
for file in usr/games/kavelin "usr/share/applications/$id.desktop" \
            "usr/share/metainfo/$id.metainfo.xml" usr/share/man/man6/kavelin.6.gz \
            usr/share/doc/kavelin/copyright usr/share/doc/kavelin/changelog.gz; do
  [[ -e "$root/$file" ]] || fail "the package lacks $file"
done
# The icon, drawn at each size of the theme.
for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  read -r -a header < <(od -An -tu1 -j16 -N8 "$icon" 2>/dev/null)
  width=$(( (header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3] ))
  height=$(( (header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7] ))
  [[ $width -eq $size && $height -eq $size ]] || fail "icon ${size}x${size} is ${width}x${height}"
done
if ! cmp -s "$root/usr/share/icons/hicolor/16x16/apps/$id.png" \
            "$root/usr/share/icons/hicolor/256x256/apps/$id.png"; then :; else
  fail "the icons are one picture"
fi

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q '^Name\[ja\]=' "$root/usr/share/applications/$id.desktop" || fail "no Japanese name"
grep -q '^Categories=Game;BoardGame;$' "$root/usr/share/applications/$id.desktop" ||
  fail "categories are not Game;BoardGame;"
# The project has no public address yet: AppStream 1.0 warns of the missing
# homepage (0.16 only notes it), and that warning alone is accepted.
if ! validation=$(appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1); then
  objections=$(grep -E '^[EW]: ' <<<"$validation")
  [[ $objections =~ ^W:\ [^[:space:]]+:\ url-homepage-missing$ ]] ||
    fail "appstreamcli validate: $validation"
fi
if command -v lintian >/dev/null 2>&1; then
  lintian --suppress-tags running-with-root-privileges "$deb" 2>&1 | grep -v 'root privileges' |
    grep -E '^[EW]:' && fail "lintian"
fi

# Started from where the package put it, the window comes up, of the class
# its desktop entry names.
exe="$root/usr/games/kavelin"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")
[[ -n "$wm_class" ]] || fail "the desktop entry names no StartupWMClass"
if ! timeout 60 xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
    "$1" & pid=$!
    found=1
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Kavelin  Ｖｅｒ ２．３$" | head -n 1)
    [[ -n "$window" ]] && xprop -id "$window" WM_CLASS | grep -q "\"$2\"\$" && found=0
    kill $pid; wait $pid 2>/dev/null
    exit $found' _ "$exe" "$wm_class"; then
  fail "the installed program showed no window of class $wm_class"
fi

rm -rf "$root"
[[ ! -e "$root" ]] || fail "the unpacked package was not removed"
[[ "$(ls -l "${system_files[@]}" 2>/dev/null)" == "$before" ]] || fail "the system changed"
[[ $failures -eq 0 ]] && echo "package: built, valid, installed in a scratch root, started, removed"
exit $((failures > 0))
