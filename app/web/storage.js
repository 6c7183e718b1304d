// The data folder (/data) lives in the browser's IndexedDB. It is read in before the
// game's main runs. Every change goes back within half a second, at once after each save,
// and when the page is hidden or closed, so a closed tab loses no analytics line or value.
// A write-back is one IndexedDB transaction started and committed within one task (no
// waiting between reading the folder and sending), which is what lets it finish while the
// page closes. Entries are kept the way emscripten's IDBFS keeps them, so IDBFS reads
// them in at the next start.
Module.preRun = Module.preRun || [];
if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];
var gobbleStorage = {
  kept: typeof indexedDB !== 'undefined',
  db: null,          // IDBFS's connection, once the folder is read in
  known: new Map(),  // path -> modification time (ms) as last sent
  every: 500,        // ms between looks for changes
};
Module.preRun.push(function () {
  FS.mkdir('/data');
  if (!gobbleStorage.kept) {
    // No IndexedDB (node, or a browser that keeps nothing): play on in memory.
    console.warn('gobble: this browser keeps no storage; progress lasts until the page closes');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('gobble-storage');
  FS.syncfs(true, function (err) {
    if (err) {
      console.error('gobble: the stored progress cannot be read (' + err + '); starting fresh');
    } else {
      gobbleStorage.db = IDBFS.dbs['/data'] || null;
      gobbleStorage.known = gobbleStorageFiles();
      gobbleStorage.known.forEach(function (entry, path) { gobbleStorage.known.set(path, entry.time); });
      setInterval(gobbleStore, gobbleStorage.every);
    }
    removeRunDependency('gobble-storage');
  });
});

// Every file and folder under /data: path -> { time, stat }.
function gobbleStorageFiles() {
  var found = new Map();
  (function walk(dir) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var stat = FS.stat(path);
      found.set(path, { time: stat.mtime.getTime(), stat: stat });
      if (FS.isDir(stat.mode)) walk(path);
    });
  })('/data');
  return found;
}

// Sends what changed since the last write-back: new and changed entries, and removals.
function gobbleStore() {
  var s = gobbleStorage;
  if (!s.db) return;
  var now;
  try {
    now = gobbleStorageFiles();
  } catch (e) {
    console.error('gobble: the data folder cannot be read (' + e + ')');
    return;
  }
  var puts = [], removals = [];
  now.forEach(function (entry, path) { if (s.known.get(path) !== entry.time) puts.push(path); });
  s.known.forEach(function (time, path) { if (!now.has(path)) removals.push(path); });
  if (!puts.length && !removals.length) return;
  var tx;
  try {
    tx = s.db.transaction(['FILE_DATA'], 'readwrite');
    var store = tx.objectStore('FILE_DATA');
    puts.forEach(function (path) {
      var stat = now.get(path).stat;
      var entry = { timestamp: stat.mtime, mode: stat.mode };
      if (!FS.isDir(stat.mode)) entry.contents = FS.readFile(path);
      store.put(entry, path);
    });
    removals.forEach(function (path) { store.delete(path); });
  } catch (e) {
    console.error('gobble: the progress could not be stored in the browser (' + e + ')');
    return;  // nothing counted as sent: the next look sends it all again
  }
  puts.forEach(function (path) { s.known.set(path, now.get(path).time); });
  removals.forEach(function (path) { s.known.delete(path); });
  tx.onabort = function () {
    console.error('gobble: the progress could not be stored in the browser (' + tx.error + ')');
    s.known.clear();  // send everything again at the next look
  };
  if (tx.commit) tx.commit();  // now, not when this task ends: the page may be closing
}
Module.gobbleSyncStorage = gobbleStore;
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', gobbleStore);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') gobbleStore();
  });
}
