#!/usr/bin/env bash
# Checks that the project's own C++ files follow .clang-format (the house
# style); prints the places that differ and fails when any do. Fix them with
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! command -v clang-format > /dev/null 2>&1; then
    bash "$root/scripts/deps.sh"
fi

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "Formatting: every C++ file follows .clang-format."
