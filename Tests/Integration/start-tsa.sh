#!/usr/bin/env bash
# Starts a throw-away RFC 3161 time-stamp authority for the tests: a test CA and a TSA
# certificate made with openssl under <services-dir>/tsa/, and a small HTTP server on
# 127.0.0.1 that answers POSTed "application/timestamp-query" requests with
# `openssl ts -reply`. The server's port is written to <services-dir>/tsa/port.
# Paths: /tsr (a good reply), /refuse (status 2 with a status text), /garbage (bytes
# that are not DER), /slow (a good reply after 8 seconds), /created (a good reply with
# HTTP 201), /redirect (302 to /tsr), /redirect-https (307 to https:// on this same plain
# port), /huge (2 MiB of zero bytes), /auth (as /tsr for the
# basic-auth user "stamper" with password "s3cret pw" or "Se,C/r@t:%zz", else 401).
# Prints the server's PID and nothing else on stdout.
set -euo pipefail
services=${1:?usage: start-tsa.sh <services-dir>}
dir="$services/tsa"
rm -rf "$dir"
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

{
  openssl ecparam -name prime256v1 -genkey -noout -out "$dir/ca.key"
  openssl req -x509 -new -key "$dir/ca.key" -out "$dir/ca.crt" -days 3 -subj "/CN=Vellumbox Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
  openssl ecparam -name prime256v1 -genkey -noout -out "$dir/tsa.key"
  openssl req -new -key "$dir/tsa.key" -out "$dir/tsa.csr" -subj "/CN=Vellumbox Test TSA"
  printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=critical,timeStamping" > "$dir/tsa-ext.cnf"
  openssl x509 -req -in "$dir/tsa.csr" -CA "$dir/ca.crt" -CAkey "$dir/ca.key" -CAcreateserial \
    -out "$dir/tsa.crt" -days 3 -extfile "$dir/tsa-ext.cnf"
} >"$dir/setup.log" 2>&1

echo 01 > "$dir/serial"
cat > "$dir/tsa.cnf" <<CNF
[ tsa ]
default_tsa = tsa_config

[ tsa_config ]
dir = $dir
serial = \$dir/serial
crypto_device = builtin
signer_cert = \$dir/tsa.crt
certs = \$dir/tsa.crt
signer_key = \$dir/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
other_policies = 1.2.3.4.5
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CNF

rm -f "$dir/port"
python3 "$here/tsa-server.py" "$dir" >"$dir/server.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  [[ -s "$dir/port" ]] && break
  sleep 0.1
done
if [[ ! -s "$dir/port" ]]; then
  kill "$pid" 2>/dev/null || true
  echo "start-tsa.sh: the time-stamp server did not start; see $dir/server.log" >&2
  exit 1
fi
echo "$pid"
