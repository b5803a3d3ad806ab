#!/usr/bin/env bash
# Formats every C++ source and header of the project with its .clang-format, in place.
#   --check  changes nothing: lists the files whose formatting differs and fails when there are any
# The build folders (build/, build-*/) and the repository's own folders are left out: what a build
# generates is not ours to format. CLANG_FORMAT names another clang-format than the one on PATH;
# the formatting is that of Debian's clang-format (scripts/install-deps.sh installs it), and
# another version may format some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
--check) check=true ;;
"") ;;
*)
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
  ;;
esac

clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null; then
  echo "format: $clang_format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

sources() {
  find . -mindepth 1 \( -path ./.git -o -path ./.cache -o -path ./build -o -path './build-*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.inl' \) -print0
}

jobs="$(nproc)"
if ! $check; then
  sources | xargs -0 -r -n 50 -P "$jobs" "$clang_format" -i --style=file
  exit 0
fi

# clang-format names each file it would change in a warning; a batch passes on one name a line
# (a batch's few names are written at once, so the parallel batches do not mix their lines).
names='messages="$("$0" --dry-run --style=file "$@" 2>&1)" || { printf "%s\n" "$messages" >&2; exit 255; }
printf "%s\n" "$messages" | sed -n "s|^\./||; s|^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*|\1|p" | sort -u'
status=0
differing="$(sources | xargs -0 -r -n 25 -P "$jobs" sh -c "$names" "$clang_format" | sort -u)" || status=$?
if [ "$status" -ne 0 ]; then
  echo "format: $clang_format failed" >&2
  exit 2
fi
if [ -n "$differing" ]; then
  printf '%s\n' "$differing"
  echo "format: $(printf '%s\n' "$differing" | wc -l) files differ from .clang-format;" \
    "bash scripts/format.sh formats them" >&2
  exit 1
fi
