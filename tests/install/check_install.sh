#!/usr/bin/env bash
# cmake --install into a scratch prefix and the Debian package made by cpack both hold the two
# programs and their manual pages. Usage: check_install.sh BUILD_DIR
set -euo pipefail
build="$1"
scratch=$(mktemp -d /tmp/terva-install-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
status=0
expect() {  # list-of-paths-file path...
  local list=$1; shift
  for want in "$@"; do
    if ! grep -qx "$want" "$list"; then echo "missing: $want" >&2; status=1; fi
  done
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
(cd "$scratch/prefix" && find . -type f | sed 's|^\./||' | sort) > "$scratch/installed"
expect "$scratch/installed" bin/tervalonplan bin/festlist share/man/man1/tervalonplan.1 share/man/man1/festlist.1
for program in tervalonplan festlist; do
  [ -x "$scratch/prefix/bin/$program" ] || { echo "not executable: bin/$program" >&2; status=1; }
  "$scratch/prefix/bin/$program" --version >/dev/null || { echo "bin/$program --version failed" >&2; status=1; }
done

if ! command -v dpkg-deb >/dev/null; then
  echo "SKIP: dpkg-deb is missing, the Debian package is not checked (cmake --install was: $([ $status = 0 ] && echo fine || echo wrong))"
  [ $status = 0 ] && exit 77 || exit $status
fi
# The package is made from the tree cmake --install wrote, under /usr: cpack's own install step
# would first bring the build up to date, relinking programs that other tests may be running.
(cd "$scratch" && cmake --install "$build" --prefix "$scratch/usr-tree" >/dev/null &&
  cpack -G DEB -B "$scratch/package" --config "$build/CPackConfig.cmake" -D CPACK_INSTALL_CMAKE_PROJECTS= \
    -D "CPACK_INSTALLED_DIRECTORIES=$scratch/usr-tree;/usr" >/dev/null)
deb=$(ls "$scratch"/package/*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' | sort > "$scratch/packaged"
expect "$scratch/packaged" usr/bin/tervalonplan usr/bin/festlist usr/share/man/man1/tervalonplan.1 usr/share/man/man1/festlist.1
[ "$(dpkg-deb -f "$deb" Package)" = tervalonplan ] || { echo "package name is not tervalonplan" >&2; status=1; }
[ $status = 0 ] && echo "install and package: both programs and both manual pages are there"
exit $status
