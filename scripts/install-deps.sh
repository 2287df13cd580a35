#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing, fuzzing and
# benchmarking the engine needs. Idempotent: when everything is present it
# only checks and returns; `apt-get update` runs only when something is missing.
set -euo pipefail

PACKAGES=(
	# Toolchain and build.
	build-essential g++ cmake ninja-build ccache pkg-config git python3
	# Libraries of the core.
	libmbedtls-dev libpolyclipping-dev zlib1g-dev libzstd-dev libbrotli-dev libpng-dev libminizip-dev
	# The engine allocator's fast path (optional: without it the C allocator serves).
	libmimalloc-dev
	# Tests, benchmarks and fuzzing.
	libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
	# Test oracles (header-only).
	libpcg-cpp-dev libglm-dev libqhull-dev libboost-graph-dev
	# Benchmark peers.
	libswscale-dev libtbb-dev nlohmann-json3-dev rapidjson-dev libmsgpack-cxx-dev libglib2.0-dev libboost-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
	if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
		missing+=("$package")
	fi
done

if [ ${#missing[@]} -eq 0 ]; then
	exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
	SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
