#!/usr/bin/env bash
# The source checks CI runs before it builds: every C++ file formatted as .clang-format says, and the
# layer rule over every folder of src/ (scripts/check.sh says what each may include).
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# The layers: what each folder of src/ may include. The build gives each library only the include roots of
# its own layer and those below, so most crossings do not compile; this check also sees headers no build
# compiles and paths that climb out with "../".
declare -A may=(
  [host]="host"
  [game]="host game"
  [engine]="host engine"
  [platform/standin]="host engine platform/standin"
  [platform/common]="host engine platform/standin platform/online platform/common"
  [platform/headless]="host engine platform/standin platform/online platform/common platform/headless"
  [platform/font]="host engine platform/font"
  [platform/online]="host engine platform/standin platform/online"
  [platform/view]="host engine platform/standin platform/online platform/common platform/font platform/view"
  [platform/desktop]="host engine platform/standin platform/online platform/common platform/font platform/view platform/desktop"
  [platform/web]="host engine platform/standin platform/online platform/common platform/font platform/view platform/web"
  [app]="host engine game platform/standin platform/online platform/common platform/headless app"
  [server]="host engine game platform/standin platform/online platform/common platform/headless server"
)
layer_of() {  # the layer of a path under src/, or of an include's target
  local p=$1
  case $p in platform/*) p=${p#platform/}; echo "platform/${p%%/*}" ;; *) echo "${p%%/*}" ;; esac
}
crossings=""
while IFS=: read -r file line text; do
  target=$(sed -E 's/^\s*#\s*include\s*"([^"]*)".*/\1/' <<<"$text")
  from=$(layer_of "${file#src/}")
  allowed=${may[$from]-}
  [ -n "$allowed" ] || continue  # src/main: the entry points link everything
  if [[ $target == ../* || $target == */../* ]]; then
    crossings+="$file:$line: $target (a path that climbs out of its folder)"$'\n'
    continue
  fi
  [[ $target == */* ]] || continue  # a header beside the file, or the build's generated one
  to=$(layer_of "$target")
  [[ " $allowed " == *" $to "* ]] || crossings+="$file:$line: $target ($from may include only: $allowed)"$'\n'
done < <(git grep -nE '^\s*#\s*include\s*"' -- 'src/*.cpp' 'src/*.h')
if [ -n "$crossings" ]; then
  echo "These includes reach up or across a layer:" >&2
  printf '%s' "$crossings" >&2
  exit 1
fi
