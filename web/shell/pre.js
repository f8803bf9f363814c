// The page's side of the game's program (linked in with --pre-js, after store.js): options from the
// URL query, the store folder kept in IndexedDB (StoreFolder) with the player's stage store and saved
// park, the pause of a hidden page, the safe-area insets, and a run's report and trace read back at
// its end.
(function () {
  var page = Module['page'] || {};
  var root = '/store';
  var outputs = { report: '/run/report.json', trace: '/run/trace.jsonl' };
  var running = false;
  var decoder = new TextDecoder();
  var encoder = new TextEncoder();

  var folder = StoreFolder(root, {
    // Two tabs that changed different keys of the prefs both keep theirs.
    merges: {
      'prefs.txt': function (base, mine, theirs) {
        // Past the most a store may hold (PlayerPrefs::MaxBytes) one is damaged, and its text would
        // not fit the program's stack: the later write wins.
        if (Math.max(base.length, mine.length, theirs.length) > 64 * 1024) return null;
        var merged = Module['ccall']('ferris_store_merge_prefs', 'string', ['string', 'string', 'string'],
                                     [decoder.decode(base), decoder.decode(mine), decoder.decode(theirs)]);
        return merged ? encoder.encode(merged) : null;
      },
    },
    onPulled: function () {
      if (running) Module['_ferris_store_reread']();
    },
    onExchanged: function (error, result) {
      if (error) {
        if (page.onProblem) page.onProblem('the store could not be written: ' + error);
      } else if (result.problems.length && page.onProblem) {
        page.onProblem('the store could not keep ' + result.problems.join('; '));
      }
      if (page.onStored) page.onStored(error);
    },
  });

  Module['preRun'] = (Module['preRun'] || []).concat(function () {
    ENV['FERRIS_PARK_DATA'] = root;
    FS.mkdir(root);
    FS.mkdir('/run');
    addRunDependency('store');
    folder.load(function (error, result) {
      // The game plays on without the store (nothing it writes is kept) rather than not at all.
      if (error && page.onProblem) page.onProblem('the store could not be read: ' + error);
      else if (result.problems.length && page.onProblem)
        page.onProblem('the store could not read ' + result.problems.join('; '));
      running = true;
      removeRunDependency('store');
    });
  });

  // Sound starts in the first touch, click or key press itself: the audio context is made (and
  // resumed) in that event's handler, before SDL hears of the event, and SDL's output takes it over
  // (engine/app/PageAudio.h). Only once: a context that does not run stays silent.
  var gestures = ['touchend', 'mouseup', 'keydown'];
  function startAudio() {
    gestures.forEach(function (name) { window.removeEventListener(name, startAudio, true); });
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var context;
    try {
      context = new Context();
    } catch (error) {
      console.warn('no sound: ' + error);
      return;
    }
    if (context.state === 'suspended') context.resume().catch(function () {});
    Module['SDL2'] = Module['SDL2'] || {};
    Module['SDL2'].audioContext = context;
  }
  if (typeof window == 'object')
    gestures.forEach(function (name) { window.addEventListener(name, startAudio, true); });

  // Called after every write into the store folder: the stage store's and the park's.
  Module['persistStorage'] = folder.persist;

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
    folder.leave();
    pause(true);
  });
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) folder.back();  // back from the back-forward cache: take in what others wrote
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
