#!/usr/bin/env bash
# Views talk to models only: fails listing every file under Views/ that includes an engine
# header directly. Engine types a view shows reach it through the model header that hands
# them out. Usage: views-include-no-engine.sh <Sources/VellumboxApp/Views>
set -euo pipefail
views=${1:?the Views folder}

engine='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(ArchiveStore|MailFormats|MailCore|IMAPKit|SyncEngine|Compliance|Foundation)/'
if offenders=$(grep -rnE --include='*.h' --include='*.cpp' "$engine" "$views"); then
  echo "Views that include engine headers (include the model header instead):"
  echo "$offenders"
  exit 1
fi
echo "No view includes an engine header."
