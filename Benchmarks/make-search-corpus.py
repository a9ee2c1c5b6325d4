#!/usr/bin/env python3
"""Writes a Maildir of made-up messages for SearchBenchmark: ordinary words, a few senders
that recur, dates spread over 2019 to 2024, a rare name with an umlaut, and four words
each in about a quarter of the messages but together in far fewer (turtle, canvas,
return, value). The same count always gives the same messages.

    make-search-corpus.py [--shuffled] <Maildir folder> [count, default 50000]

The files are named in the order the messages were sent, so that an import takes them by
date; --shuffled names them in a seeded random order instead, as an archive put together
from sources imported in no particular order would hold them.
"""
import os
import random
import sys
from email.utils import format_datetime
from datetime import datetime, timedelta, timezone

WORDS = ("meeting report budget project invoice rechnung offer agenda review contract delivery "
         "schedule team customer order payment reminder update draft minutes question answer "
         "office travel holiday plan figures quarter annual weekly monthly account service").split()
FILLER = ("the a of and to in for is on with as at by from this that be are was it we you "
          "please thanks regards see attached below above next last").split()
# Each in its own line, drawn by a generator of its own, so that the other words of a
# message stay what they were before these were added.
COMMON_APART = ("The turtle crossed the road again", "Paint it on a fresh canvas",
                "Please return the signed copy", "The value was confirmed")
SENDERS = ["anna@example.com", "bob@example.org", "noreply@shop.example", "carol@corp.example",
           "dave@example.com", "eve@mail.example", "frank@example.net", "grace@corp.example"]


def main():
    arguments = sys.argv[1:]
    shuffled = "--shuffled" in arguments
    if shuffled:
        arguments.remove("--shuffled")
    folder = arguments[0]
    count = int(arguments[1]) if len(arguments) > 1 else 50000
    rng = random.Random(20241213)
    apart = random.Random(20261216)
    for sub in ("cur", "new", "tmp"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    start = datetime(2019, 1, 1, tzinfo=timezone.utc)
    messages = []
    for n in range(count):
        sender = rng.choice(SENDERS)
        sent = start + timedelta(seconds=rng.randrange(6 * 365 * 86400))
        subject = " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 5))).capitalize()
        body = []
        for _ in range(rng.randint(3, 20)):
            line = [rng.choice(FILLER if rng.random() < 0.6 else WORDS) for _ in range(rng.randint(6, 14))]
            body.append(" ".join(line))
        if rng.random() < 0.005:
            body.append("Viele Grüsse, Jürgen Müller")
        body.extend(line for line in COMMON_APART if apart.random() < 0.25)
        text = (f"From: {sender}\r\nTo: team@example.com\r\nSubject: {subject}\r\n"
                f"Date: {format_datetime(sent)}\r\nMessage-ID: <{n}.corpus@example.com>\r\n"
                "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Transfer-Encoding: 8bit\r\n\r\n" + "\r\n".join(body) + "\r\n")
        messages.append((sent, n, text))
    # Mail arrives in the order it was sent: the files are named so that a reader taking
    # them by name imports them that way, as a mailbox collected over the years would be
    # (unless shuffled).
    messages.sort()
    if shuffled:
        random.Random(20261217).shuffle(messages)
    for rank, (_, _, text) in enumerate(messages):
        with open(os.path.join(folder, "cur", f"{rank:08d}.corpus:2,S"), "wb") as f:
            f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
