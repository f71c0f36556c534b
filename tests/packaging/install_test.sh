#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the installed tree:
#   install_test.sh <build folder> <source folder> <desktop id> "<icon sizes>"
set -euo pipefail
build=$1 src=$2 id=$3 sizes=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# What the install takes besides the program (the icons, the changelog and the manual page) is made
# by a build of the program alone, as scripts/run.sh builds it: taken away, it comes back with it.
made=("$build/packaging/icons" "$build/packaging/changelog.Debian.gz" "$build/packaging/quavrel.1.gz")
for f in "${made[@]}"; do [[ -e $f ]] || fail "$f was not built"; done
rm -rf "${made[@]}"
cmake --build "$build" --target quavrel > "$work/build.log" || { cat "$work/build.log"; fail "cmake --build --target quavrel"; }
for f in "${made[@]}"; do [[ -e $f ]] || fail "$f is not made with the program"; done

DESTDIR="$work/root" cmake --install "$build" --prefix /usr > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
usr=$work/root/usr

# The tree.
[[ -x $usr/bin/quavrel ]] || fail "bin/quavrel missing"
[[ -f $usr/share/quavrel/Quavrel.html ]] || fail "help page missing"
[[ -d $usr/share/quavrel/Languages ]] || fail "Languages folder missing"
shopt -s nullglob
for lng in "$src"/Languages/*.lng "$src"/src/Languages/*.lng "$src"/src/*/Languages/*.lng; do
  cmp -s "$lng" "$usr/share/quavrel/Languages/$(basename "$lng")" || fail "language file $(basename "$lng") not installed"
done
entry=$usr/share/applications/$id.desktop
package=$usr/share/mime/packages/$id.xml
metainfo=$usr/share/metainfo/$id.metainfo.xml
for f in "$entry" "$package" "$metainfo"; do [[ -f $f ]] || fail "$f missing"; done
grep -qx 'Exec=quavrel %f' "$entry" || fail "Exec line"
grep -qx 'MimeType=application/x-quavrel-catalog;' "$entry" || fail "MimeType line"
grep -qx "Icon=$id" "$entry" || fail "Icon line"
for s in $sizes; do
  png=$usr/share/icons/hicolor/${s}x${s}/apps/$id.png
  [[ -f $png ]] || fail "icon $png missing"
  # PNG signature, then the IHDR width and height.
  [[ $(od -An -tx1 -N8 "$png" | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$png is no PNG"
  [[ $(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //') == "$s $s" ]] || fail "$png is not ${s}x${s}"
done
# Nothing outside the prefix.
[[ $(ls "$work/root") == usr ]] || fail "files outside /usr: $(ls "$work/root")"

# The desktop's validators.
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
if command -v update-mime-database > /dev/null; then
  cp -r "$usr/share/mime" "$work/mime"
  update-mime-database "$work/mime" || fail "update-mime-database"
  grep -q 'application/x-quavrel-catalog:\*\.qv' "$work/mime/globs" || fail "catalog type not in the MIME database"
fi

# The installed program started from there, with a home of its own. The desktop's data folders do
# not hold the tree, so the help page and the languages can only be found through ../share/quavrel.
run() {
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen QUAVREL_REPORT_DATA_FOLDERS=1 "$@" \
    timeout 120 "$usr/bin/quavrel" 2>> "$work/program.log" || { cat "$work/program.log" >&2; return 1; }
}
mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
report=$(run XDG_DATA_DIRS="$work/none") || fail "the installed program did not start and end"
echo "$report"
grep -qxF "help page: $usr/share/quavrel/Quavrel.html" <<< "$report" || fail "help page not found through ../share/quavrel"
grep -qxF "languages folder: $usr/share/quavrel/Languages" <<< "$report" || fail "languages not found through ../share/quavrel"
for lng in "$usr"/share/quavrel/Languages/*.lng; do
  grep -q "^language files:.*$(basename "$lng" .lng)" <<< "$report" || fail "$(basename "$lng") not listed"
  grep -qxF "language $(basename "$lng" .lng): $lng" <<< "$report" || fail "$(basename "$lng") not read from the tree"
done

# Languages of the user's own, in the user's data folder: offered in one list with the installed
# ones, and the user's file wins over an installed one of the same name.
mine=$work/home/.local/share/Quavrel/Languages
grep -qxF "user languages folder: $mine" <<< "$report" || fail "user languages folder"
mkdir -p "$mine"
printf '[Catalog]\n1=Dosiero\n' > "$mine/Esperanto.lng"
printf '[Catalog]\n1=My File\n' > "$mine/English.lng"
report=$(run XDG_DATA_DIRS="$work/none") || fail "the installed program did not start with a user's language"
echo "$report"
grep -q '^language files:.* Esperanto\( \|$\)' <<< "$report" || fail "the user's language is not offered"
grep -qxF "language Esperanto: $mine/Esperanto.lng" <<< "$report" || fail "the user's language file"
grep -qxF "language English: $mine/English.lng" <<< "$report" || fail "the user's English does not win"
for lng in "$usr"/share/quavrel/Languages/*.lng; do
  name=$(basename "$lng" .lng)
  grep -q "^language files:.*$name" <<< "$report" || fail "$name no longer listed beside the user's languages"
  [[ -f $mine/$name.lng ]] || grep -qxF "language $name: $lng" <<< "$report" || fail "$name not read from the tree"
done
rm "$mine/English.lng"
report=$(run XDG_DATA_DIRS="$work/none") || fail "third start"
grep -qxF "language English: $usr/share/quavrel/Languages/English.lng" <<< "$report" || fail "the installed English is back"

# Installed where the desktop looks, with the program on PATH: its first start registers the
# catalog type's default application only, and writes no entry or type of its own.
rm -rf "$work/home" && mkdir -p "$work/home"
run XDG_DATA_DIRS="$usr/share" PATH="$usr/bin:$PATH" > /dev/null || fail "second start"
grep -qx "application/x-quavrel-catalog=$id.desktop;" "$work/home/.config/mimeapps.list" || fail "default application not set"
leftovers=$(find "$work/home/.local/share" \( -name '*.desktop' -o -path '*/mime/packages/*' \) -print)
[[ -z $leftovers ]] || fail "duplicated in the user's folders: $leftovers"

# Installed straight into a prefix of its own, which renews the desktop's caches there, then removed
# as the README says: the list of installed files, then the same caches renewed again, which forget
# the program. (An icon cache is renewed by the install only where one exists: the test makes one.)
prefix=$work/prefix
have() { command -v "$1" > /dev/null; }
cmake --install "$build" --prefix "$prefix" > "$work/install-prefix.log" || { cat "$work/install-prefix.log"; fail "cmake --install --prefix"; }
mime() { grep -s 'application/x-quavrel-catalog' "$prefix/share/mime/globs"; }
menu() { grep -s "$id.desktop" "$prefix/share/applications/mimeinfo.cache"; }
icon() { grep -s -a -c "$id" "$prefix/share/icons/hicolor/icon-theme.cache"; }
if have update-mime-database; then mime > /dev/null || fail "the install did not renew the MIME database"; fi
if have update-desktop-database; then menu > /dev/null || fail "the install did not renew the desktop database"; fi
if have gtk-update-icon-cache; then
  gtk-update-icon-cache -q -f -t "$prefix/share/icons/hicolor" || fail "gtk-update-icon-cache"
  icon > /dev/null || fail "the icon is not in the icon cache"
fi
xargs rm -f < "$build/install_manifest.txt"
[[ ! -e $prefix/bin/quavrel && ! -e $prefix/share/applications/$id.desktop ]] || fail "files left after the removal"
if have update-mime-database; then
  update-mime-database "$prefix/share/mime" || fail "update-mime-database after the removal"
  ! mime > /dev/null || fail "the catalog type is still in the MIME database"
fi
if have update-desktop-database; then
  update-desktop-database "$prefix/share/applications" || fail "update-desktop-database after the removal"
  ! menu > /dev/null || fail "the desktop entry is still in the desktop database"
fi
if have gtk-update-icon-cache; then
  gtk-update-icon-cache -q -f -t "$prefix/share/icons/hicolor" || fail "gtk-update-icon-cache after the removal"
  ! icon > /dev/null || fail "the icon is still in the icon cache"
fi
echo "install tree OK"
