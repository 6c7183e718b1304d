// The data folder (/data) lives in the browser's IndexedDB. It is read in
// before the game's main runs and written back after each save. Writes never
// overlap: one asked for while another runs goes after it.
Module.preRun = Module.preRun || [];
if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];
var gobbleStorageKept = typeof indexedDB !== 'undefined';
Module.preRun.push(function () {
  FS.mkdir('/data');
  if (!gobbleStorageKept) {
    // No IndexedDB (node, or a browser that keeps nothing): play on in memory.
    console.warn('gobble: this browser keeps no storage; progress lasts until the page closes');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('gobble-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('gobble: the stored progress cannot be read (' + err + '); starting fresh');
    removeRunDependency('gobble-storage');
  });
});

(function () {
  var running = false, again = false;
  function sync() {
    if (!gobbleStorageKept) return;
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('gobble: the progress could not be stored in the browser (' + err + ')');
      if (again) { again = false; sync(); }
    });
  }
  Module.gobbleSyncStorage = sync;
})();
