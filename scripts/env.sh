# Sourced by ./play and ./test: the environment the builds need.
# Debian's em++ runs node tools (acorn, terser) at -O1 and above; they live in Debian's node path.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="$(nproc 2> /dev/null || echo 2)"

# Builds the wasm game into web/public/wasm and the page into web/dist, with a brotli and a
# gzip copy beside every file for the server to send as they are.
build_web() {
  cmake --preset wasm > /dev/null &&
    cmake --build --preset wasm -j"$jobs" &&
    (cd web && node_modules/.bin/vite build --logLevel warn) &&
    node scripts/compress.mjs web/dist
}
