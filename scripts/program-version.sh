#!/usr/bin/env bash
# Prints the program's version as src/base/version.h gives it (PROGRAM_VERSION), for the names
# of the release; fails when the header holds no usable version.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^inline constexpr char PROGRAM_VERSION\[\] = "\([^"]*\)";$/\1/p' "$root/src/base/version.h")
if [[ ! $version =~ ^[0-9A-Za-z][0-9A-Za-z.-]*$ ]]; then
  echo "no version found in src/base/version.h (PROGRAM_VERSION)" >&2
  exit 1
fi
echo "$version"
