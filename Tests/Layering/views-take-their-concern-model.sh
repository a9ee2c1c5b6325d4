#!/usr/bin/env bash
# A view of one concern is given that concern's model, not the window's: fails listing every
# file under Views/ outside the window's own views (Views/Window) that includes the window
# model's header. Usage: views-take-their-concern-model.sh <Sources/VellumboxApp/Views>
set -euo pipefail
views=${1:?the Views folder}

window_model='^[[:space:]]*#[[:space:]]*include[[:space:]]*"VellumboxApp/Model/AppModel\.h"'
if offenders=$(grep -rnE --include='*.h' --include='*.cpp' --exclude-dir=Window "$window_model" "$views"); then
  echo "Views that include the window model (take the model of their concern instead):"
  echo "$offenders"
  exit 1
fi
echo "Only the window's own views include the window model."
