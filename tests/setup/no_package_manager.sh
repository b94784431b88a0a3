#!/usr/bin/env bash
# Where no package manager is usable (no apt-get; or not root and no sudo), scripts/setup names
# the packages to install and stops before anything else runs; a missing optional package only
# is named. The step runs on a PATH of every program of this machine but apt-get and sudo.
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
status=0

mkdir "$work/bin"
for dir in /usr/local/bin /usr/bin /bin /usr/sbin /sbin; do
  for program in "$dir"/*; do
    name=${program##*/}
    case "$name" in apt-get|sudo) continue ;; esac
    [ -e "$work/bin/$name" ] || ln -s "$program" "$work/bin/$name"
  done
done
# A copy of the step with a dependency this machine cannot have, and one that is optional.
sed -e '/^probe demo     program   cmake/a probe demo     program   terva-absent-tool      terva-absent-package' \
    -e '/^probe optional program   cupsd/a probe optional program   terva-absent-spooler   terva-absent-spooler-package' \
    "$source_dir/scripts/setup" >"$work/setup"
chmod 755 "$work/setup"

run_as() {  # USER PROFILE: the step's status, its output in $work/out
  local user=$1 profile=$2
  if [ "$user" = root ]; then
    env PATH="$work/bin" "$work/setup" "$profile" >"$work/out" 2>&1
  else
    env PATH="$work/bin" setpriv --reuid=65534 --regid=65534 --clear-groups "$work/setup" "$profile" >"$work/out" 2>&1
  fi
}
expect() {  # CASE STATUS WANTED-TEXT...
  local case=$1 want=$2 got=$3; shift 3
  [ "$got" = "$want" ] || { echo "$case: status $got, expected $want: $(cat "$work/out")"; status=1; }
  for text in "$@"; do
    grep -qF -- "$text" "$work/out" || { echo "$case: expected '$text' in: $(cat "$work/out")"; status=1; }
  done
}

if [ "$(id -u)" -eq 0 ]; then
  got=0; run_as root --demo || got=$?
  expect "no apt-get" 1 $got "missing: program terva-absent-tool" \
    "install these Debian packages (or your system's equivalents): terva-absent-package" \
    "nothing installed (apt-get is not here)"
  got=0; run_as root --tests || got=$?
  expect "no apt-get, tests" 1 $got "terva-absent-package" "optional, a test skips without them: terva-absent-spooler-package"
  # Not root and no sudo: apt-get is there but cannot be used.
  ln -s "$(command -v apt-get)" "$work/bin/apt-get"
  got=0; run_as nobody --demo || got=$?
  expect "not root, no sudo" 1 $got "terva-absent-package" "this user is not root and sudo is not here"
  rm "$work/bin/apt-get"
else
  got=0; run_as "$(id -un)" --demo || got=$?
  expect "no apt-get" 1 $got "terva-absent-package" "nothing installed"
fi
# Only an optional dependency missing: named, and the step goes on.
sed -i '/terva-absent-tool/d' "$work/setup"
got=0; run_as "$(id -un)" --tests || got=$?
expect "only optional missing" 0 $got "optional, a test skips without them: terva-absent-spooler-package"
grep -q "install these" "$work/out" && { echo "only optional missing: asked to install: $(cat "$work/out")"; status=1; }
[ $status = 0 ] && echo "without a package manager the step names the packages and stops"
exit $status
