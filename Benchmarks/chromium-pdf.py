#!/usr/bin/env python3
"""Debian's chromium printing the same printable pages as PdfBenchmark, as A4 PDFs with the
sheet margin of 51 points and backgrounds: first one `chromium --headless --print-to-pdf`
process per page (for the first <processes> pages), then one warm instance printing every
page over its DevTools pipe. Prints pages per second and peak memory of each way.

usage: chromium-pdf.py <folder of N.html pages> <processes>
"""
import base64
import json
import os
import resource
import subprocess
import sys
import tempfile
import threading
import time

folder, processes = sys.argv[1], int(sys.argv[2])
pages = sorted((f for f in os.listdir(folder) if f.endswith(".html")), key=lambda f: int(f.split(".")[0]))
out = tempfile.mkdtemp(prefix="vellumbox-chromium-pdf-")
flags = ["--headless", "--disable-gpu", "--no-sandbox", "--no-first-run", "--no-pdf-header-footer"]


def tree_rss(root):
    """Resident bytes of a process and everything below it."""
    parents, rss = {}, {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            stat = open("/proc/%s/stat" % pid).read()
            parents[int(pid)] = int(stat[stat.rfind(")") + 2:].split()[1])
            rss[int(pid)] = int(open("/proc/%s/statm" % pid).read().split()[1]) * os.sysconf("SC_PAGE_SIZE")
        except (OSError, IndexError, ValueError):
            pass
    total = 0
    for pid, size in rss.items():
        p = pid
        while p > 1:
            if p == root:
                total += size
                break
            p = parents.get(p, 0)
    return total


peak = [0]
sampling = [True]


def sample():
    while sampling[0]:
        peak[0] = max(peak[0], tree_rss(os.getpid()))
        time.sleep(0.2)


threading.Thread(target=sample, daemon=True).start()
if processes > 0:
    started = time.time()
    for name in pages[:processes]:
        profile = tempfile.mkdtemp(prefix="vellumbox-chromium-profile-")
        subprocess.run(["chromium"] + flags + ["--user-data-dir=" + profile,
                                               "--print-to-pdf=" + os.path.join(out, name + ".cold.pdf"),
                                               "file://" + os.path.join(os.path.abspath(folder), name)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    seconds = time.time() - started
    print("chromium, one process per page: %d pages in %.1f s: %.2f pages/s, peak memory %d MB"
          % (min(processes, len(pages)), seconds, min(processes, len(pages)) / seconds, peak[0] // 1000000))

peak[0] = 0
to_browser_r, to_browser_w = os.pipe()
from_browser_r, from_browser_w = os.pipe()


def child_fds():
    os.dup2(to_browser_r, 3)
    os.dup2(from_browser_w, 4)


browser = subprocess.Popen(["chromium", "--headless", "--disable-gpu", "--no-sandbox", "--no-first-run", "--remote-debugging-pipe",
                                                   "--user-data-dir=" + tempfile.mkdtemp(prefix="vellumbox-warm-"),
                                                   "about:blank"],
                           preexec_fn=child_fds, close_fds=True, pass_fds=(3, 4), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
os.close(to_browser_r)
os.close(from_browser_w)
writer = os.fdopen(to_browser_w, "wb", buffering=0)
reader = os.fdopen(from_browser_r, "rb", buffering=0)
pending = [b""]
next_id = [0]


def read_message():
    while b"\0" not in pending[0]:
        chunk = reader.read(1 << 20)
        if not chunk:
            raise SystemExit("browser closed the pipe")
        pending[0] += chunk
    raw, pending[0] = pending[0].split(b"\0", 1)
    return json.loads(raw)


def send(method, params=None, session=None, until_event=None):
    next_id[0] += 1
    message = {"id": next_id[0], "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    writer.write(json.dumps(message).encode() + b"\0")
    result, seen = None, until_event is None
    while result is None or not seen:
        reply = read_message()
        if reply.get("id") == next_id[0]:
            result = reply.get("result", {})
        elif until_event and reply.get("method") == until_event:
            seen = True
    return result


target = send("Target.createTarget", {"url": "about:blank"})["targetId"]
session = send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
send("Page.enable", {}, session)
margin = 51 / 72.0
started = time.time()
for name in pages:
    send("Page.navigate", {"url": "file://" + os.path.join(os.path.abspath(folder), name)}, session,
         until_event="Page.loadEventFired")
    pdf = send("Page.printToPDF", {"paperWidth": 595.28 / 72, "paperHeight": 841.89 / 72, "marginTop": margin,
                                   "marginBottom": margin, "marginLeft": margin, "marginRight": margin,
                                   "printBackground": True}, session)
    with open(os.path.join(out, name + ".warm.pdf"), "wb") as f:
        f.write(base64.b64decode(pdf["data"]))
seconds = time.time() - started
sampling[0] = False
print("chromium, one warm instance: %d pages in %.1f s: %.2f pages/s, peak memory %d MB"
      % (len(pages), seconds, len(pages) / seconds, peak[0] // 1000000))
browser.kill()
browser.wait()
