#!/usr/bin/env bash
# Runs every fuzz target in <bin-dir> for <seconds>, several at a time, each
# starting from its committed seed corpus. Fails when any target finds a
# crash, a sanitizer report or an allocation over the limit.
set -uo pipefail

bin_dir=${1:?usage: fuzz-smoke.sh <bin-dir> <seconds>}
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t targets < <(find "$bin_dir" -maxdepth 1 -type f -name '*_fuzzer' -perm -u+x | sort)
if [ ${#targets[@]} -eq 0 ]; then
	echo "fuzz-smoke: no fuzz targets built"
	exit 1
fi

run_one() {
	local target=$1 seconds=$2 root=$3 work=$4
	local name
	name=$(basename "$target" _fuzzer)
	local corpus="$work/$name"
	mkdir -p "$corpus" "$root/fuzz/artifacts"
	if [ -d "$root/fuzz/corpus/$name" ]; then
		cp -r "$root/fuzz/corpus/$name/." "$corpus/"
	fi
	local dict=()
	if [ -f "$root/fuzz/dict/$name.dict" ]; then
		dict=(-dict="$root/fuzz/dict/$name.dict")
	fi
	if "$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -malloc_limit_mb=512 -rss_limit_mb=2048 \
		-timeout=10 -artifact_prefix="$root/fuzz/artifacts/$name-" >"$work/$name.log" 2>&1; then
		echo "fuzz-smoke: $name ok"
	else
		echo "fuzz-smoke: $name FAILED"
		tail -n 60 "$work/$name.log"
		return 1
	fi
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P 8 -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" "$work"
status=$?
echo "fuzz-smoke: ${#targets[@]} targets, $seconds s each"
exit $status
