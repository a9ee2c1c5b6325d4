// index.html of a portable export: one self-contained page (style and scripts inline)
// that loads the data/ scripts lazily and reaches nothing on the network. Every text of a
// message reaches the page through the data files and is escaped by the script where it
// lands; the texts composed here are escaped for HTML or for a script string.
#include <cstdio>

#include "ArchiveStore/Catalog/GermanFolding.h"
#include "ArchiveStore/Catalog/WordRule.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "Foundation/Unicode.h"
#include "MailCore/HTMLText.h"

namespace vb {

namespace {

// The result lands in element text and, for the search placeholder, inside a double-quoted
// attribute, so the escape has to cover the quote as well as < and &. Words used by the script do
// not come through here: they travel in T, and the script applies its own esc or escAttr where it
// builds markup.
std::string escapedHTML(const std::string& text) { return HTMLText::escape(text); }

// The raw string brings its own style tags, so it is appended to the head as it stands. html and
// body do not scroll; the folder list, the message list and the reader each scroll inside the
// grid, which needs min-height:0 on main. The script's paging listens to the scroll event of
// #list, so moving the scrolling to another element would stop further pages from loading.
// Selection is drawn from the aria-selected and aria-current attributes that the script sets.
// .body keeps line breaks with pre-wrap for plain text, and .remote inside it switches back to
// normal wrapping.
constexpr std::string_view style = R"CSS(<style>
:root{--bg:#f5f5f7;--panel:#fff;--line:#dcdce0;--ink:#1c1c1e;--muted:#6c6c70;--accent:#0b62c4;--accent-soft:#e8f0fb}
@media (prefers-color-scheme: dark){:root{--bg:#1c1c1e;--panel:#242426;--line:#38383c;--ink:#f2f2f7;--muted:#9a9aa0;--accent:#64a6ff;--accent-soft:#26364d}}
*{box-sizing:border-box}
html,body{margin:0;height:100vh;overflow:hidden}
body{display:grid;grid-template-rows:auto 1fr;background:var(--bg);color:var(--ink);font:13px/1.45 -apple-system,"Segoe UI","Helvetica Neue",Arial,sans-serif}
header{display:flex;gap:12px;align-items:center;padding:10px 14px;background:var(--panel);border-bottom:1px solid var(--line)}
header h1{font-size:14px;font-weight:600;margin:0;white-space:nowrap;overflow:hidden;text-overflow:ellipsis}
#q{flex:1;min-width:120px;padding:5px 8px;border:1px solid var(--line);border-radius:6px;background:var(--bg);color:var(--ink)}
#q:focus{outline:2px solid var(--accent-soft);border-color:var(--accent)}
main{display:grid;grid-template-columns:210px 340px 1fr;min-height:0}
nav,#list{overflow-y:auto;border-right:1px solid var(--line);background:var(--panel)}
#reader{overflow-y:auto;padding:20px 24px}
nav .group{font-size:10px;text-transform:uppercase;letter-spacing:.04em;color:var(--muted);padding:10px 12px 4px}
nav button{display:flex;justify-content:space-between;width:100%;border:0;background:none;color:inherit;font:inherit;text-align:left;padding:5px 12px;cursor:pointer}
nav button:hover{background:var(--bg)}
nav button .n{color:var(--muted);font-variant-numeric:tabular-nums}
nav button[aria-current="true"]{background:var(--accent-soft);color:var(--accent);font-weight:600}
.row{padding:8px 12px;border-bottom:1px solid var(--line);cursor:pointer}
.row:hover{background:var(--bg)}
.row[aria-selected="true"]{background:var(--accent-soft)}
.top{display:flex;justify-content:space-between;gap:8px}
.from{font-weight:600;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.date{color:var(--muted);font-size:11px;font-variant-numeric:tabular-nums;white-space:nowrap}
.subj,.snip{overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.snip{color:var(--muted);font-size:12px}
#reader h2{font-size:18px;margin:0 0 10px}
.hdr{display:grid;grid-template-columns:62px 1fr;gap:2px 8px;font-size:12px;margin:0 0 12px}
.hdr dt{color:var(--muted)}
.hdr dd{margin:0;overflow-wrap:anywhere}
.files{display:flex;flex-wrap:wrap;gap:6px;margin:0 0 12px}
.files a,.files>span{border:1px solid var(--line);border-radius:6px;padding:6px 10px;font-size:12px;color:inherit;text-decoration:none}
.files a:hover{color:var(--accent)}
.body{border-top:1px solid var(--line);padding-top:12px;white-space:pre-wrap}
.body iframe{width:100%;min-height:60vh;background:#fff;border:0}
.empty{color:var(--muted);text-align:center;padding:40px 24px}
.note{font-size:11px;color:var(--muted);border-top:1px solid var(--line);margin-top:16px;padding-top:8px}
.remote{font-size:11px;border:1px solid var(--line);border-radius:6px;padding:6px 10px;margin-bottom:8px;white-space:normal}
.rhosts{font-family:ui-monospace,Menlo,monospace;opacity:.75}
.pill{font-size:11px;color:var(--muted)}
.busy,.meta{font-size:12px;color:var(--muted)}
</style>)CSS";

// fmt fills a text in two passes. First %1$@, %2$@ and so on take the argument of that number,
// counted from 1 and one digit long; a number without an argument stays as written. Then each
// plain %@ takes the first argument, not the next one. So fmt('%1$@ of %2$@', 5, 20) gives "5 of
// 20". The replacements are functions, so a $& in a value is not read as a replacement pattern.
// The result is not escaped: callers pass it through esc or set it as textContent.
constexpr std::string_view functions = R"JS(
function fmt(s) {
  const args = Array.prototype.slice.call(arguments, 1);
  s = String(s).replace(/%(\d)\$@/g, function (m, n) { const v = args[Number(n) - 1]; return v === undefined ? m : String(v); });
  return s.replace(/%@/g, function () { return args.length ? String(args[0]) : ''; });
}
)JS";

// The meeting point of data scripts and viewer: a data script calls a method of VB, which files
// its content under a shard number or index key. The methods use this, so they must be called on
// VB itself. Map keys are compared with their type: row and body shards must arrive as numbers,
// index keys as strings, even '0'. onMeta runs its function at once when the meta data is there
// and queues it otherwise, so the order of the two does not matter; meta() sets the state before
// it runs the queue.
constexpr std::string_view registry = R"JS(
const VB = {
  state: { meta: null, rows: new Map(), bodies: new Map(), index: new Map() },
  waiting: [],
  meta(m) { this.state.meta = m; const w = this.waiting; this.waiting = []; w.forEach(function (f) { f(); }); },
  rows(shard, list) { this.state.rows.set(shard, list); },
  bodies(shard, map) { this.state.bodies.set(shard, map); },
  index(key, map) { this.state.index.set(key, map); },
  onMeta(fn) { if (this.state.meta) fn(); else this.waiting.push(fn); }
};
)JS";

// A search runs through findIds in stages, cheapest first. Terms and row filter values are looked
// up in the index and their hits intersected; without a term, ids 1 to meta.count are the start.
// Next the meta columns, at position id - 1, decide dates, folders, years and attachments. Rows
// and bodies are loaded just for what remains, when a row filter or a term of several words has to
// be checked in the texts themselves. search() numbers each run, and a run whose number is no
// longer the latest drops its result, so a slow search cannot overwrite a newer one.
constexpr std::string_view logic = R"JS(
const view = { place: null, result: [], selected: null, rendered: 0, searchCounter: 0,
  rowById: new Map(), sortedWords: new Map(), loads: new Map(), addingPage: false };
const fromDisk = location.protocol === 'file:';
function esc(s) { return String(s == null ? '' : s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); }
function escAttr(s) { return esc(s).replace(/"/g, '&quot;'); }
// What a sender wrote (a mailbox name, an address) kept apart from the text around it: a
// right-to-left override inside it reorders nothing outside it.
function iso(s) { return '<bdi>' + esc(s) + '</bdi>'; }
function num(n) { return Number(n).toLocaleString(); }
function load(src) {
  if (view.loads.has(src)) return view.loads.get(src);
  const p = new Promise(function (resolve) {
    const el = document.createElement('script');
    el.src = src;
    el.onload = function () { resolve(true); };
    el.onerror = function () { resolve(false); };
    document.head.appendChild(el);
  });
  view.loads.set(src, p);
  return p;
}
// A ligature reads as its letters (ﬁ as fi), as the index reads it.
function unligated(s) { return String(s).replace(/[\ufb00-\ufb06]/g, function (c) { return c.normalize('NFKD'); }); }
// The archive's word rule (its tables, generated from the archive's own Unicode data, are
// INVISIBLE, MARK, RUN, WORD and KEEPS_MARKS): a text in NFC; invisible joiners are not
// there; a mark belongs to the letter before it, and is dropped after a letter of Latin,
// Greek or Cyrillic (or a digit or symbol) and kept after a letter of any other script
// (KEEPS_MARKS); case folded (FOLDS where that is not lower case).
function lowered(s) {
  let out = '';
  for (const c of s) { const f = FOLDS[c]; out += f !== undefined ? f : c.toLowerCase(); }
  return out;
}
function fold(s) {
  let out = '', dropping = true;
  for (let c of String(s).normalize('NFC')) {
    if (INVISIBLE.test(c)) continue;
    if (MARK.test(c)) { if (!dropping) out += c; continue; }
    dropping = !KEEPS_MARKS.test(c);
    if (/[\ufb00-\ufb06]/.test(c)) { out += c.normalize('NFKD').toLowerCase(); continue; }
    if (dropping) c = Array.from(c.normalize('NFD')).filter(function (d) { return !MARK.test(d); }).join('');
    out += lowered(c);
  }
  return out;
}
// The archive's spelling rule: each letter of READINGS reads as its two-letter spelling or
// as the letter the index makes of it, ß as ss, every other letter without case and marks;
// the invisible joiners of INVISIBLE are not there. A typed text finds a text when one of
// its readings stands in one of the text's.
function spellingsOf(word) {
  const chars = Array.from(String(word).normalize('NFC')), at = [];
  chars.forEach(function (c, i) { if (READINGS[c.toLowerCase()] || c === 'ß' || c === 'ẞ') at.push(i); });
  const mixes = [];
  if (at.length <= 4) for (let mix = 0; mix < (1 << at.length); mix++) mixes.push(mix);
  else mixes.push(0, -1);
  return mixes.map(function (mix) {
    const out = chars.slice();
    at.forEach(function (i, k) {
      const r = READINGS[chars[i].toLowerCase()];
      if (mix === -1 || (mix >> k) & 1) out[i] = r ? r[0] : 'ss';
    });
    return out.join('');
  });
}
function readUnits(text) {
  const units = [];
  let dropping = true;
  for (let c of unligated(String(text)).normalize('NFC')) {
    if (/\s/u.test(c)) { dropping = true; if (units[units.length - 1] !== ' ') units.push(' '); continue; }
    if (INVISIBLE.test(c)) continue;
    if (MARK.test(c)) { if (!dropping) units.push(c); continue; }
    dropping = !KEEPS_MARKS.test(c);
    c = lowered(c);
    if (c === 'ß') { units.push('s', 's'); continue; }
    if (READINGS[c]) { units.push(READINGS[c]); continue; }
    for (const d of c.normalize('NFD')) {
      if (!MARK.test(d)) units.push(lowered(d));
      else if (!dropping) units.push(d);
    }
  }
  return units;
}
// A small automaton of the typed text's readings: a letter of READINGS forks into its two.
function spellingPattern(typed) {
  const edges = [[]];
  let at = 0;
  const node = function () { edges.push([]); return edges.length - 1; };
  readUnits(typed).forEach(function (u) {
    if (typeof u === 'string') { const n = node(); edges[at].push([u, n]); at = n; return; }
    const middle = node(), joined = node();
    edges[at].push([u[1], joined], [u[0][0], middle]);
    edges[middle].push([u[0][1], joined]);
    at = joined;
  });
  return { edges: edges, accept: at };
}
// Whether a reading of the pattern stands in a reading of the text: anywhere (0), at its
// start (1), at its end (2) or as the whole of it (3).
function spelledIn(pattern, text, anchor) {
  const beginsAnywhere = anchor === 0 || anchor === 2, endsAnywhere = anchor === 0 || anchor === 1;
  const step = function (from, letter, to) {
    from.forEach(function (n) { pattern.edges[n].forEach(function (e) { if (e[0] === letter) to.add(e[1]); }); });
  };
  let current = new Set([0]);
  if (endsAnywhere && current.has(pattern.accept)) return true;
  for (const u of readUnits(text)) {
    const next = new Set();
    if (typeof u === 'string') step(current, u, next);
    else {
      step(current, u[1], next);
      const middle = new Set();
      step(current, u[0][0], middle);
      if (endsAnywhere && middle.has(pattern.accept)) return true;
      if (beginsAnywhere) middle.add(0);
      step(middle, u[0][1], next);
    }
    if (beginsAnywhere) next.add(0);
    if (endsAnywhere && next.has(pattern.accept)) return true;
    if (!next.size) return false;
    current = next;
  }
  return !endsAnywhere && current.has(pattern.accept);
}
// The words of a text as the index holds them: runs of letters and digits of two or more,
// each mark and invisible joiner inside the word it stands in, and the scripts written
// without spaces (RUN) in pairs of characters, each with its marks.
function tokensOf(text) {
  const words = [];
  let word = '', length = 0, run = [];
  const endWord = function () { if (length >= 2) words.push(word); word = ''; length = 0; };
  const endRun = function () {
    for (let i = 0; i + 1 < run.length; i++) words.push(run[i] + run[i + 1]);
    if (run.length) words.push(run[run.length - 1]);
    run = [];
  };
  for (const c of String(text).normalize('NFC')) {
    if (INVISIBLE.test(c)) continue;
    if (MARK.test(c)) { if (run.length) run[run.length - 1] += c; else if (length) word += c; continue; }
    if (RUN.test(c)) { endWord(); run.push(c); continue; }
    endRun();
    if (WORD.test(c)) { word += c; if (++length >= 41) endWord(); }
    else endWord();
  }
  endWord();
  endRun();
  return words;
}
function keyOf(v) { if (!v) return '_'; const c = v[0]; if (/^\p{N}/u.test(v)) return '0'; if (c >= 'a' && c <= 'z') return c; return '_'; }
// A search term: its words, found side by side in one text of a message; the last one as
// the beginning of a word, unless the term was typed in quotes (a quoted phrase that ends
// in Chinese, Japanese or Korean goes on in the text, as in the archive's search).
function termOf(text) {
  const quoted = text.length > 1 && text[0] === '"';
  const inner = quoted ? text.replace(/^"/, '').replace(/"$/, '') : text;
  const letters = Array.from(inner.trim().normalize('NFC')).filter(function (c) { return !MARK.test(c) && !INVISIBLE.test(c); });
  return { words: tokensOf(inner), prefix: !quoted || RUN.test(letters.pop() || '') };
}
// The keys of the archive's search, by the name the viewer filters with. A key the viewer
// cannot apply is refused, never left out: left out, it would let every message through.
const KEYS = { from: 'from', von: 'from', absender: 'from', to: 'to', an: 'to', empfaenger: 'to', 'empfänger': 'to',
  recipient: 'to', subject: 'subject', betreff: 'subject', folder: 'folder', in: 'folder', ordner: 'folder',
  mailbox: 'folder', filename: 'filename', file: 'filename', dateiname: 'filename', attachment: 'filename',
  after: 'after', since: 'after', nach: 'after', seit: 'after', before: 'before', until: 'before', vor: 'before',
  bis: 'before', year: 'year', jahr: 'year', has: 'has' };
const ARCHIVE_ONLY_KEYS = ['participant', 'beteiligt', 'anyone', 'class', 'klasse', 'retention', 'sha256', 'sha', 'hash',
  'digest', 'pruefsumme', 'prüfsumme', 'checksum', 'larger', 'groesser', 'größer', 'smaller', 'kleiner', 'is'];
// The archive's date forms, each read whole: the first second (UTC) of the day, month or
// year, or null for a text that is no date (2024-13-45, 2024-02-30).
const DATE_FORMS = [[/^(\d{4})-(\d\d)-(\d\d)$/, 1, 2, 3], [/^(\d\d)\.(\d\d)\.(\d{4})$/, 3, 2, 1],
  [/^(\d{4})\/(\d\d)\/(\d\d)$/, 1, 2, 3], [/^(\d\d)\/(\d\d)\/(\d{4})$/, 3, 1, 2], [/^(\d{4})-(\d\d)$/, 1, 2, 0],
  [/^(\d{4})$/, 1, 0, 0]];
function dateValue(text) {
  for (const [form, y, m, d] of DATE_FORMS) {
    const r = form.exec(text);
    if (!r) continue;
    const year = Number(r[y]), month = m ? Number(r[m]) : 1, day = d ? Number(r[d]) : 1;
    const date = new Date(0);
    date.setUTCFullYear(year, month - 1, day);
    if (year < 1 || date.getUTCFullYear() !== year || date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day)
      return null;
    return date.getTime() / 1000;
  }
  return null;
}
// The words of a query: free-text terms, filters by the viewer's key names (dates read into
// seconds) and, for a word the viewer cannot apply, `refused` with the text that says why.
function parseQuery(text) {
  const terms = [], filters = [];
  const re = /([\p{L}\p{N}_]+):("[^"]*"?|\S+)|("[^"]*"?)|(\S+)/gu;
  let m, refused = null;
  while ((m = re.exec(text)) !== null) {
    if (m[1] !== undefined) {
      const name = m[1].toLowerCase(), key = KEYS[name];
      let v = m[2].toLowerCase();
      // A quoted value also finds its words side by side, punctuation between them aside.
      const quoted = v.length > 1 && v.startsWith('"') && v.endsWith('"') && v.slice(1, -1).trim() !== '';
      if (v.startsWith('"')) v = v.slice(1);
      if (v.endsWith('"')) v = v.slice(0, -1);
      if (key === undefined && ARCHIVE_ONLY_KEYS.indexOf(name) < 0) {
        terms.push(m[0]);
        continue;
      }
      let reason = null;
      if (key === undefined) reason = T.archiveOnly;
      else if (key === 'after' || key === 'before') {
        v = dateValue(v);
        if (v === null) reason = T.notADate;
      } else if (key === 'year' && !/^\+?\d+$/.test(v)) reason = T.notAYear;
      else if (key === 'has' && v === 'hold') reason = T.archiveOnly;
      else if (key === 'has' && !/^(attachment|anhang)$/.test(v)) reason = T.notAChoice;
      if (reason !== null) {
        if (refused === null) refused = fmt(reason, m[0]);
        continue;
      }
      filters.push(quoted ? { key: key, value: v, quoted: true } : { key: key, value: v });
    } else {
      const t = (m[3] !== undefined ? m[3] : m[4]).trim();
      if (t) terms.push(t);
    }
  }
  return { terms: terms, filters: filters, refused: refused };
}
function wordsOf(key) {
  if (view.sortedWords.has(key)) return view.sortedWords.get(key);
  const map = VB.state.index.get(key) || {};
  const words = Object.keys(map).sort();
  view.sortedWords.set(key, words);
  return words;
}
function wordHits(word, prefix) {
  const hits = new Set();
  spellingsOf(word).forEach(function (spelling) {
    const v = fold(spelling), key = keyOf(v), map = VB.state.index.get(key);
    if (!v || !map) return;
    if (Object.prototype.hasOwnProperty.call(map, v)) map[v].forEach(function (id) { hits.add(id); });
    if (!prefix || (v.length < 2 && !RUN.test(v))) return;
    const words = wordsOf(key);
    let lo = 0, hi = words.length;
    while (lo < hi) { const mid = (lo + hi) >> 1; if (words[mid] < v) lo = mid + 1; else hi = mid; }
    for (let i = lo; i < words.length && words[i].startsWith(v); i++) map[words[i]].forEach(function (id) { hits.add(id); });
  });
  return hits;
}
// The messages the index lists for every word of the term.
function termHits(term) {
  let hits = null;
  term.words.forEach(function (word, i) {
    const found = wordHits(word, term.prefix && i === term.words.length - 1);
    hits = hits === null ? found : new Set(Array.from(hits).filter(function (id) { return found.has(id); }));
  });
  return hits || new Set();
}
function indexKeysOf(term) {
  const keys = [];
  term.words.forEach(function (word) { spellingsOf(word).forEach(function (v) { keys.push(keyOf(fold(v))); }); });
  return keys;
}
// Whether the term's words stand side by side, in this order, in the text.
function standsIn(term, text) {
  if (!term.patterns) term.patterns = term.words.map(spellingPattern);
  const words = tokensOf(text || ''), n = term.words.length;
  for (let i = 0; i + n <= words.length; i++) {
    let all = true;
    for (let j = 0; j < n && all; j++) all = spelledIn(term.patterns[j], words[i + j], term.prefix && j === n - 1 ? 1 : 3);
    if (all) return true;
  }
  return false;
}
function loadRows(ids) {
  const shards = new Set();
  ids.forEach(function (id) {
    if (view.rowById.has(id)) return;
    const n = Math.floor((id - 1) / ROWS_PER_SHARD);
    if (n < ROW_SHARDS && !VB.state.rows.has(n)) shards.add(n);
  });
  return Promise.all(Array.from(shards).map(function (n) { return load('data/rows-' + n + '.js'); })).then(function () {
    VB.state.rows.forEach(function (list) { list.forEach(function (r) { if (!view.rowById.has(r.i)) view.rowById.set(r.i, r); }); });
  });
}
function loadBodies(ids) {
  const shards = new Set();
  ids.forEach(function (id) { const n = Math.floor((id - 1) / BODIES_PER_SHARD); if (!VB.state.bodies.has(n)) shards.add(n); });
  return Promise.all(Array.from(shards).map(function (n) { return load('data/body-' + n + '.js'); }));
}
// The texts of a message the index read, each on its own.
function textsOf(id) {
  const row = view.rowById.get(id) || {};
  const body = (VB.state.bodies.get(Math.floor((id - 1) / BODIES_PER_SHARD)) || {})[String(id)] || {};
  return [row.s, row.f, row.a, body.to, body.cc, body.text].concat((body.attachments || []).map(function (a) { return a.name; }));
}
function setCount(text) { document.getElementById('count').textContent = text; }
// Whether a filter's value stands in one of the texts: by the spelling rule anywhere, and a
// quoted value also as words side by side, as a quoted phrase finds them.
function valueIn(f, texts) {
  if (!f.pattern) f.pattern = spellingPattern(f.value);
  if (spelledIn(f.pattern, texts.map(function (t) { return t || ''; }).join(' '), 0)) return true;
  if (!f.quoted) return false;
  if (!f.phrase) f.phrase = termOf('"' + f.value + '"');
  return f.phrase.words.length > 0 && texts.some(function (t) { return standsIn(f.phrase, t); });
}
function rowPasses(row, f) {
  switch (f.key) {
    case 'from': return valueIn(f, [row.a, row.f]);
    case 'subject': return valueIn(f, [row.s]);
    case 'filename': return row.n > 0;
    default: return true;
  }
}
// The ids a query finds, ascending, or the text that says why it was refused; `progress`
// hears what is being done, and the search stops (resolving to null) once `current` is false.
function findIds(text, progress, current) {
  const meta = VB.state.meta;
  const parsed = parseQuery(text);
  if (parsed.refused !== null) return Promise.resolve({ refused: parsed.refused });
  const rowFilters = parsed.filters.filter(function (f) { return ROW_FILTER_KEYS.indexOf(f.key) >= 0; });
  const terms = parsed.terms.concat(rowFilters.map(function (f) { return f.value; }).filter(function (v) { return v; }))
    .map(termOf);
  // A term that holds no word the index keeps (one letter, a mark alone) finds nothing.
  if (terms.some(function (t) { return !t.words.length; })) return Promise.resolve([]);
  // Terms of several words stand side by side in a text of the message, which its row and
  // body tell.
  const phrases = terms.filter(function (t) { return t.words.length > 1; });
  let step = Promise.resolve(null);
  if (terms.length) {
    progress(T.loadingIndex);
    const keys = new Set();
    terms.forEach(function (t) { indexKeysOf(t).forEach(function (k) { if (INDEX_SHARDS.has(k)) keys.add(k); }); });
    step = Promise.all(Array.from(keys).map(function (k) { return load('data/idx-' + k + '.js'); })).then(function () {
      let result = null;
      terms.forEach(function (t) {
        const hits = termHits(t);
        result = result === null ? hits : new Set(Array.from(result).filter(function (id) { return hits.has(id); }));
      });
      return Array.from(result).sort(function (a, b) { return a - b; });
    });
  }
  return step.then(function (ids) {
    if (!current()) return null;
    if (ids === null) { ids = []; for (let i = 1; i <= meta.count; i++) ids.push(i); }
    ids = ids.filter(function (id) {
      const p = id - 1;
      if (p < 0 || p >= meta.count) return false;
      for (const f of parsed.filters) {
        if (f.key === 'has' && !(meta.files[p] > 0)) return false;
        if (f.key === 'after' && !(meta.date[p] && meta.date[p] >= f.value)) return false;
        if (f.key === 'before' && !(meta.date[p] && meta.date[p] < f.value)) return false;
        if (f.key === 'folder' && !meta.folderOf[p].some(function (i) { return valueIn(f, [meta.folders[i]]); }))
          return false;
        if (f.key === 'year') {
          const d = meta.date[p];
          if (!d || new Date(d * 1000).getFullYear() !== Number(f.value)) return false;
        }
      }
      if (view.place && view.place.kind === 'folder' &&
          !meta.folderOf[p].some(function (i) { return meta.folders[i] === view.place.name; })) return false;
      if (view.place && view.place.kind === 'smart' && !view.place.rows.has(p)) return false;
      return true;
    });
    if (!(rowFilters.length || phrases.length) || !ids.length) return ids;
    progress(fmt(T.checking, num(ids.length)));
    return Promise.all([loadRows(ids), phrases.length ? loadBodies(ids) : null]).then(function () {
      if (!current()) return null;
      return ids.filter(function (id) {
        const row = view.rowById.get(id);
        if (rowFilters.length && !(row && rowFilters.every(function (f) { return rowPasses(row, f); }))) return false;
        const texts = phrases.length ? textsOf(id) : [];
        return phrases.every(function (t) { return texts.some(function (x) { return standsIn(t, x); }); });
      });
    });
  });
}
function search() {
  const token = ++view.searchCounter;
  const meta = VB.state.meta;
  const current = function () { return token === view.searchCounter; };
  return findIds(document.getElementById('q').value.trim(), setCount, current).then(function (ids) {
    if (ids == null || !current()) return;
    if (ids.refused !== undefined) {
      view.result = [];
      view.rendered = 0;
      document.getElementById('list').innerHTML = '<div class="empty">' + esc(ids.refused) + '</div>';
      setCount(ids.refused);
      return;
    }
    const ordered = ids.map(function (id, k) { return [id, meta.date[id - 1] || 0, k]; });
    ordered.sort(function (a, b) { return b[1] - a[1] || a[2] - b[2]; });
    view.result = ordered.map(function (e) { return e[0]; });
    view.rendered = 0;
    document.getElementById('list').innerHTML = '';
    return renderPage().then(function () {
      if (current()) setCount(fmt(T.counted, num(view.result.length), num(meta.count)));
    });
  });
}
function rowHTML(row) {
  let h = '<div class="row" aria-selected="' + (row.i === view.selected) + '" data-id="' + Number(row.i) + '">';
  h += '<div class="top"><span class="from">' + esc(row.f) + '</span><span class="date">' + esc(row.t) + '</span></div>';
  h += '<div class="subj">' + esc(row.s || T.noSubject);
  if (row.n) h += ' <span class="pill">' + esc(fmt(T.files, num(row.n))) + '</span>';
  h += '</div><div class="snip">' + esc(row.p) + '</div></div>';
  return h;
}
function renderPage() {
  const list = document.getElementById('list');
  if (!view.result.length) { list.innerHTML = '<div class="empty">' + esc(T.nothingMatches) + '</div>'; return Promise.resolve(); }
  const ids = view.result.slice(view.rendered, view.rendered + PAGE);
  view.addingPage = true;
  return loadRows(ids).then(function () {
    const more = document.getElementById('more');
    if (more) more.remove();
    let h = '';
    ids.forEach(function (id) { const row = view.rowById.get(id); if (row) h += rowHTML(row); });
    view.rendered += ids.length;
    if (view.rendered < view.result.length)
      h += '<div class="empty busy" id="more">' + esc(fmt(T.showing, num(view.rendered), num(view.result.length))) + '</div>';
    list.insertAdjacentHTML('beforeend', h);
    view.addingPage = false;
  });
}
function markSelection() {
  document.querySelectorAll('#list .row').forEach(function (el) {
    el.setAttribute('aria-selected', String(Number(el.getAttribute('data-id')) === view.selected));
  });
}
function sizeText(n) {
  if (n < 1024) return n + ' B';
  if (n < 1048576) return (n / 1024).toFixed(1) + ' KB';
  return (n / 1048576).toFixed(1) + ' MB';
}
function fileLink(path, label) {
  const target = fromDisk ? ' target="_blank" rel="noopener"' : ' download';
  return '<a href="' + escAttr(encodeURI(path)) + '"' + target + '>' + esc(label) + '</a>';
}
function openMessage(id) {
  const reader = document.getElementById('reader');
  const shard = Math.floor((id - 1) / BODIES_PER_SHARD);
  const ready = VB.state.bodies.has(shard) ? Promise.resolve() : (reader.innerHTML = '<div class="empty">' + esc(T.loading) + '</div>', load('data/body-' + shard + '.js'));
  Promise.all([ready, loadRows([id])]).then(function () {
    if (view.selected !== id) return;
    const row = view.rowById.get(id) || { i: id, s: '', f: '', t: '', m: '', z: 0, n: 0, p: '', e: '' };
    const body = (VB.state.bodies.get(shard) || {})[String(id)];
    if (!body) {
      reader.innerHTML = '<div class="empty">' + esc(T.onlyEml) + ' ' + fileLink(row.e, T.openIt) + '.</div>';
      return;
    }
    let h = '<h2>' + esc(row.s || T.noSubject) + '</h2><dl class="hdr">';
    const pair = function (label, value) { h += '<dt>' + esc(label) + '</dt><dd>' + value + '</dd>'; };
    pair(T.from, iso(row.f || '') + (row.a ? ' &lt;' + iso(row.a) + '&gt;' : ''));
    pair(T.to, iso(body.to));
    if (body.cc) pair(T.cc, iso(body.cc));
    pair(T.date, esc(row.t));
    pair(T.mailbox, body.account ? iso(body.account) + ' › ' + iso(row.m) : iso(row.m));
    pair(T.size, esc(sizeText(row.z)));
    h += '</dl><div class="files">' + fileLink(row.e, '💾 ' + T.originalEml);
    (body.attachments || []).forEach(function (a) {
      if (a.file) h += fileLink(a.file, '📎 ' + a.name) .replace('</a>', ' <span class="pill">' + esc(sizeText(a.size)) + '</span></a>');
      else h += '<span class="pill">' + esc('📎 ' + a.name + ' (' + T.notIncluded + ')') + '</span>';
    });
    h += '</div><div class="body">';
    if (body.html) {
      if (body.remote) {
        const parts = [], images = body.remote.n - body.remote.t;
        if (images > 0) parts.push(images + ' remote image' + (images === 1 ? '' : 's'));
        if (body.remote.t > 0) parts.push(body.remote.t + ' tracking pixel' + (body.remote.t === 1 ? '' : 's'));
        h += '<div class="remote">' + esc('🚫 Not loaded: ' + parts.join(', '));
        if (body.remote.h && body.remote.h.length) h += ' <span class="rhosts">' + esc(body.remote.h.join(', ')) + '</span>';
        h += '</div>';
      }
      const doc = '<meta charset="utf-8">' +
        '<meta http-equiv="Content-Security-Policy" content="default-src \'none\'; img-src data:; style-src \'unsafe-inline\'; font-src data:">' +
        '<style>body{font:13px -apple-system,sans-serif;margin:0;padding:4px;color:#1c1c1e;background:#fff}img{max-width:100%}</style>' + body.html;
      h += '<iframe sandbox="" srcdoc="' + escAttr(doc) + '"></iframe>';
    } else {
      h += body.text ? esc(body.text) : '(no text content)';
      if (TRUNCATED && !body.text) h += '\n\n[Body not included in this page — open the .eml file above.]';
    }
    h += '</div><div class="note">SHA-256 ' + esc(body.sha256) + '<br>' +
      esc(fmt(T.retentionClass, (T.classNames[body.retentionClass] || body.retentionClass)));
    if (body.expiresAt) h += esc(' · ' + fmt(T.keepUntil, body.expiresAt.slice(0, 10)));
    h += '</div>';
    reader.innerHTML = h;
    reader.scrollTop = 0;
  });
}
function select(id) { view.selected = id; markSelection(); openMessage(id); }
function renderFolders() {
  const meta = VB.state.meta, nav = document.getElementById('folders');
  const counts = meta.folders.map(function () { return 0; });
  meta.folderOf.forEach(function (list) { list.forEach(function (i) { counts[i]++; }); });
  const button = function (label, count, current, attrs) {
    return '<button ' + attrs + ' aria-current="' + current + '"><span>' + iso(label) + '</span><span class="n">' + num(count) + '</span></button>';
  };
  let h = '<div class="group">' + esc(T.mailboxes) + '</div>' + button(T.allMail, meta.count, !view.place, 'data-kind="all"');
  meta.folders.map(function (name, i) { return [name, i]; })
    .sort(function (a, b) { return a[0].localeCompare(b[0]); })
    .forEach(function (e) {
      h += button(e[0], counts[e[1]], !!(view.place && view.place.kind === 'folder' && view.place.name === e[0]), 'data-kind="folder" data-i="' + e[1] + '"');
    });
  if (meta.smart.length) {
    h += '<div class="group">' + esc(T.smartFolders) + '</div>';
    meta.smart.map(function (s, i) { return [s, i]; })
      .sort(function (a, b) { return a[0].name.localeCompare(b[0].name); })
      .forEach(function (e) {
        h += button(e[0].name, e[0].of.length, !!(view.place && view.place.kind === 'smart' && view.place.index === e[1]), 'data-kind="smart" data-i="' + e[1] + '"');
      });
  }
  nav.innerHTML = h;
}
document.getElementById('folders').addEventListener('click', function (ev) {
  const b = ev.target.closest('button');
  if (!b) return;
  const meta = VB.state.meta, kind = b.getAttribute('data-kind'), i = Number(b.getAttribute('data-i'));
  if (kind === 'folder') view.place = { kind: 'folder', name: meta.folders[i] };
  else if (kind === 'smart') view.place = { kind: 'smart', name: meta.smart[i].name, index: i, rows: new Set(meta.smart[i].of) };
  else view.place = null;
  renderFolders();
  search();
});
document.getElementById('list').addEventListener('click', function (ev) {
  const r = ev.target.closest('.row');
  if (r) select(Number(r.getAttribute('data-id')));
});
document.getElementById('list').addEventListener('scroll', function () {
  const l = this;
  if (l.scrollTop + l.clientHeight >= l.scrollHeight - 400 && !view.addingPage && view.rendered < view.result.length) renderPage();
});
let typing = null;
document.getElementById('q').addEventListener('input', function () { clearTimeout(typing); typing = setTimeout(search, 150); });
document.addEventListener('keydown', function (ev) {
  const q = document.getElementById('q');
  if (ev.key === '/' && document.activeElement !== q) { ev.preventDefault(); q.focus(); return; }
  if ((ev.key !== 'ArrowDown' && ev.key !== 'ArrowUp') || !view.result.length) return;
  const at = view.selected === null ? -1 : view.result.indexOf(view.selected);
  let next;
  if (ev.key === 'ArrowDown') next = at < 0 ? 0 : at + 1;
  else { if (at < 0) return; next = at - 1; }
  if (next < 0 || next >= view.result.length) return;
  ev.preventDefault();
  const go = function () { select(view.result[next]); };
  if (next >= view.rendered) renderPage().then(go); else go();
});
VB.onMeta(function () { renderFolders(); search(); });
)JS";

}  // namespace

// Composes the page as one string, in the order a browser needs it: head and style, the empty
// three-column frame, words and registry, constants, logic, and the meta script last. The caller
// must pass the same shard sizes the data files were cut with, both above zero, because the script
// divides by them to find a file. shardListJSON is inserted unescaped as a script expression and
// has to be an array of strings. Names and words are escaped here; the numbers need no escaping.
std::string PortableExport::viewerShell(const std::string& archiveName, const Options& options, bool truncated,
                                        std::int64_t messageCount, std::int64_t bodiesPerShard,
                                        std::int64_t rowsPerShard, std::int64_t rowShards,
                                        const std::string& shardListJSON) {
  // Words for the static markup come from this map, while the script gets its words from
  // viewerWordsJSON; both take options.language, so the frame and the texts drawn later agree. The
  // lookups below use at(), which throws std::out_of_range when "search", "loading" or
  // "selectMessage" is absent instead of putting out an empty label.
  const std::map<std::string, std::string> words = viewerWords(options.language);
  // The charset has to stand ahead of the title, which already holds characters beyond ASCII. A
  // page opened from disk has no HTTP header to name its encoding, and the data scripts fall back
  // to the encoding of the page. Read as another encoding, the script's own literals would break
  // too: the comparisons with ß in spellingsOf and readUnits and the key 'empfänger' would match
  // nothing. The doctype keeps the browser in standards mode, which the full-height layout counts
  // on.
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
      "content=\"width=device-width, initial-scale=1\">\n<title>";
  // Both names are free text. Inside a title the parser looks for the closing tag and for
  // character references, so a raw < or & in a name could cut the title short or change it. They
  // are escaped one by one and the dash is joined on afterwards.
  page += escapedHTML(options.title) + " — " + escapedHTML(archiveName) + "</title>\n";
  // The style goes in before the body begins, so the grid and the colours apply from the first
  // paint and the frame does not jump when the script fills it.
  page += style;
  // The header element opened here stays open over the next two appends, which add the search
  // field and the count; the count's line closes it. The three are laid out in one flex row, where
  // a long archive name is cut with an ellipsis and the field takes the free width.
  page += "\n</head>\n<body>\n<header><h1>" + escapedHTML(archiveName) + "</h1>\n";
  // The script finds this field by its id q. Input starts a search 150 ms after the last
  // keystroke, and the / key moves the focus here. parseQuery splits the text: from:anna report
  // becomes the filter from with the value anna and the term report. A prefix that is no key of
  // either list, as in foo:bar, stays whole as a term, while a key from ARCHIVE_ONLY_KEYS refuses
  // the query with a text. An empty field gives no terms and no filters, and so lists the messages
  // of the chosen folder.
  page += "<input id=\"q\" type=\"search\" placeholder=\"" + escapedHTML(words.at("search")) +
          "\" autocomplete=\"off\" spellcheck=\"false\">\n";
  // This number stands until the first call of setCount, which then reuses the element for
  // progress, for the reason of a refused query and for the final count. It is written without
  // digit grouping, 12345 for example, whereas the script formats its numbers for the reader's
  // locale.
  page += "<span class=\"meta\" id=\"count\">" + std::to_string(messageCount) + " messages</span></header>\n";
  // The order of nav, list and reader must follow the three columns of main in the style: 210px,
  // 340px and the rest. The script fills each by its id. The loading text stays in the list until
  // a search replaces it, and the first search waits for the meta data; if data/meta.js does not
  // load, that search does not start and the text remains. The reader keeps its hint until
  // openMessage replaces it.
  page += "<main><nav id=\"folders\"></nav><div id=\"list\"><div class=\"empty\">" + escapedHTML(words.at("loading")) +
          "</div></div><div id=\"reader\"><div class=\"empty\">" + escapedHTML(words.at("selectMessage")) +
          "</div></div></main>\n";
  // The words enter the script as an expression, so they need escaping for a script and not for
  // HTML. The HTML parser ends a script at </script even inside a string, so the JSON must not
  // contain that sequence. The logic expects single texts by key and, under classNames, an object
  // that maps a retention class to its label; a class without a label is shown by its own name. A
  // missing key shows as nothing through esc, but as the word undefined through fmt.
  page += "<script>\nconst T = " + viewerWordsJSON(options.language) + ";\n";
  // fmt is a function declaration in a classic script and therefore visible to the later script
  // blocks, just as the constant T is. Turning a block into a module would give it a scope of its
  // own and hide both from the logic.
  page += functions;
  // The words and fmt end their block here. A syntax error stops the block it stands in, not the
  // next one, but the logic still needs T and fmt at run time, so this block has to come first.
  page += "</script>\n<script>\n";
  // VB must exist before the logic, whose last statement calls VB.onMeta, and before any data
  // script, which has nowhere to deliver its content without it. The constants that follow share
  // this block with the registry and the logic.
  page += registry;
  // Message ids count from 1 and shards from 0, so a body lies in shard floor((id - 1) / size).
  // With 200 to a shard, id 200 gives floor(199 / 200) = 0 and id 201 gives 1, which is
  // data/body-1.js. Inside the shard the body is looked up by the id as a string. A size that
  // differs from the written files sends openMessage to the wrong shard, and it then offers just
  // the .eml file.
  page += "const BODIES_PER_SHARD = " + std::to_string(bodiesPerShard) + ";\n";
  // Rows are cut by the same formula but with a size of their own, as a row is far smaller than a
  // body. Results are sorted by date and not by id, so one page of the list can touch several row
  // shards; loadRows requests the missing ones together and then enters their rows into
  // view.rowById by r.i.
  page += "const ROWS_PER_SHARD = " + std::to_string(rowsPerShard) + ";\n";
  // The number of row files, the last being rows-(ROW_SHARDS - 1).js. loadRows asks for no shard
  // at or beyond it. With 1200 rows at 500 to a shard there are 3, numbered 0 to 2. An id without
  // a row is left out by renderPage and fails a row filter, while openMessage puts an empty row in
  // its place.
  page += "const ROW_SHARDS = " + std::to_string(rowShards) + ";\n";
  // keyOf sends a folded word to a shard by its first character: a to z to their own letter, a
  // number to '0', everything else to '_'. So 2024 is looked up under '0' and strasse under 's'.
  // findIds requests just the keys in this set; a key outside it loads nothing and wordHits
  // returns no ids for it. The entries must be strings, since a Set holding the number 0 does not
  // have '0'.
  page += "const INDEX_SHARDS = new Set(" + shardListJSON + ");\n";
  // Written as a script literal because std::to_string would turn the bool into 1 or 0; the
  // std::string around the first part is needed, as two character pointers cannot be added. The
  // flag has one effect: a message with neither HTML nor text gets a line pointing to its .eml
  // file.
  page += std::string("const TRUNCATED = ") + (truncated ? "true" : "false") + ";\n";
  // Maps a lower-case letter to a pair: its spelling in exactly two letters, then its single
  // letter. spellingPattern depends on that shape: it draws one edge for the single letter and two
  // edges through a middle node for the spelling, both ending in the same node. spellingsOf writes
  // the variants out instead. Three such letters in a word give 2 * 2 * 2 = 8 spellings; from five
  // on it tries just two, none replaced and every one replaced, so the number of lookups stays
  // small.
  page += "const READINGS = " + GermanFolding::javaScriptReadings() + ";\n";
  // The class is set between slashes, so it must be a complete character class without a bare
  // slash. The u flag makes it match whole code points, which is how the loops walk the text.
  // There must be no g flag on these patterns: test() would then remember its position and give
  // changing answers for the same character. INVISIBLE is asked first in fold, readUnits and
  // tokensOf, so that a joiner neither ends a word nor changes how the next mark is treated.
  page += "const INVISIBLE = /" + WordRule::javaScriptClassOfInvisible() + "/u;\n";
  // tokensOf adds a mark to the character before it without counting it, so one letter with two
  // marks still has length 1 and is no word. A mark with nothing before it is dropped, in fold and
  // readUnits as well, because both start with dropping set to true.
  page += "const MARK = /" + WordRule::javaScriptClassOfMarks() + "/u;\n";
  // Tested before WORD, so a character in both classes is treated as part of a run. A run of
  // characters 1 2 3 gives the words 12, 23 and 3. The single last one matters: a search for one
  // character is looked up as a beginning, which finds it as the first of a pair or alone at the
  // end. That is why wordHits lets a word of length 1 through to the prefix search when RUN
  // matches it, and no other.
  page += "const RUN = /" + WordRule::javaScriptClassOfRuns() + "/u;\n";
  // Anything in none of the classes ends the word. Single letters are not kept, and a term made of
  // them finds nothing. A word is closed when it reaches 41 characters and the rest starts a new
  // one: 50 letters become a word of 41 and one of 9. Query and message texts are both cut by
  // tokensOf, so a long word still matches piece by piece. These limits must agree with those of
  // the index files.
  page += "const WORD = /" + WordRule::javaScriptClassOfWords() + "/u;\n";
  // Decides, letter by letter, whether the marks that follow count. For é the class does not
  // match, so fold decomposes it and leaves e; after a letter the class does match, the mark stays
  // and tells two words apart. fold and readUnits must take the same decision, or a message found
  // through the index would fail the later check in its texts.
  page += "const KEEPS_MARKS = /" + WordRule::javaScriptClassOfKeepingMarks() + "/u;\n";
  // lowered asks this table first and falls back to toLowerCase, so it needs entries just for the
  // characters whose folded form differs. A value may be longer than one character. The keys are
  // single characters, so the plain lookup cannot hit an inherited name such as constructor; the
  // index maps are keyed by whole words, which is why wordHits uses hasOwnProperty there.
  page += "const FOLDS = " + WordRule::javaScriptCaseFolds() + ";\n";
  // PAGE is how many rows renderPage adds at a time: 250 results appear as 100, 200 and 250, the
  // next page being fetched within 400 pixels of the end or when the arrow keys pass the last row
  // shown. addingPage keeps scrolling from starting a second page meanwhile. Filters named in
  // ROW_FILTER_KEYS have their value looked up in the index and then go to rowPasses. A new filter
  // key needs a place here or in the checks on the meta columns; with neither it would let every
  // message through.
  page += "const PAGE = 100;\nconst ROW_FILTER_KEYS = ['from', 'subject', 'to', 'filename', 'file'];\n";
  // The logic attaches its listeners as it runs, so the elements above must already be in the
  // page. Loaded scripts are remembered by path, and a failed load resolves to false and is
  // remembered too, so it counts as a shard without content. openMessage draws nothing if another
  // message was selected while it waited. HTML mail goes into an iframe whose empty sandbox runs
  // no scripts and whose policy admits images and fonts from data: addresses alone; the whole
  // document is escaped for the srcdoc attribute.
  page += logic;
  // Comes after the logic, so the start function already waits in onMeta and runs when VB.meta is
  // called: folders first, then the first search. The columns date, files and folderOf are read at
  // id - 1, and a smart folder's list holds these positions, not ids. The results are ordered
  // newest first; equal dates keep ascending ids, and a message without a date counts as 0.
  page += "</script>\n<script src=\"data/meta.js\"></script>\n</body>\n</html>\n";
  // The data paths are relative, so the finished text has to be stored beside the data folder, and
  // its bytes kept as UTF-8 to match the charset declared in the head.
  return page;
}

}  // namespace vb
