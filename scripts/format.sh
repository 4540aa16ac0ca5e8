#!/usr/bin/env bash
# Formats the repository's C++ with clang-format 14 (.clang-format) and its JavaScript with the
# Prettier that web/package-lock.json pins (.prettierrc.json); .editorconfig tells editors the same.
#   scripts/format.sh                   rewrites every tracked file that is not formatted
#   scripts/format.sh --check           changes nothing: lists the files that are not, exits 1
#   scripts/format.sh [--check] FILE…   only these files
# scripts/setup.sh installs both tools.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi

# Another clang-format version lays some lines out otherwise, so only 14 is taken.
clang_format=""
for c in clang-format-14 clang-format; do
  if command -v "$c" > /dev/null && "$c" --version | grep -q 'version 14\.'; then clang_format="$c"; break; fi
done
prettier="web/node_modules/.bin/prettier"
if [ -z "$clang_format" ] || [ ! -x "$prettier" ]; then
  echo "format: clang-format 14 or web/'s Prettier is missing: run scripts/setup.sh" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  # The layering check's fixture is data whose line numbers its test names: left as it stands.
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.js' '*.mjs' | grep -v '^tests/fixtures/')
fi
cpp=() js=()
for f in "${files[@]}"; do
  case "$f" in
    *.cpp | *.hpp | *.h) cpp+=("$f") ;;
    *.js | *.mjs) js+=("$f") ;;
  esac
done

if [ "$check" = 1 ]; then
  unformatted=()
  for f in "${cpp[@]}"; do
    "$clang_format" --style=file "$f" | cmp -s "$f" - || unformatted+=("$f")
  done
  if [ ${#js[@]} -gt 0 ]; then
    # --list-different names the files it would change (exit 1); 2 is a file it cannot read.
    listed="$("$prettier" --list-different "${js[@]}")" && status=0 || status=$?
    [ "$status" -le 1 ] || { echo "format: prettier failed ($status)" >&2; exit 2; }
    [ -z "$listed" ] || mapfile -t -O "${#unformatted[@]}" unformatted <<< "$listed"
  fi
  if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'format: not formatted: %s\n' "${unformatted[@]}" >&2
    echo "format: ${#unformatted[@]} files not formatted; scripts/format.sh formats them" >&2
    exit 1
  fi
  echo "format: ${#cpp[@]} C++ and ${#js[@]} JavaScript files formatted"
  exit 0
fi

[ ${#cpp[@]} -eq 0 ] || "$clang_format" --style=file -i "${cpp[@]}"
[ ${#js[@]} -eq 0 ] || "$prettier" --write --log-level warn "${js[@]}"
echo "format: ${#cpp[@]} C++ and ${#js[@]} JavaScript files formatted"
