#!/usr/bin/env bash
# Installs what is missing, builds the plug-in and shows what a VST3 host
# sees when it loads the module.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"

bash "$root/scripts/build.sh"

artefacts="$build_dir/K48Vorl_artefacts/Release"
module="$artefacts/VST3/K48 Vorl.vst3"
echo
echo "VST3 module: $module"
echo "Standalone:  $artefacts/Standalone/K48 Vorl"
echo
"$build_dir/tools/k48vorl_hostcheck_artefacts/Release/k48vorl-hostcheck" "$module"
