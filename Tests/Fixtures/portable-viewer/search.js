// Runs a portable export's own page script under node, with a small stand-in for the
// document, and searches as the search field does, on the data files the export wrote.
//
// usage: node search.js <export folder> <requests.json>
// requests.json: {"search": [query, …], "parse": [query, …]}
// prints {"search": [{"ids": […], "subjects": […]} or {"refused": text}, …],
//         "parse": [what parseQuery makes of each, …]}
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const folder = process.argv[2];
const requests = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

function element() {
  return {
    value: '', textContent: '', innerHTML: '', scrollTop: 0,
    addEventListener() {}, insertAdjacentHTML() {}, remove() {}, setAttribute() {},
    getAttribute() { return null; }, querySelectorAll() { return []; }
  };
}
const elements = new Map();
global.location = { protocol: 'file:' };
global.document = {
  activeElement: null,
  getElementById(id) { if (!elements.has(id)) elements.set(id, element()); return elements.get(id); },
  createElement() { return {}; },
  addEventListener() {},
  querySelectorAll() { return []; },
  // A data file "loads" by running it; a missing one fails as in a browser.
  head: {
    appendChild(script) {
      let loaded = true;
      try {
        vm.runInThisContext(fs.readFileSync(path.join(folder, script.src), 'utf8'));
      } catch (e) {
        loaded = false;
      }
      setImmediate(function () { (loaded ? script.onload : script.onerror)(); });
    }
  }
};

const page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
const inline = /<script>([\s\S]*?)<\/script>/g;
for (let m; (m = inline.exec(page)) !== null;) vm.runInThisContext(m[1]);
vm.runInThisContext(fs.readFileSync(path.join(folder, 'data', 'meta.js'), 'utf8'));

(async function () {
  const searched = [];
  for (const query of requests.search || []) {
    const found = await findIds(query, function () {}, function () { return true; });
    if (found.refused !== undefined) {
      searched.push({ refused: found.refused });
      continue;
    }
    await loadRows(found);
    searched.push({ ids: found, subjects: found.map(function (id) { return (view.rowById.get(id) || {}).s; }) });
  }
  const parsed = (requests.parse || []).map(parseQuery);
  process.stdout.write(JSON.stringify({ search: searched, parse: parsed }) + '\n');
})().catch(function (e) { console.error(e && e.stack || e); process.exit(1); });
