#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kavelin developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian package as a user gets it: built by CPack, unpacked into a
# scratch root (the system's own package database is never touched),
# validated, started from there on a display of its own, then removed.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# As `make package` stamps it: with the last commit's time.
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  # The last commit's time; in a copy without git's records, the source's.
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null ||
    stat -c %Y "$source_dir/CMakeLists.txt")
  export SOURCE_DATE_EPOCH
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

id=org.kavelin.Kavelin
system_files=(/usr/games/kavelin "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml")
before=$(ls -l "${system_files[@]}" 2>/dev/null)

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null || fail "cpack"
deb=$(ls "$scratch"/out/*.deb 2>/dev/null | head -n 1)
[[ -f "$deb" ]] || { fail "no .deb built"; exit 1; }
# Built again, the package is the same bytes.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/again" >/dev/null || fail "cpack, again"
cmp -s "$deb" "$scratch/again/$(basename "$deb")" || fail "two builds of the package differ"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libc6 "fonts-ipafont-gothic | fonts-japanese-gothic"; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "Section is not games"
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland"

root="$scratch/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"

# cmake --install --strip puts the same files in place as the package, byte
# for byte.
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr --strip >/dev/null ||
  fail "cmake --install"
if ! diff -r "$scratch/stage" "$root" >/dev/null; then
  fail "cmake --install --strip differs from the package: $(diff -rq "$scratch/stage" "$root" | head -n 3)"
fi

# The shipped program is hardened: stack protector, relro and bindnow here,
# fortified functions as lintian checks them below.
exe="$root/usr/games/kavelin"
symbols=$(nm -D "$exe" 2>/dev/null)
[[ "$symbols" == *__stack_chk_fail* ]] || fail "no stack protector"
readelf -lW "$exe" | grep -q GNU_RELRO || fail "no relro"
readelf -dW "$exe" | grep -q 'BIND_NOW' || fail "no bindnow"
for file in usr/games/kavelin "usr/share/applications/$id.desktop" \
            "usr/share/metainfo/$id.metainfo.xml" usr/share/man/man6/kavelin.6.gz \
            usr/share/doc/kavelin/copyright usr/share/doc/kavelin/changelog.gz; do
  [[ -e "$root/$file" ]] || fail "the package lacks $file"
done
# The icon, drawn at each size of the theme, and scalable.
[[ -s "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ]] || fail "no scalable icon"
for size in 16 22 24 32 48 64 96 128 256 512; do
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

desktop="$root/usr/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -q '^Name\[ja\]=' "$desktop" || fail "no Japanese name"
grep -q '^Categories=Game;BoardGame;$' "$desktop" || fail "categories are not Game;BoardGame;"
grep -q '^StartupNotify=true$' "$desktop" || fail "no StartupNotify=true"

# The metadata passes AppStream's checks, pedantic ones included. What is
# let pass: the application id's capitals (it is the desktop entry's and the
# window's name); the missing homepage, as the project has no public address
# yet; AppStream 0.16 not knowing <developer>, which 1.0 asks for in place
# of <developer_name>.
expected_issue='^([IWP]: [^ ]+: (cid-contains-uppercase-letter|url-homepage-missing)|I: [^ ]+: unknown-tag developer)\b'
appstream_issues() {
  grep -E '^[EWIP]: ' | grep -vE "$expected_issue"
}
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
issues=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1 | appstream_issues)
[[ -z "$issues" ]] || fail "appstreamcli validate: $issues"
tree_status=0
tree_says=$(appstreamcli validate-tree --pedantic --no-net "$root" 2>&1) || tree_status=$?
issues=$(appstream_issues <<<"$tree_says")
[[ -z "$issues" ]] || fail "appstreamcli validate-tree: $issues"

# A software centre shows the page whole in Japanese and whole in English:
# the installed files put where the system's metadata lives, in a mount
# namespace of this test's own.
# As root the namespace needs no user namespace, which a chroot would refuse.
if [[ $(id -u) -eq 0 ]]; then namespace=(unshare --mount); else namespace=(unshare --mount --map-root-user); fi
software_centre() {
  local language=$1
  "${namespace[@]}" sh -c '
    mount --bind "$1/usr/share/metainfo" /usr/share/metainfo &&
      mount --bind "$1/usr/share/applications" /usr/share/applications &&
      LANGUAGE=$2 LC_ALL=C.UTF-8 appstreamcli get --details --no-cache --cachepath "$3" "$4"' \
    _ "$root" "$language" "$scratch/appstream-cache" "$id"
}
japanese=$(software_centre ja)
english=$(software_centre en)
for text in "カヴェリン" "九枚の駒で敵陣を目指すボードゲーム" "カヴェリンは、三列九段の盤" "コンピュータの強さは二段階です"; do
  [[ "$japanese" == *"$text"* ]] || fail "the Japanese page lacks $text: $japanese"
done
[[ "$japanese" != *"Kavelin is"* && "$japanese" != *"The computer plays"* ]] ||
  fail "the Japanese page has English paragraphs: $japanese"
for text in "Race nine pieces across the board" "Kavelin is a board game" "The computer plays at two levels"; do
  [[ "$english" == *"$text"* ]] || fail "the English page lacks $text: $english"
done
[[ "$english" != *"三列九段"* ]] || fail "the English page has Japanese paragraphs: $english"

# lintian, pedantic and with its informational tags, has nothing to say. As
# root it adds a warning of its own about that, which is no finding. It runs
# AppStream's validation too and reports its failure as a tag of its own,
# which says nothing more where the validation failed for the issues let
# pass above alone (AppStream 1.0 fails for a warning).
lintian_noise='^running with root privileges is not recommended!$'
if [[ $tree_status -ne 0 ]]; then
  lintian_noise+='|^W: [^ ]+: appstream-metadata-validation-failed '
fi
lintian_says=$(lintian --pedantic --display-info "$deb" 2>&1 | grep -vE "$lintian_noise")
[[ -z "$lintian_says" ]] || fail "lintian: $lintian_says"

# The manual page: its Japanese in a UTF-8 locale, the words' readings in
# Latin letters elsewhere, and no complaint from man in either.
page="$root/usr/share/man/man6/kavelin.6.gz"
# Read as one line with single spaces, however man fills and justifies it.
utf8_page=$(LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 | tr -s ' \n' '  ')
ascii_page=$(LC_ALL=C man --warnings -l "$page" 2>&1 | tr -s ' \n' '  ')
[[ "$utf8_page" == *"新規対局 (New game)"* && "$utf8_page" == *"marked 歩"* ]] ||
  fail "the manual page lacks its Japanese in a UTF-8 locale: $utf8_page"
[[ "$ascii_page" == *"Shinki taikyoku (New game)"* && "$ascii_page" == *"marked fu"* ]] ||
  fail "the manual page lacks its Latin readings outside a UTF-8 locale: $ascii_page"
LC_ALL=C grep -q $'[^\t -~]' <<<"$ascii_page" && fail "the manual page outside UTF-8 is not ASCII"
grep -qi 'warning' <<<"$utf8_page$ascii_page" && fail "man warns about the page"

# Started from where the package put it, the window comes up, of the class
# its desktop entry names.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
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
