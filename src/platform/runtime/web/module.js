// The game's side of the page, run inside the program's module before it starts (emcc --pre-js):
// the run's options from the page's address, and the data folder kept in the browser's storage.
// The page's own script (start.js) made `Module` and shows what is said here.

// The address's parameters are the command line's run options:
//   ?scene=Usa1&seconds=40&fixed=1&report=1&input=<URL-encoded JSON script>
// `fixed=1` gives every frame the fixed frame time, so a run repeats; `report=1` prints the run
// report when the run ends (start.js keeps it in window.runReport).
Module.arguments = (function () {
  var params = new URLSearchParams(location.search);
  var args = [];
  [['scene', '--scene'], ['seconds', '--seconds'], ['frames', '--frames'], ['seed', '--seed'],
   ['truck', '--truck'], ['kid-car', '--kid-car'], ['lang', '--lang']].forEach(function (option) {
    if (params.has(option[0])) args.push(option[1], params.get(option[0]));
  });
  if (params.get('report') === '1') args.push('--report');
  if (params.get('fixed') === '1') args.push('--fixed');
  if (params.has('input')) {
    Module.inputScript = params.get('input');
    args.push('--input', '/run/input.json');
  }
  return args;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (Module.inputScript !== undefined) {
    FS.mkdir('/run');
    FS.writeFile('/run/input.json', Module.inputScript);
  }

  // The per-user data folder (SDL's, under /libsdl) is the browser's IndexedDB: read whole before
  // the game starts, and stored again after every save (Module.keepSavedFiles). A browser that
  // refuses storage (a private window) leaves it in memory: the game plays on and the page says
  // so once. So does a second tab of the game: one tab keeps the files, so that neither stores
  // over what the other saved; the second reads them and plays on with its progress in memory.
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('saved files');
  var read = function () {
    FS.syncfs(true, function (error) {
      if (error) Module.storageFailed('read', error);
      removeRunDependency('saved files');
    });
  };
  if (!navigator.locks) {
    read();
    return;
  }
  // A page being reloaded may still hold the lock a moment: it is waited for a little.
  var secondTab = function () {
    Module.storageFailed('another tab', 'the game is open in another tab');
    read();
  };
  var waitLittle = typeof AbortSignal !== 'undefined' && AbortSignal.timeout;
  navigator.locks.request('bonerally saved files', waitLittle ? { signal: AbortSignal.timeout(1500) } : { ifAvailable: true },
    function (lock) {
      if (!lock) return secondTab();
      read();
      return new Promise(function () {});  // held as long as the page lives
    }).catch(secondTab);  // not had in time
});

Module.storageRefused = false;
Module.storageFailed = function (what, error) {
  if (Module.storageRefused) return;
  Module.storageRefused = true;
  if (Module.onStorageRefused) Module.onStorageRefused(what, String(error && error.message || error));
};

// One store at a time, each of the whole folder in one transaction: a tab closed while it runs
// keeps the store before it. Saves that come meanwhile are stored by one more after it.
(function () {
  var storing = false, again = false;
  Module.keepSavedFiles = function () {
    if (Module.storageRefused) return;
    if (storing) {
      again = true;
      return;
    }
    storing = true;
    FS.syncfs(false, function (error) {
      storing = false;
      if (error) Module.storageFailed('write', error);
      if (again) {
        again = false;
        Module.keepSavedFiles();
      }
      if (!storing && Module.onFilesKept) Module.onFilesKept();
    });
  };
  Module.filesBeingKept = function () { return storing || again; };
})();

// A program that stopped before its first frame (bad options, missing content) said why on its
// error output; the page shows it.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (!Module.running && Module.onStartFailed) Module.onStartFailed();
});
