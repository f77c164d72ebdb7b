#!/usr/bin/env bash
# Builds the Debian package, installs it, uses the installed programs as a
# user would (the item tool from another folder, the editor through its
# desktop entry's Exec line under a virtual display, and a vandrel: link
# through xdg-open), checks the desktop and MIME files, then removes the
# package and checks nothing is left behind.
#   scripts/check-package.sh
source "$(dirname "$0")/setup.sh"
vandrel_install_packages "${VANDREL_PACKAGES[@]}" dpkg-dev desktop-file-utils libxml2-utils x11-utils shared-mime-info xdg-utils
vandrel_build

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

pkgdir="$VANDREL_BUILD/package"
rm -rf "$pkgdir"
(cd "$VANDREL_BUILD" && cpack -G DEB -B "$pkgdir" >&2)
deb=$(ls "$pkgdir"/vandrel_*.deb)
echo "== package $(basename "$deb")"
dpkg-deb --field "$deb" Depends

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >&2
installed=$(dpkg -L vandrel)
trap '"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge vandrel >/dev/null 2>&1 || true' EXIT

echo "== desktop entry and MIME types"
desktop-file-validate /usr/share/applications/vandrel.desktop
xmllint --noout /usr/share/mime/packages/vandrel.xml
grep -q "application/x-hellfire-item:\*.hif" /usr/share/mime/globs2
grep -q "application/x-diablo-item:\*.itm" /usr/share/mime/globs2
grep -q "application/x-hellfire-item=vandrel.desktop" /usr/share/applications/mimeinfo.cache
grep -q "x-scheme-handler/vandrel=vandrel.desktop" /usr/share/applications/mimeinfo.cache
handler=$(xdg-mime query default x-scheme-handler/vandrel)
[ "$handler" = vandrel.desktop ] || { echo "vandrel: links go to '$handler', not vandrel.desktop" >&2; exit 1; }

echo "== vandrel-item from another folder"
example="$VANDREL_ROOT/examples/King's Long Sword of the Fox.hif"
(cd / && vandrel-item show --json "$example" | grep -q '"IDName":{"colour":5,"locked":false,"text":"King'"'"'s Long Sword of the Fox"}')

echo "== the desktop entry's Exec line opens the example, as a path and as a file: URL"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/vandrel.desktop)
# Runs the command given in \$1 with \$2 for the item until a window whose
# title matches \$3 appears, then ends what it started.
probe=$(mktemp)
cat > "$probe" <<'PROBE'
cd /tmp
$1 "$2" & pid=$!
for i in $(seq 1 50); do
  if xwininfo -root -tree | grep -q "$3"; then found=1; break; fi
  sleep 0.2
done
pkill -P $pid 2>/dev/null || true
kill $pid 2>/dev/null || true
[ -n "${found:-}" ]
PROBE
program=${exec_line%% *}
xvfb-run -a bash "$probe" "$program" "$example" 'Vandrel - \[' || { echo "the editor window did not appear" >&2; exit 1; }
plain=$(mktemp -d)
cp "$example" "$plain/sword.hif"
xvfb-run -a bash "$probe" "$program" "file://$plain/sword.hif" 'Vandrel - \[' || { echo "the editor did not open a file: URL" >&2; exit 1; }
rm -rf "$plain"

echo "== a vandrel: link opens its item through xdg-open"
code=$(cd / && vandrel-item code "$example")
xvfb-run -a bash "$probe" xdg-open "$code" '"Vandrel \*"' || { echo "xdg-open did not open $code in the editor" >&2; exit 1; }
rm -f "$probe"

echo "== removing the package"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge vandrel >&2
trap - EXIT
left=0
while IFS= read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then
    echo "left behind: $path" >&2
    left=1
  fi
done <<< "$installed"
[ -d /usr/lib/vandrel ] && { echo "left behind: /usr/lib/vandrel" >&2; left=1; }
[ "$left" -eq 0 ]
echo "package check passed"
