// The page's side of the game's program (linked in with --pre-js): options from the URL query, the
// player's store and saved park in IndexedDB, the pause of a hidden page, the safe-area insets, and a
// run's report and trace read back at its end.
(function () {
  var page = Module['page'] || {};
  var store = '/store';
  var outputs = { report: '/run/report.json', trace: '/run/trace.jsonl' };

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    ENV['FERRIS_PARK_DATA'] = store;
    FS.mkdir(store);
    FS.mkdir('/run');
    FS.mount(IDBFS, {}, store);
    addRunDependency('store');
    FS.syncfs(true, function (error) {
      if (error) console.warn('the player\'s store could not be read: ' + error);
      removeRunDependency('store');
    });
  });

  // Called after every write of the store or the park; one write back at a time, and one more if
  // asked meanwhile. The page hears of it once everything asked for so far is written back.
  var syncing = false;
  var again = false;
  Module['persistStorage'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('the player\'s store could not be written: ' + error);
      if (again) {
        again = false;
        Module['persistStorage']();
        return;
      }
      if (page.onStored) page.onStored(error);
    });
  };

  // A hidden page may be frozen or discarded without another word (phones do it to background
  // tabs): the game is paused at once, which saves the park and writes IndexedDB back, and resumed
  // when the page shows again. No frame runs in a hidden page to hear it from the window's events.
  function pause(paused) {
    if (typeof Module['_ferris_pause'] == 'function' && runtimeInitialized) Module['_ferris_pause'](paused ? 1 : 0);
  }
  document.addEventListener('visibilitychange', function () {
    pause(document.visibilityState === 'hidden');
  });
  window.addEventListener('pagehide', function () {
    pause(true);
  });

  Module['onExit'] = function (status) {
    var result = { exitCode: status };
    ['report', 'trace'].forEach(function (name) {
      try {
        result[name] = FS.readFile(outputs[name], { encoding: 'utf8' });
      } catch (e) {}
    });
    if (page.onRunEnded) page.onRunEnded(result);
  };

  Module['status'] = function () {
    return JSON.parse(UTF8ToString(Module['_ferris_status']()));
  };

  Module['outputs'] = outputs;
})();
