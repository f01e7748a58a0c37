#!/usr/bin/env bash
# Builds the browser page into build/web/ (a static folder any web host can serve) and, with --serve,
# serves it on localhost. --probe builds the end-to-end test's page, with its read-only probe, into
# build/web-probe/ instead.
# Usage: scripts/web.sh [--serve [PORT] | --probe]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web
export NODE_PATH=/usr/share/nodejs  # where Debian keeps acorn for Emscripten's optimiser

target=lumberlanes
out=build/web
if [ "${1:-}" = --probe ]; then
  target=lumberlanes_probe
  out=build/web-probe
fi
# The font atlas is baked by the host's own build of the baking tool.
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target ll_font_baker
cmake --preset web -DLL_FONT_BAKER="$PWD/build/release/tools/ll_font_baker" >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}" --target "$target"

built=build/web-build/src/platform/web
rm -rf "$out"
mkdir -p "$out"
# The code, the glue and the loader carry their content's fingerprint in their names: a host may keep
# them for good, and the offline copy takes them from the browser's cache instead of downloading again.
fingerprint() { echo "$1.$(sha256sum "$2" | cut -c1-12).$3"; }
wasm=$(fingerprint lumberlanes "$built/$target.wasm" wasm)
glue=$(fingerprint lumberlanes "$built/$target.js" js)
cp "$built/$target.wasm" "$out/$wasm"
cp "$built/$target.js" "$out/$glue"
# The loading bar compares the bytes it reads (decoded) with the file's own size, not with a
# compressed Content-Length.
sed "s/@WASM@/$wasm/; s/@GLUE@/$glue/; s/@WASM_BYTES@/$(stat -c %s "$out/$wasm")/" web/page/loader.js >"$out/loader.js"
loader=$(fingerprint loader "$out/loader.js" js)
mv "$out/loader.js" "$out/$loader"
sed "s/@WASM@/$wasm/; s/@GLUE@/$glue/; s/@LOADER@/$loader/" web/page/index.html >"$out/index.html"
cp web/page/manifest.webmanifest "$out/"
# The icons are flat colours: a 32-colour palette draws them the same at a tenth of the bytes.
for size in 192 512; do
  convert -background none -density 300 web/page/icon.svg -resize "${size}x${size}" -dither None -colors 32 \
    "PNG8:$out/icon-$size.png"
done
convert "$out/icon-192.png" -resize 32x32 "$out/favicon.ico"
# A new build is a new cache: the service worker's name carries the build's fingerprint.
build=$(cat "$out/$wasm" "$out/$glue" web/page/* | sha256sum | cut -c1-12)
sed "s/@BUILD@/$build/; s/@WASM@/$wasm/; s/@GLUE@/$glue/; s/@LOADER@/$loader/" web/page/sw.js >"$out/sw.js"
for f in "$out"/*.html "$out"/*.js "$out"/*.wasm "$out"/*.webmanifest; do
  gzip -9 -k -n "$f"
  brotli -q 11 -k "$f"
done
echo "The page is in $out/ (build $build)."

if [ "${1:-}" = --serve ]; then
  exec python3 scripts/serve_web.py "$out" "${2:-8080}"
fi
