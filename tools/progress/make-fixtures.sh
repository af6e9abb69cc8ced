#!/usr/bin/env bash
# Rewrites the Mono-made progress fixtures in tests/fixtures/progress/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
"$here/build-mono.sh" "$out"
mkdir -p "$root/tests/fixtures/progress"
mono "$out/Vornhallow.exe" fixtures "$root/tests/fixtures/progress"
mono "$out/earlier/Vornhallow.exe" fixtures "$root/tests/fixtures/progress"
ls -l "$root/tests/fixtures/progress"
