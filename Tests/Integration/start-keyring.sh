#!/usr/bin/env bash
# Starts two throw-away Secret Service instances for the secret-store tests, each a
# private D-Bus session bus with gnome-keyring on it, keyrings under
# <services-dir>/keyring/<name>/:
#   open    the login keyring unlocked with a test password given on stdin;
#   locked  the same, holding one item (server "locked.example", account "alice"),
#           then locked, so that a read can only succeed by unlocking.
# Writes "<name>=<bus address>" lines to <services-dir>/keyring/buses.
# Prints the PIDs of the buses and the keyring daemons and nothing else on stdout.
set -euo pipefail
services=${1:?usage: start-keyring.sh <services-dir>}
root="$services/keyring"
rm -rf "$root"
mkdir -p "$root"
root=$(cd "$root" && pwd)
password="vellumbox-test-keyring"

start_instance() {
  local name=$1 dir="$root/$1"
  mkdir -p "$dir/run" "$dir/data" "$dir/home"
  chmod 700 "$dir/run"
  dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1 >"$dir/bus" 2>"$dir/bus.log"
  local address pid
  address=$(sed -n 1p "$dir/bus")
  pid=$(sed -n 2p "$dir/bus")
  echo "$pid"
  (
    export DBUS_SESSION_BUS_ADDRESS="$address" XDG_RUNTIME_DIR="$dir/run" XDG_DATA_HOME="$dir/data" HOME="$dir/home"
    printf '%s' "$password" | gnome-keyring-daemon --foreground --unlock --components=secrets \
      >"$dir/keyring.log" 2>&1 &
    echo $!
  )
  for _ in $(seq 1 100); do
    [[ -s "$dir/data/keyrings/login.keyring" ]] && break
    sleep 0.1
  done
  if [[ ! -s "$dir/data/keyrings/login.keyring" ]]; then
    echo "start-keyring.sh: gnome-keyring did not start; see $dir/keyring.log" >&2
    return 1
  fi
  echo "$name=$address" >>"$root/buses"
}

start_instance open
start_instance locked
(
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p "$root/locked/bus")
  printf '%s' "locked-secret" | secret-tool store --label="Vellumbox test item" \
    server locked.example account alice protocol imaps
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login
) >"$root/locked/setup.log" 2>&1
