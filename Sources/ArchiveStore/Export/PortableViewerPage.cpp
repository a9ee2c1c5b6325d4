// index.html of a portable export: one self-contained page (style and scripts inline)
// that loads the data/ scripts lazily and reaches nothing on the network. Every text of a
// message reaches the page through the data files and is escaped by the script where it
// lands; the texts composed here are escaped for HTML or for a script string.
#include "ArchiveStore/Catalog/CJKBigrams.h"
#include "ArchiveStore/Export/PortableExport.h"
#include "MailCore/HTMLText.h"

namespace vb {

namespace {

std::string escapedHTML(const std::string& text) { return HTMLText::escape(text); }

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

constexpr std::string_view functions = R"JS(
function fmt(s) {
  const args = Array.prototype.slice.call(arguments, 1);
  s = String(s).replace(/%(\d)\$@/g, function (m, n) { const v = args[Number(n) - 1]; return v === undefined ? m : String(v); });
  return s.replace(/%@/g, function () { return args.length ? String(args[0]) : ''; });
}
)JS";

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
function fold(s) { return String(s).normalize('NFD').toLowerCase().replace(/\u03c2/g, '\u03c3').replace(/[^\p{L}\p{N}]/gu, ''); }
function expandGerman(s) {
  return String(s).replace(/ä/g, 'ae').replace(/ö/g, 'oe').replace(/ü/g, 'ue').replace(/Ä/g, 'Ae')
    .replace(/Ö/g, 'Oe').replace(/Ü/g, 'Ue').replace(/ß/g, 'ss');
}
function variants(word) {
  const out = new Set([fold(word), fold(expandGerman(word))]);
  const contracted = String(word).replace(/ae/gi, 'ä').replace(/oe/gi, 'ö').replace(/ue/gi, 'ü');
  if (contracted !== word) out.add(fold(contracted));
  out.delete('');
  return Array.from(out);
}
function tokensOf(text) {
  const words = [];
  let word = '', length = 0, run = [];
  const endWord = function () { if (length >= 2) words.push(word); word = ''; length = 0; };
  const endRun = function () {
    for (let i = 0; i + 1 < run.length; i++) words.push(run[i] + run[i + 1]);
    if (run.length) words.push(run[run.length - 1]);
    run = [];
  };
  for (const c of String(text)) {
    if (PAIRED.test(c)) { endWord(); run.push(c); continue; }
    endRun();
    if (/[\p{L}\p{N}]/u.test(c)) { word += c; if (++length >= 41) endWord(); } else endWord();
  }
  endWord();
  endRun();
  return words;
}
function keyOf(v) { if (!v) return '_'; const c = v[0]; if (c >= '0' && c <= '9') return '0'; if (c >= 'a' && c <= 'z') return c; return '_'; }
function foldedContains(text, value) {
  const hay = [fold(text), fold(expandGerman(text))];
  const needles = [fold(value), fold(expandGerman(value))];
  return hay.some(function (h) { return needles.some(function (n) { return h.indexOf(n) >= 0; }); });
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
      filters.push({ key: key, value: v });
    } else {
      let t = m[3] !== undefined ? m[3].replace(/^"/, '').replace(/"$/, '') : m[4];
      t = t.trim();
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
function hitsOf(term) {
  const hits = new Set();
  variants(term).forEach(function (v) {
    const key = keyOf(v), map = VB.state.index.get(key);
    if (!map) return;
    if (Object.prototype.hasOwnProperty.call(map, v)) map[v].forEach(function (id) { hits.add(id); });
    if (v.length < 2 && !PAIRED.test(v)) return;
    const words = wordsOf(key);
    let lo = 0, hi = words.length;
    while (lo < hi) { const mid = (lo + hi) >> 1; if (words[mid] < v) lo = mid + 1; else hi = mid; }
    for (let i = lo; i < words.length && words[i].startsWith(v); i++) map[words[i]].forEach(function (id) { hits.add(id); });
  });
  return hits;
}
function termHits(term) {
  let hits = null;
  tokensOf(term).forEach(function (word) {
    const found = hitsOf(word);
    hits = hits === null ? found : new Set(Array.from(hits).filter(function (id) { return found.has(id); }));
  });
  return hits;
}
function indexKeysOf(term) {
  const keys = [];
  tokensOf(term).forEach(function (word) { variants(word).forEach(function (v) { keys.push(keyOf(v)); }); });
  return keys;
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
function setCount(text) { document.getElementById('count').textContent = text; }
function rowPasses(row, f) {
  switch (f.key) {
    case 'from': return foldedContains((row.a || '') + ' ' + (row.f || ''), f.value);
    case 'subject': return foldedContains(row.s || '', f.value);
    case 'filename': return row.n > 0;
    default: return true;
  }
}
function search() {
  const token = ++view.searchCounter;
  const meta = VB.state.meta;
  const parsed = parseQuery(document.getElementById('q').value.trim());
  if (parsed.refused !== null) {
    view.result = [];
    view.rendered = 0;
    document.getElementById('list').innerHTML = '<div class="empty">' + esc(parsed.refused) + '</div>';
    setCount(parsed.refused);
    return;
  }
  const rowFilters = parsed.filters.filter(function (f) { return ROW_FILTER_KEYS.indexOf(f.key) >= 0; });
  const terms = parsed.terms.concat(rowFilters.map(function (f) { return f.value; }).filter(function (v) { return v; }));
  let step = Promise.resolve(null);
  if (terms.length) {
    setCount(T.loadingIndex);
    const keys = new Set();
    terms.forEach(function (t) { indexKeysOf(t).forEach(function (k) { if (INDEX_SHARDS.has(k)) keys.add(k); }); });
    step = Promise.all(Array.from(keys).map(function (k) { return load('data/idx-' + k + '.js'); })).then(function () {
      let result = null;
      terms.forEach(function (t) {
        const hits = termHits(t);
        if (hits === null) return;
        result = result === null ? hits : new Set(Array.from(result).filter(function (id) { return hits.has(id); }));
      });
      return Array.from(result || []).sort(function (a, b) { return a - b; });
    });
  }
  step.then(function (ids) {
    if (token !== view.searchCounter) return;
    if (ids === null) { ids = []; for (let i = 1; i <= meta.count; i++) ids.push(i); }
    ids = ids.filter(function (id) {
      const p = id - 1;
      if (p < 0 || p >= meta.count) return false;
      for (const f of parsed.filters) {
        if (f.key === 'has' && !(meta.files[p] > 0)) return false;
        if (f.key === 'after' && !(meta.date[p] && meta.date[p] >= f.value)) return false;
        if (f.key === 'before' && !(meta.date[p] && meta.date[p] < f.value)) return false;
        if (f.key === 'folder' &&
            !meta.folderOf[p].some(function (i) { return meta.folders[i].toLowerCase().indexOf(f.value) >= 0; })) return false;
        if (f.key === 'year') {
          const d = meta.date[p];
          if (!d || new Date(d * 1000).getUTCFullYear() !== Number(f.value)) return false;
        }
      }
      if (view.place && view.place.kind === 'folder' &&
          !meta.folderOf[p].some(function (i) { return meta.folders[i] === view.place.name; })) return false;
      if (view.place && view.place.kind === 'smart' && !view.place.rows.has(p)) return false;
      return true;
    });
    if (rowFilters.length && ids.length) {
      setCount(fmt(T.checking, num(ids.length)));
      return loadRows(ids).then(function () {
        if (token !== view.searchCounter) return null;
        return ids.filter(function (id) {
          const row = view.rowById.get(id);
          return row && rowFilters.every(function (f) { return rowPasses(row, f); });
        });
      });
    }
    return ids;
  }).then(function (ids) {
    if (ids == null || token !== view.searchCounter) return;
    const ordered = ids.map(function (id, k) { return [id, meta.date[id - 1] || 0, k]; });
    ordered.sort(function (a, b) { return b[1] - a[1] || a[2] - b[2]; });
    view.result = ordered.map(function (e) { return e[0]; });
    view.rendered = 0;
    document.getElementById('list').innerHTML = '';
    return renderPage().then(function () {
      if (token === view.searchCounter) setCount(fmt(T.counted, num(view.result.length), num(meta.count)));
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

std::string PortableExport::viewerShell(const std::string& archiveName, const Options& options, bool truncated,
                                        std::int64_t messageCount, std::int64_t bodiesPerShard,
                                        std::int64_t rowsPerShard, std::int64_t rowShards,
                                        const std::string& shardListJSON) {
  const std::map<std::string, std::string> words = viewerWords(options.language);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
      "content=\"width=device-width, initial-scale=1\">\n<title>";
  page += escapedHTML(options.title) + " — " + escapedHTML(archiveName) + "</title>\n";
  page += style;
  page += "\n</head>\n<body>\n<header><h1>" + escapedHTML(archiveName) + "</h1>\n";
  page += "<input id=\"q\" type=\"search\" placeholder=\"" + escapedHTML(words.at("search")) +
          "\" autocomplete=\"off\" spellcheck=\"false\">\n";
  page += "<span class=\"meta\" id=\"count\">" + std::to_string(messageCount) + " messages</span></header>\n";
  page += "<main><nav id=\"folders\"></nav><div id=\"list\"><div class=\"empty\">" + escapedHTML(words.at("loading")) +
          "</div></div><div id=\"reader\"><div class=\"empty\">" + escapedHTML(words.at("selectMessage")) +
          "</div></div></main>\n";
  page += "<script>\nconst T = " + viewerWordsJSON(options.language) + ";\n";
  page += functions;
  page += "</script>\n<script>\n";
  page += registry;
  page += "const BODIES_PER_SHARD = " + std::to_string(bodiesPerShard) + ";\n";
  page += "const ROWS_PER_SHARD = " + std::to_string(rowsPerShard) + ";\n";
  page += "const ROW_SHARDS = " + std::to_string(rowShards) + ";\n";
  page += "const INDEX_SHARDS = new Set(" + shardListJSON + ");\n";
  page += std::string("const TRUNCATED = ") + (truncated ? "true" : "false") + ";\n";
  page += "const PAIRED = /" + CJKBigrams::javaScriptClass() + "/u;\n";
  page += "const PAGE = 100;\nconst ROW_FILTER_KEYS = ['from', 'subject', 'to', 'filename'];\n";
  page += logic;
  page += "</script>\n<script src=\"data/meta.js\"></script>\n</body>\n</html>\n";
  return page;
}

}  // namespace vb
