#!/usr/bin/python3
# Reads message files with Python's email package (policy=default) and prints, as one
# JSON object keyed by the path given, what a mail reader makes of each: the names of its
# header fields, subject, addresses, date, named attachments with the SHA-256 of their decoded bytes, and a few
# words of the plain-text body. A field Python cannot read is left out, so that only what
# it reads is compared.
import email
import email.policy
import hashlib
import json
import re
import sys


def addresses(message, field):
    header = message[field]
    if header is None:
        return []
    return [[a.display_name, a.addr_spec] for a in header.addresses]


def attachments(message):
    named = []
    for part in message.walk():
        if part.is_multipart():
            continue
        name = part.get_filename()
        if name is None:
            continue
        payload = part.get_payload(decode=True) or b""
        named.append([name, hashlib.sha256(payload).hexdigest()])
    return named


def words(message):
    body = message.get_body(preferencelist=("plain",))
    if body is None:
        return []
    found = []
    for word in re.findall(r"[^\W\d_]{5,}", body.get_content()):
        if word.lower() not in (w.lower() for w in found):
            found.append(word)
    # The first, one in the middle and the last: a body read only in part misses one.
    return sorted({found[0], found[len(found) // 2], found[-1]}) if found else []


def reading(path):
    with open(path, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    result = {"headers": sorted({name.lower() for name in message.keys()})}
    for key, read in (
        ("subject", lambda: str(message["subject"] or "")),
        ("from", lambda: addresses(message, "from")),
        ("to", lambda: addresses(message, "to")),
        ("cc", lambda: addresses(message, "cc")),
        ("date", lambda: message["date"].datetime.timestamp() if message["date"] else None),
        ("attachments", lambda: attachments(message)),
        ("words", lambda: words(message)),
    ):
        try:
            result[key] = read()
        except Exception:  # what Python cannot read is not compared
            pass
    return result


json.dump({path: reading(path) for path in sys.argv[1:]}, sys.stdout, ensure_ascii=False, sort_keys=True)
