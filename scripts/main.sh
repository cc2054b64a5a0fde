#!/usr/bin/env bash
# Installs what is missing, builds everything, shows what a VST3 host sees when
# it loads the module, then renders demo material through the plug-in the way a
# host does and prints the readouts.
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

demo_out="$build_dir/demo-render.wav"
echo
echo "Rendering demo material through the plug-in (drive 6 dB, MODERN) to $demo_out"
"$build_dir/tools/render/k48vorl-render" --demo --drive 6 --flavor modern "$demo_out"
