#!/usr/bin/env bash
# Times our encode and decode of the progress record (bench/progress, optimised build) and Mono's
# BinaryFormatter on the same record in the same run, and prints both figures and their ratio.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cd "$root"
cmake --preset relwithtests >/dev/null
cmake --build --preset relwithtests -j 8 --target progress_bench >/dev/null
peer="$root/build/relwithtests/mono-progress"
"$here/build-mono.sh" "$peer"

ours="$(mktemp)"
trap 'rm -f "$ours"' EXIT
build/relwithtests/bench/progress/progress_bench --benchmark_format=json \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true >"$ours"
mono_out="$(mono "$peer/Vornhallow.exe" bench 200000)"

python3 - "$ours" "$mono_out" <<'PY'
import json, sys
ours = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
mono = dict(line.split() for line in sys.argv[2].splitlines())
def ns(name):
    b = ours[name]
    scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
    return b["real_time"] * scale
enc, dec, save = ns("BM_Encode"), ns("BM_Decode"), ns("BM_AtomicSave")
menc, mdec = float(mono["mono_encode_ns"]), float(mono["mono_decode_ns"])
print(f"record: 2 modes x 40 levels, 10 vehicles ({mono['mono_bytes']} bytes)")
print(f"encode   ours {enc/1000:8.2f} us   mono {menc/1000:8.2f} us   mono/ours {menc/enc:6.1f}x")
print(f"decode   ours {dec/1000:8.2f} us   mono {mdec/1000:8.2f} us   mono/ours {mdec/dec:6.1f}x")
print(f"atomic save with fsync (ours): {save/1000:.1f} us")
PY
