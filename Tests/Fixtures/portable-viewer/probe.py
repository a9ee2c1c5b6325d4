#!/usr/bin/env python3
"""Drives a portable export's index.html in headless Chromium over the DevTools pipe and
prints what the page showed as one JSON object.

usage: probe.py <index.html> <search text>

The page is loaded from disk; a local HTTP server stands in for the internet: every
request it receives (a remote image of a message, say) is counted in "serverHits", and
every request the browser tried with a scheme other than file: is listed in "requests".
The environment variable PROBE_PORT_FILE names a file that receives the server's port
before the browser starts, so that a test can put the port into its messages first.
"""
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

page, query = sys.argv[1], sys.argv[2]
hits = []


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        hits.append(self.path)
        self.send_response(200)
        self.send_header("Content-Type", "image/gif")
        self.end_headers()
        self.wfile.write(b"GIF89a")

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", int(os.environ.get("PROBE_PORT", "0"))), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()

to_browser_r, to_browser_w = os.pipe()
from_browser_r, from_browser_w = os.pipe()
profile = tempfile.mkdtemp(prefix="vellumbox-probe-")


def child_fds():
    os.dup2(to_browser_r, 3)
    os.dup2(from_browser_w, 4)


browser = subprocess.Popen(
    ["chromium", "--headless", "--disable-gpu", "--no-sandbox", "--remote-debugging-pipe",
     "--no-first-run", "--user-data-dir=" + profile, "--allow-file-access-from-files", "about:blank"],
    preexec_fn=child_fds, close_fds=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
# The child took its ends as fds 3 and 4 (dup2 leaves them open across exec).
os.close(to_browser_r)
os.close(from_browser_w)
writer = os.fdopen(to_browser_w, "wb", buffering=0)
reader = os.fdopen(from_browser_r, "rb", buffering=0)

next_id = [0]
pending = b""
events = []


def read_message():
    global pending
    while b"\0" not in pending:
        chunk = reader.read(65536)
        if not chunk:
            raise SystemExit("browser closed the pipe")
        pending += chunk
    raw, pending = pending.split(b"\0", 1)
    return json.loads(raw)


def send(method, params=None, session=None):
    next_id[0] += 1
    message = {"id": next_id[0], "method": method, "params": params or {}}
    if session:
        message["sessionId"] = session
    writer.write(json.dumps(message).encode() + b"\0")
    while True:
        reply = read_message()
        if reply.get("id") == next_id[0]:
            if "error" in reply:
                raise SystemExit(method + ": " + json.dumps(reply["error"]))
            return reply.get("result", {})
        events.append(reply)


targets = send("Target.getTargets")["targetInfos"]
target = next(t for t in targets if t["type"] == "page")["targetId"]
session = send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
send("Network.enable", {}, session)
send("Page.enable", {}, session)
send("Runtime.enable", {}, session)


def evaluate(expression):
    result = send("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session)
    if "exceptionDetails" in result:
        return None
    return result["result"].get("value")


def wait_for(expression, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = evaluate(expression)
        if value:
            return value
        time.sleep(0.01)
    return None


rows = "document.querySelectorAll('#list .row').length"
settled = ("typeof view !== 'undefined' && document.getElementById('count').textContent === "
           "fmt(T.counted, num(view.result.length), num(VB.state.meta.count))")
out = {}
send("Page.navigate", {"url": "file://" + os.path.abspath(page)}, session)
wait_for(settled, 60)
# Milliseconds from the start of the navigation until the first page of the list stood.
out["firstListMillis"] = evaluate("performance.now()")
out["initialRows"] = evaluate(rows)
out["count"] = evaluate("document.getElementById('count').textContent")
out["placeholder"] = evaluate("document.getElementById('q').placeholder")
out["title"] = evaluate("document.title")
out["nav"] = evaluate("Array.from(document.querySelectorAll('#folders span, #folders .group')).map(e => e.textContent)")
out["more"] = evaluate("!!document.getElementById('more')")

evaluate("(function(){const l=document.getElementById('list'); l.scrollTop=l.scrollHeight; "
         "l.dispatchEvent(new Event('scroll'));})()")
wait_for(rows + " > " + str(out["initialRows"]), 3)
out["afterScrollRows"] = evaluate(rows)

# The search runs at once (search() is what the input handler calls after its 150 ms pause).
evaluate("(function(){const q=document.getElementById('q'); q.value=" + json.dumps(query) +
         "; window.__searchStarted=performance.now(); search();})()")
wait_for(settled + " && view.searchCounter > 1", 60)
out["searchMillis"] = evaluate("performance.now() - window.__searchStarted")
out["searchCount"] = evaluate("document.getElementById('count').textContent")
out["searchSubjects"] = evaluate("Array.from(document.querySelectorAll('#list .subj')).map(e => e.firstChild ? e.firstChild.textContent.trim() : '')")

evaluate("document.querySelector('#list .row') && document.querySelector('#list .row').click()")
wait_for("!!document.querySelector('#reader h2') || !!document.querySelector('#reader a')")
time.sleep(0.5)
out["opened"] = evaluate("""(function(){
  const r = document.getElementById('reader');
  const h2 = r.querySelector('h2');
  return {
    subject: h2 ? h2.textContent : null,
    text: r.innerText,
    links: Array.from(r.querySelectorAll('a')).map(a => a.getAttribute('href')),
    iframes: Array.from(r.querySelectorAll('iframe')).map(f => ({sandbox: f.getAttribute('sandbox'), srcdoc: f.getAttribute('srcdoc')})),
    remote: r.querySelector('.remote') ? r.querySelector('.remote').textContent : null,
    images: document.querySelectorAll('img').length,
    selected: document.querySelectorAll('#list .row[aria-selected="true"]').length
  };
})()""")
out["pwned"] = evaluate("window.__pwned === 1")
time.sleep(0.5)

# Every event that arrived meanwhile, the pending ones included.
send("Runtime.evaluate", {"expression": "1"}, session)
requests = []
for event in events:
    if event.get("method") == "Network.requestWillBeSent":
        url = event["params"]["request"]["url"]
        if not url.startswith("file:") and not url.startswith("data:") and not url.startswith("about:"):
            requests.append(url)
out["requests"] = requests
out["serverHits"] = len(hits)

browser.kill()
browser.wait()
server.shutdown()
print(json.dumps(out))
