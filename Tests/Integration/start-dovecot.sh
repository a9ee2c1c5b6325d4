#!/usr/bin/env bash
# Starts throw-away Dovecot IMAP servers for the IMAP client tests (no system configuration
# is read or changed). Dovecot's own users (dovecot for sign-in, dovenull for the login
# processes, nobody for the mail) must reach its configuration, sockets and mail, and the
# build folder may sit where only its owner can enter (a home folder of mode 0700): all of
# it lives in a folder of its own under /tmp, which <services-dir>/dovecot/ names.
#  - a test CA and a certificate for "localhost" made with openssl (ca.crt);
#  - passwd-file users alice/secret, bob/p"w\d and collect1…collect29/secret, Maildir
#    storage, special-use mailboxes; user dotted/secret has "." as its hierarchy separator
#    instead of "/";
#  - instance "tls": implicit TLS on 127.0.0.1:<imaps> and plain IMAP with STARTTLS
#    advertised on 127.0.0.1:<starttls>; XOAUTH2 through Dovecot's oauth2 passdb against a
#    loopback token-info server (token "good-token" is alice's);
#  - instance "plain": cleartext IMAP without TLS on 127.0.0.1:<plain>.
# Writes <services-dir>/dovecot/endpoints ("name=value" lines), port (the IMAPS port) and
# folder (where the servers' files are).
# Prints the PIDs of the two Dovecot masters and the token server, one a line, on stdout.
set -euo pipefail
services=${1:?usage: start-dovecot.sh <services-dir>}
pointer="$services/dovecot"
if [[ -f "$pointer/folder" ]]; then
  previous=$(cat "$pointer/folder")
  [[ "$previous" == /tmp/vb-dovecot.* ]] && rm -rf "$previous"
fi
rm -rf "$pointer"
mkdir -p "$pointer"
# Files Dovecot's users read are readable by them whatever the caller's umask.
umask 022
dir=$(mktemp -d /tmp/vb-dovecot.XXXXXXXX)
chmod 0711 "$dir"
echo "$dir" > "$pointer/folder"
here=$(cd "$(dirname "$0")" && pwd)
dovecot_bin=$(command -v dovecot || echo /usr/sbin/dovecot)
doveadm_bin=$(command -v doveadm || echo /usr/bin/doveadm)

{
  openssl ecparam -name prime256v1 -genkey -noout -out "$dir/ca.key"
  openssl req -x509 -new -key "$dir/ca.key" -out "$dir/ca.crt" -days 3 -subj "/CN=Vellumbox IMAP Test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
  openssl ecparam -name prime256v1 -genkey -noout -out "$dir/server.key"
  openssl req -new -key "$dir/server.key" -out "$dir/server.csr" -subj "/CN=localhost"
  printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=serverAuth" "subjectAltName=DNS:localhost" > "$dir/server-ext.cnf"
  openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.crt" -CAkey "$dir/ca.key" -CAcreateserial \
    -out "$dir/server.crt" -days 3 -extfile "$dir/server-ext.cnf"
} >"$dir/setup.log" 2>&1
chmod 0600 "$dir/server.key" "$dir/ca.key"

free_ports() {
  python3 - "$1" <<'PY'
import socket, sys
socks = []
for _ in range(int(sys.argv[1])):
    s = socket.socket(); s.bind(("127.0.0.1", 0)); socks.append(s)
print(" ".join(str(s.getsockname()[1]) for s in socks))
PY
}
read -r imaps_port starttls_port plain_port < <(free_ports 3)

printf 'alice:{PLAIN}secret::::::\nbob:{PLAIN}p"w\\d::::::\n' > "$dir/users"
# Collection tests: one user each (collect1 … collect29, password "secret"), so that tests
# running in parallel never see or change each other's mailboxes.
for n in $(seq 1 29); do printf 'collect%d:{PLAIN}secret::::::\n' "$n"; done >> "$dir/users"
# Transfers to a server that separates levels with ".": the user's own namespace setting.
printf 'dotted:{PLAIN}secret::::::userdb_namespace/inbox/separator=.\n' >> "$dir/users"
printf 'good-token alice\n' > "$dir/tokens"
# Mail belongs to an unprivileged account: Dovecot refuses to run mail processes as root.
mail_uid=$(id -u nobody)
mail_gid=$(id -g nobody)
mkdir -p "$dir/mail"
chown "$mail_uid:$mail_gid" "$dir/mail"

python3 "$here/token-info-server.py" "$dir" >"$dir/token-server.log" 2>&1 &
token_pid=$!
for _ in $(seq 1 100); do [[ -s "$dir/token-port" ]] && break; sleep 0.1; done
token_port=$(cat "$dir/token-port")

cat > "$dir/oauth2.conf" <<CONF
tokeninfo_url = http://127.0.0.1:$token_port/tokeninfo?access_token=
introspection_mode = get
username_attribute = email
active_attribute = active
active_value = true
CONF

# Settings both instances share: who the users are and where their mail lives.
common() {
  cat <<CONF
protocols = imap
listen = 127.0.0.1
first_valid_uid = 1
auth_failure_delay = 0
mail_location = maildir:$dir/mail/%u/Maildir
auth_mechanisms = plain login xoauth2
disable_plaintext_auth = no
passdb {
  driver = oauth2
  mechanisms = xoauth2
  args = $dir/oauth2.conf
}
passdb {
  driver = passwd-file
  mechanisms = plain login
  args = scheme=PLAIN username_format=%n $dir/users
}
userdb {
  driver = static
  args = uid=$mail_uid gid=$mail_gid home=$dir/mail/%u allow_all_users=yes
}
namespace inbox {
  inbox = yes
  separator = /
  mailbox Sent {
    special_use = \\Sent
    auto = create
  }
  mailbox Trash {
    special_use = \\Trash
    auto = create
  }
}
service anvil {
  chroot =
}
service imap-login {
  chroot =
}
CONF
}

{
  common
  cat <<CONF
base_dir = $dir/run-tls
state_dir = $dir/state-tls
log_path = $dir/dovecot-tls.log
ssl = yes
ssl_cert = <$dir/server.crt
ssl_key = <$dir/server.key
ssl_min_protocol = TLSv1.2
service imap-login {
  inet_listener imap {
    port = $starttls_port
  }
  inet_listener imaps {
    port = $imaps_port
    ssl = yes
  }
}
CONF
} > "$dir/dovecot-tls.conf"

{
  common
  cat <<CONF
base_dir = $dir/run-plain
state_dir = $dir/state-plain
log_path = $dir/dovecot-plain.log
ssl = no
service imap-login {
  inet_listener imap {
    port = $plain_port
  }
  inet_listener imaps {
    port = 0
  }
}
CONF
} > "$dir/dovecot-plain.conf"

pids=("$token_pid")
stop_all() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
for instance in tls plain; do
  mkdir -p "$dir/state-$instance"
  "$dovecot_bin" -F -c "$dir/dovecot-$instance.conf" >"$dir/dovecot-$instance.out" 2>&1 &
  pids+=("$!")
done

ready() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for port in "$imaps_port" "$starttls_port" "$plain_port"; do
  for _ in $(seq 1 100); do ready "$port" && break; sleep 0.1; done
  if ! ready "$port"; then
    stop_all
    echo "start-dovecot.sh: Dovecot did not start on port $port; see $dir/dovecot-*.log and $dir/dovecot-*.out" >&2
    exit 1
  fi
done

cat > "$pointer/endpoints" <<CONF
imaps=$imaps_port
starttls=$starttls_port
plain=$plain_port
ca=$dir/ca.crt
config=$dir/dovecot-tls.conf
doveadm=$doveadm_bin
CONF
echo "$imaps_port" > "$pointer/port"
printf '%s\n' "${pids[@]}"
