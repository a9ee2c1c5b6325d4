#!/usr/bin/env python3
"""A fake OAuth 2.0 authorisation and token server on 127.0.0.1 for the sign-in tests.

Usage: oauth-server.py <client-id>. Prints its port on the first line of stdout.

GET  /authorize  checks client_id, a loopback redirect_uri, response_type=code, a known
                 scope, an S256 challenge and a state, then redirects (302) to the
                 redirect URI. The start of the login_hint's local part picks the user's
                 answer: "deny…" refuses (access_denied), "consent…" needs an administrator
                 (consent_required), anything else signs in as the hinted address and gets
                 a single-use code. "norefresh…" later gets no refresh token; "rotate…" gets
                 a new refresh token with every refresh; "personal…" belongs to the consumer
                 directory.
POST /token      authorization_code (client id, code once, redirect URI, PKCE, scope) and
                 refresh_token grants; errors as JSON objects (invalid_grant, …).
GET  /userinfo   the address of a bearer access token.
POST /token-array, /token-html   replies that are no JSON object.
"""
import base64
import hashlib
import http.server
import json
import re
import secrets
import sys
import threading
import urllib.parse

CLIENT_ID = sys.argv[1]
SCOPES = {
    "https://mail.google.com/",
    "https://outlook.office.com/IMAP.AccessAsUser.All offline_access openid email",
}
PERSONAL_TENANT = "9188040d-6c67-4c5b-b112-36a304b66dad"
LOCK = threading.Lock()
CODES = {}
REFRESH = {}
ACCESS = {}


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def kind(email, prefix):
    return email.split("@")[0].startswith(prefix)


def id_token(email):
    tenant = PERSONAL_TENANT if kind(email, "personal") else "0f0e0d0c-tenant-of-an-organisation"
    header = b64url(json.dumps({"alg": "none"}).encode())
    payload = b64url(json.dumps({"email": email, "tid": tenant}).encode())
    return header + "." + payload + ".unsigned"


def issue(email, with_refresh):
    access = "at-" + secrets.token_urlsafe(12)
    ACCESS[access] = email
    reply = {"access_token": access, "token_type": "Bearer", "expires_in": 3600, "id_token": id_token(email)}
    if with_refresh:
        refresh = "rt-" + secrets.token_urlsafe(12)
        REFRESH[refresh] = email
        reply["refresh_token"] = refresh
    return reply


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        sys.stderr.write("oauth: " + (fmt % args) + "\n")

    def answer(self, status, body, content_type="application/json", headers=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def error(self, code, description, status=400):
        self.answer(status, json.dumps({"error": code, "error_description": description}))

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path == "/authorize":
            return self.authorize(query)
        if url.path == "/userinfo":
            token = self.headers.get("Authorization", "")[len("Bearer "):]
            with LOCK:
                email = ACCESS.get(token)
            if not email:
                return self.answer(401, json.dumps({"error": "invalid_token"}))
            return self.answer(200, json.dumps({"email": email}))
        self.answer(404, "{}")

    def authorize(self, q):
        redirect = q.get("redirect_uri", "")
        problems = []
        if q.get("client_id") != CLIENT_ID:
            problems.append("unknown client")
        if not re.fullmatch(r"http://127\.0\.0\.1:[0-9]{1,5}", redirect):
            problems.append("redirect URI not a loopback address")
        if q.get("response_type") != "code":
            problems.append("response_type")
        if q.get("scope") not in SCOPES:
            problems.append("scope")
        if q.get("code_challenge_method") != "S256" or not re.fullmatch(r"[A-Za-z0-9_-]{43}", q.get("code_challenge", "")):
            problems.append("PKCE")
        if not q.get("state"):
            problems.append("state")
        if problems:
            return self.answer(400, "refused: " + ", ".join(problems), "text/plain")
        hint = q.get("login_hint", "user@example.org")
        answer = {"state": q["state"]}
        if kind(hint, "deny"):
            answer.update(error="access_denied", error_description="The user declined")
        elif kind(hint, "consent"):
            answer.update(error="consent_required", error_description="AADSTS65001: an administrator must approve")
        else:
            code = "code-" + secrets.token_urlsafe(12)
            with LOCK:
                CODES[code] = {"redirect": redirect, "challenge": q["code_challenge"], "scope": q["scope"],
                               "email": hint, "used": False}
            answer["code"] = code
        location = redirect + "/?" + urllib.parse.urlencode(answer)
        self.answer(302, "", "text/plain", [("Location", location)])

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        if length > 65536:
            return self.error("invalid_request", "too large")
        form = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode(), keep_blank_values=True))
        if self.path == "/token-array":
            return self.answer(200, "[1, 2]")
        if self.path == "/token-html":
            return self.answer(500, "<html><body>Internal error</body></html>", "text/html")
        if self.path != "/token":
            return self.answer(404, "{}")
        if form.get("client_id") != CLIENT_ID:
            return self.error("invalid_client", "unknown client", 401)
        if form.get("scope") not in SCOPES:
            return self.error("invalid_scope", "unknown scope")
        grant = form.get("grant_type")
        with LOCK:
            if grant == "authorization_code":
                entry = CODES.get(form.get("code", ""))
                if entry is None or entry["used"]:
                    return self.error("invalid_grant", "The code is unknown or was already used.")
                entry["used"] = True
                if form.get("redirect_uri") != entry["redirect"]:
                    return self.error("invalid_grant", "redirect_uri does not match")
                verifier = form.get("code_verifier", "")
                if b64url(hashlib.sha256(verifier.encode()).digest()) != entry["challenge"]:
                    return self.error("invalid_grant", "PKCE verification failed")
                if form.get("scope") != entry["scope"]:
                    return self.error("invalid_scope", "scope differs from the authorisation")
                email = entry["email"]
                return self.answer(200, json.dumps(issue(email, not kind(email, "norefresh"))))
            if grant == "refresh_token":
                email = REFRESH.get(form.get("refresh_token", ""))
                if email is None:
                    return self.error("invalid_grant", "Token has been expired or revoked.")
                reply = issue(email, kind(email, "rotate"))
                return self.answer(200, json.dumps(reply))
        return self.error("unsupported_grant_type", "grant type %s" % grant)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
