#!/usr/bin/env bash
# Builds the Mono peer of the progress file into OUT (default build/mono-progress): OUT/Vornhallow.exe
# is this game's record, OUT/earlier/Vornhallow.exe the record of an earlier version. Both are the
# assembly "Vornhallow, Version=1.0.0.0", the library name our writer puts in the file.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../build/mono-progress}"
mkdir -p "$out/earlier"
mcs -nologo -warnaserror -r:System.Runtime.Serialization.dll -out:"$out/Vornhallow.exe" \
  "$here/Records.cs" "$here/Program.cs"
mcs -nologo -warnaserror -define:EARLIER -r:System.Runtime.Serialization.dll \
  -out:"$out/earlier/Vornhallow.exe" "$here/Records.cs" "$here/Program.cs"
