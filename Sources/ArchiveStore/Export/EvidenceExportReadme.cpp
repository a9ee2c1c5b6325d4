// What an evidence export says about itself: the journal subset and README.txt.
#include <algorithm>
#include <vector>

#include "ArchiveStore/Core/MailArchive.h"
#include "ArchiveStore/Export/EvidenceExport.h"
#include "ArchiveStore/Export/ExclusiveFile.h"
#include "Compliance/Journal/AuditJournal.h"

namespace vb {

namespace {

// Picks the entries that stay in a journal subset whatever their subject, because they tell the
// history of the archive and not of one message. The list is repeated in words in two other
// places, the declaration of writeRelevantJournal and the README paragraph about the subset, so a
// change here has to be carried over to both or the README describes entries that the file does
// not hold.
bool isStructural(AuditAction action) {
  switch (action) {
    // The journal check expects 64 zeros as the previousHash of entry 1. Where the creation is
    // that entry, keeping it gives even a subset one link that can be checked against a fixed
    // value.
    case AuditAction::archiveCreated:
    case AuditAction::policyChanged:
    // Both outcomes of an integrity check are kept, so a subset shows the failed checks along with
    // the passed ones.
    case AuditAction::integrityVerified:
    case AuditAction::integrityFailed:
    // The seal check looks up these entries by subject, the seal number in digits, and compares
    // their "head" and "entries" details with the seal file. Without them that comparison is
    // passed over silently: the verdict could still be OK, with less behind it.
    case AuditAction::chainSealed: return true;
    // A value added to AuditAction later lands here without a compiler warning and is then kept
    // only when its subject is an exported digest. Whoever adds an action that concerns the whole
    // archive must add a case above.
    default: return false;
  }
}

// Continuation lines start below the descriptions of the file list, whose names are padded to the
// same width: "audit-journal.jsonl" has 19 characters and two spaces, "SHA256SUMS" has 10 and
// eleven spaces, both 21. A longer file name in that list means changing this number and the
// padding of every other entry.
const std::string indent(21, ' ');

// The commands that make the README's checks: bash in the export folder, with nothing but
// python3 and openssl. Comment lines explain; the rest runs as it stands. The markers
// @PDF@, @COMPLETE@, @ENTRIES@, @CANCELLED@ and @RECORDED@ stand for what this export is. The Python
// is written so that even an old interpreter reads it far enough to say it is too old.
constexpr std::string_view verificationCommands = R"cmd(# One program makes every check. It tests the tools it needs first, prints each check's
# findings, each problem on a line of its own that begins with BAD and names the file it
# concerns, and ends with one verdict line: "verdict: OK" or "verdict: BAD". A tool that
# is missing or too old is named on a line that begins with "cannot check": that says
# nothing about the export, and unless another check found a problem the verdict is
# then "verdict: cannot check".
if ! command -v python3 >/dev/null; then
echo 'cannot check python3: the checks need Python 3.7 or newer, and python3 is not installed'
echo 'verdict: cannot check without python3: nothing was checked'
# The commands' exit status, as the checks' own says "cannot check"; a typed shell stays open.
(exit 2)
else
python3 - <<'EOF'
import sys
problems = []
missing = []
def problem(name, text):
    problems.append(name)
    print('BAD %s: %s' % (name, text))
def cannot_check(tool, text):
    missing.append(tool)
    print('cannot check %s: %s' % (tool, text))
def verdict(checked=True):
    if problems:
        print('verdict: BAD, %d problem(s) found: do not rely on this export as it stands' % len(problems))
    elif missing:
        print('verdict: cannot check without %s: %s' % (' and '.join(missing), 'the checks that need it were not '
              'made, every other check passed' if checked else 'nothing was checked'))
    else:
        print('verdict: OK, every check passed')
    sys.exit(1 if problems else 2 if missing else 0)
if sys.version_info < (3, 7):
    cannot_check('python3', 'the checks need Python 3.7 or newer; this is Python %s' % sys.version.split()[0])
    verdict(False)
sys.stdout.reconfigure(errors='backslashreplace')
import base64, calendar, glob, hashlib, json, os, re, subprocess, tempfile, time
pdf, complete, expected, cancelled, recorded = @PDF@, @COMPLETE@, @ENTRIES@, @CANCELLED@, @RECORDED@

def openssl_version():
    try:
        said = subprocess.run(['openssl', 'version'], capture_output=True).stdout.decode('utf-8', 'replace').strip()
    except OSError as error:
        cannot_check('openssl', 'it cannot be run (%s), so the seals are not checked' % error)
        return False
    major = re.match(r'OpenSSL (\d+)\.', said)
    if not major or int(major.group(1)) < 3:
        cannot_check('openssl', 'the checks need OpenSSL 3.0 or newer; "openssl version" says "%s", so the seals '
                     'are not checked' % said)
        return False
    return True
openssl_usable = openssl_version()

class Unreadable(Exception):
    pass
def read(name, form='text'):
    # A named pipe or a device in place of a file would hold the check up for ever.
    if os.path.lexists(name) and not os.path.isfile(name):
        raise Unreadable(name, 'it is not a file, so it is not read')
    try:
        with open(name, 'rb') as file:
            data = file.read()
    except (IOError, OSError) as error:
        raise Unreadable(name, 'it cannot be read (%s)' % (error.strerror or error))
    try:
        if form == 'bytes':
            return data
        text = data.decode('utf-8')
        return json.loads(text) if form == 'json' else text
    except Exception as error:
        raise Unreadable(name, 'it cannot be read as %s (%s)' % ('JSON' if form == 'json' else 'UTF-8 text', error))
def file_digest(name):
    digest = hashlib.sha256()
    with open(name, 'rb') as file:
        for block in iter(lambda: file.read(1 << 20), b''):
            digest.update(block)
    return digest.hexdigest()
def check(title, name, run):
    try:
        run()
    except Unreadable as error:
        problem(error.args[0], error.args[1])
    except Exception as error:
        problem(name, 'the %s check stopped at something it cannot read (%s: %s)' % (title, type(error).__name__, error))
def outcome(before):
    return 'BAD' if len(problems) > before else 'OK'
def lines_of(name):
    lines = read(name).split('\n')
    return lines[:-1] if lines[-1] == '' else lines
def journal_lines():
    entries = []
    for number, line in enumerate(lines_of('audit-journal.jsonl'), 1):
        try:
            entry = json.loads(line)
            entry['seq'] + 0
            entries.append((number, entry))
        except Exception as error:
            entries.append((number, error))
    return entries
def seal_files():
    return sorted(glob.glob('seals/*.seal.json'))
def newest_seal_count():
    counted = 0
    for name in seal_files():
        try:
            counted = max(counted, int(json.loads(read(name))['entryCount']))
        except Exception:
            pass  # the seal check names such a file
    return counted

# Completeness: an export that did not finish keeps its marker file.
def complete_export():
    if os.path.lexists('EXPORT-INCOMPLETE.txt'):
        problem('EXPORT-INCOMPLETE.txt', 'this export did not finish: it was interrupted, failed or was cancelled')
    if cancelled:
        problem('README.txt', 'this export was cancelled before it finished, so messages may be missing from it')
check('completeness', 'EXPORT-INCOMPLETE.txt', complete_export)

# Files: every file of the export is listed in SHA256SUMS with its SHA-256, and nothing
# else is in the folder. When this export was recorded in the archive's journal, the
# SHA-256 of SHA256SUMS itself is recorded there: compare it with the one this check prints.
def files():
    before, listed = len(problems), {}
    for number, line in enumerate(lines_of('SHA256SUMS'), 1):
        match = re.match(r'(\\?)([0-9a-f]{64})  (.+)$', line)
        if not match:
            problem('SHA256SUMS', 'line %d is not a SHA-256 and a file name' % number)
            continue
        name = match.group(3)
        if match.group(1):
            name = re.sub(r'\\(.)', lambda m: {'n': '\n', 'r': '\r'}.get(m.group(1), m.group(1)), name)
        listed[name] = match.group(2)
    present = set()
    for folder, folders, names in os.walk('.'):
        for name in names + [f for f in folders if os.path.islink(os.path.join(folder, f))]:
            present.add(os.path.relpath(os.path.join(folder, name)))
    present -= {'SHA256SUMS', 'EXPORT-INCOMPLETE.txt'}
    for name in sorted(present - set(listed)):
        problem(name, 'it is not listed in SHA256SUMS, so it was added to the export')
    for name in sorted(listed):
        if os.path.islink(name) or not os.path.isfile(name):
            problem(name, 'it is listed in SHA256SUMS but is not a file of this export')
        elif file_digest(name) != listed[name]:
            problem(name, 'its SHA-256 is not the one SHA256SUMS lists, so it was changed')
    print('files: %d listed in SHA256SUMS, %d present: %s' % (len(listed), len(present), outcome(before)))
    if recorded:
        print('files: SHA256SUMS has the SHA-256 %s; compare it with digest_list_sha256 of the "message.exported" '
              'entry of this export in the archive\'s journal' % file_digest('SHA256SUMS'))
    else:
        print('files: SHA256SUMS has the SHA-256 %s; this export was not recorded in the archive\'s journal, '
              'which was open read-only, so no entry there holds it' % file_digest('SHA256SUMS'))
check('files', 'SHA256SUMS', files)

# Messages: every message of the index must be in messages/, and every message in
# messages/ in the index. An .mbox file holds many messages, each after a "From " line,
# with ">From " quoting (mboxrd): the quoting is undone first. In an export of PDFs each
# message is the .eml file beside its PDF, and every PDF must have its .eml.
def candidates(path, data):
    if not path.endswith('.mbox'):
        return [[data]]
    starts = [m.start() for m in re.finditer(br'(?m)^From ', data)]
    entries = []
    for begin, end in zip(starts, starts[1:] + [len(data)]):
        line_end = data.find(b'\n', begin, end)
        body = data[line_end + 1:end] if line_end >= 0 else b''
        body = re.sub(br'(?m)^>(>*From )', br'\1', body)
        # The writer follows every message with a blank line (a bare LF) and a message that
        # has no final line break with one of its own first, marking its From line so.
        if body.endswith(b'\n'):
            body = body[:-1]
        if line_end >= 0 and data[begin:line_end].rstrip(b'\r').endswith(b' unterminated'):
            body = body[:-2] if body.endswith(b'\r\n') else body[:-1] if body.endswith(b'\n') else body
        entries.append([body])
    return entries
def messages():
    before, records, record = len(problems), [], None
    for piece in read('index.csv').split('\r\n'):
        record = piece if record is None else record + '\r\n' + piece
        if record.count('"') % 2 == 0:
            records.append(record)
            record = None
    csv_digests = [r.split(';', 1)[0] for r in records[1:] if r]
    json_digests = [r['sha256'] for r in read('index.json', 'json')]
    if csv_digests != json_digests:
        problem('index.csv', 'it does not list the messages of index.json, in the same order')
    indexed, found = set(csv_digests) | set(json_digests), set()
    for folder, _, names in sorted(os.walk('messages')):
        for name in sorted(names):
            path = os.path.join(folder, name)
            stem, extension = os.path.splitext(path)
            if pdf and extension == '.pdf':
                if not os.path.isfile(stem + '.eml'):
                    problem(path, 'it has no .eml beside it')
                continue
            if pdf and extension == '.eml' and not os.path.isfile(stem + '.pdf'):
                problem(path, 'it has no PDF beside it')
            try:
                data = read(path, 'bytes')
            except Unreadable as error:
                problem(error.args[0], error.args[1])
                continue
            for forms in candidates(path, data):
                match = [d for d in [hashlib.sha256(form).hexdigest() for form in forms] if d in indexed]
                if match:
                    found.add(match[0])
                else:
                    problem(path, 'it holds a message that is not in the index')
    for digest in json_digests:
        if digest not in found:
            problem('index.json', 'message %s of the index is not in messages/' % digest)
    print('messages: %d in the index, %d found: %s' % (len(json_digests), len(found), outcome(before)))
check('messages', 'index.json', messages)

# Journal: every entryHash, and the number of entries this export wrote. In the complete
# journal also every number from 1 without a gap, each previousHash the entryHash of the
# line before, and at least the entries the newest seal counts; in a subset the order of
# the entries and each link between entries that follow each other. Entries after the
# newest seal are named: no seal covers them, so compare them with the archive's journal.
def journal():
    esc = lambda s: s.replace('\\', '\\\\').replace('\n', '\\n').replace('=', '\\u003d')
    before, links, count, last, unsealed = len(problems), 0, 0, None, []
    sealed = newest_seal_count()
    for number, e in journal_lines():
        count += 1
        try:
            if not isinstance(e, dict):
                raise e
            text = ['seq=%d' % e['seq'], 'ts=%.6f' % e['timestamp'], 'action=' + e['action'],
                    'actor=' + esc(e['actor']), 'subject=' + esc(e.get('subject') or '')]
            text += ['d.%s=%s' % (esc(k), esc(v)) for k, v in sorted(e['details'].items())]
            text.append('prev=' + e['previousHash'])
            computed = hashlib.sha256((e['previousHash'] + '\n'.join(text)).encode()).hexdigest()
        except Exception as error:
            problem('audit-journal.jsonl', 'line %d is not a journal entry (%s: %s)' % (number, type(error).__name__, error))
            last = None
            continue
        if computed != e['entryHash']:
            problem('audit-journal.jsonl', 'entry %d: its entryHash does not match its content' % e['seq'])
        if complete and e['seq'] != number:
            problem('audit-journal.jsonl', 'line %d holds entry %d, so an entry is missing or out of place' % (
                number, e['seq']))
        elif last and e['seq'] <= last['seq']:
            problem('audit-journal.jsonl', 'line %d holds entry %d after entry %d, so the entries are out of order' % (
                number, e['seq'], last['seq']))
        if e['seq'] == 1:
            link = '0' * 64
        elif complete:
            link = last['entryHash'] if last else None
        else:
            link = last['entryHash'] if last and last['seq'] + 1 == e['seq'] else None
        if link is not None:
            links += 1
            if e['previousHash'] != link:
                problem('audit-journal.jsonl', 'entry %d: its previousHash is not the entryHash before it' % e['seq'])
        if e['seq'] > sealed:
            unsealed.append(e['seq'])
        last = e
    if count != expected:
        problem('audit-journal.jsonl', 'it holds %d entries; this export wrote %d' % (count, expected))
    if complete and count < sealed:
        problem('audit-journal.jsonl', 'it ends after %d entries, before the %d the newest seal counts' % (count, sealed))
    print('journal: %d entries, %d links checked: %s' % (count, links, outcome(before)))
    if unsealed:
        runs = []
        for seq in unsealed:
            if runs and runs[-1][1] + 1 == seq:
                runs[-1][1] = seq
            else:
                runs.append([seq, seq])
        print('journal: no seal covers entries %s, which come after the newest seal: compare them with the '
              'archive\'s journal' % ', '.join('%d' % a if a == b else '%d-%d' % (a, b) for a, b in runs))
check('journal', 'audit-journal.jsonl', journal)

# Index and journal: every message of the index is recorded in the journal as archived,
# and every message the journal records as archived is in the index or among those this
# README lists as left out.
def index_and_journal():
    before, recorded = len(problems), set()
    left_out = set(re.findall(r'(?m)^  ([0-9a-f]{64})  ', read('README.txt')))
    for _, e in journal_lines():
        if isinstance(e, dict) and e.get('action') == 'message.ingested' and e.get('subject'):
            recorded.add(e['subject'])
    indexed = [r['sha256'] for r in read('index.json', 'json')]
    for digest in indexed:
        if digest not in recorded:
            problem('index.json', 'message %s of the index is not recorded in the journal' % digest)
    for digest in sorted(recorded - set(indexed) - left_out):
        problem('audit-journal.jsonl', 'message %s recorded in the journal is not in the index and not listed as '
                'left out' % digest)
    print('index and journal: %d in the index, %d recorded, %d left out: %s' % (
        len(indexed), len(recorded), len(left_out), outcome(before)))
check('index and journal', 'index.json', index_and_journal)

# Seals: each Ed25519 signature; the journal head each seal signs, against the entry
# it names or the entry after it, whose previousHash it is; a seal file for every
# "chain.sealed" entry of the journal; and each time stamp when TSA_CA names the
# authority's root certificate (PEM). Compare the printed key fingerprint with the one
# the archive's owner gives you.
def seal(name, entries, seal_entries, put):
    s = json.loads(read(name))
    ts = calendar.timegm(time.strptime(s['createdAt'], '%Y-%m-%dT%H:%M:%SZ'))
    signed = 'seal=%d\nts=%d\nhead=%s\nentries=%d\nmessages=%d\nalg=Ed25519' % (
        s['sealNumber'], ts, s['chainHead'], s['entryCount'], s['messageCount'])
    key = base64.b64decode(s['publicKey'], validate=True)
    signature = put('signature', base64.b64decode(s['signature'], validate=True))
    verify = ['openssl', 'pkeyutl', '-verify', '-pubin', '-keyform', 'DER', '-rawin',
              '-inkey', put('key.der', bytes.fromhex('302a300506032b6570032100') + key),
              '-in', put('signed', signed.encode()), '-sigfile', signature]
    fingerprint = hashlib.sha256(key).hexdigest()
    if subprocess.run(verify, capture_output=True).returncode == 0:
        print('%s: signature OK, key fingerprint %s' % (name, fingerprint))
    else:
        problem(name, 'signature BAD: it does not verify with key fingerprint %s' % fingerprint)
    head, after = entries.get(s['entryCount']), entries.get(s['entryCount'] + 1)
    if head or after:
        if (head or after)['entryHash' if head else 'previousHash'] == s['chainHead']:
            print('%s: journal head at entry %d OK' % (name, s['entryCount']))
        else:
            problem(name, 'the journal head it signs is not the hash of entry %d' % s['entryCount'])
    else:
        print('%s: journal entry %d is not in this export' % (name, s['entryCount']))
    e = seal_entries.get(str(s['sealNumber']))
    if e:
        if e['details'].get('head') == s['chainHead'] and e['details'].get('entries') == str(s['entryCount']):
            print('%s: journal entry %d of this seal OK' % (name, e['seq']))
        else:
            problem(name, 'journal entry %d of this seal names another head or count' % e['seq'])
    if s.get('timestampToken') and os.environ.get('TSA_CA'):
        token = put('token.der', base64.b64decode(s['timestampToken'], validate=True))
        stamp = ['openssl', 'ts', '-verify', '-token_in', '-in', token, '-data', signature, '-CAfile', os.environ['TSA_CA']]
        if subprocess.run(stamp, capture_output=True).returncode == 0:
            print('%s: time stamp of %s OK' % (name, s.get('timestampAuthority', '?')))
        else:
            problem(name, 'time stamp of %s BAD: it does not verify against TSA_CA' % s.get('timestampAuthority', '?'))
    elif s.get('timestampToken'):
        print('%s: time stamp not checked (set TSA_CA)' % name)
def seals():
    sealed, seal_entries = set(), {}
    entries = dict((e['seq'], e) for _, e in journal_lines() if isinstance(e, dict))
    for name in seal_files():
        try:
            sealed.add(json.loads(read(name))['sealNumber'])
        except Exception:
            pass  # the check of the seal file below names it
    for e in entries.values():
        if e.get('action') == 'chain.sealed':
            subject = e.get('subject') or ''
            seal_entries[subject] = e
            if not subject.isdigit() or int(subject) not in sealed:
                problem('audit-journal.jsonl', 'entry %d names seal %s, which is not in seals/' % (e['seq'], subject))
    with tempfile.TemporaryDirectory() as tmp:
        def put(name, data):
            path = os.path.join(tmp, name)
            open(path, 'wb').write(data)
            return path
        for name in seal_files():
            try:
                seal(name, entries, seal_entries, put)
            except Unreadable as error:
                problem(error.args[0], error.args[1])
            except Exception as error:
                problem(name, 'it is not a seal file this check can read (%s: %s)' % (type(error).__name__, error))
if openssl_usable:
    check('seals', 'seals/', seals)
verdict()
EOF
fi)cmd";

}  // namespace

// Filters the journal in a single pass and copies the matching entries unchanged, so sequence
// numbers keep their gaps and hashes stay as they were. With an empty set of digests the file
// holds just the structural entries. The count returned equals the number of lines, which is what
// the README's journal check compares with ReadmeFacts::journalEntries.
std::int64_t EvidenceExport::writeRelevantJournal(const std::filesystem::path& file,
                                                  const std::set<std::string>& digests) const {
  ExclusiveFile out(file);
  std::int64_t count = 0;
  // Carries an exception out of the callback. The walk over the journal ends in its ordinary way
  // first, and the error is thrown again afterwards, so forEachEntry does not have to cope with a
  // failure of the output file.
  std::exception_ptr failure;
  // The callback's result steers the walk: true goes on to the next entry, false ends it. Take a
  // journal of creation, message A archived, message B archived and a search, in that order, with
  // A as the one digest: entries 1 and 2 are written and the count is 2, provided the search does
  // not have A as its subject.
  archive_.journal().forEachEntry([&](const AuditEntry& entry) {
    // The subject is optional and is tested before it is read; an entry without one can be kept
    // only for its action. The comparison is of exact strings, so digests must be spelled as the
    // journal spells them, letter case included. Any action about an exported message matches, not
    // just its archiving.
    const bool aboutExported = entry.subject && digests.count(*entry.subject) != 0;
    if (!aboutExported && !isStructural(entry.action)) return true;
    try {
      // One entry per line, each closed by a line feed, is the form the journal check splits on.
      // It recomputes the hash from the parsed fields, so the line must carry every field of the
      // entry. In a subset with entries 5, 6 and 9 it checks the order of all three but only the
      // link from 5 to 6, since 9 does not follow 6 directly.
      out.write(entry.jsonLine() + "\n");
      ++count;
      return true;
    } catch (...) {
      // Catches everything, whatever its type, and ends the walk, so that no further line is
      // written after one that failed and the file does not get a hole in the middle.
      failure = std::current_exception();
      return false;
    }
  });
  // This has to come before the close and the return: otherwise a journal cut short by a failed
  // write would be handed back with a count as if it were whole.
  if (failure) std::rethrow_exception(failure);
  // Closed explicitly and not left to the destructor, because an error thrown by the close can
  // still reach the caller here, before the count is returned.
  out.close();
  return count;
}

// Collects the README as a list of lines and joins them at the end. What varies comes from the
// facts, the manifest and the journal's current count; the facts are taken as given and not
// compared with the folder. The text is also input for its own commands, which read the left-out
// messages back from README.txt, so some of its layout is a format and not just wording.
std::string EvidenceExport::readmeText(const ReadmeFacts& facts) const {
  // Read once, so that the archive's name, its identifier and its regimes at the end of the text
  // all come from the same state.
  const ArchiveManifest manifest = archive_.manifest();
  // A fresh copy for each call: the replacements below consume the markers, and the constant has
  // to keep them for the next export.
  std::string commands(verificationCommands);
  // The values are pasted into Python source, hence "True" and "False" with capitals. An .eml
  // export with a whole journal of 12 entries that was recorded gives "pdf, complete, expected,
  // cancelled, recorded = False, True, 12, False, True". "complete" speaks of the journal, not of
  // the export, so it stays True in a cancelled export of the whole archive. journalEntries is
  // needed for a whole journal too: left at 0, the check would report that the file holds 12
  // entries and this export wrote 0.
  const std::pair<std::string_view, std::string> markers[] = {
      {"@PDF@", facts.pdf ? "True" : "False"},
      {"@COMPLETE@", facts.partial ? "False" : "True"},
      {"@ENTRIES@", std::to_string(facts.journalEntries)},
      {"@CANCELLED@", facts.cancelled ? "True" : "False"},
      {"@RECORDED@", facts.recorded ? "True" : "False"}};
  // Replaces every occurrence of each marker, searching from the start each time. The loop ends
  // because no value contains a marker; a value that held its own marker would be found again for
  // ever. Free text such as the export's name is added to the lines later and does not pass
  // through here, so a name that happens to contain a marker is left as it is.
  for (const auto& [marker, value] : markers)
    for (std::size_t at; (at = commands.find(marker)) != std::string::npos;) commands.replace(at, marker.size(), value);
  std::vector<std::string> lines = {
      "Vellumbox export",
      "================",
      "",
  };
  // The same fact shapes three parts that must agree: this notice, the recorded flag in the
  // commands and the closing paragraph of step 5. The notices stand above the file list to be read
  // first, and an export can carry both this one and the next.
  if (!facts.recorded)
    lines.insert(lines.end(), {"This export was NOT recorded in the archive's journal: the archive was open",
                               "read-only, and nothing was written to it.", ""});
  // The notice has a counterpart in the commands: with the cancelled flag set, the completeness
  // check reports a problem by itself, even if the marker file is gone, so the verdict on such an
  // export is BAD however well the remaining files match.
  if (facts.cancelled)
    lines.insert(lines.end(), {"This export was CANCELLED before it finished: messages the search selected may be",
                               "missing from it. Do not rely on it as evidence; export again into a new folder.", ""});
  // The number of unwritten PDFs counts for nothing unless the export is one of PDFs, and zero
  // falls through to the plain PDF text. When some could not be written, the messages check names
  // each lone .eml twice, once for having no PDF beside it and once for not being in the index, so
  // the verdict is BAD and this paragraph tells the reader why.
  if (facts.pdf && facts.pdfsNotWritten > 0) {
    const std::string missing = std::to_string(facts.pdfsNotWritten);
    lines.insert(lines.end(), {"messages/            A PDF per message, but for " + missing + " whose PDF could not",
                               indent + "be written: those messages are not in the index. Beside",
                               indent + "each PDF, and in place of each missing one, the original",
                               indent + "RFC 5322 message, byte-for-byte as received, as an",
                               indent + ".eml file of the same name."});
  } else if (facts.pdf) {
    lines.insert(lines.end(), {"messages/            One PDF per message, and beside each PDF the original",
                               indent + "RFC 5322 message, byte-for-byte as received, as an",
                               indent + ".eml file of the same name."});
  } else {
    // Covers every format but PDF. For .mbox files the wording holds only once separators and
    // quoting are undone, which the extra paragraph under step 3 explains.
    lines.push_back("messages/            The original RFC 5322 messages, byte-for-byte as received.");
  }
  // Listed without a condition, as are the journal and the seals further down: README.txt itself
  // is written only with evidence, and then these files belong to the export. The asterisk stands
  // for the .txt and the .json form of the report.
  lines.insert(lines.end(), {
      "index.csv            Semicolon-separated index of every exported message.",
      "index.json           The same index as JSON.",
      "compliance-report.*  State of the archive at export time, including all checks.",
  });
  // Has to follow the same flag as the "complete" value in the commands. If the text called a
  // subset complete, readers would look for links that cannot be there; if the commands did, every
  // gap in the numbering would be reported as a problem.
  if (!facts.partial) {
    lines.push_back("audit-journal.jsonl  The complete hash-chained audit journal.");
  } else {
    // The total beside it is the journal's count at this moment, as in "(7 of 250)". It does not
    // include this export's own entry, which can be written only after README.txt is finished,
    // because that entry holds the digest of the list in which README.txt is hashed.
    const std::string kept = std::to_string(facts.journalEntries);
    // The dashes in this text have to reach the file as UTF-8, and so do the export and archive
    // names added below. The index and journal check decodes the whole README as UTF-8 and reports
    // a problem if that fails, although it needs nothing but the left-out lines.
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
  // The fingerprint is printed for a person to compare. The seal check prints the SHA-256 of each
  // seal's raw public key in lower-case hex but does not read this line, so a mismatch shows only
  // to someone who looks. The name of the digest list comes from the constant, yet the commands
  // and step 5 spell it out, and the spaces after it assume ten letters; renaming it means
  // changing all of them.
  lines.insert(lines.end(), {
      "seals/               Ed25519 seals over the journal. Verify with the archive",
      indent + "public key, fingerprint SHA-256 " + facts.fingerprint.value_or("unavailable") + ".",
      std::string(digestListName) + "           The SHA-256 of every other file of this export.",
      "",
  });
  // Three cases, because "nothing left out" means less for a subset than for the whole journal.
  // The sentences rely on the caller having listed every message that is recorded as archived but
  // not exported. The index and journal check makes that comparison again and reports each message
  // that is neither in the index nor in this list.
  if (facts.leftOut.empty() && !facts.partial) {
    lines.push_back("Every message the journal records as archived is in this export.");
  } else if (facts.leftOut.empty()) {
    // The subset records only what was selected: the archive holds more than it names.
    lines.insert(lines.end(), {"Every message this export's audit-journal.jsonl records as archived is in",
                               "this export. The archive holds other messages, which were not selected."});
  } else {
    lines.push_back("Messages the journal records as archived that this export does not hold:");
    // A format that the commands parse: two spaces, 64 lower-case hex digits, two spaces, then the
    // reason. With one space less, or capitals in the digest, the pattern would not match and each
    // of these messages would be reported as not listed. No other line of the README may begin
    // this way, or its digest would count as left out.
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
  });
  // Finishes the sentence that step 3 leaves open with a semicolon in a PDF export. The two
  // conditions have to stay the same, and nothing may be added between them.
  if (facts.pdf)
    lines.push_back("   each PDF shows that digest on its pages: it is a rendering of the .eml beside it.");
  // Two different messages can look alike in an .mbox file. "Hi" without a final line break and
  // "Hi" with one both stand there as "Hi", a line break and a blank line. Dropping the last line
  // feed gives the second message; the first needs its added line break dropped as well, and only
  // the word at the end of its "From " line tells which case it is. The commands undo the same
  // steps in the same order.
  if (facts.mbox)
    lines.insert(lines.end(), {
        "   An .mbox file holds many messages, each after a \"From \" line, \">From \" quoted.",
        "   The blank line after each message belongs to the separator, not to the",
        "   message: drop that last line feed before hashing, and after a \"From \" line",
        "   that ends in \" unterminated\" the line break before it as well. Some mbox",
        "   readers keep that line as part of the message, which changes its digest.",
    });
  // The time stamp covers the signature bytes and not the signed string, so the decoded signature
  // is the data to give to openssl. Step 5 is continued by whichever of the two branches below
  // applies, which is why their lines are indented like the rest of the step.
  lines.insert(lines.end(), {
      "4. A seal's timestampToken (Base64 of an RFC 3161 token) stamps the SHA-256 of",
      "   the seal's signature bytes: check it with `openssl ts -verify` against the",
      "   root certificate of the authority named in timestampAuthority.",
      "5. SHA256SUMS lists the SHA-256 of every other file of this export, as",
      "   `sha256sum -c SHA256SUMS` reads it.",
  });
  // The digest of SHA256SUMS cannot be printed here: that list contains the hash of README.txt, so
  // writing it in would change it. The reader is sent to the journal entry instead and finds it by
  // the export's name. For the same reason audit-journal.jsonl, which is hashed in the list too,
  // cannot contain this entry.
  if (facts.recorded)
    lines.insert(lines.end(), {
        "   Its own SHA-256 is recorded in the archive's journal, as digest_list_sha256",
        "   of the \"message.exported\" entry whose subject is \"" + facts.exportName + "\".",
        "   That entry and the entries after the newest seal are covered by no seal of",
        "   this export: compare them with the archive's journal, or with the journal of",
        "   a later export.",
    });
  else
    lines.insert(lines.end(), {
        "   This export was not recorded in the archive's journal: the archive was open",
        "   read-only, so no entry there holds the SHA-256 of SHA256SUMS. The entries",
        "   after the newest seal are covered by no seal of this export: compare them",
        "   with the archive's journal, or with the journal of a later export.",
    });
  // The commands go in as one element with its own line feeds and without indentation. The shell
  // ends the embedded program at a line that is exactly EOF, so indenting the block would break
  // it, as well as the Python inside. The quoted EOF at its start keeps bash from expanding
  // anything in between.
  lines.insert(lines.end(), {
      "",
      "These commands make the checks; run them with bash in this folder. They need",
      "Python 3.7 or newer and OpenSSL 3.0 or newer, and test both first. Set",
      "TSA_CA=<root certificate file> first to check the time stamps too. Each check",
      "prints OK or names what is BAD, and the last line is the verdict on the whole;",
      "a tool missing or too old is named with \"cannot check\", never taken for damage.",
      "",
      commands,
      "",
      "Archive: " + manifest.name + " [" + manifest.archiveID + "]",
  });
  // Labels are taken in English whatever language the export's PDF captions use, since the rest of
  // the README is English.
  std::vector<std::string> regimes;
  for (ComplianceRegime regime : manifest.policy.regimes) regimes.push_back(label(regime, ReportLanguage::english));
  // Sorting by label makes the line independent of the order in which the policy holds its
  // regimes, so the same set gives the same text.
  std::sort(regimes.begin(), regimes.end());
  std::string regimeLine = "Regimes: ";
  // The separator goes in front of every label but the first, as in "Regimes: A, B". A policy
  // without regimes leaves the heading with nothing after it.
  for (std::size_t i = 0; i < regimes.size(); ++i) regimeLine += (i > 0 ? ", " : "") + regimes[i];
  lines.push_back(regimeLine);

  std::string text;
  // Line feeds go between elements and not after the last: "a", "" and "b" give "a", a blank line
  // and "b", with no line feed at the end. An empty element is therefore how the code above asks
  // for a blank line.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
  return text;
}

}  // namespace vb
