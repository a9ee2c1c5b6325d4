// What an evidence export says about itself: the journal subset and README.txt.
#include <algorithm>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Export/ExclusiveFile.h"
#include "Compliance/Journal/AuditJournal.h"

namespace vb {

namespace {

bool isStructural(AuditAction action) {
  switch (action) {
    case AuditAction::archiveCreated:
    case AuditAction::policyChanged:
    case AuditAction::integrityVerified:
    case AuditAction::integrityFailed:
    case AuditAction::chainSealed: return true;
    default: return false;
  }
}

const std::string indent(21, ' ');

// The commands that make the README's checks: bash in the export folder, with nothing but
// python3 and openssl. Comment lines explain; the rest runs as it stands. The markers
// @PDF@, @COMPLETE@ and @ENTRIES@ stand for what this export is.
constexpr std::string_view verificationCommands = R"cmd(# Messages: every message of the index must be in messages/, and every message in
# messages/ in the index. An .mbox file holds many messages, each after a "From " line,
# with ">From " quoting (mboxrd): the quoting is undone first. In an export of PDFs each
# message is the .eml file beside its PDF, and every PDF must have its .eml.
python3 - <<'EOF'
import hashlib, json, os, re
pdf = @PDF@
bad = 0
def problem(text):
    global bad
    bad += 1
    print('BAD: ' + text)
records, record = [], None
for piece in open('index.csv', encoding='utf-8', newline='').read().split('\r\n'):
    record = piece if record is None else record + '\r\n' + piece
    if record.count('"') % 2 == 0:
        records.append(record)
        record = None
csv_digests = [r.split(';', 1)[0] for r in records[1:] if r]
json_digests = [r['sha256'] for r in json.load(open('index.json', encoding='utf-8'))]
if csv_digests != json_digests:
    problem('index.csv and index.json do not list the same messages')
indexed = set(csv_digests) | set(json_digests)
def candidates(path, data):
    if not path.endswith('.mbox'):
        return [[data]]
    starts = [m.start() for m in re.finditer(rb'(?m)^From ', data)]
    entries = []
    for begin, end in zip(starts, starts[1:] + [len(data)]):
        line_end = data.find(b'\n', begin, end)
        body = data[line_end + 1:end] if line_end >= 0 else b''
        body = re.sub(rb'(?m)^>(>*From )', rb'\1', body)
        # The writer ends a message that has no final line break with one of its own.
        cut = 2 if body.endswith(b'\r\n') else 1 if body.endswith(b'\n') else 0
        entries.append([body, body[:-cut]] if cut else [body])
    return entries
found = set()
for folder, _, names in sorted(os.walk('messages')):
    for name in sorted(names):
        path = os.path.join(folder, name)
        stem, extension = os.path.splitext(path)
        if pdf and extension == '.pdf':
            if not os.path.isfile(stem + '.eml'):
                problem('%s has no .eml beside it' % path)
            continue
        if pdf and extension == '.eml' and not os.path.isfile(stem + '.pdf'):
            problem('%s has no PDF beside it' % path)
        for forms in candidates(path, open(path, 'rb').read()):
            digests = [hashlib.sha256(form).hexdigest() for form in forms]
            match = [d for d in digests if d in indexed]
            if match:
                found.add(match[0])
            else:
                problem('%s holds a message that is not in the index' % path)
for digest in json_digests:
    if digest not in found:
        problem('message %s of the index is not in messages/' % digest)
print('messages: %d in the index, %d found: %s' % (len(json_digests), len(found), 'BAD' if bad else 'OK'))
EOF
# Journal: every entryHash, and the number of entries this export wrote. In the complete
# journal also every number from 1 without a gap, each previousHash the entryHash of the
# line before, and at least the entries the newest seal counts; in a subset each link
# between entries that follow each other.
python3 - <<'EOF'
import glob, hashlib, json
complete, expected = @COMPLETE@, @ENTRIES@
esc = lambda s: s.replace('\\', '\\\\').replace('\n', '\\n').replace('=', '\\u003d')
bad = links = count = 0
before = None
for number, line in enumerate(open('audit-journal.jsonl', encoding='utf-8'), 1):
    count += 1
    try:
        e = json.loads(line)
        text = ['seq=%d' % e['seq'], 'ts=%.6f' % e['timestamp'], 'action=' + e['action'],
                'actor=' + esc(e['actor']), 'subject=' + esc(e.get('subject') or '')]
        text += ['d.%s=%s' % (esc(k), esc(v)) for k, v in sorted(e['details'].items())]
        text.append('prev=' + e['previousHash'])
    except Exception as error:
        bad += 1
        print('BAD line %d: not a journal entry (%s)' % (number, error))
        before = None
        continue
    if hashlib.sha256((e['previousHash'] + '\n'.join(text)).encode()).hexdigest() != e['entryHash']:
        bad += 1
        print('BAD entry %d: its entryHash does not match its content' % e['seq'])
    if complete and e['seq'] != number:
        bad += 1
        print('BAD line %d: it holds entry %d, so an entry is missing or out of place' % (number, e['seq']))
    if e['seq'] == 1:
        link = '0' * 64
    elif complete:
        link = before['entryHash'] if before else None
    else:
        link = before['entryHash'] if before and before['seq'] + 1 == e['seq'] else None
    if link is not None:
        links += 1
        if e['previousHash'] != link:
            bad += 1
            print('BAD entry %d: its previousHash is not the entryHash before it' % e['seq'])
    before = e
if count != expected:
    bad += 1
    print('BAD: the journal holds %d entries; this export wrote %d' % (count, expected))
if complete:
    sealed = 0
    for name in glob.glob('seals/*.seal.json'):
        try:
            sealed = max(sealed, int(json.load(open(name, encoding='utf-8'))['entryCount']))
        except Exception:
            pass  # the seal check names such a file
    if count < sealed:
        bad += 1
        print('BAD: the journal ends after %d entries, before the %d the newest seal counts' % (count, sealed))
print('journal: %d entries, %d links checked: %s' % (count, links, 'BAD' if bad else 'OK'))
EOF
# Index and journal: every message of the index is recorded in the journal as archived,
# and every message the journal records as archived is in the index or among those this
# README lists as left out.
python3 - <<'EOF'
import json, re
left_out = set(re.findall(r'(?m)^  ([0-9a-f]{64})  ', open('README.txt', encoding='utf-8').read()))
recorded = set()
for line in open('audit-journal.jsonl', encoding='utf-8'):
    try:
        e = json.loads(line)
        if e['action'] == 'message.ingested' and e.get('subject'):
            recorded.add(e['subject'])
    except Exception:
        pass  # the journal check names such a line
indexed = [r['sha256'] for r in json.load(open('index.json', encoding='utf-8'))]
bad = 0
for digest in indexed:
    if digest not in recorded:
        bad += 1
        print('BAD: message %s of the index is not recorded in the journal' % digest)
for digest in sorted(recorded - set(indexed) - left_out):
    bad += 1
    print('BAD: message %s recorded in the journal is not in the index and not listed as left out' % digest)
print('index and journal: %d in the index, %d recorded, %d left out: %s' % (
    len(indexed), len(recorded), len(left_out), 'BAD' if bad else 'OK'))
EOF
# Seals: each Ed25519 signature; the journal head each seal signs, against the entry
# it names or the entry after it, whose previousHash it is; a seal file for every
# "chain.sealed" entry of the journal; and each time stamp when TSA_CA names the
# authority's root certificate (PEM). Compare the printed key fingerprint with the one
# the archive's owner gives you.
python3 - <<'EOF'
import base64, calendar, glob, hashlib, json, os, subprocess, tempfile, time
entries = {}
for line in open('audit-journal.jsonl', encoding='utf-8'):
    try:
        e = json.loads(line)
        entries[e['seq']] = e
    except Exception:
        pass  # the journal check names such a line
sealed, seal_entries = set(), {}
for name in glob.glob('seals/*.seal.json'):
    try:
        sealed.add(json.load(open(name, encoding='utf-8'))['sealNumber'])
    except Exception:
        pass  # the check of the seal file below names it
for e in entries.values():
    if e['action'] == 'chain.sealed':
        subject = e.get('subject') or ''
        seal_entries[subject] = e
        if not subject.isdigit() or int(subject) not in sealed:
            print('BAD: journal entry %d names seal %s, which is not in seals/' % (e['seq'], subject))
with tempfile.TemporaryDirectory() as tmp:
    def put(name, data):
        path = os.path.join(tmp, name)
        open(path, 'wb').write(data)
        return path
    for name in sorted(glob.glob('seals/*.seal.json')):
        try:
            s = json.load(open(name, encoding='utf-8'))
            ts = calendar.timegm(time.strptime(s['createdAt'], '%Y-%m-%dT%H:%M:%SZ'))
            signed = 'seal=%d\nts=%d\nhead=%s\nentries=%d\nmessages=%d\nalg=Ed25519' % (
                s['sealNumber'], ts, s['chainHead'], s['entryCount'], s['messageCount'])
            key = base64.b64decode(s['publicKey'], validate=True)
            signature = put('signature', base64.b64decode(s['signature'], validate=True))
            verify = ['openssl', 'pkeyutl', '-verify', '-pubin', '-keyform', 'DER', '-rawin',
                      '-inkey', put('key.der', bytes.fromhex('302a300506032b6570032100') + key),
                      '-in', put('signed', signed.encode()), '-sigfile', signature]
            ok = subprocess.run(verify, capture_output=True).returncode == 0
            print('%s: signature %s, key fingerprint %s' % (name, 'OK' if ok else 'BAD', hashlib.sha256(key).hexdigest()))
            head, after = entries.get(s['entryCount']), entries.get(s['entryCount'] + 1)
            if head or after:
                ok = (head or after)['entryHash' if head else 'previousHash'] == s['chainHead']
                print('%s: journal head at entry %d %s' % (name, s['entryCount'], 'OK' if ok else 'BAD'))
            else:
                print('%s: journal entry %d is not in this export' % (name, s['entryCount']))
            e = seal_entries.get(str(s['sealNumber']))
            if e:
                ok = e['details'].get('head') == s['chainHead'] and e['details'].get('entries') == str(s['entryCount'])
                print('%s: journal entry %d of this seal %s' % (name, e['seq'], 'OK' if ok else 'BAD'))
            if s.get('timestampToken') and os.environ.get('TSA_CA'):
                token = put('token.der', base64.b64decode(s['timestampToken'], validate=True))
                stamp = ['openssl', 'ts', '-verify', '-token_in', '-in', token, '-data', signature,
                         '-CAfile', os.environ['TSA_CA']]
                ok = subprocess.run(stamp, capture_output=True).returncode == 0
                print('%s: time stamp of %s %s' % (name, s.get('timestampAuthority', '?'), 'OK' if ok else 'BAD'))
            elif s.get('timestampToken'):
                print('%s: time stamp not checked (set TSA_CA)' % name)
        except Exception as error:
            print('%s: BAD seal file (%s)' % (name, error))
EOF)cmd";

}  // namespace

std::int64_t EvidenceExport::writeRelevantJournal(const std::filesystem::path& file,
                                                  const std::set<std::string>& digests) const {
  ExclusiveFile out(file);
  std::int64_t count = 0;
  std::exception_ptr failure;
  archive_.journal().forEachEntry([&](const AuditEntry& entry) {
    const bool aboutExported = entry.subject && digests.count(*entry.subject) != 0;
    if (!aboutExported && !isStructural(entry.action)) return true;
    try {
      out.write(entry.jsonLine() + "\n");
      ++count;
      return true;
    } catch (...) {
      failure = std::current_exception();
      return false;
    }
  });
  if (failure) std::rethrow_exception(failure);
  out.close();
  return count;
}

std::string EvidenceExport::readmeText(const ReadmeFacts& facts) const {
  const ArchiveManifest manifest = archive_.manifest();
  std::string commands(verificationCommands);
  const std::pair<std::string_view, std::string> markers[] = {
      {"@PDF@", facts.pdf ? "True" : "False"},
      {"@COMPLETE@", facts.partial ? "False" : "True"},
      {"@ENTRIES@", std::to_string(facts.journalEntries)}};
  for (const auto& [marker, value] : markers)
    for (std::size_t at; (at = commands.find(marker)) != std::string::npos;) commands.replace(at, marker.size(), value);
  std::vector<std::string> lines = {
      "Vellumbox export",
      "================",
      "",
  };
  if (facts.pdf) {
    lines.insert(lines.end(), {"messages/            One PDF per message, and beside each PDF the original",
                               indent + "RFC 5322 message, byte-for-byte as received, as an",
                               indent + ".eml file of the same name."});
  } else {
    lines.push_back("messages/            The original RFC 5322 messages, byte-for-byte as received.");
  }
  lines.insert(lines.end(), {
      "index.csv            Semicolon-separated index of every exported message.",
      "index.json           The same index as JSON.",
      "compliance-report.*  State of the archive at export time, including all checks.",
  });
  if (!facts.partial) {
    lines.push_back("audit-journal.jsonl  The complete hash-chained audit journal.");
  } else {
    const std::string kept = std::to_string(facts.journalEntries);
    lines.insert(lines.end(), {
        "audit-journal.jsonl  The audit entries concerning the messages in this export",
        indent + "(" + kept + " of " + std::to_string(archive_.journal().count()) + "), together with the",
        indent + "archive's structural entries \u2014 its creation, its seals,",
        indent + "its integrity checks and its policy changes.",
        "",
        indent + "This is a SUBSET, and a hash chain cannot be verified",
        indent + "from a subset: each entry is hashed together with the",
        indent + "one before it, so the links between the entries kept",
        indent + "here and the ones left out are missing by design. Each",
        indent + "entry still carries its own digest and the digest of its",
        indent + "predecessor, so any of them can be located and checked",
        indent + "against the full journal in the archive it came from.",
        "",
        indent + "The rest was left out on purpose. The complete journal",
        indent + "records every message ever archived, every search, every",
        indent + "legal hold and its reason, and every erasure and who",
        indent + "approved it \u2014 for correspondence that is not in this",
        indent + "export and may concern other people entirely. Export",
        indent + "the whole archive if the complete chain is required.",
    });
  }
  lines.insert(lines.end(), {
      "seals/               Ed25519 seals over the journal. Verify with the archive",
      indent + "public key, fingerprint SHA-256 " + facts.fingerprint.value_or("unavailable") + ".",
      "",
  });
  if (facts.leftOut.empty()) {
    lines.push_back("Every message the journal records as archived is in this export.");
  } else {
    lines.push_back("Messages the journal records as archived that this export does not hold:");
    for (const auto& [digest, reason] : facts.leftOut) lines.push_back("  " + digest + "  " + reason);
  }
  lines.insert(lines.end(), {
      "",
      "How to verify this export without Vellumbox",
      "-------------------------------------------",
      "1. Each line of audit-journal.jsonl carries `previousHash` and `entryHash`.",
      "   entryHash = SHA-256( previousHash_utf8 || canonical_payload ), where the",
      "   canonical payload is the newline-joined sequence",
      "     seq=<n>, ts=<unix.6f>, action=<name>, actor=<who>, subject=<s>,",
      "     d.<key>=<value> for every detail key in sorted order, prev=<previousHash>",
      R"(   with backslash, newline and '=' escaped as \\, \n and \u003d.)",
      "   The first entry's previousHash is the digit 0 written 64 times.",
      "2. Each seal in seals/ is an Ed25519 signature over the newline-joined string",
      "     seal=<n>, ts=<unix.0f>, head=<chainHead>, entries=<n>, messages=<n>, alg=Ed25519",
      facts.pdf ? "3. Recompute SHA-256 over each .eml file in messages/ and compare with index.csv;"
                : "3. Recompute SHA-256 over each message in messages/ and compare with index.csv.",
      facts.pdf ? "   each PDF shows that digest on its pages: it is a rendering of the .eml beside it."
                : "   An .mbox file holds many messages, each after a \"From \" line, \">From \" quoted.",
      "4. A seal's timestampToken (Base64 of an RFC 3161 token) stamps the SHA-256 of",
      "   the seal's signature bytes: check it with `openssl ts -verify` against the",
      "   root certificate of the authority named in timestampAuthority.",
      "",
      "These commands make the checks; run them with bash in this folder (they need",
      "only python3 and openssl). Set TSA_CA=<root certificate file> first",
      "to check the time stamps too. Each check prints OK or names what is BAD.",
      "",
      commands,
      "",
      "Archive: " + manifest.name + " [" + manifest.archiveID + "]",
  });
  std::vector<std::string> regimes;
  for (ComplianceRegime regime : manifest.policy.regimes) regimes.push_back(label(regime, ReportLanguage::english));
  std::sort(regimes.begin(), regimes.end());
  std::string regimeLine = "Regimes: ";
  for (std::size_t i = 0; i < regimes.size(); ++i) regimeLine += (i > 0 ? ", " : "") + regimes[i];
  lines.push_back(regimeLine);

  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
  return text;
}

}  // namespace vb
