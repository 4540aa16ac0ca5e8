#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12; does nothing that is already done.
#   scripts/setup.sh
# Run as root or as a user with sudo.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo > /dev/null; then sudo="sudo"; else echo "setup: not root and no sudo" >&2; exit 1; fi
fi

# Debian packages: toolchains, test libraries, the wasm toolchain, the browser for the tests and
# the C++ formatter (scripts/format.sh).
packages=(cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev emscripten chromium clang-format-14)
# Node.js may come from another packaging than Debian's (with npm bundled): take any node and
# npm that are on PATH, and Debian's only where none is.
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" 2> /dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# The page's tools need Node.js 20.19 or later.
node_version="$(node -p 'process.versions.node')"
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number); process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)'; then
  echo "setup: Node.js $node_version is too old for the web build; 20.19 or later is needed" >&2
  exit 1
fi

# The page's JavaScript packages, at the versions package-lock.json pins.
web="$repo/web"
stamp="$web/node_modules/.package-lock.json"
# A copy whose packages went missing since (a partial install, a removed folder) is installed again.
incomplete() {
  node -e '
    const fs = require("fs"), path = require("path");
    const lock = JSON.parse(fs.readFileSync(path.join(process.argv[1], "package-lock.json"), "utf8"));
    const missing = Object.entries(lock.packages ?? {}).some(([at, p]) => at && !p.optional && !fs.existsSync(path.join(process.argv[1], at, "package.json")));
    process.exit(missing ? 0 : 1);
  ' "$web"
}
if [ ! -f "$stamp" ] || [ "$web/package-lock.json" -nt "$stamp" ] || incomplete; then
  echo "setup: npm ci in web/"
  # The tests drive Debian's Chromium: no package may fetch a browser of its own.
  (cd "$web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
